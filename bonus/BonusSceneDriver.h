// BonusSceneDriver: runs the bonus scene so the card game can be seen and tried. Deals on entry
// and on "Deal"; a tap on a dealt card opens it; "TurnBack" turns the cards face down again;
// Escape goes back to the menu.
#pragma once

#include "platform/Engine.h"
#include "state/GameState.h"

class BonusScript;

class BonusSceneDriver : public GameScript<BonusSceneDriver> {
  public:
    // Seconds between the tap and the start of the card's turn.
    float OpenDelay = 0.15f;
    // The camera looks straight down from at least this height, and higher where the screen is
    // too narrow for the whole row of cards: half the row's width (to the outer cards' outer
    // edges, with a little room) must fit in half the view's width.
    float CameraHeight = 4;
    float RowHalfWidth = 1.2f;

    void Update() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    void Deal();
    // Opens the card under a screen point; false when no dealt card is there.
    bool TapCard(eng::Vec2 screenPos);

    // Sets the camera's height for the screen's width / height.
    void FitCamera();

  private:
    BonusScript* Bonus() const;
    bool dealtOnEntry_ = false;
};
