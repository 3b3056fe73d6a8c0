// The preferences file: exact round trips; a damaged store kept aside and the last good one
// loaded; a store that cannot be read never written over; planted links not followed; two
// copies of the game on one store keeping each other's writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/system/FilePrefs.h"
#include "platform/system/PrefsText.h"
#include "tests/support/GameFixture.h"
#include "tests/system/PrefsFiles.h"

using eng::FilePrefs;
using namespace prefsfiles;
namespace fs = std::filesystem;

TEST(FilePrefs, ValuesRoundTripExactlyThroughTheFile) {
    gametest::TempDir dir;
    std::string path = dir.file("sub/dir/prefs.txt");  // folders are made on the first write
    const int ints[] = {0, 1, -1, 19999, INT_MAX, INT_MIN};
    const float floats[] = {0.0f, -0.0f, 12.345678f, 1e-40f, FLT_MAX, -FLT_MIN, 1.0f / 3.0f};
    {
        FilePrefs p(path);
        for (size_t i = 0; i < std::size(ints); ++i)
            SetInt(p, "i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i)
            SetFloat(p, "f" + std::to_string(i), floats[i]);
        SetInt(p, "key with spaces %\nand a newline", 42);
        EXPECT_TRUE(p.saved());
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
    // The store, its backup and its lock; no temporary file is left, and only this user may
    // read the records.
    EXPECT_EQ(Names(dir.file("sub/dir")),
              (std::vector<std::string>{"prefs.txt", "prefs.txt.bak", "prefs.txt.lock"}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Stores written before the backup and the lock existed read as they are; the first write keeps
// the old file as the backup.
TEST(FilePrefs, AnOlderStoreIsReadAndKept) {
    gametest::TempDir dir;
    std::string path = dir.file("prefs.txt");
    // As the earlier release wrote it: readable by everyone, no backup, no lock.
    const std::string older =
        "twinpath-prefs 1\ni 3 RecordAllCount\ni 3 RecordCount0_0\nf 61.25 RecordTime0_0\n"
        "i 1 SelSound\nend 4 ae7ea920\n";
    const eng::PrefsMap values{
        {"RecordAllCount", 3}, {"RecordCount0_0", 3}, {"RecordTime0_0", 61.25f}, {"SelSound", 1}};
    EXPECT_EQ(eng::EncodePrefs(values), older);  // the format has not moved
    WriteAll(path, older);
    ::chmod(path.c_str(), 0644);
    Logged log;
    FilePrefs p(path, log.fn());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(p.values(), values);
    SetInt(p, "SelSound", 0);
    EXPECT_EQ(ReadAll(path + ".bak"), older);
    FilePrefs again(path);
    EXPECT_EQ(again.getInt("SelSound"), 0);
    EXPECT_EQ(again.getInt("RecordAllCount"), 3);
}

// Every cut and every changed byte of a store is told from a whole one.
TEST(FilePrefs, DamageIsDetected) {
    eng::PrefsMap values{{"RecordAllCount", 3}, {"RecordTime0_0", 61.25f}, {"SelSound", 1}};
    const std::string whole = eng::EncodePrefs(values);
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
        eng::PrefsMap read{{"left", 1}};
        EXPECT_FALSE(eng::DecodePrefs(d, read)) << d.size();
        EXPECT_TRUE(read.empty());
    }
}

TEST(FilePrefs, ADamagedStoreIsKeptAsideAndTheLastGoodOneLoaded) {
    const struct {
        const char* what;
        bool backup;         // a good backup is there
        bool damagedBackup;  // the backup is damaged too
    } cases[] = {{"with a backup", true, false},
                 {"without a backup", false, false},
                 {"with a damaged backup", false, true}};
    for (const auto& c : cases) {
        gametest::TempDir dir;
        std::string path = dir.file("prefs.txt");
        {
            FilePrefs p(path);
            FinishGame(p, 100);  // the backup will hold this game
            FinishGame(p, 50);
        }
        const std::string good = ReadAll(path + ".bak");
        std::string damaged = ReadAll(path);
        damaged[damaged.size() - 2] ^= 0x01;  // one wrong checksum digit
        WriteAll(path, damaged);
        std::string damagedBackup = good.substr(0, good.size() / 2);
        if (!c.backup) fs::remove(path + ".bak");
        if (c.damagedBackup) WriteAll(path + ".bak", damagedBackup);

        Logged log;
        FilePrefs p(path, log.fn());
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        const auto kept = KeptCopies(dir.path(), "prefs.txt");
        ASSERT_EQ(kept.size(), 1u) << c.what;
        EXPECT_EQ(ReadAll(kept[0]), damaged) << c.what;  // the damaged store, byte for byte
        EXPECT_NE(log.lines[0].find(kept[0]), std::string::npos) << log.lines[0];
        if (c.backup) {
            EXPECT_EQ(p.getInt("RecordAllCount"), 1) << c.what;
            EXPECT_FLOAT_EQ(p.getFloat("RecordTime0_0"), 100) << c.what;
            EXPECT_EQ(ReadAll(path), good) << c.what;  // the store is the last good one again
            EXPECT_EQ(ReadAll(path + ".bak"), good) << c.what;
        } else {
            EXPECT_TRUE(p.values().empty()) << c.what;
        }
        const auto keptBackup = KeptCopies(dir.path(), "prefs.txt.bak");
        EXPECT_EQ(keptBackup.size(), c.damagedBackup ? 1u : 0u) << c.what;
        if (c.damagedBackup) {
            EXPECT_EQ(ReadAll(keptBackup[0]), damagedBackup);
        }
        // The game goes on from there, and the next program finds nothing to repair.
        FinishGame(p, 70);
        Logged next;
        FilePrefs q(path, next.fn());
        EXPECT_TRUE(next.lines.empty()) << c.what;
        EXPECT_EQ(q.getInt("RecordAllCount"), c.backup ? 2 : 1) << c.what;
        EXPECT_FLOAT_EQ(q.getFloat("RecordTime0_0"), 70) << c.what;
    }
}

TEST(FilePrefs, AStoreThatCannotBeReadIsNeverWrittenOver) {
    const bool root = ::geteuid() == 0;  // permissions do not stop root
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;  // puts the unreadable store in place
        std::function<void(const std::string&)> mend;  // makes it a readable store again
    } cases[] = {
        {"a file without read permission",
         [](const std::string& p) {
             WriteAll(p, eng::EncodePrefs({{"RecordAllCount", 5}}));
             ::chmod(p.c_str(), 0);
         },
         [](const std::string& p) { ::chmod(p.c_str(), 0600); }},
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         [](const std::string& p) {
             fs::remove(p);
             WriteAll(p, eng::EncodePrefs({{"RecordAllCount", 5}}));
         }},
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
         [](const std::string& p) {
             fs::remove(p);
             WriteAll(p, eng::EncodePrefs({{"RecordAllCount", 5}}));
         }},
    };
    for (const auto& c : cases) {
        if (root && std::string(c.what).find("permission") != std::string::npos) continue;
        gametest::TempDir dir;
        std::string path = dir.file("prefs.txt");
        c.make(path);
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        Logged log;
        FilePrefs p(path, log.fn());
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find("cannot read " + path + " ("), std::string::npos)
            << log.lines[0];
        // The game plays on: a finished game and a changed setting are seen in this run, one log
        // line each says why they are not stored, and the store is as it was.
        FinishGame(p, 80);
        SetInt(p, "SelSound", 1);
        EXPECT_EQ(p.getInt("RecordAllCount"), 1) << c.what;
        EXPECT_FALSE(p.saved()) << c.what;
        EXPECT_EQ(log.count("could not write " + path + " (it cannot be read: "), 2u) << c.what;
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mtime, before.st_mtime) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(KeptCopies(dir.path(), "prefs.txt").size(), 0u) << c.what;
        // Readable again: this run's changes are stored on top of what it holds.
        c.mend(path);
        SetInt(p, "SelSound", 0);
        EXPECT_TRUE(p.saved()) << c.what;
        FilePrefs q(path);
        EXPECT_EQ(q.getInt("RecordAllCount"), 6) << c.what;
        EXPECT_FLOAT_EQ(q.getFloat("RecordTime0_0"), 80) << c.what;
        EXPECT_EQ(q.getInt("SelSound"), 0) << c.what;
    }
}

TEST(FilePrefs, AFailedWriteIsOneLineWithItsReason) {
    gametest::TempDir dir;
    std::string path = dir.file("prefs.txt");
    // Something in the way of the temporary file that cannot be removed.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    fs::create_directories(tmp + "/inside");
    Logged log;
    FilePrefs p(path, log.fn());
    log.lines.clear();
    p.update(eng::PrefsChange("a finished game", 0, [](const int&, eng::PrefsValues& v) {
        v.setInt("RecordAllCount", 1);
        v.setInt("RecordCount0_0", 1);
        v.setFloat("RecordTime0_0", 90);
    }));
    Settle(p);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(
        log.lines[0].rfind("Preferences: could not write " + path + " (cannot create " + tmp, 0),
        0u)
        << log.lines[0];
    EXPECT_FALSE(fs::exists(path));
    // Out of the way: the next write stores both changes.
    fs::remove_all(tmp);
    SetInt(p, "SelSound", 1);
    EXPECT_EQ(log.lines.size(), 1u);
    FilePrefs q(path);
    EXPECT_EQ(q.getInt("RecordCount0_0"), 1);
    EXPECT_EQ(q.getInt("SelSound"), 1);
}

TEST(FilePrefs, PlantedLinksAreNotFollowed) {
    gametest::TempDir dir, outside;
    std::string path = dir.file("prefs.txt");
    const std::string victim = outside.file("victim.txt"), absent = outside.file("absent.txt");
    WriteAll(victim, "not the game's");
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    for (const std::string& target : {victim, absent}) {
        fs::remove(tmp);
        fs::remove(path + ".bak");
        fs::create_symlink(target, tmp);
        fs::create_symlink(target, path + ".bak");
        FilePrefs p(path);
        SetInt(p, "RecordAllCount", 1);
        SetInt(p, "RecordAllCount", 2);  // replaces the planted backup
        EXPECT_TRUE(p.saved()) << target;
        EXPECT_EQ(ReadAll(victim), "not the game's") << target;
        EXPECT_FALSE(fs::exists(absent)) << target;
        EXPECT_FALSE(fs::is_symlink(path + ".bak")) << target;
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp))) << target;
        EXPECT_EQ(FilePrefs(path).getInt("RecordAllCount"), 2) << target;
    }
}

// Two copies of the game, each with the store open: neither puts back its old values over the
// other's, a count added by one is kept by the other and the best time is the better one.
TEST(FilePrefs, TwoCopiesKeepEachOthersWrites) {
    gametest::TempDir dir;
    std::string path = dir.file("prefs.txt");
    {
        FilePrefs seed(path);
        SetInt(seed, "RecordAllCount", 5);
        SetFloat(seed, "RecordTime0_0", 100);
    }
    FilePrefs a(path), b(path);
    FinishGame(b, 50);
    SetInt(a, "SelSound", 1);  // a setting changed in the copy that read the store earlier
    EXPECT_EQ(a.getInt("RecordAllCount"), 6);
    FinishGame(a, 80);  // slower than b's game, faster than what a read at its start
    FinishGame(b, 90);
    FilePrefs c(path);
    EXPECT_EQ(c.getInt("RecordAllCount"), 8);
    EXPECT_FLOAT_EQ(c.getFloat("RecordTime0_0"), 50);
    EXPECT_EQ(c.getInt("SelSound"), 1);
    EXPECT_EQ(b.getInt("SelSound"), 1);  // the other copy reads what is stored now
}

TEST(FilePrefs, NumbersThatAreNoValueReadAsMissing) {
    gametest::TempDir dir;
    std::string path = dir.file("prefs.txt");
    for (float stored : {NAN, -NAN, INFINITY, -INFINITY}) {
        WriteAll(path, eng::EncodePrefs({{"RecordTime0_0", stored}, {"RecordAllCount", 4}}));
        FilePrefs p(path);
        EXPECT_EQ(p.getInt("RecordAllCount"), 4) << stored;  // the store is whole
        EXPECT_EQ(p.getFloat("RecordTime0_0", -1), -1) << stored;
        EXPECT_FALSE(p.hasKey("RecordTime0_0")) << stored;
    }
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
                 {"", "", "/home/u", "/home/u/.local/share/twinpath/prefs.txt"},
                 // No place at all: not the folder the game was started from.
                 {nullptr, nullptr, nullptr, ""},
                 {"", "", "", ""}};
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
    // With no place, the store keeps this run's values in memory and says so once; nothing is
    // written where the program runs.
    gametest::TempDir here;
    const fs::path before = fs::current_path();
    fs::current_path(here.path());
    Logged log;
    {
        auto p = FilePrefs::OpenDefault(log.fn(), log.fn());
        p->setInt("RecordAllCount", 3);
        EXPECT_EQ(p->getInt("RecordAllCount"), 3);
    }
    fs::current_path(before);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Preferences: no folder to keep them in (neither "
                                                  "TWINPATH_DATA_DIR, XDG_DATA_HOME nor HOME is "
                                                  "set); nothing of this run is saved"});
    EXPECT_TRUE(Names(here.path()).empty());
    for (int i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

TEST(FilePrefs, LeftoversOfKilledWritersAreRemovedOnLoad) {
    gametest::TempDir dir;
    std::string path = dir.file("prefs.txt");
    // A writer number that no running process has, and the one of this process.
    pid_t dead = 1;
    while (::kill(++dead, 0) == 0 || errno != ESRCH) {
    }
    std::string stale = path + ".tmp" + std::to_string(dead);
    std::string live = path + ".tmp" + std::to_string(::getpid());
    std::string other = dir.file("notes.txt.tmp1");
    for (auto* f : {&stale, &live, &other})
        WriteAll(*f, "partial");
    FilePrefs prefs(path);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
}
