// The play screen without the board: the real play-scene content with a stand-in "Scripts" that
// records the named messages and can clear boards on a timer, like the board would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/MakeCube.h"
#include "menu/MenuScript.h"
#include "menu/StartScript.h"
#include "platform/headless/Headless.h"
#include "play/PlayScript.h"
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"
#include "tests/support/BoardFixture.h"

namespace playtest {

// Stands in for the board on "Scripts".
struct FakeBoard : GameScript<FakeBoard> {
    struct Msg {
        std::string name;
        int arg;
        double time;
    };
    std::vector<Msg> messages;
    float clearAfter = -1;  // seconds after "StartNewLevel" until the board is cleared; -1 never
    int pairsOnDeal = 5;    // published as the removable pairs while a board is in play
    bool acceptHints = true;
    float clearLeft = -1;

    void Update() override {
        if (clearLeft < 0) return;
        clearLeft -= engine().deltaTime();
        if (clearLeft <= 0) {
            clearLeft = -1;
            SharedState(engine()).PlayScript.enPairAmounmt = 0;
            SharedState(engine()).PlayScript.CardAmount = 0;
            SharedState(engine()).PlayScript.FinalFlag = 1;
        }
    }
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override {
        int v = -99;
        if (auto* i = std::get_if<int>(&arg)) v = *i;
        messages.push_back({std::string(name), v, engine().time()});
        if (name == "StartNewLevel") {
            SharedState(engine()).PlayScript.enPairAmounmt = pairsOnDeal;
            SharedState(engine()).PlayScript.CardAmount = 2 * pairsOnDeal;
            clearLeft = clearAfter;
        } else if (name == "SetHint" && acceptHints) {
            if (SharedState(engine()).MenuScript.HintCount > 0)
                SharedState(engine()).MenuScript.HintCount -= 1;
            SharedState(engine()).MakeCube.ShowHintTime = 2.0f;
        }
        return true;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (auto& m : messages)
            n += m.name == name;
        return n;
    }
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<FakeBoard>(*this);
    }
};

struct SceneOptions {
    int mode = 0;
    float frameTime = 1.0f / 32.0f;  // exact in binary: timings add up without drift
    int width = 1080, height = 1920;
    float clearAfter = -1;
    double startTime = 0;  // game time before the first frame
};

class PlayScene {
  public:
    explicit PlayScene(const SceneOptions& o = {}) {
        eng::HeadlessConfig cfg;
        cfg.frameTime = o.frameTime;
        cfg.width = o.width;
        cfg.height = o.height;
        cfg.startTime = o.startTime;
        app_ = std::make_unique<eng::HeadlessApp>(cfg);
        eng::Engine& e = app_->engine();
        shared().MenuScript.SelLevel = o.mode;
        RegisterGameTemplates(e);
        board_ = &e.createObject("Scripts")->addComponent<FakeBoard>();
        board_->clearAfter = o.clearAfter;
        BuildPlaySceneContent(e);
        play_ = e.findBehaviour<PlayScript>();
    }
    eng::HeadlessApp& app() { return *app_; }
    eng::Engine& engine() { return app_->engine(); }
    GameState& shared() { return SharedState(engine()); }
    PlayScript& play() { return *play_; }
    FakeBoard& board() { return *board_; }
    std::string label(const std::string& path) {
        eng::GameObject* o = engine().find(path);
        auto* t = o ? o->getComponent<eng::UiText>() : nullptr;
        return t ? t->text : "<missing>";
    }
    // Runs until the first board is in play (taps and buttons accepted).
    bool runToPlay(int maxFrames = 2000) {
        return app_->runUntil([&] { return play_->startRunFlag(); }, maxFrames);
    }
    // Taps the centre of a UI object and runs that frame.
    void press(const std::string& path) {
        eng::GameObject* o = engine().find(path);
        ASSERT_NE(o, nullptr) << path;
        eng::Rect r = eng::ResolveUiRect(*o, engine().screen());
        app_->tap({r.x + r.w / 2, r.y + r.h / 2});
        app_->step();
    }

  private:
    std::unique_ptr<eng::HeadlessApp> app_;
    FakeBoard* board_ = nullptr;
    PlayScript* play_ = nullptr;
};

}  // namespace playtest
