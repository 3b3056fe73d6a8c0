/*
 * Turns the command line into an Options value, or into an error text when a word is unknown or a
 * value is bad. One table drives both parsing and the usage text: each word is looked up there,
 * and its rule either sets a flag or reads a value through the shared cursor. Functions that
 * refuse something return false and leave the reason in the cursor, from where ParseOptions hands
 * it to the caller. Rules that involve several options are applied after the last word, so the
 * order of the options does not matter to them.
 */
#include "app/desktop/Options.h"

#include "app/desktop/Moments.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace app {

namespace {

// Walks argv and takes the values of options, setting `error` when one is missing or bad.
class Cursor {
  public:
    Cursor(int argc, char** argv) : argc_(argc), argv_(argv) {}
    bool done() const { return i_ >= argc_; }
    // Does no bounds check: call it only after done(), valueFollows() or value()'s own test has
    // shown that a word is left.
    std::string take() { return argv_[i_++]; }
    // Whether the next word is a value rather than the next option.
    bool valueFollows() const {
        // Only a double dash marks an option, so "-1" counts as a value and is then refused by the
        // range check with a clear message.
        return i_ < argc_ && std::string_view(argv_[i_]).substr(0, 2) != "--";
    }
    bool value(const std::string& option, std::string& out) {
        if (i_ >= argc_) return fail(option + " needs a value");
        out = take();
        return true;
    }
    // A value that names something (a scene, a file, a folder): never empty.
    bool name(const std::string& option, const std::string& what, std::string& out) {
        if (!value(option, out)) return false;
        return !out.empty() || fail(option + " takes " + what + ", not an empty word");
    }
    // Returns false so that a caller can record the message and give up in one return statement.
    bool fail(const std::string& message) {
        error = message;
        return false;
    }
    // A whole number from lo to hi, written plainly (no fraction, exponent or plus sign).
    template <class T>
    bool wholeNumber(const std::string& option, T lo, T hi, T& out) {
        // The bounds and `out` must all have the same type T, or the template argument cannot be
        // deduced.
        std::string v;
        if (!value(option, v)) return false;
        T n{};
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // Comparing `end` refuses trailing characters: "12x" and "1.5" both stop early. An empty
        // word or one too large for T sets `ec`, and `out` is written only after every check has
        // passed.
        if (ec != std::errc{} || end != v.data() + v.size() || n < lo || n > hi)
            return fail(option + " takes a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + ", not \"" + v + "\"");
        out = n;
        return true;
    }
    std::string error;

  private:
    int argc_;
    char** argv_;
    // Starts at 1 to skip the program's name.
    int i_ = 1;
};

constexpr int kMinWindow = 64, kMaxWindow = 100000;
// A frame time from a thousandth of a second (shorter steps would make a game take millions of
// frames, and tiny ones add nothing to the clock at all) to a tenth.
constexpr float kDefaultFixedDt = 1.0f / 60.0f;
constexpr double kMinFixedDt = 0.001, kMaxFixedDt = 0.1;

// --fixed-dt with no value (or an option next) keeps 1/60 s; a value must be a frame time.
bool FixedDt(Cursor& c, Options& o) {
    // Set before looking for a value, so a bare --fixed-dt already has its result.
    o.fixedDt = kDefaultFixedDt;
    if (!c.valueFollows()) return true;
    const std::string v = c.take();
    double s = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
    // from_chars also reads "nan" and "inf". NaN compares false with both limits, so the range
    // test alone would let it through.
    if (ec != std::errc{} || end != v.data() + v.size() || !std::isfinite(s) || s < kMinFixedDt ||
        s > kMaxFixedDt)
        return c.fail("--fixed-dt takes seconds per frame, from 0.001 to 0.1, not \"" + v + "\"");
    o.fixedDt = static_cast<float>(s);
    return true;
}

bool Play(Cursor& c, Options& o) {
    std::string v;
    if (!c.value("--play", v)) return false;
    if (v != "easy" && v != "hard") return c.fail("--play takes easy or hard, not \"" + v + "\"");
    o.mode = v == "easy" ? 0 : 1;
    return true;
}

bool Shot(Cursor& c, Options& o) {
    std::string v;
    if (!c.value("--shot", v)) return false;
    // The first '=' divides the word, so a file name may contain more of them: "play=a=b.png"
    // writes the play moment to "a=b.png".
    const size_t eq = v.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == v.size())
        return c.fail("--shot takes MOMENT=FILE, not \"" + v + "\"");
    const std::string moment = v.substr(0, eq);
    // Both name forms are checked here, so a misspelt moment stops the program at once instead of
    // leaving a shot that is never taken.
    if (!MomentNamed(moment) && FrameOfShot(moment) == 0) {
        std::string names;
        for (std::string_view n : kMomentNames)
            names += std::string(n) + " ";
        return c.fail("--shot takes a MOMENT of " + names + "or fN (a frame from 1), not \"" +
                      moment + "\"");
    }
    // Keyed by moment: a second --shot of the same moment replaces the file name of the first.
    o.shots[moment] = v.substr(eq + 1);
    return true;
}

using ValueFn = bool (*)(Cursor&, Options&);

// Each rule needs either `apply` or `flag`, since Apply() uses the flag whenever there is no
// function. `argument` must be an empty string rather than null, because Usage() reads its first
// character.
struct OptionRule {
    const char* name;
    const char* argument;  // as the usage shows it; empty for a switch
    const char* help;
    ValueFn apply = nullptr;        // an option with a value
    bool Options::*flag = nullptr;  // or a switch, which sets this field
    bool flagValue = true;
};

// Reads into a local whose type matches the unsigned long long bounds, and sets the option only on
// success. The full 64-bit range is allowed, and 0 is a seed like any other.
bool Seed(Cursor& c, Options& o) {
    unsigned long long n = 0;
    if (!c.wholeNumber("--seed", 0ull, ULLONG_MAX, n)) return false;
    o.seed = n;
    return true;
}

// Every option, in the order the usage lists them.
const OptionRule kOptions[] = {
    {"--width", "W", "window width in pixels, 64 to 100000 (default 540)",
     [](Cursor& c, Options& o) {
         return c.wholeNumber("--width", kMinWindow, kMaxWindow, o.width);
     }},
    {"--height", "H", "window height in pixels, 64 to 100000 (default 960)",
     [](Cursor& c, Options& o) {
         return c.wholeNumber("--height", kMinWindow, kMaxWindow, o.height);
     }},
    {"--scene", "NAME", "first scene: Start (default), Menu, MainGame or Bonus",
     [](Cursor& c, Options& o) { return c.name("--scene", "a scene name", o.scene); }},
    {"--frames", "N", "stop after N frames (default: run until the window is closed)",
     [](Cursor& c, Options& o) { return c.wholeNumber("--frames", 1, INT_MAX, o.frames); }},
    {"--fixed-dt", "[S]", "every frame is S seconds of game time, 0.001 to 0.1 (default 1/60)",
     FixedDt},
    {.name = "--fast",
     .argument = "",
     .help = "do not wait between frames; draw only when due",
     .flag = &Options::fast},
    {"--screenshot", "FILE", "write the last frame to a PNG file",
     [](Cursor& c, Options& o) { return c.name("--screenshot", "a file name", o.screenshot); }},
    {"--shot", "MOMENT=FILE",
     "write a PNG at MOMENT: menu menu_later help play cursor selected line hint paused final "
     "record, or fN",
     Shot},
    {.name = "--exit-after-shots",
     .argument = "",
     .help = "stop once every --shot is written",
     .flag = &Options::exitAfterShots},
    {"--play", "easy|hard", "start a game of this mode from the menu", Play},
    {.name = "--demo",
     .argument = "",
     .help = "in the game, tap a removable pair and ask for a hint",
     .flag = &Options::demo},
    {.name = "--autoplay",
     .argument = "",
     .help = "in the game, play every board to the end",
     .flag = &Options::autoplay},
    {"--games", "N",
     "with --play: play N games to the end one after another, back through the menu, then stop",
     [](Cursor& c, Options& o) { return c.wholeNumber("--games", 1, INT_MAX, o.games); }},
    {.name = "--measure",
     .argument = "",
     .help = "print CPU time per frame, draw calls and peak memory of a hard game",
     .flag = &Options::measure},
    {"--assets", "DIR",
     "the asset folder (default: $TWINPATH_ASSETS, else " TP_DATA_FROM_PROGRAM
     " from the program's folder)",
     [](Cursor& c, Options& o) { return c.name("--assets", "a folder", o.assets); }},
    {"--seed", "N", "seed of the random generator, a whole number (default: the time)", Seed},
    {.name = "--quiet",
     .argument = "",
     .help = "nothing of the log on standard error, not even warnings",
     .flag = &Options::logToStderr,
     .flagValue = false},
    {.name = "--log",
     .argument = "",
     .help = "the diagnostic lines of the log on standard error too",
     .flag = &Options::logDiagnostics},
    {.name = "--help", .argument = "", .help = "print this help and exit", .flag = &Options::help},
    {.name = "--version",
     .argument = "",
     .help = "print the version and exit",
     .flag = &Options::version},
};

// Names must match in full, as abbreviations are not recognised; -h is the one short form. The
// pointer refers to the static table and stays valid.
const OptionRule* Find(const std::string& name) {
    const std::string wanted = name == "-h" ? "--help" : name;
    for (const OptionRule& s : kOptions)
        if (wanted == s.name) return &s;
    return nullptr;
}

bool Apply(const OptionRule& rule, Cursor& c, Options& o) {
    if (rule.apply) return rule.apply(c, o);
    // Writes through a pointer to member; flagValue lets a switch such as --quiet turn a field
    // off.
    o.*rule.flag = rule.flagValue;
    return true;
}

}  // namespace

std::string Usage() {
    std::string out =
        "Usage: twinpath [OPTION]...\n"
        "The game in a window. Options:\n";
    for (const OptionRule& s : kOptions) {
        std::string head = std::string("  ") + s.name + (*s.argument ? " " : "") + s.argument;
        // Pads the option column to 26 characters: "  --width W" has 11, so 15 spaces follow. A
        // head of 26 or more still gets one space, and the test before the subtraction keeps the
        // unsigned size from wrapping round.
        out += head + std::string(head.size() < 26 ? 26 - head.size() : 1, ' ') + s.help + "\n";
    }
    return out;
}

// Stops at the first bad word and returns no partly filled options. --help and --version are only
// flags here, so a mistake after them is still reported as an error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    Cursor c(argc, argv);
    while (!c.done()) {
        const std::string a = c.take();
        const OptionRule* rule = Find(a);
        if (!rule) {
            error = "unknown option " + a;
            return std::nullopt;
        }
        if (!Apply(*rule, c, o)) {
            error = c.error;
            return std::nullopt;
        }
    }
    // A measuring run needs a game, so it picks the hard mode unless --play chose one. This comes
    // before the --games check, which means --measure --games 3 passes without --play.
    if (o.measure && o.mode < 0) o.mode = 1;
    if (o.games > 0 && o.mode < 0) {
        error = "--games needs --play easy|hard, the mode of the games";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
