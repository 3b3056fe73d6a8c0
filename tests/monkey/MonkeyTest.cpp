// A monkey at the controls: random pointer presses anywhere, on tiles and on every visible button,
// random keys, scene switches at any moment (also in the middle of a game), and now and then a
// stretch of real play so that games get deep and end. Nothing may crash, the board's rules must
// hold after every frame of the play scene, and the menu must find the same objects at every
// visit. TP_MONKEY_FRAMES sets the length (a short run by default), TP_MONKEY_SEED the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <random>

#include "board/MakeCube.h"
#include "play/PlayScript.h"
#include "tools/sim/SimSession.h"

namespace {

long long EnvNumber(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1LL, std::atoll(v)) : fallback;
}

class Monkey {
  public:
    explicit Monkey(uint64_t seed) : rng_(seed), seed_(seed) { newApp(); }

    // Presses something (or nothing) for the next frame, runs it and notes what broke.
    void frame() {
        if (session_->app().quit()) {  // Escape in the menu quits: a new app starts
            ++counts_.restarts;
            newApp();
        }
        act();
        session_->step();
        const std::string scene = session_->engine().sceneName();
        const PlayScript* play = session_->engine().findBehaviour<PlayScript>();
        const bool panel = play && play->gameOverType() == 2900;
        if (panel && !finalPanel_) ++counts_.finalPanels;

        finalPanel_ = panel;
        for (auto& v : session_->takeViolations()) {
            ++violationCount_;
            if (violations_.size() < 20) violations_.push_back(v + "\n    after: " + recent());
        }
    }

    struct Counts {
        long long taps = 0, tileTaps = 0, buttons = 0, keys = 0, switches = 0, playFrames = 0;
        int restarts = 0, finalPanels = 0;
    };
    const Counts& counts() const { return counts_; }
    int violationCount() const { return violationCount_; }
    const std::vector<std::string>& violations() const { return violations_; }

  private:
    void newApp() {
        sim::SessionOptions o;
        o.seed = seed_ + static_cast<uint64_t>(counts_.restarts) * 7919;
        o.checkInvariants = true;
        o.recordAllCount = static_cast<int>(rng_() % 3);
        session_ = std::make_unique<sim::Session>(o);
        finalPanel_ = false;
    }

    int roll(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    void note(std::string what) {
        recent_.push_back(std::to_string(session_->engine().frameCount()) + " " + std::move(what));
        if (recent_.size() > 12) recent_.pop_front();
    }
    std::string recent() const {
        std::string s;
        for (const auto& r : recent_)
            s += r + "; ";
        return s;
    }

    void act() {
        eng::HeadlessApp& app = session_->app();
        eng::Engine& e = session_->engine();
        if (playLeft_ > 0) {
            playDisturbed();
            return;
        }
        const int r = roll(10000);
        if (r < 3) {  // a stretch of real play, long enough to finish games
            playLeft_ = 3000 + roll(15000);
            note("play " + std::to_string(playLeft_));
        } else if (r < 1200) {  // anywhere on the screen, sometimes several presses at once
            for (int n = 1 + (roll(10) == 0 ? roll(4) : 0); n > 0; --n) {
                eng::Vec2 p{uniform(0, static_cast<float>(e.screen().width)),
                            uniform(0, static_cast<float>(e.screen().height))};
                app.tap(p);
                ++counts_.taps;
                note("tap " + std::to_string(static_cast<int>(p.x)) + "," +
                     std::to_string(static_cast<int>(p.y)));
            }
        } else if (r < 2400) {
            tapTile();
        } else if (r < 2500) {
            pressButton();
        } else if (r < 2800) {
            // Escape is rare: in the menu it quits the app.
            static constexpr eng::Key keys[] = {eng::Key::PageUp, eng::Key::PageDown,
                                                eng::Key::Space, eng::Key::Enter, eng::Key::Escape};
            eng::Key k = keys[roll(30) == 0 ? 4 : roll(4)];
            app.key(k);
            ++counts_.keys;
            note("key " + std::to_string(static_cast<int>(k)));
        } else if (r < 2805) {
            static const char* scenes[] = {"Menu", "MainGame", "Bonus"};
            const char* s = scenes[roll(3)];
            e.loadScene(s);
            ++counts_.switches;
            note(std::string("switch to ") + s);
        }
    }

    // The autoplayer plays; now and then the monkey taps a tile, turns the view or asks for a
    // hint or a reshuffle in between, but never leaves the game.
    void playDisturbed() {
        --playLeft_;
        ++counts_.playFrames;
        eng::Engine& e = session_->engine();
        const int r = roll(1000);
        // Between games the player starts the next one.
        const PlayScript* play = e.findBehaviour<PlayScript>();
        const bool between = e.sceneName() != "MainGame" || (play && play->gameOverType() == 2900);
        if (between) {
            if (r >= 20) return;
            static const char* next[] = {"MenuGroup/Canvas/PbEasy", "MenuGroup/Canvas/PbHard",
                                         "FinalPanel/FinalPass/Canvas/PbAgain",
                                         "FinalPanel/FinalPass/Canvas/PbHome"};
            const char* b = next[roll(4)];
            if (session_->player().tapUi(b)) {
                ++counts_.buttons;
                note(std::string("button ") + b);
            } else if (e.sceneName() == "Bonus") {
                e.loadScene("Menu");
                ++counts_.switches;
                note("switch to Menu");
            }
            return;
        }
        if (r < 3) {
            tapTile();
        } else if (r < 5) {
            session_->app().key(roll(2) ? eng::Key::PageUp : eng::Key::PageDown);
            ++counts_.keys;
            note("view key");
        } else if (r < 7) {
            static const char* buttons[] = {
                "MenuPanel/Canvas/PbHint", "MenuPanel/Canvas/PbReshuffle",
                "MenuPanel/Canvas/PbSoundOn", "MenuPanel/Canvas/PbSoundOff"};
            const char* b = buttons[roll(4)];
            if (session_->player().tapUi(b)) {
                ++counts_.buttons;
                note(std::string("button ") + b);
            }
        } else {
            session_->player().beforeFrame(session_->app().frameTime());
        }
    }

    void tapTile() {
        std::vector<autoplay::Cell> cells;
        for (int x = 0; x < MakeCube::GridSide; ++x)
            for (int y = 0; y < MakeCube::GridSide; ++y)
                if (SharedState(session_->engine()).MakeCube.IsTileCell(x, y))
                    cells.push_back({x, y});
        if (cells.empty() || !session_->engine().findBehaviour<MakeCube>()) return;
        const autoplay::Cell c = cells[static_cast<size_t>(roll(static_cast<int>(cells.size())))];
        if (auto p = session_->player().screenPointOfTile(c)) {
            session_->app().tap(*p);
            ++counts_.tileTaps;
            note("tile " + std::to_string(c.x) + "," + std::to_string(c.y));
        }
    }

    void pressButton() {
        std::vector<std::string> paths;
        std::function<void(eng::GameObject&, const std::string&)> walk =
            [&](eng::GameObject& o, const std::string& path) {
                if (!o.activeSelf()) return;
                if (o.getComponent<eng::UiButton>()) paths.push_back(path);
                for (eng::GameObject* c : o.children())
                    walk(*c, path + "/" + c->name());
            };
        for (eng::GameObject* root : session_->engine().roots())
            walk(*root, root->name());
        if (paths.empty()) return;
        const std::string& path = paths[static_cast<size_t>(roll(static_cast<int>(paths.size())))];
        if (session_->player().tapUi(path)) {
            ++counts_.buttons;
            note("button " + path);
        }
    }

    std::mt19937_64 rng_;
    uint64_t seed_;
    std::unique_ptr<sim::Session> session_;
    Counts counts_;
    int playLeft_ = 0;
    bool finalPanel_ = false;
    std::deque<std::string> recent_;
    std::vector<std::string> violations_;
    int violationCount_ = 0;
};

TEST(Monkey, RandomPressesAcrossEverySceneBreakNothing) {
    const long long frames = EnvNumber("TP_MONKEY_FRAMES", 100000);
    Monkey monkey(static_cast<uint64_t>(EnvNumber("TP_MONKEY_SEED", 4242)));
    for (long long f = 0; f < frames; ++f)
        monkey.frame();
    const auto& c = monkey.counts();
    std::cout << "[ monkey ] " << frames << " frames: " << c.taps << " taps, " << c.tileTaps
              << " taps on tiles, " << c.buttons << " button presses, " << c.keys << " keys, "
              << c.switches << " scene switches, " << c.playFrames << " frames of play, "
              << c.finalPanels << " final panels, " << c.restarts << " restarts after quitting, "
              << monkey.violationCount() << " violations\n";
    std::string shown;
    for (const auto& v : monkey.violations())
        shown += "  " + v + "\n";
    EXPECT_EQ(monkey.violationCount(), 0) << shown;
}

}  // namespace
