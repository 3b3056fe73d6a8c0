// BonusScript: the prize-card game. Shuffles a weighted deck chosen by the game mode, deals the top
// cards face down, slides them into a row, opens a selected card and turns all cards back.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "state/GameState.h"

class BonusScript : public GameScript<BonusScript> {
  public:
    static constexpr int kSlots = 5;

    int MaxActCard = 4;
    std::array<std::string, 6> CardOrgName{"BonusCard01", "BonusCard02", "BonusCard03",
                                           "BonusCard04", "BonusCard10", "BonusCard20"};
    // Decks in ascending order of kind; shuffled in place and kept shuffled for the next start.
    std::vector<int> TabDefInit1{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 4, 4, 4, 5, 5};
    std::vector<int> TabDefInit2{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                 1, 1, 1, 2, 2, 2, 3, 4, 4, 5, 5};
    std::vector<int> TabDefInit3{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                 1, 1, 1, 1, 1, 2, 2, 2, 3, 4, 4, 5, 5};
    float MasterStepX = 0.228f;
    float MasterStepY = 0.375f;
    float ScreenOffsetY = 0;
    int SelLevel = 0;

    std::vector<eng::Vec3> childCubeObjNewPos;
    std::vector<float> childCubeObjMoveTime;
    std::vector<float> childCubeObjDelayBackTime;
    std::vector<float> childCubeObjRotateBackTime;

    eng::ObjRef SeledCardObject;
    float SeledDelayTime = 0;
    float SeledRotTime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    void BonusStart1(const std::string& text);
    void StartToBackground();
    void UpdateRotateToBackGround(float dt);
    float CaleLocPointX(float column) const;
    float CaleLocPointY(float row) const;
    // Depth offset of the layout for a screen of aspect ratio width / height.
    static float ScreenOffsetFor(float aspect);

  private:
    // Cards dealt and animated: MaxActCard, kept within the slots.
    int ActiveCards() const;
    eng::GameObject* CardAt(int i) const;
    std::vector<int>& DeckOf(int mode);
    void Shuffle(std::vector<int>& deck, int swaps);
    void SlideCards(float dt);
    void OpenSelectedCard(float dt);
};
