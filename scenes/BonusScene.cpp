// The bonus card game's scene "Bonus" and its card templates under "Bonus/".
#include "bonus/BonusSceneDriver.h"
#include "bonus/BonusScript.h"
#include "platform/Engine.h"
#include "scenes/DecorParts.h"
#include "scenes/Scenes.h"

namespace {

constexpr const char* kCardKinds[] = {"BonusCard01", "BonusCard02", "BonusCard03",
                                      "BonusCard04", "BonusCard10", "BonusCard20"};
constexpr eng::Vec3 kCardSize{0.3f, 0.45f, 1};

// A card: its back faces the card's -z side (up when the card lies at Euler x = 90), its face
// the +z side (up at x = 270). The collider is what a tap hits.
void AddCardTemplate(eng::Engine& e, const std::string& kind) {
    auto root = e.createDetached(kind);
    auto& box = root->addComponent<eng::BoxCollider>();
    box.size = {kCardSize.x, kCardSize.y, 0.05f};
    // Turned in its own plane so the back reads upright when the card lies face down.
    AddQuadChild(e, root.get(), "Back", "Bonus/card_back", kCardSize, {0, 0, -0.015f}, {0, 0, 180});
    AddQuadChild(e, root.get(), "Face", "Bonus/" + kind, kCardSize, {0, 0, 0.015f}, {0, 180, 0});
    e.resources().addTemplate("Bonus/" + kind, root);
}

eng::GameObject* AddUi(eng::Engine& e, const std::string& name, eng::GameObject* parent,
                       eng::Vec2 anchorMin, eng::Vec2 anchorMax) {
    eng::GameObject* o = e.createObject(name, parent);
    auto& r = o->addComponent<eng::UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    return o;
}

void AddButton(eng::Engine& e, eng::GameObject* canvas, eng::GameObject* target,
               const std::string& name, const std::string& label, const std::string& operation,
               float left, float right) {
    eng::GameObject* b = AddUi(e, name, canvas, {left, 0.86f}, {right, 0.94f});
    b->addComponent<eng::UiImage>().color = {0.22f, 0.45f, 0.3f, 0.9f};
    auto& button = b->addComponent<eng::UiButton>();
    button.target = target;
    button.operation = operation;
    auto& t = AddUi(e, "Text", b, {0, 0}, {1, 1})->addComponent<eng::UiText>();
    t.text = label;
    t.fontSize = 56;
}

void BuildBonusScene(eng::Engine& e) {
    eng::GameObject* camObj = e.createObject("BonusCamera");
    auto& cam = camObj->addComponent<eng::Camera>();
    cam.fieldOfView = 60;
    cam.clearColor = {0.08f, 0.2f, 0.14f, 1};
    camObj->setPosition({0, 4.0f, 0.1f});
    camObj->setEulerAngles({90, 0, 0});  // looking straight down, screen up along +z

    eng::GameObject* game = e.createObject("BonusGame");
    game->addComponent<BonusScript>();
    game->addComponent<BonusSceneDriver>();

    eng::GameObject* canvas = AddUi(e, "BonusCanvas", nullptr, {0, 0}, {1, 1});
    auto& hint =
        AddUi(e, "HintText", canvas, {0.05f, 0.06f}, {0.95f, 0.14f})->addComponent<eng::UiText>();
    hint.text = "Tap a card to turn it over";
    hint.fontSize = 60;
    AddButton(e, canvas, game, "DealButton", "Deal", "Deal", 0.08f, 0.46f);
    AddButton(e, canvas, game, "TurnBackButton", "Turn back", "TurnBack", 0.54f, 0.92f);
}

}  // namespace

void RegisterBonusScene(eng::Engine& engine) {
    AddSpriteOnce(engine, "Bonus/card_back", 128, 192, 400);
    for (const char* kind : kCardKinds) {
        AddSpriteOnce(engine, std::string("Bonus/") + kind, 128, 192, 400);
        AddCardTemplate(engine, kind);
    }
    engine.registerScene("Bonus", BuildBonusScene);
}
