// The play screen around the board: the controller with its sound source, clips and camera, and
// the background.
#include "board/MakeCube.h"
#include "play/PlayDeviceCues.h"
#include "play/PlayScript.h"
#include "scenes/GameContent.h"

void BuildPlaySceneContent(eng::Engine& e) {
    // The camera starts at the view of board 0; the controller sets its field of view.
    eng::GameObject* camObj = e.createObject("Main Camera");
    auto& cam = camObj->addComponent<eng::Camera>();
    cam.fieldOfView = 30;
    cam.clearColor = {0.16f, 0.22f, 0.18f, 1};
    camObj->setPosition(SharedState(e).MakeCube.FrameDefPos[0] + eng::Vec3{0, 6, -5.5f});
    camObj->setEulerAngles({kPlayCameraPitch, 0, 0});

    eng::GameObject* ctl = e.createObject("PlayScript");
    ctl->addComponent<eng::AudioSource>();
    auto& play = ctl->addComponent<PlayScript>();
    const eng::Resources& res = e.resources();
    play.AudioPaired = res.clip("AudioPaired");
    play.AudioDick = res.clip("AudioDick");
    play.AudioFinal = res.clip("AudioFinal");
    play.AudioGameOver = res.clip("AudioGameOver");
    play.AudioGood = res.clip("AudioGood");
    play.AudioStart = res.clip("AudioStart");
    play.AudioShift = res.clip("AudioShift");
    play.AudioNext = res.clip("AudioNext");
    play._camPlayer = camObj;
    ctl->addComponent<PlayDeviceCues>();

    // A wide floor far below the boards; in the hard mode the controller lowers it.
    eng::GameObject* back = e.createObject("Background");
    eng::GameObject* panel = e.createObject("BackPanel", back);
    panel->setPosition({0, -6, 0});
    panel->setEulerAngles({90, 0, 0});
    panel->setLocalScale({60, 60, 1});
    auto& mesh = panel->addComponent<eng::MeshRenderer>();
    mesh.shape = eng::MeshRenderer::Shape::Quad;
    mesh.texture = res.sprite("Sprite/Mahjong/MainMenu/playback");
    mesh.color = {1, 1, 1, 1};
    mesh.sortingOrder = -100;
    // The themed background picture; empty until a theme sets it.
    eng::GameObject* playBack = e.createObject("PlayBack", back);
    playBack->setPosition({0, -5.9f, 0});
    playBack->setEulerAngles({90, 0, 0});
    playBack->addComponent<eng::SpriteRenderer>().sortingOrder = -99;

    // The keyboard's and pad's cursor over a tile of the board; shown once those are used.
    eng::GameObject* cursor = e.createObject("TileCursor");
    auto& marker = cursor->addComponent<eng::SpriteRenderer>();
    marker.sprite = res.sprite("General/tile_cursor");
    marker.size = {0.36f, 0.42f};
    marker.color = {1, 1, 1, 1};
    marker.sortingOrder = 6;
    cursor->setActive(false);

    BuildTopPanel(e, ctl);
    BuildFinalPanel(e, ctl);
    BuildPauseCover(e, ctl);
}
