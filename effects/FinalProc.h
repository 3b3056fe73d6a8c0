// FinalProc: a half-transparent "game over" text that drops into place, and a burst of fire.
#pragma once

#include <array>

#include "platform/Engine.h"
#include "state/GameState.h"

class FinalProc : public GameScript<FinalProc> {
  public:
    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    void CreateGameOver(const std::string& str);
    void CreateFinalTime(const std::string& str);

    eng::GameObject* gameOverText() const { return resobj[0].get(); }
    bool dropping() const { return StartGameOverAni; }

  private:
    std::array<eng::ObjRef, 8> resobj{};
    eng::Quat quatAng{0, 0, 0, 0};  // all zero until CreateFinalTime turns it
    bool StartGameOverAni = false;
};
