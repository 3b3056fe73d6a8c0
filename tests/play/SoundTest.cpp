// The sound cue slot: which clip each cue plays, at what volume, and the sound switch.
#include "tests/play/PlayTestScene.h"

using playtest::PlayScene;

// The cue goes straight into the shared slot and one frame is stepped. The slot has to read 0
// afterwards even for values that play nothing, such as 8, -1 or 13.
TEST(PlaySound, EachCuePlaysItsClipOnceAndClearsTheSlot) {
    struct Case {
        int cue;
        const char* clip;  // nullptr: nothing plays
        float volume;
    } cases[] = {{1, "AudioPaired", 0.5f},
                 {2, "AudioDick", 0.5f},
                 {3, "AudioNext", 0.5f},
                 {4, "AudioFinal", 0.3f},
                 {5, "AudioGameOver", 0.5f},
                 {6, "AudioGood", 0.5f},
                 {7, "AudioStart", 0.5f},
                 {8, nullptr, 0},
                 {9, nullptr, 0},
                 {10, "AudioShift", 0.2f},
                 {11, "AudioNext", 0.5f},
                 {12, "AudioNext", 0.5f},
                 {0, nullptr, 0},
                 {-1, nullptr, 0},
                 {13, nullptr, 0}};
    PlayScene s;
    s.app().step();
    for (auto& c : cases) {
        // The list keeps what earlier cues played, so without this the size check of 1 would fail
        // from the second audible cue on.
        s.app().audio().played.clear();
        s.shared().PlayScript.PlayAudioIndex = c.cue;
        s.app().step();
        EXPECT_EQ(s.shared().PlayScript.PlayAudioIndex, 0) << c.cue;
        if (!c.clip) {
            EXPECT_TRUE(s.app().audio().played.empty()) << c.cue;
            continue;
        }
        // An ASSERT, because the next lines read played[0], which an empty list does not have.
        ASSERT_EQ(s.app().audio().played.size(), 1u) << c.cue;
        EXPECT_EQ(s.app().audio().played[0].clip, c.clip);
        EXPECT_FLOAT_EQ(s.app().audio().played[0].volume, c.volume) << c.cue;
    }
}

// While the sound is off the slot is neither played nor emptied: cue 2 waits through three frames
// and plays once after the sound is switched on again.
TEST(PlaySound, SwitchKeepsThePendingCueAndShowsTheMatchingButton) {
    PlayScene s;
    s.app().step();
    eng::GameObject* on = s.engine().find("MenuPanel/Canvas/PbSoundOn");
    eng::GameObject* off = s.engine().find("MenuPanel/Canvas/PbSoundOff");
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // The shown button switches the sound off; then the other one is shown.
    s.press("MenuPanel/Canvas/PbSoundOn");
    EXPECT_FALSE(s.shared().MenuScript.SelSoundFlag);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    s.app().audio().played.clear();
    s.shared().PlayScript.PlayAudioIndex = 1;  // two cues before one frame: the later one counts
    s.shared().PlayScript.PlayAudioIndex = 2;
    s.app().step(3);
    EXPECT_TRUE(s.app().audio().played.empty());
    EXPECT_EQ(s.shared().PlayScript.PlayAudioIndex, 2);
    s.press("MenuPanel/Canvas/PbSoundOff");
    EXPECT_TRUE(s.shared().MenuScript.SelSoundFlag);
    s.app().step();
    ASSERT_EQ(s.app().audio().played.size(), 1u);
    EXPECT_EQ(s.app().audio().played[0].clip, "AudioDick");
    // Leaving by Home writes the setting. The stored number is the reverse of the flag: sound on
    // is 0, sound off is 1.
    s.engine().sendMessage("PlayScript", "OnButtonHome");
    EXPECT_EQ(s.engine().prefs().getInt("SelSound"), 0);
}

// The stored 1 must be in place before the first frame is stepped, since the flag and the buttons
// are checked right after it.
TEST(PlaySound, StoredSettingOffStartsSilent) {
    PlayScene s;
    s.engine().prefs().setInt("SelSound", 1);
    s.app().step();
    EXPECT_FALSE(s.shared().MenuScript.SelSoundFlag);
    EXPECT_TRUE(s.engine().find("MenuPanel/Canvas/PbSoundOff")->activeSelf());
    s.shared().PlayScript.PlayAudioIndex = 7;
    s.app().step();
    EXPECT_TRUE(s.app().audio().played.empty());
}
