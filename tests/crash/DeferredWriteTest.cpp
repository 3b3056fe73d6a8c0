// A finished game's records written later than the frame that finished it: by a store that
// writes once a frame has passed (as the browser's does, once the lock between tabs is granted),
// and by the file store retrying, when it closes, a write that failed. The change handed over
// must still be whole then (a sanitizer build checks that nothing of the finished game's frame
// is touched), whether the game shows a new best must not wait for it, and the stored best
// stays the better of this game's and one stored meanwhile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/core/MemoryPrefs.h"
#include "platform/system/FilePrefs.h"
#include "tests/support/GameFixture.h"

// A change that kept a pointer into the stack of the function that made it would be caught
// here, whatever ASAN_OPTIONS the run has.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=1";
}

namespace {

namespace fs = std::filesystem;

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
    {
        eng::FilePrefs seed(o.prefsFile);
        seed.setInt("RecordAllCount", 4);
        seed.setFloat("RecordTime0_0", 3600);
    }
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
