// Two copies of the game, two processes, finishing games on one store at the same time: every
// game of both stays counted, the best time is the best of all of them, and the sound setting
// one of them keeps changing is the one it set last.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/FilePrefs.h"
#include "tests/support/GameFixture.h"

namespace {

struct Player {
    pid_t pid = -1;
    FILE* in = nullptr;   // its standard input
    FILE* out = nullptr;  // its standard output
};

Player Start(const std::string& store, int games, int seed, bool toggleSound) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            ::close(fd);
        const std::string n = std::to_string(games), s = std::to_string(seed);
        ::execl(TP_RECORD_PLAYER, TP_RECORD_PLAYER, store.c_str(), n.c_str(), s.c_str(),
                toggleSound ? "toggle-sound" : nullptr, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    return {pid, ::fdopen(toChild[1], "w"), ::fdopen(fromChild[0], "r")};
}

std::string Line(FILE* f) {
    char buf[256];
    if (!std::fgets(buf, sizeof buf, f)) return {};
    std::string l(buf);
    if (!l.empty() && l.back() == '\n') l.pop_back();
    return l;
}

}  // namespace

TEST(SharedStore, TwoCopiesFinishingGamesKeepEveryCountAndTheBestTime) {
    gametest::TempDir dir;
    const std::string store = dir.file("prefs.txt");
    {
        eng::FilePrefs seed(store);
        seed.update(eng::PrefsChange("the start", 0, [](const int&, eng::PrefsValues& p) {
            p.setInt("RecordAllCount", 5);
            p.setInt("RecordCount0_0", 5);
            p.setFloat("RecordTime0_0", 100000.0f);
            p.setInt("SelSound", 0);
        }));
    }
    const int games = 25;
    // Both have read the store before either finishes a game.
    Player a = Start(store, games, 11, false), b = Start(store, games, 12, true);
    ASSERT_TRUE(a.out && b.out);
    ASSERT_EQ(Line(a.out), "ready");
    ASSERT_EQ(Line(b.out), "ready");
    for (Player* p : {&a, &b}) {
        std::fputs("go\n", p->in);
        std::fflush(p->in);
    }
    std::vector<float> times;
    for (Player* p : {&a, &b}) {
        for (std::string l; !(l = Line(p->out)).empty();)
            if (l.rfind("time ", 0) == 0) times.push_back(std::stof(l.substr(5)));
        int status = 0;
        ::waitpid(p->pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::fclose(p->in);
        std::fclose(p->out);
    }
    ASSERT_EQ(times.size(), 2u * games);
    const float best = *std::min_element(times.begin(), times.end());
    EXPECT_LT(best, *std::max_element(times.begin(), times.end()));  // games of other lengths
    eng::FilePrefs after(store);
    EXPECT_EQ(after.getInt("RecordAllCount"), 5 + 2 * games);
    EXPECT_EQ(after.getInt("RecordCount0_0"), 5 + 2 * games);
    EXPECT_FLOAT_EQ(after.getFloat("RecordTime0_0"), best);
    EXPECT_EQ(after.getInt("SelSound"), games % 2);  // switched once a game, from on
}
