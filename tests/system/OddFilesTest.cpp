// The preferences file among odd files: a store far larger than any store is never read, but set
// aside and replaced by the backup; damaged copies never pile up; a backup that cannot be written
// and a lock file that is no plain file never stop the store from being written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/FilePrefs.h"
#include "platform/system/PrefsText.h"
#include "tests/support/GameFixture.h"
#include "tests/system/PrefsFiles.h"

using eng::FilePrefs;
using namespace prefsfiles;

namespace {

// A file of `size` bytes that takes no room on the disk.
void Sparse(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

const eng::PrefsMap kGood{{"RecordAllCount", 7}, {"RecordTime0_0", 95.5f}};

}  // namespace

TEST(OddFiles, AStoreLargerThanAnyStoreIsSetAsideUnreadAndTheBackupLoaded) {
    const off_t kGiB = off_t{1} << 30;
    const struct {
        const char* what;
        off_t size;        // of the store, all zeros
        bool backup;       // a good backup beside it
        off_t backupSize;  // else, when not 0: an oversized backup
        int storedCount;   // RecordAllCount afterwards
        int keptCopies;    // of the store and of the backup
    } cases[] = {
        {"100 GB, with a backup", 100 * kGiB, true, 0, 7, 1},
        {"one byte past the bound, with a backup", off_t{eng::kMaxPrefsText} + 1, true, 0, 7, 1},
        {"1 GB, with a backup as large", kGiB, false, kGiB, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gametest::TempDir dir;
        const std::string path = dir.file("prefs.txt");
        Sparse(path, c.size);
        const ino_t big = Inode(path);
        if (c.backup) WriteAll(path + ".bak", eng::EncodePrefs(kGood));
        if (c.backupSize) Sparse(path + ".bak", c.backupSize);
        Logged log;
        FilePrefs p(path, log.fn());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("Preferences: " + path +
                                    " is damaged (larger than any store); kept it as " + path +
                                    ".damaged-"),
                  std::string::npos)
            << log.lines[0];
        EXPECT_EQ(p.getInt("RecordAllCount"), c.storedCount);
        // The store is whole again, and the large file is kept under its new name, unread and
        // uncopied: the same file.
        eng::PrefsMap now;
        EXPECT_TRUE(eng::DecodePrefs(ReadAll(path), now));
        const auto kept = KeptCopies(dir.path(), "prefs.txt");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Inode(kept[0]), big);
        EXPECT_EQ(fs::file_size(kept[0]), static_cast<uintmax_t>(c.size));
        EXPECT_EQ(kept.size() + KeptCopies(dir.path(), "prefs.txt.bak").size(),
                  static_cast<size_t>(c.keptCopies));
        FinishGame(p, 80);
        EXPECT_EQ(FilePrefs(path).getInt("RecordAllCount"), c.storedCount + 1);
    }
}

// A damaged store whose backup is a folder: set aside once, the store written again from then
// on, and every later start and game finds nothing more to keep.
TEST(OddFiles, DamagedCopiesNeverPileUp) {
    gametest::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    const std::string damaged = eng::EncodePrefs(kGood).substr(0, 30);
    WriteAll(path, damaged);
    fs::create_directories(path + ".bak/inside");
    for (int start = 0; start < 3; ++start) {
        Logged log;
        FilePrefs p(path, log.fn());
        FinishGame(p, 100);
        FinishGame(p, 90);
        // Once a run: the backup could not be kept.
        EXPECT_EQ(log.count("could not write " + path + ".bak ("), 1u) << start;
        EXPECT_EQ(log.count(path + " is written without a backup of what it held before"), 1u);
        EXPECT_EQ(log.count("is damaged"), start == 0 ? 1u : 0u) << start;
        if (start == 0) {
            EXPECT_EQ(log.count("; the last good copy " + path + ".bak is no file (a folder), " +
                                "starting empty"),
                      1u);
        }
    }
    EXPECT_EQ(FilePrefs(path).getInt("RecordAllCount"), 6);
    EXPECT_TRUE(fs::exists(path + ".bak/inside"));
    const auto kept = KeptCopies(dir.path(), "prefs.txt");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadAll(kept[0]), damaged);

    // The kept copy put back as the store, as by hand: found damaged again, and not kept twice.
    WriteAll(path, damaged);
    Logged log;
    FilePrefs again(path, log.fn());
    EXPECT_EQ(log.count("is damaged; kept it as " + kept[0]), 1u);
    EXPECT_EQ(KeptCopies(dir.path(), "prefs.txt"), kept);
}

TEST(OddFiles, OnlyTheNewestKeptCopiesStay) {
    gametest::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    const std::string other = dir.file("notes.txt.damaged-20200101T000000Z");
    WriteAll(other, "not the game's");
    fs::create_directories(path + ".damaged-20000101T000000Z");  // a folder is never removed
    std::vector<std::string> damaged;
    for (int n = 0; n < 8; ++n) {
        damaged.push_back("damaged store number " + std::to_string(n));
        WriteAll(path, damaged.back());
        FilePrefs p(path);
    }
    std::vector<std::string> kept;
    for (const std::string& k : KeptCopies(dir.path(), "prefs.txt"))
        if (fs::is_regular_file(k)) kept.push_back(ReadAll(k));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, std::vector<std::string>(damaged.end() - 5, damaged.end()));
    EXPECT_TRUE(fs::is_directory(path + ".damaged-20000101T000000Z"));
    EXPECT_EQ(ReadAll(other), "not the game's");
}

TEST(OddFiles, ABackupThatCannotBeWrittenNeverStopsTheStore) {
    gametest::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    WriteAll(path, eng::EncodePrefs(kGood));
    fs::create_directories(path + ".bak/inside");
    Logged log;
    FilePrefs p(path, log.fn());
    for (int n = 0; n < 3; ++n)
        FinishGame(p, 90.0f - static_cast<float>(n));
    SetInt(p, "SelSound", 1);
    EXPECT_TRUE(p.saved());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.count("Preferences: could not write " + path + ".bak ("), 1u);
    FilePrefs q(path);
    EXPECT_EQ(q.getInt("RecordAllCount"), 10);
    EXPECT_FLOAT_EQ(q.getFloat("RecordTime0_0"), 88);
    EXPECT_EQ(q.getInt("SelSound"), 1);
    EXPECT_TRUE(fs::exists(path + ".bak/inside"));
}

// Whatever stands in place of the lock file, the store is written, nothing it points at is
// touched or made, and a folder keeps what it held.
TEST(OddFiles, ALockFileThatIsNoPlainFileIsReplacedNeverFollowed) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        const char* kind;  // as the log names it
    } cases[] = {
        {"a link to a file", "a symbolic link"},
        {"a dangling link", "a symbolic link"},
        {"a folder", "a folder"},
        {"a pipe", "a pipe"},
        {"a file it may not read", "a file it may not open"},
    };
    for (const auto& c : cases) {
        if (root && std::string(c.what) == "a file it may not read") continue;
        SCOPED_TRACE(c.what);
        gametest::TempDir dir, outside;
        const std::string path = dir.file("prefs.txt"), lock = path + ".lock";
        const std::string victim = outside.file("victim.txt"), absent = outside.file("absent");
        WriteAll(victim, "not the game's");
        const std::string what = c.what;
        if (what == "a link to a file") fs::create_symlink(victim, lock);
        if (what == "a dangling link") fs::create_symlink(absent, lock);
        if (what == "a folder") fs::create_directories(lock + "/inside");
        if (what == "a pipe") ::mkfifo(lock.c_str(), 0600);
        if (what == "a file it may not read") {
            WriteAll(lock, "");
            ::chmod(lock.c_str(), 0);
        }
        Logged log;
        {
            FilePrefs p(path, log.fn());
            FinishGame(p, 70);
            FinishGame(p, 60);
            EXPECT_TRUE(p.saved());
        }
        EXPECT_EQ(FilePrefs(path).getInt("RecordAllCount"), 2);
        EXPECT_EQ(ReadAll(victim), "not the game's");
        EXPECT_FALSE(fs::exists(fs::symlink_status(absent)));
        const fs::file_status st = fs::symlink_status(lock);
        EXPECT_TRUE(fs::is_regular_file(st));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("Preferences: " + lock + " was " + c.kind +
                                         ", not a plain file of this game's; ",
                                     0),
                  0u)
            << log.lines[0];
        if (what == "a folder") {
            std::vector<std::string> moved;
            for (const std::string& n : Names(dir.path()))
                if (n.rfind("prefs.txt.lock.moved-", 0) == 0) moved.push_back(n);
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_TRUE(fs::exists(dir.file(moved[0] + "/inside")));
        }
    }
}
