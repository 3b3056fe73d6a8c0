// The settings panel of the menu: opened and used by taps, stored in one write, read back by the
// next start of the game, and shown where the game shows it.
#include <gtest/gtest.h>

#include "platform/system/FilePrefs.h"
#include "state/Settings.h"
#include "tests/menu/PanelSizes.h"
#include "tests/support/GameFixture.h"

using gametest::Game;
using gametest::GameOptions;

namespace {

constexpr const char* kPanel = "SettingsPanel/Canvas/";

std::unique_ptr<Game> AtMenu(GameOptions o = {}) {
    auto g = std::make_unique<Game>(o);
    EXPECT_TRUE(g->runUntilScene("Menu"));
    g->app().step(2);
    return g;
}

bool Shown(Game& g, const std::string& path) {
    eng::GameObject* o = g.engine().find(path);
    return o && o->activeInHierarchy();
}

std::string Value(Game& g, const std::string& row) {
    return g.label(std::string(kPanel) + row + "/PbValue/Text");
}

bool Tap(Game& g, const std::string& row) {
    return g.pressUi(std::string(kPanel) + row + "/PbValue");
}

// The picture of a UI image at `path`, or of the title's logo ("TitleLogo").
const eng::Sprite* SpriteOf(Game& g, const char* path) {
    eng::GameObject* o = g.engine().find(path);
    if (o && std::string_view(path) == "TitleLogo") o = o->find("Card");
    if (!o) return nullptr;
    if (auto* r = o->getComponent<eng::SpriteRenderer>()) return r->sprite;
    if (auto* i = o->getComponent<eng::UiImage>()) return i->sprite;
    return nullptr;
}

}  // namespace

TEST(Settings, OpenFromTheMenuOverItsButtonsAndBackAgain) {
    for (bool vibration : {false, true}) {
        GameOptions o;
        o.vibration = vibration;
        auto g = AtMenu(o);
        EXPECT_FALSE(Shown(*g, "SettingsPanel"));
        ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbSettings"));
        EXPECT_EQ(g->menu()->mainPage(), MenuScript::PageSettings);
        EXPECT_TRUE(Shown(*g, "SettingsPanel"));
        // A store without the settings reads as the game played before they existed.
        EXPECT_EQ(Value(*g, "RowSound"), "On");
        EXPECT_EQ(Value(*g, "RowMotion"), "System");
        EXPECT_EQ(Value(*g, "RowLanguage"), "System");
        // Vibration is offered only where the device has it.
        EXPECT_EQ(Shown(*g, std::string(kPanel) + "RowVibration"), vibration);
        if (vibration) {
            EXPECT_EQ(Value(*g, "RowVibration"), "On");
        }
        // The menu's buttons are gone from under the panel: a tap where Easy was starts nothing.
        for (const char* b : {"PbEasy", "PbHard", "PbStats", "PbHelp", "PbSettings"})
            EXPECT_FALSE(Shown(*g, std::string("MenuGroup/Canvas/") + b)) << b;
        g->app().tap({540, 990});
        g->app().step(3);
        EXPECT_EQ(g->engine().sceneName(), "Menu");
        EXPECT_TRUE(Shown(*g, "SettingsPanel"));
        // Back closes it; the buttons come back, held for a moment against the same tap.
        ASSERT_TRUE(g->pressUi(std::string(kPanel) + "PbBack"));
        EXPECT_FALSE(Shown(*g, "SettingsPanel"));
        EXPECT_EQ(g->menu()->mainPage(), MenuScript::PageMenu);
        ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbEasy"));
        EXPECT_EQ(g->engine().sceneName(), "Menu");
        g->app().stepSeconds(0.8f);
        ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbEasy"));
        EXPECT_TRUE(g->runUntilScene("MainGame", 3));
        // Nothing was changed, so nothing was written.
        EXPECT_FALSE(g->prefs().hasKey(settings::kSoundKey));
    }
}

TEST(Settings, ChoicesCycleAndAreStoredInOneWriteThatTheNextStartReads) {
    gametest::TempDir dir;
    GameOptions o;
    o.prefsFile = dir.file("prefs.txt");
    o.vibration = true;
    o.language = "ChineseSimplified";
    {
        auto g = AtMenu(o);
        ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbSettings"));
        const struct {
            const char* row;
            std::vector<std::string> choices;  // after each tap, back to the first
        } rows[] = {{"RowSound", {"Off", "On", "Off"}},
                    {"RowVibration", {"Off", "On", "Off"}},
                    {"RowMotion", {"Reduced", "Full", "System", "Reduced"}},
                    {"RowLanguage", {"English", "Chinese", "System", "English"}}};
        for (const auto& r : rows)
            for (const std::string& want : r.choices) {
                ASSERT_TRUE(Tap(*g, r.row)) << r.row;
                EXPECT_EQ(Value(*g, r.row), want) << r.row;
            }
        // Switched on, vibration says so with a short buzz; nothing else vibrates.
        EXPECT_EQ(g->device().vibrations.size(), 1u);
        EXPECT_FALSE(g->prefs().hasKey(settings::kMotionKey));  // nothing is written yet
        ASSERT_TRUE(g->pressUi(std::string(kPanel) + "PbBack"));
    }
    // One write: the generation before it holds none of the settings, the store all of them.
    eng::FilePrefs store(o.prefsFile), backup(o.prefsFile + ".bak");
    for (const std::string& key : {settings::kSoundKey, settings::kVibrationKey,
                                   settings::kMotionKey, settings::kLanguageKey})
        EXPECT_FALSE(backup.hasKey(key)) << key;
    EXPECT_EQ(store.getInt(settings::kSoundKey), 1);
    EXPECT_EQ(store.getInt(settings::kVibrationKey), 1);
    EXPECT_EQ(store.getInt(settings::kMotionKey), settings::MotionReduced);
    EXPECT_EQ(store.getInt(settings::kLanguageKey), settings::LanguageEnglish);

    // The next start: English on a Chinese system, still decorations, no sound, no buzz.
    auto g = AtMenu(o);
    EXPECT_TRUE(g->app().logged("Lang = English"));
    EXPECT_EQ(SpriteOf(*g, "TitleLogo"), g->engine().resources().sprite("General/logo_en"));
    EXPECT_EQ(SpriteOf(*g, "MenuGroup/Canvas/HelpImage"),
              g->engine().resources().sprite("Menu/help_en"));
    EXPECT_NEAR(g->engine().find("TitleLogo")->localEulerAngles().x, 20, 0.05f);
    g->app().step(60);
    ASSERT_TRUE(g->startGame(0));
    ASSERT_TRUE(g->playUntil([&] { return g->player().pairsRemoved() >= 2; }, 60 * 30));
    EXPECT_FALSE(g->shared().MenuScript.SelSoundFlag);
    EXPECT_TRUE(g->app().audio().played.empty());
    EXPECT_TRUE(g->device().vibrations.empty());
}

TEST(Settings, LanguageChangesTheLogoAndTheHelpPictureAtOnce) {
    GameOptions o;
    o.language = "English";
    auto g = AtMenu(o);
    eng::Resources& res = g->engine().resources();
    ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbSettings"));
    const struct {
        const char* logo;
        const char* help;
    } after[] = {{"General/logo_en", "Menu/help_en"},   // English
                 {"General/logo_zh", "Menu/help_zh"},   // Chinese
                 {"General/logo_en", "Menu/help_en"}};  // the system's again
    for (const auto& want : after) {
        ASSERT_TRUE(Tap(*g, "RowLanguage"));
        EXPECT_EQ(SpriteOf(*g, "TitleLogo"), res.sprite(want.logo));
        EXPECT_EQ(SpriteOf(*g, "MenuGroup/Canvas/HelpImage"), res.sprite(want.help));
    }
    // Chinese chosen, then the help picture opened from the menu.
    ASSERT_TRUE(Tap(*g, "RowLanguage"));
    ASSERT_TRUE(Tap(*g, "RowLanguage"));
    ASSERT_TRUE(g->pressUi(std::string(kPanel) + "PbBack"));
    g->app().stepSeconds(0.8f);
    ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbHelp"));
    EXPECT_TRUE(Shown(*g, "MenuGroup/Canvas/HelpImage"));
    EXPECT_EQ(SpriteOf(*g, "MenuGroup/Canvas/HelpImage"), res.sprite("Menu/help_zh"));
    EXPECT_EQ(g->prefs().getInt(settings::kLanguageKey), settings::LanguageChinese);
}

TEST(Settings, EscapeGoesBackFromThePanelAndQuitsFromTheMenu) {
    auto g = AtMenu();
    ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbSettings"));
    ASSERT_TRUE(Tap(*g, "RowMotion"));
    g->app().key(eng::Key::Escape);
    g->app().step();
    EXPECT_FALSE(g->app().quit());
    EXPECT_FALSE(Shown(*g, "SettingsPanel"));
    EXPECT_EQ(g->prefs().getInt(settings::kMotionKey), settings::MotionReduced);
    g->app().key(eng::Key::Escape);
    g->app().step();
    EXPECT_TRUE(g->app().quit());
}

TEST(Settings, StoredValuesOutOfRangeReadAsTheDefaults) {
    GameOptions o;
    o.reducedMotion = true;
    o.language = "Chinese";
    o.stored = [](eng::PrefsStore& p) {
        p.setInt(settings::kVibrationKey, 7);
        p.setInt(settings::kMotionKey, 9);
        p.setInt(settings::kLanguageKey, -3);
    };
    o.vibration = true;
    auto g = AtMenu(o);
    EXPECT_TRUE(g->app().logged("Lang = Chinese"));
    EXPECT_TRUE(settings::ReducedMotion(g->engine()));  // as the system asks
    ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbSettings"));
    EXPECT_EQ(Value(*g, "RowVibration"), "On");
    EXPECT_EQ(Value(*g, "RowMotion"), "System");
    EXPECT_EQ(Value(*g, "RowLanguage"), "System");
}

TEST(Settings, ControlsAreBigEnoughToTapAndTextToReadOnEveryShape) {
    for (paneltest::Shape s : paneltest::kShapes) {
        GameOptions o;
        o.width = s.w;
        o.height = s.h;
        o.vibration = true;
        auto g = AtMenu(o);
        eng::Engine& e = g->engine();
        EXPECT_EQ(paneltest::ExpectTappableAndReadable(e, *e.find("MenuGroup"), paneltest::Name(s)),
                  5);
        ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbSettings"));
        EXPECT_EQ(
            paneltest::ExpectTappableAndReadable(e, *e.find("SettingsPanel"), paneltest::Name(s)),
            5);
    }
}

TEST(Settings, ReachedAndUsedWithTheKeysAndThePad) {
    auto g = AtMenu();
    eng::UiControls& ui = g->engine().ui();
    auto focused = [&] { return ui.focused() ? ui.focused()->name() : std::string("-"); };
    auto press = [&](auto input) {
        input(g->app());
        g->app().step();
    };
    press([](eng::HeadlessApp& a) { a.key(eng::Key::Down); });
    for (int i = 0; i < 3 && focused() != "PbHelp"; ++i)
        press([](eng::HeadlessApp& a) { a.key(eng::Key::Down); });
    press([](eng::HeadlessApp& a) { a.key(eng::Key::Right); });
    ASSERT_EQ(focused(), "PbSettings");
    press([](eng::HeadlessApp& a) { a.key(eng::Key::Enter); });
    ASSERT_TRUE(Shown(*g, "SettingsPanel"));
    // The focus is on the panel now: its first row, then the next one down.
    ASSERT_EQ(ui.focusGroup(), g->engine().find("SettingsPanel/Canvas"));
    press([](eng::HeadlessApp& a) { a.pad(eng::PadButton::A); });
    EXPECT_EQ(Value(*g, "RowSound"), "Off");
    press([](eng::HeadlessApp& a) { a.pad(eng::PadButton::Down); });
    press([](eng::HeadlessApp& a) { a.key(eng::Key::Space); });
    EXPECT_EQ(Value(*g, "RowMotion"), "Reduced");
    // B goes back, and stores what changed; Escape there would have quit the menu.
    press([](eng::HeadlessApp& a) { a.pad(eng::PadButton::B); });
    EXPECT_FALSE(Shown(*g, "SettingsPanel"));
    EXPECT_FALSE(g->app().quit());
    EXPECT_EQ(g->prefs().getInt(settings::kSoundKey), 1);
    EXPECT_EQ(g->prefs().getInt(settings::kMotionKey), settings::MotionReduced);
}
