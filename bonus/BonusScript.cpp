/*
 * Deals cards from a shuffled deck and animates them with countdown timers, where a value above
 * zero means the motion is running. BonusStart1 fills the card slots, targets and slide times, and
 * Update then slides the row and turns the selected card. Selection comes from outside, by setting
 * SeledCardObject and SeledDelayTime. Turning back is armed by StartToBackground but moves only
 * while a caller runs UpdateRotateToBackGround each frame.
 */
#include "bonus/BonusScript.h"

#include <algorithm>

// Sizes the per-slot lists to kSlots. The loops index them without a check, relying on ActiveCards
// staying within that size.
void BonusScript::Awake() {
    Shared().BonusScript.childCubeObj.assign(kSlots, {});
    childCubeObjNewPos.assign(kSlots, {});
    childCubeObjMoveTime.assign(kSlots, 0);
    childCubeObjDelayBackTime.assign(kSlots, 0);
    childCubeObjRotateBackTime.assign(kSlots, 0);
}

// Limits are tested from the widest screen down, so the first match wins: 0.5625 fails 0.74 and
// 0.63, passes 0.51 and gives 0.15.
float BonusScript::ScreenOffsetFor(float r) {
    if (r >= 0.74f) return -0.015f;
    if (r >= 0.63f) return 0.03f;
    if (r >= 0.51f) return 0.15f;
    return 0.07f;
}

void BonusScript::Start() {
    SelLevel = Shared().MenuScript.SelLevel;
    ScreenOffsetY = ScreenOffsetFor(engine().screen().aspect());
}

float BonusScript::CaleLocPointX(float column) const {
    return ((column - 9.5f) * 0.5f + 1) * MasterStepX;
}

float BonusScript::CaleLocPointY(float row) const {
    return ((row - 1) * 0.5f + 0.85f) * MasterStepY + ScreenOffsetY;
}

int BonusScript::ActiveCards() const {
    return std::clamp(MaxActCard, 0, kSlots);
}

// Null for an empty slot, a destroyed card or an index past the list; callers skip the motion but
// still run the timer. The index must not be negative.
eng::GameObject* BonusScript::CardAt(int i) const {
    return i < static_cast<int>(Shared().BonusScript.childCubeObj.size())
               ? Shared().BonusScript.childCubeObj[i].get()
               : nullptr;
}

std::vector<int>& BonusScript::DeckOf(int mode) {
    if (mode == 0) return TabDefInit1;
    if (mode == 1) return TabDefInit2;
    return TabDefInit3;
}

// Swaps random positions, which keeps the number of cards of each kind and so the odds. Drawing
// the same position twice changes nothing.
void BonusScript::Shuffle(std::vector<int>& deck, int swaps) {
    int n = static_cast<int>(deck.size());
    for (int s = 0; s < swaps; ++s) {
        int a = engine().random().range(0, n);
        int b = engine().random().range(0, n);
        std::swap(deck[a], deck[b]);
    }
}

void BonusScript::BonusStart1(const std::string&) {
    engine().log("BounsStart1 ....... ");
    Shared().BonusScript.SeledCardOpened = false;
    const int mode = SelLevel;
    if (mode == 0) Shuffle(TabDefInit1, 200);
    if (mode == 1) Shuffle(TabDefInit2, 300);
    if (mode == 2) Shuffle(TabDefInit3, 400);
    std::vector<int>& deck = DeckOf(mode);
    engine().log("InitRandomCard " + std::to_string(mode));
    for (int i = 0; i < 4 && i < static_cast<int>(deck.size()); ++i)
        engine().log("InitRandomCard " + std::to_string(i) + " " + std::to_string(deck[i]));

    const int cards = std::min(ActiveCards(), static_cast<int>(deck.size()));
    if (Shared().BonusScript.childCubeObj.size() < static_cast<size_t>(kSlots))
        Shared().BonusScript.childCubeObj.resize(kSlots);
    // The cards start stacked at one point below the row and fan out from there.
    const eng::Vec3 start{-0.25f * MasterStepX, 0, -1.65f * MasterStepY + ScreenOffsetY};
    for (int i = 0; i < cards; ++i) {
        const int kind = deck[i];
        eng::GameObject* card = nullptr;
        // A kind without a prefab name leaves the slot null, and the later steps pass over it.
        if (kind >= 0 && kind < static_cast<int>(CardOrgName.size()))
            card = engine().instantiate("Bonus/" + CardOrgName[kind], start,
                                        eng::Quat::Euler(90, 180, 0));
        Shared().BonusScript.childCubeObj[i] = card;
        if (card) {
            card->setLocalScale({1.75f, 1.75f, 0.6f});
            card->setName("Bonus_" + std::to_string(mode) + "_" + std::to_string(i) + "_" +
                          std::to_string(kind));
        }
        // Five columns apart is 5 * 0.5 * 0.228 = 0.57 units. With four cards the columns 15, 10,
        // 5 and 0 give x = 0.855, 0.285, -0.285 and -0.855, a row centred on 0.
        childCubeObjNewPos[i] = {CaleLocPointX(5.0f * (MaxActCard - 1 - i)), 0, CaleLocPointY(2)};
    }
    // Half a second at 5 units per second reaches 2.5 units. The longest way with the default
    // steps is about 1.45, so each card arrives before its time is up.
    for (int i = 0; i < cards; ++i)
        childCubeObjMoveTime[i] = 0.5f;
}

void BonusScript::SlideCards(float dt) {
    for (int i = 0; i < ActiveCards(); ++i) {
        if (childCubeObjMoveTime[i] <= 0) continue;
        childCubeObjMoveTime[i] -= dt;
        if (eng::GameObject* card = CardAt(i))
            card->setPosition(eng::MoveTowards(card->position(), childCubeObjNewPos[i], 5 * dt));
    }
}

// Runs in two phases, the delay and then a half-second turn. The frame that ends the delay only
// arms the turn, which begins on the next call.
void BonusScript::OpenSelectedCard(float dt) {
    if (SeledDelayTime > 0) {
        SeledDelayTime -= dt;
        if (SeledDelayTime <= 0) SeledRotTime = 0.5f;
        return;
    }
    if (SeledRotTime <= 0) return;
    SeledRotTime -= dt;
    eng::GameObject* card = SeledCardObject.get();
    // If the card is destroyed during its turn, the timer still runs out but SeledCardOpened stays
    // unset.
    if (!card) return;
    float ex = card->localEulerAngles().x;
    // 320 degrees per second for 0.5 s turns about 160 of the 180 degrees; the exact angles
    // written at the end close the gap.
    if (ex > 270 || ex < 91) card->rotateSelfAxis({-1, 0, 0}, 320 * dt);
    if (SeledRotTime <= 0) {
        card->setLocalEulerAngles({270, 180, 0});  // face up
        Shared().BonusScript.SeledCardOpened = true;
    }
}

void BonusScript::Update() {
    float dt = engine().deltaTime();
    SlideCards(dt);
    OpenSelectedCard(dt);
}

void BonusScript::StartToBackground() {
    for (int i = 0; i < ActiveCards(); ++i)
        childCubeObjDelayBackTime[i] = 0.01f;
}

// An expired delay arms the turn in the first loop, so the second loop takes its first step in the
// same call. At 400 degrees per second for 0.5 s the card would pass the half turn, and the last
// step therefore writes the exact face-down angles.
void BonusScript::UpdateRotateToBackGround(float dt) {
    const int cards = ActiveCards();
    for (int i = 0; i < cards; ++i) {
        if (childCubeObjDelayBackTime[i] <= 0) continue;
        childCubeObjDelayBackTime[i] -= dt;
        if (childCubeObjDelayBackTime[i] <= 0) childCubeObjRotateBackTime[i] = 0.5f;
    }
    for (int i = 0; i < cards; ++i) {
        if (childCubeObjRotateBackTime[i] <= 0) continue;
        childCubeObjRotateBackTime[i] -= dt;
        eng::GameObject* card = CardAt(i);
        if (childCubeObjRotateBackTime[i] <= 0) {
            if (card) card->setLocalEulerAngles({90, 180, 0});  // face down
        } else {
            engine().log("UpdateRotateToBackGround " + std::to_string(i));
            if (card) card->rotateSelfAxis({1, 0, 0}, 400 * dt);
        }
    }
}

bool BonusScript::OnMessage(std::string_view name, const eng::MsgArg&) {
    if (name == "BonusStart1")
        BonusStart1("");
    else if (name == "StartToBackground")
        StartToBackground();
    else
        return false;
    return true;
}
