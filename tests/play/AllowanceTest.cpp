// Hint and reshuffle buttons: when a press reaches the board and what the labels show.
#include "tests/play/PlayTestScene.h"

using playtest::PlayScene;
using playtest::SceneOptions;

namespace {

constexpr const char* kHintLabel = "MenuPanel/Canvas/PbHint/Text";
constexpr const char* kReshuffleLabel = "MenuPanel/Canvas/PbReshuffle/Text";

}  // namespace

TEST(PlayAllowance, HintIgnoredUntilEveryConditionHolds) {
    PlayScene s;
    s.app().step();
    EXPECT_EQ(s.label(kHintLabel), "3");
    // The reshuffle count starts at 0 and goes down by one with each accepted press. Zero shows as
    // an empty label, not as "0", while the first press shows "-1".
    EXPECT_EQ(s.label(kReshuffleLabel), "");
    // During the tour and the deal.
    s.press("MenuPanel/Canvas/PbHint");
    EXPECT_EQ(s.board().count("SetHint"), 0);
    ASSERT_TRUE(s.runToPlay());
    struct Case {
        const char* what;
        int finalFlag, pairs, hints;
        float showing;
    } blocked[] = {{"board cleared", 1, 5, 3, 0},
                   {"no removable pair", 0, 0, 3, 0},
                   {"a hint on show", 0, 5, 3, 1.0f},
                   {"no hint left", 0, 5, 0, 0}};
    // Each row breaks one condition and keeps the other three met, so a failure names the
    // condition that let the hint through. All four fields are written on every pass, so nothing
    // carries over from the row before.
    for (auto& c : blocked) {
        s.shared().PlayScript.FinalFlag = c.finalFlag;
        s.shared().PlayScript.enPairAmounmt = c.pairs;
        s.shared().MenuScript.HintCount = c.hints;
        s.shared().MakeCube.ShowHintTime = c.showing;
        s.engine().sendMessage("PlayScript", "OnHint");
        EXPECT_EQ(s.board().count("SetHint"), 0) << c.what;
    }
    // The last row left the hint count at 0, so every field is set again before the press that
    // must succeed.
    s.shared().PlayScript.FinalFlag = 0;
    s.shared().PlayScript.enPairAmounmt = 5;
    s.shared().MenuScript.HintCount = 3;
    s.shared().MakeCube.ShowHintTime = 0;
    s.press("MenuPanel/Canvas/PbHint");
    EXPECT_EQ(s.board().count("SetHint"), 1);
    EXPECT_EQ(s.label(kHintLabel), "2");
    EXPECT_TRUE(s.app().logged("OnHint"));
    // Both buttons stay locked for 0.5 s after an accepted press.
    s.shared().MakeCube.ShowHintTime = 0;
    // With the shown hint's time cleared, only the lock can still refuse these two messages. The
    // total of 1 below is the hint accepted earlier.
    s.engine().sendMessage("PlayScript", "OnHint");
    s.engine().sendMessage("PlayScript", "OnReshuffle");
    EXPECT_EQ(s.board().count("SetHint") + s.board().count("SetReshuffle"), 1);
    s.app().stepSeconds(0.55f);
    s.engine().sendMessage("PlayScript", "OnHint");
    EXPECT_EQ(s.board().count("SetHint"), 2);
    EXPECT_EQ(s.label(kHintLabel), "1");
}

TEST(PlayAllowance, HardModeHasOneHintAndARefusedHintKeepsTheCount) {
    SceneOptions o;
    o.mode = 1;
    PlayScene s(o);
    ASSERT_TRUE(s.runToPlay());
    EXPECT_EQ(s.label(kHintLabel), "1");
    s.board().acceptHints = false;  // the board is busy: it shows nothing
    s.engine().sendMessage("PlayScript", "OnHint");
    EXPECT_EQ(s.shared().MenuScript.HintCount, 1);
    EXPECT_EQ(s.label(kHintLabel), "1");
    s.board().acceptHints = true;
    // Longer than the 0.5 s lock, so the next hint is not held back by it, whether or not the
    // refused one started it.
    s.app().stepSeconds(0.6f);
    s.engine().sendMessage("PlayScript", "OnHint");
    EXPECT_EQ(s.label(kHintLabel), "0");
    // With no hint on show and the lock run out, only the count of 0 is left to refuse the third
    // hint, which never reaches the board.
    s.shared().MakeCube.ShowHintTime = 0;
    s.app().stepSeconds(0.6f);
    s.engine().sendMessage("PlayScript", "OnHint");
    EXPECT_EQ(s.board().count("SetHint"), 2);  // the refused one and the shown one
}

TEST(PlayAllowance, ReshuffleIsUnlimitedButLockedForThreeSeconds) {
    PlayScene s;
    ASSERT_TRUE(s.runToPlay());
    s.press("MenuPanel/Canvas/PbReshuffle");
    EXPECT_EQ(s.board().count("SetReshuffle"), 1);
    EXPECT_EQ(s.label(kReshuffleLabel), "-1");
    s.app().stepSeconds(2.5f);
    s.engine().sendMessage("PlayScript", "OnReshuffle");
    EXPECT_EQ(s.board().count("SetReshuffle"), 1);
    // While the board re-deals by itself (no removable pair) the button does nothing.
    s.app().stepSeconds(0.6f);
    // 2.5 s and 0.6 s make 3.1 s since the accepted press, so the lock is over and the lack of
    // pairs is what refuses this one.
    s.shared().PlayScript.enPairAmounmt = 0;
    s.engine().sendMessage("PlayScript", "OnReshuffle");
    EXPECT_EQ(s.board().count("SetReshuffle"), 1);
    s.shared().PlayScript.enPairAmounmt = 5;
    // No time has passed since the two refused presses, so the first press here also shows that a
    // refusal does not restart the lock. Nine accepted presses and the earlier one make 10.
    for (int i = 0; i < 9; ++i) {
        s.engine().sendMessage("PlayScript", "OnReshuffle");
        s.app().stepSeconds(3.1f);
    }
    EXPECT_EQ(s.board().count("SetReshuffle"), 10);
    EXPECT_EQ(s.label(kReshuffleLabel), "-10");
    EXPECT_EQ(s.shared().MenuScript.ReshuffleCount, -10);
}
