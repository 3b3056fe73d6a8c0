// The menu's and play scene's decorations: built, in view, animating.
#include <gtest/gtest.h>

#include "effects/RendererExtensions.h"
#include "effects/SpecialEffectsScript.h"
#include "menu/StartScript.h"
#include "platform/headless/Headless.h"
#include "scenes/Scenes.h"

using namespace eng;

TEST(Decorations, MenuShowsTheTitleAndStyleInFrontOfTheCamera) {
    for (const char* lang : {"Chinese", "English"}) {
        HeadlessApp app;
        Engine& e = app.engine();
        SharedState(e).StartScript.Langauge = lang;
        RegisterEffectsTemplates(e);
        BuildMenuDecorations(e);
        app.stepSeconds(5);
        ASSERT_NE(e.find("DecorCamera"), nullptr);  // the bare scene had no camera
        Camera* cam = e.mainCamera();
        GameObject* logo = e.find("TitleLogo")->find("Card");
        ASSERT_NE(logo, nullptr);
        auto* r = logo->getComponent<SpriteRenderer>();
        EXPECT_EQ(r->sprite,
                  e.resources().sprite(std::string("Chinese") == lang ? "General/logo_zh"
                                                                      : "General/logo_en"));
        EXPECT_TRUE(RendererExtensions::IsVisibleFrom(*r, *cam));
        EXPECT_NEAR(e.find("TitleLogo")->localEulerAngles().x, 20, 0.05f);
        EXPECT_NE(e.find("StylePicture")->find("BStyle")->getComponent<SpriteRenderer>()->sprite,
                  nullptr);
        EXPECT_EQ(SharedState(e).StartScript.Langauge, lang);
    }
}

TEST(Decorations, PlaySceneHasTheEffectSpawnerAndBanners) {
    HeadlessApp app;
    Engine& e = app.engine();
    RegisterEffectsTemplates(e);
    e.createObject("Main Camera")->addComponent<Camera>();
    BuildPlayDecorations(e);
    ASSERT_NE(SharedState(e).SpecialEffectsScript.Instance, nullptr);
    ASSERT_NE(SharedState(e).SpecialEffectsScript.Instance->Explosion({0, 0, 0.5f}), nullptr);
    app.step();
    EXPECT_NE(e.find("FireEffect"), nullptr);
    EXPECT_EQ(e.find("PlayDecorations")->parent(), &e.mainCamera()->gameObject());
    e.sendMessage("Banners", "CreateGameOver");
    EXPECT_TRUE(app.logged("Create game over!\n"));
}
