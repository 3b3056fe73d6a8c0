// TextProc: a "new record" banner that slides in, rests and slides out, and a "game over" banner
// that slides in and stays until it is destroyed.
#pragma once

#include "platform/Engine.h"

class TextProc : public eng::Script<TextProc> {
  public:
    eng::ObjRef NewRecordObj;  // template
    eng::Vec2 NewRecordObjSpeed{10, 10};
    eng::Vec3 NewRecordObjStartPosition{0, 0, -8};
    eng::Vec3 NewRecordObjEndPosition{0, 0, -8};
    eng::ObjRef GemaOverObj;  // template
    eng::Vec2 GemaOverObjSpeed{10, 10};
    eng::Vec3 GemaOverObjStartPosition{0, 0, -8};
    eng::Vec3 GemaOverObjEndPosition{0, 0, -8};

    void Start() override { NewRecordCurrentTime = 0; }
    void Update() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    void CreateNewRecord(const std::string& sDir);
    void CreateGameOver(const std::string& sDir);
    void DestroyGameOver(const std::string& sDir);

    eng::GameObject* newRecordBanner() const { return childNewRecordObj.get(); }
    eng::GameObject* gameOverBanner() const { return childGemaOverObj.get(); }
    float newRecordAge() const { return NewRecordCurrentTime; }

  private:
    void UpdateNewRecord(float dt);
    void UpdateGameOver(float dt);

    eng::ObjRef childNewRecordObj;
    eng::ObjRef childGemaOverObj;
    float NewRecordCurrentTime = 0;
    eng::Quat quatAng{0, 0, 0, 0};  // never assigned: the clones get the engine's unit rotation
};
