/*
 * Each frame fits the camera, makes the first deal, reads keys and taps, and then advances the
 * turn back to face down. The card animation itself lives in BonusScript: a tap here only stores
 * the selected card and a delay, and BonusScript's own Update counts that down and turns the card.
 * The dealt cards are found through the shared childCubeObj list.
 */
#include "bonus/BonusSceneDriver.h"

#include <algorithm>

#include "bonus/BonusScript.h"

BonusScript* BonusSceneDriver::Bonus() const {
    if (auto* b = gameObject().getComponent<BonusScript>()) return b;
    return engine().findBehaviour<BonusScript>();
}

void BonusSceneDriver::Deal() {
    BonusScript* bonus = Bonus();
    if (!bonus) return;
    // The driver clears the previous row, so a new deal never lies on top of old cards.
    for (auto& ref : Shared().BonusScript.childCubeObj)
        if (eng::GameObject* card = ref.get()) engine().destroy(card);
    // Drops the old selection and both timers, otherwise a turn begun before the deal would run on
    // and TapCard would refuse taps until it ended.
    bonus->SeledCardObject.reset();
    bonus->SeledDelayTime = 0;
    bonus->SeledRotTime = 0;
    bonus->BonusStart1("");
}

bool BonusSceneDriver::TapCard(eng::Vec2 screenPos) {
    BonusScript* bonus = Bonus();
    eng::Camera* cam = engine().mainCamera();
    if (!bonus || !cam) return false;
    // One card opens at a time: a tap while one turns is ignored.
    if (bonus->SeledDelayTime > 0 || bonus->SeledRotTime > 0) return false;
    auto hit = engine().raycast(engine().screenPointToRay(*cam, screenPos), 100.0f);
    if (!hit) return false;
    // The ray may hit a part of a card, so the search climbs the parents until one is a dealt
    // card.
    for (eng::GameObject* o = hit->object; o; o = o->parent())
        for (auto& ref : Shared().BonusScript.childCubeObj)
            if (ref.get() == o) {
                bonus->SeledCardObject = o;
                // OpenDelay must be above zero, because OpenSelectedCard starts the turn only when
                // a positive delay runs out.
                bonus->SeledDelayTime = OpenDelay;
                return true;
            }
    return false;
}

void BonusSceneDriver::FitCamera() {
    eng::Camera* cam = engine().mainCamera();
    if (!cam) return;
    // Half the view's width at distance 1, so dividing by it gives the height the row needs. At
    // 0.2 the row needs 1.2 / 0.2 = 6; at 0.5 it needs 2.4 and CameraHeight 4 wins.
    const float halfWide = eng::ViewHalfHeight(cam->fieldOfView) * engine().screen().aspect();
    eng::GameObject& eye = cam->gameObject();
    const eng::Vec3 p = eye.position();
    eye.setPosition({p.x, std::max(CameraHeight, RowHalfWidth / halfWide), p.z});
}

void BonusSceneDriver::Update() {
    FitCamera();
    // The first deal waits for the first frame step, after the bonus game has read its screen.
    if (!dealtOnEntry_) {
        dealtOnEntry_ = true;
        Deal();
    }
    eng::Input& in = engine().input();
    if (in.keyDown(eng::Key::Escape) && engine().hasScene("Menu")) {
        engine().loadScene("Menu");
        return;
    }
    if (in.keyDown(eng::Key::Space)) Deal();
    if (in.pointerDown()) TapCard(in.pressPosition());
    // BonusScript's Update leaves this step out, so without this call "TurnBack" would arm the
    // timers and no card would move.
    if (BonusScript* bonus = Bonus()) bonus->UpdateRotateToBackGround(engine().deltaTime());
}

bool BonusSceneDriver::OnMessage(std::string_view name, const eng::MsgArg&) {
    if (name == "Deal") {
        Deal();
    } else if (name == "TurnBack") {
        if (BonusScript* bonus = Bonus()) bonus->StartToBackground();
    } else {
        return false;
    }
    return true;
}
