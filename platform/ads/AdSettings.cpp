/*
 * Builds the ad identifiers in layers, each written over the one before: the defaults held by
 * AdSettings, then one settings file, then environment variables. Loading picks a single path,
 * reads that file into memory under a size limit and hands the text to the parser, which writes
 * each value through a pointer to the matching field. Problems go to the report callback when
 * there is one and never stop the load: a refused file or a bad line leaves the earlier values in
 * place.
 */
#include "platform/ads/AdSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace eng {

namespace {

// Lines not understood that are reported one by one; the rest are counted in one more line.
constexpr int kReportedLines = 10;

// Carriage return counts as blank, so a file with CRLF line ends gives the same values as one with
// plain line feeds.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The pointer leads into `s`, so writing through it changes the setting itself. Keys match
// exactly, case included: "appid" gives nullptr and is reported as unknown.
std::string* Field(AdSettings& s, const std::string& key) {
    if (key == "AD_BANNER_ID") return &s.bannerId;
    if (key == "AD_INTER_ID") return &s.interstitialId;
    if (key == "AD_REWARD_ID") return &s.rewardedId;
    if (key == "APPID") return &s.appId;
    if (key == "TEST_ID") return &s.testDeviceId;
    return nullptr;
}

// The file to read, and whether it was named explicitly (so that its absence is worth a word).
std::string ConfigPath(bool& named) {
    named = false;
    // A variable that is set but empty counts as unset here, and the search goes on to the next
    // place. The first match is final: the later places are not tried even if the file it leads to
    // does not exist.
    if (const char* p = std::getenv("TWINPATH_AD_CONFIG"); p && *p) {
        named = true;
        return p;
    }
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::string(x) + "/twinpath/ads.conf";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.config/twinpath/ads.conf";
    return "";
}

// Owns one descriptor and closes it on each of the reader's many ways out. A negative number, left
// by a failed open, is not closed; copying is barred because two owners would close the same
// descriptor twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The whole text of a regular file of at most kMaxAdSettingsBytes. Opening does not wait (a FIFO
// with no writer would hold the program at start), and nothing past the limit is read.
std::optional<std::string> ReadSettingsFile(const std::string& path, bool named,
                                            const AdSettingsReport& report) {
    auto refuse = [&](const std::string& why) {
        if (report) report("ad settings " + path + ": " + why + "; the file is ignored");
        return std::nullopt;
    };
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT && !named) return std::nullopt;  // no settings file: the usual case
        return refuse(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat st {};
    // Asks about the open descriptor and not the path, so the type and size belong to the very
    // file read below, even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return refuse("cannot be read");
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(kMaxAdSettingsBytes) + " bytes";
    if (static_cast<unsigned long long>(st.st_size) > kMaxAdSettingsBytes) return refuse(tooLarge);
    // One byte more than the limit tells a full file from one too large: 65536 bytes pass, while a
    // file that has grown fills all 65537 and is refused.
    std::string text(kMaxAdSettingsBytes + 1, '\0');
    size_t got = 0;
    while (got < text.size()) {
        // A read may return fewer bytes than asked for, so pieces are added up until the end of
        // the file or a full buffer.
        ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > kMaxAdSettingsBytes) return refuse(tooLarge);  // it grew while being read
    text.resize(got);
    return text;
}

}  // namespace

void ParseAdSettings(const std::string& text, AdSettings& settings, const AdSettingsReport& report,
                     const std::string& where) {
    int number = 0, bad = 0;
    auto complain = [&](const std::string& what) {
        // Bad lines are counted only when there is a callback. With 13 of them, the first 10 are
        // reported here and the closing line speaks of 3 more.
        if (report && ++bad <= kReportedLines)
            report(where + " line " + std::to_string(number) + ": " + what + "; it is ignored");
    };
    for (size_t start = 0; start < text.size();) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        std::string line = text.substr(start, stop - start);
        start = stop + 1;
        ++number;
        size_t hash = line.find('#');
        // The comment goes before the search for '=', so "APPID = x # a=b" gives "x" and a line
        // with only a comment passes silently. A value therefore cannot contain '#'.
        if (hash != std::string::npos) line.resize(hash);
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            if (!Trim(line).empty()) complain("not a setting (KEY = VALUE)");
            continue;
        }
        const std::string key = Trim(line.substr(0, eq));
        // The line is split at its first '=', so "APPID = a=b" stores "a=b". An empty value is
        // stored too, and of a repeated key the last one stands.
        if (std::string* f = Field(settings, key))
            *f = Trim(line.substr(eq + 1));
        else if (key.empty())
            complain("a value with no key");
        else
            complain("unknown setting \"" + key + "\"");
    }
    if (report && bad > kReportedLines)
        report(where + ": " + std::to_string(bad - kReportedLines) +
               " more lines not understood; they are ignored");
}

AdSettings LoadAdSettings(const AdSettingsReport& report) {
    AdSettings s;
    bool named = false;
    const std::string path = ConfigPath(named);
    if (!path.empty())
        if (auto text = ReadSettingsFile(path, named, report))
            ParseAdSettings(*text, s, report, "ad settings " + path);
    const struct {
        const char* env;
        std::string AdSettings::*field;
    } vars[] = {{"TWINPATH_AD_BANNER_ID", &AdSettings::bannerId},
                {"TWINPATH_AD_INTER_ID", &AdSettings::interstitialId},
                {"TWINPATH_AD_REWARD_ID", &AdSettings::rewardedId},
                {"TWINPATH_APPID", &AdSettings::appId},
                {"TWINPATH_TEST_ID", &AdSettings::testDeviceId}};
    // Unlike in the path lookup, a variable that is set but empty counts here and replaces the
    // value with empty text. Values are taken as they are, without trimming.
    for (const auto& v : vars)
        if (const char* value = std::getenv(v.env)) s.*(v.field) = value;
    return s;
}

}  // namespace eng
