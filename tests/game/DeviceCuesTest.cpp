// What a game asks of the device: a short vibration with every removed pair and a longer one
// when the final panel opens, none with vibration switched off; the screen kept awake from the
// play screen's start until the final panel, and let go in the menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "play/PlayDeviceCues.h"
#include "state/Settings.h"
#include "tests/support/GameFixture.h"

using gametest::Game;
using gametest::GameOptions;

namespace {

// Frames in which a clip was played.
std::vector<int> FramesOf(Game& g, const std::string& clip) {
    std::vector<int> out;
    for (const auto& p : g.app().audio().played)
        if (p.clip == clip) out.push_back(p.frame);
    return out;
}

}  // namespace

TEST(DeviceCues, VibrationsFollowThePairsAndTheFinalPanel) {
    GameOptions o;
    o.vibration = true;
    Game g(o);
    ASSERT_TRUE(g.runUntilScene("Menu"));
    g.app().step(2);
    EXPECT_FALSE(g.device().awake);
    ASSERT_TRUE(g.startGame(0));
    g.app().step();
    EXPECT_TRUE(g.device().awake);  // the tour, the deal and the boards are watched
    bool awakeThroughout = true;
    ASSERT_TRUE(g.playUntil(
        [&] {
            if (g.play()->gameOverType() < 2000)
                awakeThroughout = awakeThroughout && g.device().awake;
            return g.play()->gameOverType() == 2900;
        },
        60 * 60 * 10));
    EXPECT_TRUE(awakeThroughout);
    EXPECT_FALSE(g.device().awake);  // the final panel may let the screen sleep

    // One buzz a pair, each in the frame of its sound or the next; one longer one at the end.
    const std::vector<int> pairs = FramesOf(g, "AudioPaired");
    const std::vector<int> finals = FramesOf(g, "AudioFinal");
    const auto& v = g.device().vibrations;
    ASSERT_EQ(pairs.size(), static_cast<size_t>(g.player().pairsRemoved()));
    ASSERT_EQ(finals.size(), 1u);
    ASSERT_EQ(v.size(), pairs.size() + 1);
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(v[i].milliseconds, PlayDeviceCues::PairVibration);
        EXPECT_LE(std::abs(v[i].frame - pairs[i]), 1) << i;
    }
    EXPECT_EQ(v.back().milliseconds, PlayDeviceCues::FinalVibration);
    EXPECT_LE(std::abs(v.back().frame - finals[0]), 1);

    ASSERT_TRUE(g.pressUi("FinalPanel/FinalPass/Canvas/PbAgain"));
    ASSERT_TRUE(g.runUntilScene("MainGame", 3));
    g.app().step(2);
    EXPECT_TRUE(g.device().awake);  // again a board to play
    ASSERT_TRUE(g.pressUi("MenuPanel/Canvas/PbHome"));
    ASSERT_TRUE(g.runUntilScene("Menu", 3));
    g.app().step();
    EXPECT_FALSE(g.device().awake);
}

TEST(DeviceCues, NoVibrationWithTheSettingOffOrWithoutTheDevice) {
    for (bool settingOn : {false, true}) {
        GameOptions o;
        o.vibration = !settingOn;  // on: a device without vibration
        if (!settingOn) o.stored = [](eng::PrefsStore& p) { p.setInt(settings::kVibrationKey, 1); };
        Game g(o);
        ASSERT_TRUE(g.playWholeGame(0));
        EXPECT_GT(g.player().pairsRemoved(), 0);
        EXPECT_TRUE(g.device().vibrations.empty()) << settingOn;
        EXPECT_GT(g.device().awakeChanges, 0);  // the screen is still kept awake
    }
}

TEST(DeviceCues, APausedGameLetsTheScreenSleep) {
    Game g;
    ASSERT_TRUE(g.startGame(0));
    g.app().step(2);
    ASSERT_TRUE(g.device().awake);
    g.engine().setPaused(true);  // what the pause does
    g.app().step();
    EXPECT_FALSE(g.device().awake);
    g.engine().setPaused(false);
    g.app().step();
    EXPECT_TRUE(g.device().awake);
}
