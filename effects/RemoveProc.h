// RemoveProc: after a 4 s wait turns its object back to a y angle of 0; also destroys objects on
// request.
#pragma once

#include "platform/Engine.h"

class RemoveProc : public eng::Script<RemoveProc> {
  public:
    void Start() override { RotTime = 6; }
    void Update() override;
    void RemoveObject(eng::GameObject* obj);
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;
    float rotTime() const { return RotTime; }

  private:
    float RotTime = 0;
};
