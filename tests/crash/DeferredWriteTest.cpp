// A finished game's records written later than the frame that finished it: by a store that
// writes once a frame has passed (as the browser's does, once the lock between tabs is granted),
// by the file store once another program lets go of the lock, and by the file store retrying,
// when it closes, a write that failed. The change handed over must still be whole then (a
// sanitizer build checks that nothing of the finished game's frame is touched), whether the game
// shows a new best must not wait for it, no frame waits for the lock, and the stored best stays
// the better of this game's and one stored meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/core/MemoryPrefs.h"
#include "platform/system/FilePrefs.h"
#include "play/ClockText.h"
#include "tests/support/GameFixture.h"

// A change that kept a pointer into the stack of the function that made it would be caught
// here, whatever ASAN_OPTIONS the run has.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=1";
}

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The store's lock, held as another copy of the game in the middle of its write holds it.
class HeldLock {
  public:
    explicit HeldLock(const std::string& store)
        : fd_(::open((store + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { release(); }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

size_t Lines(const gametest::Game& g, const std::string& part) {
    size_t n = 0;
    for (const auto& e : g.timeline)
        n += e.line.find(part) != std::string::npos;
    return n;
}

void Seed(const std::string& path) {
    eng::FilePrefs seed(path);
    seed.setInt("RecordAllCount", 4);
    seed.setFloat("RecordTime0_0", 3600);
}

// Changes wait until the test writes them, after the frame that made them; reads show what is
// stored with the waiting changes on top.
class LaterPrefs : public eng::PrefsStore {
  public:
    int getInt(const std::string& key, int def) const override { return now().getInt(key, def); }
    float getFloat(const std::string& key, float def) const override {
        return now().getFloat(key, def);
    }
    bool hasKey(const std::string& key) const override { return now().hasKey(key); }
    void update(const eng::PrefsChange& change) override { waiting.push_back(change); }

    void writeWaiting() {
        for (const eng::PrefsChange& change : waiting)
            change(stored);
        waiting.clear();
    }
    eng::PrefsImage stored;
    std::vector<eng::PrefsChange> waiting;

  private:
    eng::PrefsImage now() const {
        eng::PrefsImage v = stored;
        for (const eng::PrefsChange& change : waiting)
            change(v);
        return v;
    }
};

}  // namespace

TEST(DeferredWrite, AFinishedGameWrittenAFrameLaterKeepsItsRecordAndItsBanner) {
    const struct {
        const char* what;
        float storedBest;     // before the game
        float elsewhereBest;  // stored by another copy after the game ended, before the write; 0:
                              // none
        bool banner;          // "New Record!" on the final panel
        bool thisGameIsBest;  // the stored best afterwards
    } cases[] = {
        {"a slow best beaten", 3600, 0, true, true},
        {"a best nobody beats", 11, 0, false, false},
        {"beaten, but a better one came meanwhile", 3600, 11, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaterPrefs* later = nullptr;
        gametest::GameOptions o;
        o.prefsStore = [&] {
            auto p = std::make_unique<LaterPrefs>();
            later = p.get();
            return p;
        };
        gametest::Game g(o);
        later->stored = eng::PrefsImage(
            {{"RecordAllCount", 4}, {"RecordCount0_0", 4}, {"RecordTime0_0", c.storedBest}});
        bool ended = false, elsewhere = false;
        ASSERT_TRUE(g.startGame(0));
        ASSERT_TRUE(g.playUntil(
            [&] {
                ended = ended || g.play()->runStep() >= 12002;
                if (ended && !elsewhere && c.elsewhereBest > 0) {
                    later->stored.setInt("RecordAllCount", 5);
                    later->stored.setFloat("RecordTime0_0", c.elsewhereBest);
                    elsewhere = true;
                }
                later->writeWaiting();  // after the frame that finished the game
                return g.play()->gameOverType() == 2900;
            },
            60 * 60 * 20));
        const float run = g.play()->currentRunTime();
        EXPECT_EQ(g.play()->newBestTime(), c.banner);
        EXPECT_EQ(g.app().logged("Create new record text!\n"), c.banner);
        EXPECT_EQ(later->stored.getInt("RecordAllCount"), c.elsewhereBest > 0 ? 6 : 5);
        EXPECT_EQ(later->stored.getInt("RecordCount0_0"), 5);
        const float best = c.thisGameIsBest      ? run
                           : c.elsewhereBest > 0 ? c.elsewhereBest
                                                 : c.storedBest;
        EXPECT_FLOAT_EQ(later->stored.getFloat("RecordTime0_0"), best);
    }
}

TEST(DeferredWrite, AWriteThatFailedIsDoneWhenTheStoreCloses) {
    gametest::TempDir dir;
    gametest::GameOptions o;
    o.prefsFile = dir.file("prefs.txt");
    Seed(o.prefsFile);
    // Something in the way of the store's temporary file, which it cannot remove.
    const std::string block = o.prefsFile + ".tmp" + std::to_string(::getpid());
    float run = 0;
    {
        gametest::Game g(o);
        fs::create_directories(block + "/inside");
        ASSERT_TRUE(g.playWholeGame(0));
        run = g.play()->currentRunTime();
        EXPECT_TRUE(g.play()->newBestTime());
        EXPECT_EQ(eng::FilePrefs(o.prefsFile).getInt("RecordAllCount"), 4);  // not yet
        fs::remove_all(block);
    }  // the program closes
    eng::FilePrefs after(o.prefsFile);
    EXPECT_EQ(after.getInt("RecordAllCount"), 5);
    EXPECT_EQ(after.getInt("RecordCount0_0"), 1);
    EXPECT_FLOAT_EQ(after.getFloat("RecordTime0_0"), run);
}

// Another program holds the lock from before the game ends until well after: no frame waits for
// it, the record waits and is written once the lock is free, while the game goes on, and the
// log says what waited.
TEST(DeferredWrite, AFinalWriteThatMeetsAHeldLockWaitsForItWithoutStoppingAFrame) {
    gametest::TempDir dir;
    gametest::GameOptions o;
    o.prefsFile = dir.file("prefs.txt");
    Seed(o.prefsFile);
    gametest::Game g(o);
    ASSERT_TRUE(g.startGame(0));
    HeldLock lock(o.prefsFile);
    double longest = 0;
    Clock::time_point last = Clock::now();
    auto frame = [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, Ms(now - last));
        last = now;
    };
    ASSERT_TRUE(g.playUntil(
        [&] {
            frame();
            return g.play()->gameOverType() == 2900;
        },
        60 * 60 * 20));
    const float run = g.play()->currentRunTime();
    EXPECT_TRUE(g.play()->newBestTime());
    EXPECT_EQ(g.label("MenuPanel/Canvas/TextBest"), FormatClock(run));
    EXPECT_EQ(g.engine().prefs().getInt("RecordAllCount"), 5);  // the game sees its record
    // The final panel stays up while the lock is held for a few seconds more.
    const Clock::time_point held = Clock::now();
    while (Clock::now() - held < std::chrono::milliseconds(3300)) {
        g.app().step();
        frame();
    }
    EXPECT_EQ(eng::FilePrefs(o.prefsFile).getInt("RecordAllCount"), 4);  // not written yet
    EXPECT_EQ(Lines(g, "Preferences: " + o.prefsFile +
                           ".lock is held by another program; still "
                           "waiting to write a started game, a finished game to " +
                           o.prefsFile),
              1u);
    lock.release();
    const Clock::time_point freed = Clock::now();
    auto stored = [&] { return eng::FilePrefs(o.prefsFile).getInt("RecordAllCount") == 5; };
    while (!stored() && Clock::now() - freed < std::chrono::seconds(10)) {
        g.app().step();
        frame();
    }
    const double after = Ms(Clock::now() - freed);
    std::cout << "[ held lock ] longest frame " << longest
              << " ms while the final write waited for the lock; written " << after
              << " ms after the lock was freed\n";
    // Before, the frame that wrote the record waited 3000 ms for the lock.
    EXPECT_LT(longest, 1000);
    ASSERT_TRUE(stored());
    eng::FilePrefs file(o.prefsFile);
    EXPECT_EQ(file.getInt("RecordCount0_0"), 1);
    EXPECT_FLOAT_EQ(file.getFloat("RecordTime0_0"), run);
    dynamic_cast<eng::FilePrefs&>(g.engine().prefs()).waitWritten(std::chrono::seconds(10));
    g.app().step();
    EXPECT_EQ(Lines(g, "Preferences: wrote " + o.prefsFile + " once " + o.prefsFile +
                           ".lock was free, after "),
              1u);
}

// Still held when the game closes: a last wait of a bounded time, then the log says what was
// not written, and the store is as it was.
TEST(DeferredWrite, AStoreClosingWhileTheLockIsHeldSaysWhatItCouldNotWrite) {
    gametest::TempDir dir;
    gametest::GameOptions o;
    o.prefsFile = dir.file("prefs.txt");
    Seed(o.prefsFile);
    std::vector<std::string> log;
    double closing = 0;
    {
        HeldLock lock(o.prefsFile);
        gametest::Game g(o);
        ASSERT_TRUE(g.playWholeGame(0));
        const Clock::time_point start = Clock::now();
        g.engine().setPrefs(nullptr);
        closing = Ms(Clock::now() - start);
        for (const auto& e : g.timeline)
            log.push_back(e.line);
    }
    std::cout << "[ held lock ] closing the store took " << closing << " ms\n";
    EXPECT_LT(closing, 10000);
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Preferences: " + o.prefsFile +
                            ".lock was still held by another program "
                            "when the game closed; not written to " +
                            o.prefsFile + ": a started game, a finished game"),
              log.end());
    EXPECT_EQ(eng::FilePrefs(o.prefsFile).getInt("RecordAllCount"), 4);
}
