// Whole games played without touching the screen: by the keyboard alone, and by gamepad events
// alone (the d-pad, the left stick, A and B), from the menu to the final panel and back.
#include <gtest/gtest.h>

#include "board/MakeCube.h"
#include "tests/support/GameFixture.h"

using gametest::Game;
using pairs::Cell;

namespace {

enum class Act { Up, Down, Left, Right, Confirm, Back };

// A player with a keyboard or a pad: it looks at the screen as the autoplayer does, but moves
// the focus and the cursor with presses and never touches the glass.
class KeyPlayer {
  public:
    KeyPlayer(Game& g, bool pad) : g_(g), pad_(pad) {}

    void press(Act a) {
        eng::HeadlessApp& app = g_.app();
        ++presses_;
        if (!pad_) {
            static constexpr eng::Key kKeys[] = {eng::Key::Up,    eng::Key::Down,
                                                 eng::Key::Left,  eng::Key::Right,
                                                 eng::Key::Enter, eng::Key::Escape};
            app.key(kKeys[static_cast<int>(a)]);
            app.step(kGap);
            return;
        }
        // Sideways moves lean the stick and let it go; the others are buttons.
        if (a == Act::Left || a == Act::Right) {
            app.stick({a == Act::Left ? -0.9f : 0.9f, 0.1f});
            app.step();
            app.stick({0, 0});
            app.step(kGap - 1);
            return;
        }
        static constexpr eng::PadButton kButtons[] = {eng::PadButton::Up,   eng::PadButton::Down,
                                                      eng::PadButton::Left, eng::PadButton::Right,
                                                      eng::PadButton::A,    eng::PadButton::B};
        app.pad(kButtons[static_cast<int>(a)]);
        app.step(kGap);
    }

    // Moves the menu's focus to `button` and presses it.
    bool pressMenuButton(const std::string& button) {
        eng::UiControls& ui = g_.engine().ui();
        for (int i = 0; i < 12; ++i) {
            if (ui.focusShown() && ui.focused() && ui.focused()->name() == button) {
                press(Act::Confirm);
                return true;
            }
            press(Act::Down);
        }
        return false;
    }

    // Puts the cursor on cell c by the fewest moves, planned with the cursor's own rule of
    // where a move goes; false when c cannot be reached.
    bool moveCursorTo(Cell c) {
        PlayScript* p = g_.play();
        for (int tries = 0; tries < 3; ++tries) {
            if (!p->cursor().shown()) press(Act::Right);  // the first press only shows it
            const auto route = plan(p->cursor().cell(), c);
            if (!route) return false;
            for (Act a : *route)
                press(a);
            if (p->cursor().cell() == c) return true;
        }
        return false;
    }

    std::optional<std::vector<Act>> plan(Cell from, Cell to) const {
        const MakeCubeShared& grid = g_.shared().MakeCube;
        constexpr int kSide = MakeCubeShared::GridSide;
        std::vector<int> cameFrom(kSide * kSide, -1), how(kSide * kSide, -1);
        auto id = [](Cell c) { return c.x * kSide + c.y; };
        std::vector<Cell> queue{from};
        cameFrom[static_cast<size_t>(id(from))] = id(from);
        static constexpr eng::Dir kDirs[] = {eng::Dir::Up, eng::Dir::Down, eng::Dir::Left,
                                             eng::Dir::Right};
        for (size_t i = 0; i < queue.size(); ++i) {
            for (int d = 0; d < 4; ++d) {
                auto next = TileCursor::Next(grid, queue[i], kDirs[d]);
                if (!next || cameFrom[static_cast<size_t>(id(*next))] >= 0) continue;
                cameFrom[static_cast<size_t>(id(*next))] = id(queue[i]);
                how[static_cast<size_t>(id(*next))] = d;
                queue.push_back(*next);
            }
        }
        if (cameFrom[static_cast<size_t>(id(to))] < 0) return std::nullopt;
        std::vector<Act> route;
        for (int at = id(to); at != id(from); at = cameFrom[static_cast<size_t>(at)])
            route.insert(route.begin(), static_cast<Act>(how[static_cast<size_t>(at)]));
        return route;
    }

    // Plays every board: each removable pair's two tiles, cursor and confirm.
    bool playToFinalPanel() {
        autoplay::AutoPlayer& eyes = g_.player();  // for looking only: it taps nothing here
        for (int guard = 0; guard < 20000; ++guard) {
            PlayScript* p = g_.play();
            if (p && p->gameOverType() == 2900) return true;
            if (!eyes.boardReady()) {
                g_.app().step();
                continue;
            }
            const auto found = eyes.removablePairs();
            if (found.empty()) {
                g_.app().step();
                continue;
            }
            const pairs::Pair pair = found.front();
            MakeCube* board = eyes.board();
            if (!moveCursorTo(pair.a)) return false;
            press(Act::Confirm);
            if (board->SeledCount != 1) continue;  // not taken (a lock): look again
            if (!moveCursorTo(pair.b)) return false;
            press(Act::Confirm);
            ++pairs_;
        }
        return false;
    }

    int presses() const { return presses_; }
    int pairs() const { return pairs_; }

  private:
    static constexpr int kGap = 8;  // frames between presses, more than the pick lock
    Game& g_;
    bool pad_;
    int presses_ = 0;
    int pairs_ = 0;
};

}  // namespace

TEST(KeysAndPad, WholeEasyGameWithoutTouchingTheScreen) {
    for (bool pad : {false, true}) {
        gametest::GameOptions o;
        o.seed = pad ? 21 : 20;
        Game g(o);
        KeyPlayer player(g, pad);
        ASSERT_TRUE(g.runUntilScene("Menu"));
        g.app().runUntil([&] { return g.menu() && g.menu()->keyBusyTime() <= 0; }, 600);
        ASSERT_TRUE(player.pressMenuButton("PbEasy")) << pad;
        ASSERT_TRUE(g.runUntilScene("MainGame", 5)) << pad;
        EXPECT_EQ(g.shared().MenuScript.SelLevel, 0);
        ASSERT_TRUE(player.playToFinalPanel()) << pad;
        EXPECT_EQ(g.play()->runSelStage(), 2);
        EXPECT_GE(player.pairs(), 3) << pad;
        // The cursor goes with the final panel, whose buttons the keys reach, the focus shown on
        // its first: back goes home.
        EXPECT_FALSE(g.engine().find("TileCursor")->activeSelf());
        EXPECT_TRUE(g.engine().ui().focusShown());
        ASSERT_NE(g.engine().ui().focused(), nullptr);
        EXPECT_EQ(g.engine().ui().focused()->name(), "PbAgain");
        player.press(Act::Back);
        EXPECT_EQ(g.engine().sceneName(), "Menu") << pad;
        EXPECT_EQ(g.player().tapsSent(), 0);
    }
}
