// twinpath refuses every bad option and a missing or incomplete asset folder with a line that
// names what is wrong, and a non-zero exit, before it opens a window; --help lists the options.
// The program a player installs has no test hook; the screen tests' program has.
// A copy of the program elsewhere finds its data where installing puts it, beside its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/Moments.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Program.h"

namespace {

namespace fs = std::filesystem;

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// No display: a run that gets past every check stops where the window would open.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY="};

gametest::ProgramRun RunTwinpath(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), TP_APP);
    env.insert(env.end(), kNoDisplay.begin(), kNoDisplay.end());
    return gametest::RunProgram(args, env);
}

}  // namespace

TEST(CommandLine, BadOptionsAreRefusedByName) {
    const std::string seed = "--seed takes a whole number from 0 to 18446744073709551615";
    const std::string dt = "--fixed-dt takes seconds per frame, from 0.001 to 0.1";
    std::string moment = "--shot takes a MOMENT of ";
    for (std::string_view m : app::kMomentNames)
        moment += std::string(m) + " ";
    moment += "or fN (a frame from 1)";
    const struct {
        std::vector<std::string> args;
        std::string message;  // after "twinpath: "
    } cases[] = {
        {{"--frames", "nan"}, "--frames takes a whole number from 1 to 2147483647, not \"nan\""},
        {{"--frames", "0.5"}, "--frames takes a whole number from 1 to 2147483647, not \"0.5\""},
        {{"--frames", "0"}, "--frames takes a whole number from 1 to 2147483647, not \"0\""},
        {{"--frames", "1e3"}, "--frames takes a whole number from 1 to 2147483647, not \"1e3\""},
        {{"--seed", "nan"}, seed + ", not \"nan\""},
        {{"--seed", "1e30"}, seed + ", not \"1e30\""},
        {{"--seed", "-1"}, seed + ", not \"-1\""},
        {{"--seed", "18446744073709551616"}, seed + ", not \"18446744073709551616\""},
        {{"--fixed-dt", "0"}, dt + ", not \"0\""},
        {{"--fixed-dt", "nan"}, dt + ", not \"nan\""},
        {{"--fixed-dt", "5"}, dt + ", not \"5\""},
        {{"--fixed-dt", "-1"}, dt + ", not \"-1\""},
        {{"--fixed-dt", "inf"}, dt + ", not \"inf\""},
        // Steps so small that a game would never end, or that add nothing to the clock.
        {{"--fixed-dt", "1e-40"}, dt + ", not \"1e-40\""},
        {{"--fixed-dt", "1e-300"}, dt + ", not \"1e-300\""},
        {{"--fixed-dt", "4.9e-324"}, dt + ", not \"4.9e-324\""},
        {{"--fixed-dt", "0.0009"}, dt + ", not \"0.0009\""},
        {{"--width", "10"}, "--width takes a whole number from 64 to 100000, not \"10\""},
        {{"--height", "960.5"}, "--height takes a whole number from 64 to 100000, not \"960.5\""},
        {{"--play", "medium"}, "--play takes easy or hard, not \"medium\""},
        {{"--shot", "final"}, "--shot takes MOMENT=FILE, not \"final\""},
        {{"--shot", "bogus=x.png"}, moment + ", not \"bogus\""},
        {{"--shot", "f0=x.png"}, moment + ", not \"f0\""},
        {{"--shot", "f03=x.png"}, moment + ", not \"f03\""},
        {{"--shot", "Final=x.png"}, moment + ", not \"Final\""},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", ""}, "--scene takes a scene name, not an empty word"},
        {{"--screenshot", ""}, "--screenshot takes a file name, not an empty word"},
        {{"--assets", ""}, "--assets takes a folder, not an empty word"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--games", "0", "--play", "easy"},
         "--games takes a whole number from 1 to 2147483647, not \"0\""},
        {{"--games", "10"}, "--games needs --play easy|hard, the mode of the games"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const auto r = RunTwinpath(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(FirstLine(r.err), "twinpath: " + c.message);
        EXPECT_EQ(r.out, "");
    }
}

// Values at the edges of what is taken get past the checks to the window.
TEST(CommandLine, ValuesAtTheirLimitsAreTaken) {
    const std::vector<std::vector<std::string>> cases = {
        {"--fixed-dt", "0.001"},        {"--fixed-dt", "0.1"},
        {"--shot", "f1=a.png"},         {"--shot", "f2147483647=a.png"},
        {"--shot", "menu_later=a.png"}, {"--shot", "record=a.png"},
        {"--scene", "Menu", "--quiet"}, {"--games", "2147483647", "--play", "hard"},
    };
    gametest::TempDir dir;
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const auto r = RunTwinpath(args, {"TWINPATH_DATA_DIR=" + dir.file("data")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(FirstLine(r.err),
                  "twinpath: cannot open a window (is there a display? try: xvfb-run -a twinpath)");
    }
}

TEST(CommandLine, HelpListsWhatEachOptionDoes) {
    for (const char* help : {"--help", "-h"}) {
        const auto r = RunTwinpath({help});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(FirstLine(r.out), "Usage: twinpath [OPTION]...");
        int options = 0;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("  --", 0) != 0) continue;
            ++options;
            // The option and its argument, then at least two spaces and what it does.
            const size_t gap = line.find("  ", 2);
            ASSERT_NE(gap, std::string::npos) << line;
            EXPECT_GT(line.find_first_not_of(' ', gap), gap + 1) << line;
        }
        EXPECT_GE(options, 18);
        EXPECT_NE(r.out.find("--fixed-dt [S]"), std::string::npos);
    }
}

TEST(CommandLine, AMissingOrIncompleteAssetFolderStopsTheStart) {
    gametest::TempDir dir;
    // The build's folder without one picture, and without the font.
    const std::string noFruit = dir.file("no-fruit"), noFont = dir.file("no-font");
    for (const std::string& copy : {noFruit, noFont})
        fs::copy(TP_ASSET_DIR, copy, fs::copy_options::recursive);
    fs::remove(fs::path(noFruit) / "Sprite/Fruit/fruit_07.png");
    fs::remove(fs::path(noFont) / "fonts/ui.ttf");
    const std::string nowhere = dir.file("nowhere");
    const struct {
        std::vector<std::string> args, env;
        int status;
        std::string message;  // after "twinpath: "
    } cases[] = {
        {{"--assets", nowhere},
         {},
         1,
         "no asset folder at " + nowhere + " (give one with --assets DIR or TWINPATH_ASSETS)"},
        {{},
         {"TWINPATH_ASSETS=" + nowhere},
         1,
         "no asset folder at " + nowhere + " (give one with --assets DIR or TWINPATH_ASSETS)"},
        {{"--assets", noFruit},
         {},
         1,
         "the asset folder " + noFruit + " is incomplete: it has no Sprite/Fruit/fruit_07.png"},
        {{"--assets", noFont},
         {},
         1,
         "the asset folder " + noFont + " is incomplete: it has no fonts/ui.ttf"},
        // The whole folder passes, and the program goes on to open its window.
        {{"--assets", TP_ASSET_DIR, "--quiet"},
         {"TWINPATH_DATA_DIR=" + dir.file("data")},
         1,
         "cannot open a window (is there a display? try: xvfb-run -a twinpath)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = RunTwinpath(c.args, c.env);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(FirstLine(r.err), "twinpath: " + c.message);
    }
}

// What the screen tests' hook prints, by the formats of its lines: none of them is in the
// program a player runs, and the option that would switch the hook on is unknown there.
TEST(CommandLine, TheInstalledProgramHasNoTestHook) {
    const auto r = RunTwinpath({"--test-hook"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(FirstLine(r.err), "twinpath: unknown option --test-hook");
    EXPECT_EQ(RunTwinpath({"--help"}).out.find("hook"), std::string::npos);

    const char* hookLines[] = {"window %lu", "pair %d %d %d %d", "tiles %d", "margin %s",
                               "area %s %.1f"};
    auto bytesOf = [](const char* file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string installed = bytesOf(TP_APP), hooked = bytesOf(TP_HOOKED_APP);
    ASSERT_FALSE(installed.empty());
    for (const char* line : hookLines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(installed.find(line), std::string::npos);
        EXPECT_NE(hooked.find(line), std::string::npos);  // the look finds them where they are
    }
}

TEST(CommandLine, VersionIsTheProjects) {
    const auto r = RunTwinpath({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "twinpath " TP_VERSION "\n");
}

TEST(CommandLine, AnInstalledCopyFindsItsDataBesideItsOwnFolder) {
    // The program as installed under two prefixes; only the first has its data.
    gametest::TempDir dir;
    const fs::path withData = fs::path(dir.file("usr")), without = fs::path(dir.file("opt"));
    for (const fs::path& prefix : {withData, without}) {
        fs::create_directories(prefix / "games");
        fs::copy_file(TP_APP, prefix / "games/twinpath");
        fs::permissions(prefix / "games/twinpath", fs::perms::owner_all);
    }
    const fs::path data = (withData / "games" / TP_DATA_FROM_PROGRAM).lexically_normal();
    fs::create_directories(data.parent_path());
    fs::copy(TP_ASSET_DIR, data, fs::copy_options::recursive);
    const fs::path missing = (without / "games" / TP_DATA_FROM_PROGRAM).lexically_normal();
    const std::string window =
        "cannot open a window (is there a display? try: xvfb-run -a twinpath)";
    const std::string store = "TWINPATH_DATA_DIR=" + dir.file("records");
    const struct {
        fs::path program;
        std::vector<std::string> args, env;
        std::string message;  // after "twinpath: "
    } cases[] = {
        {withData, {"--quiet"}, {store}, window},
        {without,
         {},
         {store},
         "no asset folder at " + missing.string() +
             " (give one with --assets DIR or TWINPATH_ASSETS)"},
        // --assets and TWINPATH_ASSETS win over the data beside the program.
        {without, {"--assets", data.string(), "--quiet"}, {store}, window},
        {without, {"--quiet"}, {store, "TWINPATH_ASSETS=" + data.string()}, window},
        {withData,
         {"--assets", missing.string()},
         {store},
         "no asset folder at " + missing.string() +
             " (give one with --assets DIR or TWINPATH_ASSETS)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.string() + " " + c.message);
        std::vector<std::string> args = {(c.program / "games/twinpath").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<std::string> env = c.env;
        env.insert(env.end(), kNoDisplay.begin(), kNoDisplay.end());
        const auto r = gametest::RunProgram(args, env);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(FirstLine(r.err), "twinpath: " + c.message);
    }
}
