// Kills a writer of records at random moments, hundreds of times, and reads the store after each
// kill: it must always be readable and hold exactly the records before the interrupted write or
// after it, never a mix of the two and never nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/system/FilePrefs.h"
#include "tests/crash/RecordSequence.h"

namespace fs = std::filesystem;

namespace {

using Store = std::map<std::string, eng::MemoryPrefs::Value>;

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

// `started` is the last write the writer announced (-1: none).
Verdict Judge(const fs::path& file, int started) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Verdict::Missing;
    std::stringstream buf;
    buf << in.rdbuf();
    Store held;
    if (!eng::FilePrefs::Decode(buf.str(), held)) return Verdict::Unreadable;
    if (held == crashtest::StoreAfter(started - 1)) return Verdict::Before;
    if (held == crashtest::StoreAfter(started)) return Verdict::After;
    return Verdict::Mixed;
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

class KillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "twinpath-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        store_ = dir_ / "prefs.txt";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A store holding the records the writer starts from, and nothing else in its folder.
    void ResetStore() {
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::remove_all(entry.path());
        WriteFile(store_, eng::FilePrefs::Encode(crashtest::StoreAfter(-1)));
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

    fs::path dir_, store_;
};

// The judge itself must tell a damaged or mixed store from a whole one.
TEST_F(KillTest, JudgeRejectsWhatIsNotAWholeRecord) {
    const std::string whole = eng::FilePrefs::Encode(crashtest::StoreAfter(7));
    Store mixed = crashtest::StoreAfter(7);
    mixed["RecordAllCount"] = 1000;
    const struct {
        const char* what;
        std::string text;
        bool present;
        Verdict expected;
    } cases[] = {
        {"whole, before write 8", whole, true, Verdict::Before},
        {"whole, after write 8", eng::FilePrefs::Encode(crashtest::StoreAfter(8)), true,
         Verdict::After},
        {"empty file", "", true, Verdict::Unreadable},
        {"cut in half", whole.substr(0, whole.size() / 2), true, Verdict::Unreadable},
        {"last byte lost", whole.substr(0, whole.size() - 1), true, Verdict::Unreadable},
        {"a key of a later write", eng::FilePrefs::Encode(mixed), true, Verdict::Mixed},
        {"an older store", eng::FilePrefs::Encode(crashtest::StoreAfter(2)), true, Verdict::Mixed},
        {"no file", "", false, Verdict::Missing},
    };
    for (const auto& c : cases) {
        ResetStore();
        fs::remove(store_);
        if (c.present) WriteFile(store_, c.text);
        EXPECT_EQ(Judge(store_, 8), c.expected) << c.what;
    }
}

// The writer's store after an uninterrupted run is the one the sequence predicts.
TEST_F(KillTest, WriterFollowsTheSequence) {
    ResetStore();
    std::string cmd = std::string(TP_RECORD_WRITER) + " " + store_.string() + " 25 >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(Judge(store_, 24), Verdict::After);
}

TEST_F(KillTest, KilledWriterLeavesAWholeRecord) {
    int rounds = 300;
    if (const char* r = std::getenv("TP_KILL_ROUNDS")) rounds = std::max(1, std::atoi(r));
    std::mt19937 rng(20261223);
    // Kills land from at once after the first announced write up to some tens of writes later.
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int before = 0, after = 0, deepest = 0;
    for (int round = 0; round < rounds; ++round) {
        ResetStore();
        int started = RunAndKill(std::chrono::microseconds(delayUs(rng)));
        ASSERT_GE(started, 0) << "round " << round << ": the writer did not run until killed";
        Verdict v = Judge(store_, started);
        ASSERT_TRUE(v == Verdict::Before || v == Verdict::After)
            << "round " << round << ", killed during write " << started << ": the store holds "
            << Describe(v);
        (v == Verdict::Before ? before : after) += 1;
        deepest = std::max(deepest, started);
    }
    std::cout << "[ kill test ] " << rounds << " rounds: " << before
              << " left the record before the interrupted write, " << after
              << " the one after; kills fell up to write " << deepest << "\n";
}

}  // namespace
