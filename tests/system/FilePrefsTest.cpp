// The preferences file: exact round trips, atomic replacement, damaged files read as empty.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/system/FilePrefs.h"
#include "tests/support/GameFixture.h"

using eng::FilePrefs;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << data;
}

struct Logged {
    std::vector<std::string> lines;
    FilePrefs::LogFn fn() {
        return [this](const std::string& l) { lines.push_back(l); };
    }
};

}  // namespace

TEST(FilePrefs, ValuesRoundTripExactlyThroughTheFile) {
    gametest::TempDir dir;
    std::string path = dir.file("sub/dir/prefs.txt");  // folders are made on the first write
    const int ints[] = {0, 1, -1, 19999, INT_MAX, INT_MIN};
    const float floats[] = {0.0f, -0.0f, 12.345678f, 1e-40f, FLT_MAX, -FLT_MIN, 1.0f / 3.0f};
    {
        FilePrefs p(path);
        for (size_t i = 0; i < std::size(ints); ++i)
            p.setInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i)
            p.setFloat("f" + std::to_string(i), floats[i]);
        p.setInt("key with spaces %\nand a newline", 42);
        EXPECT_TRUE(p.lastWriteOk());
    }
    Logged log;
    FilePrefs q(path, log.fn());
    EXPECT_TRUE(log.lines.empty());
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(q.getInt("i" + std::to_string(i)), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        float v = q.getFloat("f" + std::to_string(i));
        EXPECT_EQ(std::memcmp(&v, &floats[i], sizeof v), 0) << floats[i];
    }
    EXPECT_EQ(q.getInt("key with spaces %\nand a newline"), 42);
    EXPECT_EQ(q.getInt("missing"), 0);
    EXPECT_FALSE(q.hasKey("missing"));
    // No temporary file is left beside the store.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.file("sub/dir"))) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(FilePrefs, DamagedOrMissingFilesReadEmptyWithOneLogLine) {
    gametest::TempDir dir;
    std::string path = dir.file("prefs.txt");
    {
        FilePrefs p(path);
        p.setInt("RecordAllCount", 3);
        p.setFloat("RecordTime0_0", 61.25f);
        p.setInt("SelSound", 1);
    }
    const std::string whole = ReadAll(path);
    std::vector<std::string> damaged;
    for (size_t n = 0; n < whole.size(); ++n)
        damaged.push_back(whole.substr(0, n));   // truncated
    for (size_t i = 0; i < whole.size(); ++i) {  // one byte changed
        std::string d = whole;
        d[i] = static_cast<char>(d[i] ^ 0x04);
        damaged.push_back(d);
    }
    damaged.push_back(std::string("\0\xff\x01garbage", 10));
    for (auto& d : damaged) {
        WriteAll(path, d);
        Logged log;
        FilePrefs p(path, log.fn());
        EXPECT_TRUE(p.values().empty()) << d.size();
        EXPECT_EQ(log.lines.size(), 1u);
    }
    std::filesystem::remove(path);
    Logged log;
    FilePrefs missing(path, log.fn());
    EXPECT_TRUE(missing.values().empty());
    EXPECT_EQ(log.lines.size(), 1u);
    // A damaged store is replaced whole by the next write.
    WriteAll(path, "junk");
    FilePrefs p(path);
    p.setInt("SelSound", 0);
    FilePrefs again(path);
    EXPECT_EQ(again.values().size(), 1u);
}

TEST(FilePrefs, DefaultPlaceFollowsTheEnvironment) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* path;
    } cases[] = {{"/tmp/a", "/tmp/x", "/home/u", "/tmp/a/prefs.txt"},
                 {nullptr, "/tmp/x", "/home/u", "/tmp/x/twinpath/prefs.txt"},
                 {nullptr, nullptr, "/home/u", "/home/u/.local/share/twinpath/prefs.txt"},
                 {"", "", "/home/u", "/home/u/.local/share/twinpath/prefs.txt"}};
    const char* names[] = {"TWINPATH_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    for (auto& c : cases) {
        const char* values[] = {c.dataDir, c.xdg, c.home};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(FilePrefs::DefaultPath(), c.path);
    }
    for (int i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

TEST(FilePrefs, LeftoversOfKilledWritersAreRemovedOnLoad) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tp-prefs-stale-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "prefs.txt").string();
    // A writer number that no running process has, and the one of this process.
    pid_t dead = 1;
    while (::kill(++dead, 0) == 0 || errno != ESRCH) {
    }
    std::string stale = path + ".tmp" + std::to_string(dead);
    std::string live = path + ".tmp" + std::to_string(::getpid());
    std::string other = (dir / "notes.txt.tmp1").string();
    for (auto* f : {&stale, &live, &other})
        WriteAll(*f, "partial");
    FilePrefs prefs(path);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    fs::remove_all(dir);
}
