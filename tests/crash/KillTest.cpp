// Kills a writer of records, at random moments hundreds of times and at every step of a write,
// and reads the store after each kill: it must always be readable and hold exactly the records
// before the interrupted write or after it, never a mix of the two and never nothing; the backup
// beside it must be a whole earlier generation.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/FilePrefs.h"
#include "platform/system/PrefsText.h"
#include "tests/crash/RecordSequence.h"

namespace fs = std::filesystem;
using crashtest::StoreAfter;

namespace {

// What a store file holds compared with the writes started before a kill.
enum class Verdict { Before, After, Unreadable, Missing, Mixed };

const char* Describe(Verdict v) {
    switch (v) {
        case Verdict::Before:
            return "the records before the interrupted write";
        case Verdict::After:
            return "the records after the interrupted write";
        case Verdict::Unreadable:
            return "a damaged store";
        case Verdict::Missing:
            return "no store at all";
        case Verdict::Mixed:
            return "records that no complete write left";
    }
    return "?";
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// `file` against the stores after writes `started` - 1 (Before) and `started` (After).
Verdict Judge(const fs::path& file, int started) {
    if (!fs::exists(file)) return started - 1 < -1 ? Verdict::Before : Verdict::Missing;
    eng::PrefsMap held;
    if (!eng::DecodePrefs(ReadFile(file), held)) return Verdict::Unreadable;
    if (held == StoreAfter(started - 1)) return Verdict::Before;
    if (held == StoreAfter(started)) return Verdict::After;
    return Verdict::Mixed;
}

// The names in a folder.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A store that kills its own process at one step of one of its writes. The steps are the points
// between its operations on the files; writes are counted from 0 on.
class DyingPrefs : public eng::FilePrefs {
  public:
    enum Step { Locked, ReadCurrent, KeptAside, ReadBackup, WroteBackup, WroteCurrent };
    DyingPrefs(const std::string& path, int write, Step step)
        : FilePrefs(path), dieAt_(write), step_(step) {}
    ~DyingPrefs() override { close(); }

    // Performs write n and waits until it is on the disk.
    void perform(int n) {
        crashtest::ApplyWrite(*this, n);
        waitWritten(std::chrono::seconds(30));
    }

  protected:
    Locking lock() override {
        Locking held = FilePrefs::lock();
        if (!held.held) return held;
        ++writes_;
        inWrite_ = true;
        reached(Locked);
        return held;
    }
    Stored read(Slot slot) const override {
        Stored s = FilePrefs::read(slot);
        if (inWrite_) reached(slot == Slot::Current ? ReadCurrent : ReadBackup);
        return s;
    }
    std::string keepAside(Slot slot, const Stored& stored, std::string& error) override {
        std::string kept = FilePrefs::keepAside(slot, stored, error);
        reached(KeptAside);
        return kept;
    }
    std::string write(Slot slot, const std::string& text) override {
        std::string error = FilePrefs::write(slot, text);
        reached(slot == Slot::Current ? WroteCurrent : WroteBackup);
        if (slot == Slot::Current) inWrite_ = false;
        return error;
    }

  private:
    void reached(Step s) const {
        if (writes_ - 1 == dieAt_ && s == step_) ::kill(::getpid(), SIGKILL);
    }
    int dieAt_;
    Step step_;
    int writes_ = 0;
    bool inWrite_ = false;
};

class KillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "twinpath-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        store_ = dir_ / "prefs.txt";
        backup_ = dir_ / "prefs.txt.bak";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A store holding the records the writer starts from, and nothing else in its folder.
    void ResetStore() {
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::remove_all(entry.path());
        WriteFile(store_, eng::EncodePrefs(*StoreAfter(-1)));
    }

    // The backup must be the generation before the store's, or (before the interrupted write
    // had replaced it) the one before that.
    bool BackupIsWhole(int started) const {
        return Judge(backup_, started - 1) == Verdict::Before ||
               Judge(backup_, started - 1) == Verdict::After;
    }

    // Runs `body` in a child process that must end by SIGKILL.
    static bool DiesByKill(const std::function<void()>& body) {
        pid_t pid = ::fork();
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Starts the writer, lets it run for `delay` after its first announced write, kills it and
    // returns the last write it announced.
    int RunAndKill(std::chrono::microseconds delay) {
        int fds[2];
        if (::pipe(fds) != 0) return -2;
        pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(TP_RECORD_WRITER, TP_RECORD_WRITER, store_.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string seen;
        char buf[4096];
        // Wait for the first announcement, so that every kill falls among the writes.
        while (seen.find('\n') == std::string::npos) {
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            seen.append(buf, static_cast<size_t>(n));
        }
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            seen.append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
        // A writer that ended on its own failed: it only stops when killed.
        if (!WIFSIGNALED(status)) return -3;
        size_t end = seen.rfind('\n');
        if (end == std::string::npos) return -1;
        size_t begin = seen.rfind('\n', end - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        return std::atoi(seen.substr(begin, end - begin).c_str());
    }

    fs::path dir_, store_, backup_;
};

// The judge itself must tell a damaged or mixed store from a whole one.
TEST_F(KillTest, JudgeRejectsWhatIsNotAWholeRecord) {
    const std::string whole = eng::EncodePrefs(*StoreAfter(8));
    eng::PrefsMap torn = *StoreAfter(8);  // write 9 counted, its better time not stored
    torn["RecordAllCount"] = std::get<int>(torn["RecordAllCount"]) + 1;
    torn["RecordCount0_1"] = std::get<int>(torn["RecordCount0_1"]) + 1;
    ASSERT_NE(StoreAfter(9), torn);
    eng::PrefsImage twice(*StoreAfter(9));  // write 9 applied twice
    crashtest::ChangeOfWrite(9, twice);
    const struct {
        const char* what;
        std::string text;
        bool present;
        Verdict expected;
    } cases[] = {
        {"whole, before write 9", whole, true, Verdict::Before},
        {"whole, after write 9", eng::EncodePrefs(*StoreAfter(9)), true, Verdict::After},
        {"empty file", "", true, Verdict::Unreadable},
        {"cut in half", whole.substr(0, whole.size() / 2), true, Verdict::Unreadable},
        {"last byte lost", whole.substr(0, whole.size() - 1), true, Verdict::Unreadable},
        {"a torn record", eng::EncodePrefs(torn), true, Verdict::Mixed},
        {"a record stored twice", eng::EncodePrefs(twice.values()), true, Verdict::Mixed},
        {"an older store", eng::EncodePrefs(*StoreAfter(2)), true, Verdict::Mixed},
        {"no file", "", false, Verdict::Missing},
    };
    for (const auto& c : cases) {
        ResetStore();
        fs::remove(store_);
        if (c.present) WriteFile(store_, c.text);
        EXPECT_EQ(Judge(store_, 9), c.expected) << c.what;
    }
}

// The writer's store after an uninterrupted run is the one the sequence predicts.
TEST_F(KillTest, WriterFollowsTheSequence) {
    ResetStore();
    std::string cmd = std::string(TP_RECORD_WRITER) + " " + store_.string() + " 25 >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(Judge(store_, 24), Verdict::After);
    EXPECT_EQ(Judge(backup_, 23), Verdict::After);
}

// A kill after each step of a write leaves exactly the generations that step had reached.
TEST_F(KillTest, KillAtEveryStepOfAWrite) {
    const struct {
        DyingPrefs::Step step;
        const char* what;
        bool stored, backedUp;  // the new store is in place; the old one is the backup
    } steps[] = {{DyingPrefs::Locked, "lock taken", false, false},
                 {DyingPrefs::ReadCurrent, "store read again", false, false},
                 {DyingPrefs::WroteBackup, "backup replaced", false, true},
                 {DyingPrefs::WroteCurrent, "store replaced", true, true}};
    for (int n : {0, 1, 6}) {
        for (const auto& s : steps) {
            ResetStore();
            ASSERT_TRUE(DiesByKill([&] {
                DyingPrefs store(store_.string(), n, s.step);
                for (int k = 0; k <= n; ++k)
                    store.perform(k);
            })) << s.what;
            EXPECT_EQ(Judge(store_, n), s.stored ? Verdict::After : Verdict::Before)
                << "killed in write " << n << " after: " << s.what;
            EXPECT_EQ(Judge(backup_, n - 1), s.backedUp ? Verdict::After : Verdict::Before)
                << "killed in write " << n << " after: " << s.what;
            // The next program reads what is there and finds nothing to repair.
            eng::FilePrefs next(store_.string());
            EXPECT_EQ(next.values(), *StoreAfter(s.stored ? n : n - 1));
            for (const std::string& name : Names(dir_))
                EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
        }
    }
}

// A write that finds the store damaged keeps a copy of it and goes on from the backup; a kill
// after any step of that leaves the damaged store (kept again by the next program) or the
// repaired one, and never loses the backup.
TEST_F(KillTest, KillAtEveryStepOfARepair) {
    const struct {
        DyingPrefs::Step step;
        const char* what;
        bool repaired;
    } steps[] = {{DyingPrefs::Locked, "lock taken", false},
                 {DyingPrefs::ReadCurrent, "damaged store read", false},
                 {DyingPrefs::KeptAside, "damaged store copied aside", false},
                 {DyingPrefs::ReadBackup, "backup read", false},
                 {DyingPrefs::WroteCurrent, "store replaced", true}};
    for (const auto& s : steps) {
        ResetStore();
        {
            eng::FilePrefs store(store_.string());
            for (int k = 0; k <= 3; ++k) {
                crashtest::ApplyWrite(store, k);
                store.waitWritten(std::chrono::seconds(30));
            }
        }
        std::string damaged = ReadFile(store_);
        damaged[damaged.size() - 2] ^= 0x01;  // one checksum digit
        ASSERT_TRUE(DiesByKill([&] {
            DyingPrefs store(store_.string(), 0, s.step);
            WriteFile(store_, damaged);
            store.perform(4);
        })) << s.what;
        eng::PrefsImage expected(*StoreAfter(2));  // the backup, and write 4 if it got through
        if (s.repaired) crashtest::ChangeOfWrite(4, expected);
        EXPECT_EQ(Judge(backup_, 2), Verdict::After) << s.what;  // holds write 2, untouched
        eng::FilePrefs next(store_.string());
        EXPECT_EQ(next.values(), expected.values()) << s.what;
        int copies = 0;
        for (const std::string& name : Names(dir_))
            if (name.rfind("prefs.txt.damaged-", 0) == 0 && ReadFile(dir_ / name) == damaged)
                ++copies;
        EXPECT_GE(copies, 1) << s.what;
    }
}

TEST_F(KillTest, KilledWriterLeavesAWholeRecord) {
    int rounds = 300;
    if (const char* r = std::getenv("TP_KILL_ROUNDS")) rounds = std::max(1, std::atoi(r));
    std::mt19937 rng(20261223);
    // Kills land from at once after the first announced write up to some tens of writes later.
    std::uniform_int_distribution<int> delayUs(0, 6000);
    int before = 0, after = 0, deepest = 0;
    for (int round = 0; round < rounds; ++round) {
        ResetStore();
        int started = RunAndKill(std::chrono::microseconds(delayUs(rng)));
        ASSERT_GE(started, 0) << "round " << round << ": the writer did not run until killed";
        Verdict v = Judge(store_, started);
        ASSERT_TRUE(v == Verdict::Before || v == Verdict::After)
            << "round " << round << ", killed during write " << started << ": the store holds "
            << Describe(v);
        ASSERT_TRUE(BackupIsWhole(started))
            << "round " << round << ", killed during write " << started
            << ": the backup is no whole earlier generation";
        (v == Verdict::Before ? before : after) += 1;
        deepest = std::max(deepest, started);
    }
    std::cout << "[ kill test ] " << rounds << " rounds: " << before
              << " left the record before the interrupted write, " << after
              << " the one after; kills fell up to write " << deepest << "\n";
}

}  // namespace
