// The board's templates, sprites and scene objects of the play scene "MainGame".
#include <cmath>
#include <string>

#include "board/DrawLineProc.h"
#include "board/EffectLifeProc.h"
#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "scenes/Scenes.h"

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Cell footprint and tile height.
constexpr float kCellX = 0.285f;
constexpr float kCellZ = 0.345f;
constexpr float kBoxX = 0.27f;
constexpr float kBoxZ = 0.33f;
constexpr float kBoxH = 0.187f;

const eng::Sprite& AddSprite(eng::Engine& engine, const std::string& path, int w, int h,
                             float ppu) {
    return engine.resources().addSprite({path, path + ".png", w, h, ppu});
}

// A sprite lying in the local x-y plane of a fresh object under `parent`.
eng::GameObject* SpriteChild(eng::Engine& engine, eng::GameObject* parent, const char* name,
                             const eng::Sprite* sprite, Vec2 size, Color color) {
    eng::GameObject* obj = engine.createObject(name, parent);
    auto& sr = obj->addComponent<eng::SpriteRenderer>();
    sr.sprite = sprite;
    sr.size = size;
    sr.color = color;
    return obj;
}

// A ground piece: a flat quad sized for one cell; it is cloned lying down.
void AddGroundTemplate(eng::Engine& engine, const std::string& path, const eng::Sprite& sprite) {
    auto root = engine.createDetached(path.substr(path.find('/') + 1));
    auto& sr = root->addComponent<eng::SpriteRenderer>();
    sr.sprite = &sprite;
    sr.size = {kCellX, kCellZ};
    sr.sortingOrder = -10;
    engine.resources().addTemplate(path, root);
}

void AddTileTemplate(eng::Engine& engine, const eng::Sprite& face, const eng::Sprite& mark) {
    auto root = engine.createDetached("BaseBoxFruitA");
    eng::GameObject* tile = root.get();

    eng::GameObject* body = engine.createObject("Body", tile);
    auto& box = body->addComponent<eng::MeshRenderer>();
    box.shape = eng::MeshRenderer::Shape::Box;
    box.color = MakeCube::TileColor;
    body->setLocalScale({kBoxX, kBoxH, kBoxZ});
    body->setLocalPosition({0, kBoxH / 2, 0});

    // The face, lying on top of the box and facing up; the tap's ray hits its collider.
    eng::GameObject* cards = engine.createObject("Cards", tile);
    eng::GameObject* card = SpriteChild(engine, cards, "Card", &face, {0.23f, 0.23f}, {1, 1, 1, 1});
    card->setLocalPosition({0, kBoxH + 0.002f, 0});
    card->setLocalEulerAngles({90, 0, 0});
    card->getComponent<eng::SpriteRenderer>()->sortingOrder = 2;
    auto& hit = card->addComponent<eng::BoxCollider>();
    // Local z points down into the box after the turn: cover the top with some thickness.
    hit.size = {kBoxX, kBoxZ, 0.04f};
    hit.center = {0, 0, 0.018f};

    // The selected tile's mark: a frame on the top, around the face; shown while selected.
    eng::GameObject* selected =
        SpriteChild(engine, tile, MakeCube::SelectedMarkName, &mark, {0.31f, 0.37f}, {1, 1, 1, 1});
    selected->setLocalPosition({0, kBoxH + 0.004f, 0});
    selected->setLocalEulerAngles({90, 0, 0});
    selected->getComponent<eng::SpriteRenderer>()->sortingOrder = 4;
    selected->setActive(false);

    // The shadow copy of the face, on the ground beside the box.
    eng::GameObject* cardd = engine.createObject("Cardd", tile);
    eng::GameObject* shadow =
        SpriteChild(engine, cardd, "Card", &face, {kBoxX, kBoxZ}, {0.1f, 0.08f, 0.05f, 0.35f});
    shadow->setLocalPosition({0.03f, 0.004f, -0.035f});
    shadow->setLocalEulerAngles({90, 0, 0});
    shadow->getComponent<eng::SpriteRenderer>()->sortingOrder = -5;

    engine.resources().addTemplate("BaseBox/BaseBoxFruitA", root);
}

void AddStandingTemplate(eng::Engine& engine, const std::string& path, const char* name,
                         const eng::Sprite& sprite, Vec2 size, Vec3 offset) {
    auto root = engine.createDetached(name);
    eng::GameObject* pic = SpriteChild(engine, root.get(), "Sprite", &sprite, size, {1, 1, 1, 1});
    pic->setLocalPosition(offset);
    pic->getComponent<eng::SpriteRenderer>()->sortingOrder = 5;
    engine.resources().addTemplate(path, root);
}

// The hint marker. The board clones it 1.1 cell depths above a cell, tipped by 20 degrees, and
// bobs it there; the picture itself lies flat just above the tile's top (the tile stands a
// little nearer than its cell), framing the tile's face, so it hides none of the tiles around.
void AddHintTemplate(eng::Engine& engine, const eng::Sprite& marker) {
    auto root = engine.createDetached("HintArrow");
    eng::GameObject* pic =
        SpriteChild(engine, root.get(), "Sprite", &marker, {0.36f, 0.42f}, {1, 1, 1, 1});
    // In the clone's tipped frame: 0.11 lower and 0.07 nearer in the world, lying flat.
    constexpr float kTip = 20 * eng::kDeg2Rad;
    const float down = -0.11f, near = -0.07f;
    pic->setLocalPosition({0, down * std::cos(kTip) + near * std::sin(kTip),
                           -down * std::sin(kTip) + near * std::cos(kTip)});
    pic->setLocalEulerAngles({90 - 20, 0, 0});
    pic->getComponent<eng::SpriteRenderer>()->sortingOrder = 5;
    engine.resources().addTemplate("General/HintArrow", root);
}

void AddSelectedEffectTemplate(eng::Engine& engine) {
    auto root = engine.createDetached("My_QXSelected");
    auto& fx = root->addComponent<eng::ParticleEffect>();
    fx.startLifetime = 0.6f;
    fx.color = {1.0f, 0.9f, 0.4f, 1};
    fx.particleCount = 24;
    fx.startSpeed = 0.8f;
    fx.startSize = 0.045f;
    fx.gravity = -0.5f;
    fx.sortingOrder = 10;
    root->addComponent<EffectLifeProc>();
    engine.resources().addTemplate("MyParticles/My_QXSelected", root);
}

}  // namespace

void RegisterBoardTemplates(eng::Engine& engine) {
    const eng::Sprite* first = nullptr;
    for (int i = 1; i <= 36; ++i) {
        std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        const eng::Sprite& s = AddSprite(engine, "Sprite/Fruit/fruit_" + n, 128, 128, 512.0f);
        if (!first) first = &s;
    }
    const auto& frame0 = AddSprite(engine, "General/ground_frame0", 114, 138, 400.0f);
    const auto& frame1 = AddSprite(engine, "General/ground_frame1", 114, 138, 400.0f);
    const auto& grass = AddSprite(engine, "General/ground_grass", 114, 138, 400.0f);
    const auto& rock = AddSprite(engine, "General/obstacle", 128, 128, 512.0f);
    const auto& arrow = AddSprite(engine, "General/hint_arrow", 144, 168, 400.0f);
    const auto& mark = AddSprite(engine, "General/select_mark", 128, 152, 400.0f);
    AddSprite(engine, "General/tile_cursor", 160, 184, 400.0f);

    AddTileTemplate(engine, *first, mark);
    AddGroundTemplate(engine, "General/GroundFrame0", frame0);
    AddGroundTemplate(engine, "General/GroundFrame1", frame1);
    AddGroundTemplate(engine, "General/GroundGress", grass);
    // A standing piece, cloned leaning back towards the board.
    AddStandingTemplate(engine, "General/Obstacle", "Obstacle", rock, {0.25f, 0.25f},
                        {0, 0.05f, 0});
    AddHintTemplate(engine, arrow);
    AddSelectedEffectTemplate(engine);
}

void BuildBoardSceneContent(eng::Engine& engine) {
    eng::GameObject* scripts = engine.createObject("Scripts");
    scripts->addComponent<MakeCube>();
    scripts->addComponent<DrawLineProc>();
    engine.createObject("MastGroup");
    engine.createObject("FrameGroups");  // at the origin: tiles and ground share one frame
    engine.createObject("MoundGroup");

    eng::GameObject* lines = engine.createObject("DrawLines");
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* seg = engine.createObject("DrawLine" + std::to_string(i), lines);
        auto& lr = seg->addComponent<eng::LineRenderer>();
        lr.startWidth = lr.endWidth = 0;  // invisible until a line is shown
        lr.useWorldSpace = true;
        lr.points = {{1000, 1000, 1000}, {1000, 1000, 1000}};
    }
}
