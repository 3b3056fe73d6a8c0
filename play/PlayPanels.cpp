// The top panel's labels, the final panel, and the theme and effect entry points that the scene
// may trigger by name.
#include "play/PlayScript.h"

namespace {

// Sets the image of a scene object to a sprite, if both exist.
void SetImage(eng::Engine& e, const char* path, const char* sprite) {
    eng::GameObject* obj = e.find(path);
    const eng::Sprite* s = e.resources().sprite(sprite);
    if (!obj || !s) return;
    if (auto* img = obj->getComponent<eng::UiImage>()) {
        img->sprite = s;
        img->changed();
    }
}

}  // namespace

// An empty reference or an object without a UiText is skipped, so callers pass labels on without
// checking that the scene has them.
void PlayScript::SetLabel(const eng::ObjRef& label, const std::string& text) {
    if (!label) return;
    if (auto* t = label->getComponent<eng::UiText>(); t && t->text != text) {
        t->text = text;
        t->changed();
    }
}

// Looks the top panel's objects up by path once and keeps the references, since UpdateValue needs
// the labels on every GUI pass.
void PlayScript::InitMenuDialog() {
    eng::Engine& e = engine();
    TextLevel = e.find("MenuPanel/Canvas/TextLevel");
    TextTiles = e.find("MenuPanel/Canvas/TextTiles");
    TextPair = e.find("MenuPanel/Canvas/TextPair");
    TextBest = e.find("MenuPanel/Canvas/TextBest");
    TextTime = e.find("MenuPanel/Canvas/TextTime");
    // Goes over pointers to the members, so the list copies no references. The labels stay blank
    // until UpdateValue first fills them.
    for (auto* label : {&TextLevel, &TextTiles, &TextPair, &TextBest, &TextTime})
        SetLabel(*label, "");
    PbHome = e.find("MenuPanel/Canvas/PbHome");
    PbHint = e.find("MenuPanel/Canvas/PbHint");
    PbReshuffle = e.find("MenuPanel/Canvas/PbReshuffle");
    TextHint = e.find("MenuPanel/Canvas/PbHint/Text");
    TextReshuffle = e.find("MenuPanel/Canvas/PbReshuffle/Text");
    SetLabel(TextHint, "");
    SetLabel(TextReshuffle, "");
    ObjectSoundOn = e.find("MenuPanel/Canvas/PbSoundOn");
    ObjectSoundOff = e.find("MenuPanel/Canvas/PbSoundOff");
    TopPanel = e.find("MenuPanel/Canvas/TopImage");
    // Comes last, once both sound button references are set.
    ChangeSoundStatus();
}

void PlayScript::InitFinalDialog() {
    FinalTimeText = engine().find("FinalPanel/FinalPass/Canvas/FinalText");
    FinalPanel = engine().find("FinalPanel/FinalPass");
    if (FinalPanel) {
        FinalPanel->setLocalScale({1, 1, 1});
        // Hidden only after both references are taken, so ShowFinalPanel can fill and open the
        // panel without another look-up.
        FinalPanel->setActive(false);
    }
}

void PlayScript::ShowFinalPanel() {
    // Uses the text OnGUI formatted last. Step 12001 then raises GameOverType to 2000, which stops
    // further formatting, so this panel and the top panel go on showing the same time.
    SetLabel(FinalTimeText, FinalTimeFormatted);
    if (FinalPanel) FinalPanel->setActive(true);
    // A player on the keys finds the panel's focus shown where the cursor was.
    if (Cursor.shown()) engine().ui().showFocus();
    // Must follow the shown() test above, which asks about the cursor as the player left it.
    Cursor.hide();
}

// Runs at the end of every OnGUI pass and pushes the current state into the labels; SetLabel drops
// what has not changed. Tiles and pairs stay blank through the opening steps, until StartRunFlag
// is set.
void PlayScript::UpdateValue() {
    SetLabel(TextLevel, SelLevelName);
    // Counts of a few digits fit a string's own buffer: no allocation per pass.
    SetLabel(TextTiles, StartRunFlag ? std::to_string(Shared().PlayScript.CardAmount) : "");
    SetLabel(TextPair, StartRunFlag ? std::to_string(Shared().PlayScript.enPairAmounmt) : "");
    SetLabel(TextTime, FinalTimeFormatted);
    // ReadRecord gives 0 when no usable best is stored, so the label is then blank instead of
    // showing a zero time. A best of 3 seconds is left blank too; one of 83 is shown.
    SetLabel(TextBest, RecordTime >= 5 ? RecordTimeFormatted : "");
}

// The background is drawn by a SpriteRenderer and not a UiImage, so SetImage would find nothing to
// change on it. The old sprite stays if the object or the new sprite is not found.
void PlayScript::ChangeBackSprite() {
    eng::GameObject* back = engine().find("Background/PlayBack");
    const eng::Sprite* s = engine().resources().sprite("Sprite/Mahjong/MainMenu/playback");
    if (!back || !s) return;
    if (auto* r = back->getComponent<eng::SpriteRenderer>()) {
        r->sprite = s;
        r->changed();
    }
}

// Swaps the top panel's images and recolours its five labels to suit. Each object is looked up by
// path and skipped if absent, so a scene with only some of them is still themed as far as it goes.
void PlayScript::ChangeMenuPanelSprite() {
    eng::Engine& e = engine();
    SetImage(e, "MenuPanel/Canvas/TopImage", "Sprite/Mahjong/MainMenu/play_top");
    SetImage(e, "MenuPanel/Canvas/PbHome", "Sprite/Mahjong/MainMenu/pbp_home");
    SetImage(e, "MenuPanel/Canvas/PbHint", "Sprite/Mahjong/MainMenu/pbp_hint");
    SetImage(e, "MenuPanel/Canvas/PbReshuffle", "Sprite/Mahjong/MainMenu/pbp_reshuffle");
    // Colour parts run from 0 to 1, and the float divisor keeps the fractions: 231 / 255.0f is
    // about 0.906, where integer division would give 0.
    const eng::Color cream{254 / 255.0f, 251 / 255.0f, 231 / 255.0f, 1};
    for (const char* path :
         {"MenuPanel/Canvas/TextLevel", "MenuPanel/Canvas/TextTiles", "MenuPanel/Canvas/TextPair",
          "MenuPanel/Canvas/TextBest", "MenuPanel/Canvas/TextTime"})
        if (eng::GameObject* o = e.find(path))
            if (auto* t = o->getComponent<eng::UiText>()) {
                t->color = cream;
                t->changed();
            }
}

// Reached by name through OnMessage; each image is replaced on its own, so one that is not found
// does not hold up the others.
void PlayScript::ChangeFinalPanelSprite() {
    eng::Engine& e = engine();
    SetImage(e, "FinalPanel/FinalPass/Canvas/FrameImage", "Sprite/Mahjong/MainMenu/done_clear");
    SetImage(e, "FinalPanel/FinalPass/Canvas/PbAgain", "Sprite/Mahjong/MainMenu/done_again");
    SetImage(e, "FinalPanel/FinalPass/Canvas/PbHome", "Sprite/Mahjong/MainMenu/done_home");
}

// Keeps a reference to the new effect, which is what DestroyExpFinal later uses to remove it.
void PlayScript::CreateExpFinal() {
    SeledExpFinal1 = engine().instantiate("MyParticles/MyQXdustD", {-0.1f, 0.9f, 0.5f},
                                          eng::Quat::Euler(-144, 0, 0));
}

void PlayScript::DestroyExpFinal() {
    // Tested first, so a call with no effect created, or with one already gone, does nothing.
    if (SeledExpFinal1) engine().destroy(SeledExpFinal1.get());
    if (SeledExpFinal2) engine().destroy(SeledExpFinal2.get());
}
