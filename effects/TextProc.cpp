/*
 * Shows two banners cloned from templates when a message asks for them, and moves whichever exist
 * on each Update. The new record banner follows a clock: it slides in during the first second,
 * rests until 3 s, slides out and is destroyed after 5.5 s. The game over banner has no clock; it
 * slides to its end position and is held there until DestroyGameOver.
 */
#include "effects/TextProc.h"

#include "state/Settings.h"

void TextProc::Update() {
    float dt = engine().deltaTime();
    UpdateNewRecord(dt);
    UpdateGameOver(dt);
}

void TextProc::UpdateNewRecord(float dt) {
    eng::GameObject* banner = childNewRecordObj.get();
    if (!banner) return;
    // The clock advances only while the banner exists, so time before its creation does not count.
    NewRecordCurrentTime += dt;
    float t = NewRecordCurrentTime;
    if (settings::ReducedMotion(engine())) {
        // Still: the banner stands at its place for its time, then goes.
        if (t > 5.5f)
            engine().destroy(banner);
        else if (!(banner->position() == NewRecordObjEndPosition))
            banner->setPosition(NewRecordObjEndPosition);
        return;
    }
    if (t < 1) {
        // Arrival means y has come down to the end height, so the slide needs a start above the
        // end and a negative speed.y. A banner at or below the end is put there at once.
        if (banner->position().y > NewRecordObjEndPosition.y)
            banner->translateSelf(eng::Vec3{0, NewRecordObjSpeed.y, 0} * dt);
        else
            banner->setPosition(NewRecordObjEndPosition);
    } else if (t > 5.5f) {
        engine().destroy(banner);
    } else if (t > 3) {
        // The reversed speed takes the banner back the way it came for 2.5 s; a speed.y of -10
        // moves it 25 units up.
        banner->translateSelf(eng::Vec3{0, -NewRecordObjSpeed.y, 0} * dt);
    }
}

void TextProc::UpdateGameOver(float dt) {
    eng::GameObject* banner = childGemaOverObj.get();
    if (!banner) return;
    // Height alone decides arrival; the final placement then also corrects x and any overshoot.
    if (banner->position().y > GemaOverObjEndPosition.y && !settings::ReducedMotion(engine()))
        banner->translateSelf(eng::Vec3{GemaOverObjSpeed.x, GemaOverObjSpeed.y, 0} * dt);
    else
        banner->setPosition(GemaOverObjEndPosition);
}

void TextProc::CreateNewRecord(const std::string&) {
    engine().log("Create new record text!\n");
    if (eng::GameObject* t = NewRecordObj.get())
        childNewRecordObj = engine().instantiate(*t, NewRecordObjStartPosition, quatAng);
}

void TextProc::CreateGameOver(const std::string&) {
    engine().log("Create game over!\n");
    if (eng::GameObject* t = GemaOverObj.get())
        childGemaOverObj = engine().instantiate(*t, GemaOverObjStartPosition, quatAng);
}

void TextProc::DestroyGameOver(const std::string&) {
    if (eng::GameObject* banner = childGemaOverObj.get()) engine().destroy(banner);
}

bool TextProc::OnMessage(std::string_view name, const eng::MsgArg&) {
    if (name == "CreateNewRecord")
        CreateNewRecord("");
    else if (name == "CreateGameOver")
        CreateGameOver("");
    else if (name == "DestroyGameOver")
        DestroyGameOver("");
    else
        return false;
    return true;
}
