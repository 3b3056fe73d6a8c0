// The menu, the help picture, the play screen and the final panel on every shape a player holds,
// upright and sideways, as a finger and an eye meet them: every button large enough to hit and on
// the screen, every label large enough to read, the help picture and the final panel whole
// within the safe area above the ad banner's strip while the banner shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GameFixture.h"

namespace {

struct Shape {
    const char* name;
    int cssW, cssH;
    float density;  // device pixels per CSS pixel
    eng::Screen::Insets notch;
};

// Phones upright (9:19.5, 9:18.5, 9:20, a larger 9:20), a tablet either way, a phone held
// sideways with its notch at a side and its home indicator at the foot, a desktop browser.
const Shape kShapes[] = {
    {"390x844", 390, 844, 3, {47, 0, 34, 0}},
    {"360x740", 360, 740, 3, {}},
    {"360x800", 360, 800, 3, {}},
    {"412x915", 412, 915, 2, {}},
    {"768x1024", 768, 1024, 2, {}},
    {"1024x768", 1024, 768, 2, {}},
    {"844x390", 844, 390, 3, {0, 47, 21, 47}},
    {"1280x720", 1280, 720, 1, {}},
};

// The smallest button a finger is sure to hit, in CSS pixels: 44 held upright; held sideways the
// screen's height is short, and 32 is what is asked there (24, WCAG 2.2's 2.5.8, is the floor).
float LeastButton(const Shape& s) {
    return s.cssW > s.cssH ? 32.0f : 44.0f;
}
constexpr float kLeastText = 11;  // CSS pixels of font size

bool Within(const eng::Rect& r, const eng::Rect& area) {
    return r.x >= area.x - 0.5f && r.y >= area.y - 0.5f && r.x + r.w <= area.x + area.w + 0.5f &&
           r.y + r.h <= area.y + area.h + 0.5f;
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where a picture drawn as large as its shape allows within its rectangle lies.
eng::Rect Fitted(const eng::Rect& r, const eng::Sprite& s) {
    const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
    if (r.w / r.h > aspect) return {r.x + (r.w - r.h * aspect) / 2, r.y, r.h * aspect, r.h};
    return {r.x, r.y + (r.h - r.w / aspect) / 2, r.w, r.w / aspect};
}

class Looker {
  public:
    Looker(gametest::Game& g, const Shape& s) : g_(g), s_(s) {}

    eng::Engine& engine() { return g_.engine(); }
    eng::Rect rect(const std::string& path) {
        eng::GameObject* o = engine().find(path);
        EXPECT_NE(o, nullptr) << s_.name << " " << path;
        return o ? eng::ResolveUiRect(*o, engine().screen()) : eng::Rect{};
    }
    // The safe area less the banner's strip at its foot.
    eng::Rect free() {
        eng::Rect r = engine().screen().safeArea();
        r.h -= engine().screen().bannerHeight;
        return r;
    }
    // Every button and label shown: on the screen's safe area, large enough.
    void checkControls(const std::string& moment) {
        const eng::Screen& screen = engine().screen();
        const float scale = eng::UiScale(screen);
        int buttons = 0;
        engine().forEachObject([&](eng::GameObject& o) {
            if (o.markedForDestroy() || !o.activeInHierarchy()) return;
            const std::string where = std::string(s_.name) + " " + moment + " " + o.name();
            if (o.name().rfind("TestAd", 0) == 0 ||
                (o.parent() && o.parent()->name().rfind("TestAd", 0) == 0))
                return;  // the ad network's own
            const eng::Rect r = eng::ResolveUiRect(o, screen);
            if (auto* b = o.getComponent<eng::UiButton>(); b && b->interactable) {
                ++buttons;
                EXPECT_GE(std::min(r.w, r.h) / s_.density, LeastButton(s_))
                    << where << " " << r.w / s_.density << "x" << r.h / s_.density;
                EXPECT_TRUE(Within(r, screen.safeArea())) << where;
            }
            if (auto* t = o.getComponent<eng::UiText>(); t && !t->text.empty()) {
                EXPECT_GE(t->fontSize * scale / s_.density, kLeastText) << where << " " << t->text;
                EXPECT_TRUE(Within(r, screen.safeArea())) << where;
            }
        });
        EXPECT_GE(buttons, 2) << s_.name << " " << moment;
    }

  private:
    gametest::Game& g_;
    const Shape& s_;
};

gametest::GameOptions OptionsFor(const Shape& s) {
    gametest::GameOptions o;
    o.width = static_cast<int>(s.cssW * s.density);
    o.height = static_cast<int>(s.cssH * s.density);
    return o;
}

// A fresh game on the shape, its notch set.
std::unique_ptr<gametest::Game> GameOn(const Shape& s) {
    auto g = std::make_unique<gametest::Game>(OptionsFor(s));
    const eng::Screen::Insets n = s.notch;
    g->engine().screen().safe = {n.top * s.density, n.right * s.density, n.bottom * s.density,
                                 n.left * s.density};
    return g;
}

// In the menu once its banner has loaded, the control at `path` pressed: whether it opened.
bool Opened(gametest::Game& g, const std::string& path) {
    if (!g.runUntilScene("Menu")) return false;
    g.app().stepSeconds(1.5f);
    if (!g.pressUi(path)) return false;
    g.app().stepSeconds(0.3f);
    return true;
}

}  // namespace

TEST(ScreenLayout, HelpPictureLiesWholeAboveTheBannerAndEveryMenuButtonIsLargeEnough) {
    for (const Shape& s : kShapes) {
        auto g = GameOn(s);
        Looker look(*g, s);
        ASSERT_TRUE(Opened(*g, "MenuGroup/Canvas/PbHelp")) << s.name;
        look.checkControls("menu");
        eng::GameObject* help = look.engine().find("MenuGroup/Canvas/HelpImage");
        ASSERT_TRUE(help && help->activeInHierarchy()) << s.name;
        const eng::Rect banner = look.rect("TestAdBanner");
        ASSERT_GT(banner.h, 0) << s.name << ": the banner shows";
        const eng::Rect picture = Fitted(look.rect("MenuGroup/Canvas/HelpImage"),
                                         *help->getComponent<eng::UiImage>()->sprite);
        EXPECT_TRUE(Within(picture, look.free())) << s.name;
        EXPECT_FALSE(Overlap(picture, banner)) << s.name;
        // As large as that room allows: it touches two of its sides.
        const eng::Rect room = look.free();
        EXPECT_TRUE(picture.h > room.h - 1 || picture.w > room.w - 1) << s.name;
    }
}

TEST(ScreenLayout, MenuPanelsLieWholeAboveTheBannerWithButtonsLargeEnough) {
    for (const Shape& s : kShapes) {
        auto g = GameOn(s);
        Looker look(*g, s);
        ASSERT_TRUE(Opened(*g, "MenuGroup/Canvas/PbSettings")) << s.name;
        eng::GameObject* panel = look.engine().find("SettingsPanel");
        ASSERT_TRUE(panel && panel->activeInHierarchy()) << s.name;
        look.checkControls("settings");
        const eng::Rect frame = look.rect("SettingsPanel/Canvas/FrameImage");
        EXPECT_TRUE(Within(frame, look.free())) << s.name;
        // Every row and Back inside the frame.
        for (const char* part : {"RowSound", "RowMotion", "RowLanguage", "PbBack"})
            EXPECT_TRUE(Within(look.rect(std::string("SettingsPanel/Canvas/") + part), frame))
                << s.name << " " << part;
    }
}

TEST(ScreenLayout, PlayScreenAndFinalPanelButtonsAreLargeEnoughAndThePanelClearsTheBanner) {
    for (const Shape& s : kShapes) {
        auto g0 = GameOn(s);
        gametest::Game& g = *g0;
        Looker look(g, s);
        ASSERT_TRUE(g.runUntilScene("Menu") && g.startGame(0));
        ASSERT_TRUE(g.app().runUntil([&] { return g.player().boardReady(); }, 3000));
        look.checkControls("play");
        ASSERT_TRUE(g.playToFinalPanel());
        g.app().stepSeconds(1.0f);  // the banner has come back
        look.checkControls("final");
        const eng::Rect frame = look.rect("FinalPanel/FinalPass/Canvas/FrameImage");
        const eng::Rect banner = look.rect("TestAdBanner");
        ASSERT_GT(banner.h, 0) << s.name << ": the banner shows";
        EXPECT_TRUE(Within(frame, look.free())) << s.name;
        EXPECT_FALSE(Overlap(frame, banner)) << s.name;
    }
}
