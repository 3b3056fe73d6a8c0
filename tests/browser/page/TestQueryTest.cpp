/*
 * Runs the queries on a headless engine, without a browser: each test builds a small scene in
 * code, asks one query and compares the text of the answer. Since raw text is compared, the order
 * of the keys and the two decimals matter as much as the values. The expected positions rest on a
 * screen of 1080 x 1920 pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/Headless.h"
#include "tests/browser/page/TestQuery.h"

namespace {

using namespace eng;

// GoogleTest makes a new fixture for each test, so objects, scenes and frame counts do not carry
// over.
class TestQueryTest : public ::testing::Test {
  protected:
    TestQueryTest() {
        Engine& e = app.engine();
        face = &e.resources().addSprite({"Sprite/Fruit/fruit_07", "f7.png", 128, 128, 512});
        e.createObject("Camera")->addComponent<Camera>();
    }

    // A tile as the board makes them: the tap target "Card" two levels below the named tile.
    GameObject* Tile(const std::string& name, Vec3 pos) {
        Engine& e = app.engine();
        GameObject* tile = e.createObject(name);
        tile->setPosition(pos);
        // The inner call makes the "Cards" level first. TilesJson needs both levels, as it takes
        // the name from the card's grandparent.
        GameObject* card = e.createObject("Card", e.createObject("Cards", tile));
        card->addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.1f};
        card->addComponent<SpriteRenderer>().sprite = face;
        return tile;
    }

    HeadlessApp app;
    const Sprite* face = nullptr;
};

TEST_F(TestQueryTest, TilesOnScreenWithTheirFacesAndWhetherATapReachesThem) {
    Tile("MJ:0:1:2", {0, 0, 5});
    Tile("MJ:1:2:2", {0, 0, 8});   // straight behind the first one
    Tile("MJ:2:3:3", {0, 0, -5});  // behind the camera
    // Only the tile is switched off; its card must drop out through activeInHierarchy.
    Tile("MJ:3:4:4", {0.5f, 0, 5})->setActive(false);
    app.engine().createObject("Card");  // no collider: not a tap target

    // The page transform gives x = 10 + 540 * 0.5 = 280 and y = 20 + 960 * 0.5 = 500.
    const std::string json = testpage::TilesJson(app.engine(), {10, 20, 0.5f});
    // The screen centre (540, 960) in page pixels.
    EXPECT_NE(json.find(R"({"name":"MJ:0:1:2","face":"Sprite/Fruit/fruit_07","x":280.00,)"
                        R"("y":500.00,"pickable":true})"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("name":"MJ:1:2:2")"), std::string::npos) << json;
    // This can only come from the tile at depth 8: the ray through its centre meets the card at
    // depth 5 first, and the remaining tiles are not listed.
    EXPECT_NE(json.find(R"("pickable":false)"), std::string::npos) << json;
    EXPECT_EQ(json.find("MJ:2:3:3"), std::string::npos) << json;
    EXPECT_EQ(json.find("MJ:3:4:4"), std::string::npos) << json;
}

TEST_F(TestQueryTest, NoCameraNoTiles) {
    // The fixture's own engine has a camera, so a second one without any is needed.
    HeadlessApp bare;
    EXPECT_EQ(testpage::TilesJson(bare.engine(), {}), "[]");
}

TEST_F(TestQueryTest, LabelsByPathWithTextEscaped) {
    Engine& e = app.engine();
    GameObject* canvas = e.createObject("Canvas", e.createObject("MenuPanel"));
    e.createObject("TextTime", canvas)->addComponent<UiText>().text = "00:12";
    // Holds two quotes, a newline and one backslash, which covers each kind of escape.
    e.createObject("Quote", canvas)->addComponent<UiText>().text = "say \"hi\"\n\\";
    GameObject* hidden = e.createObject("Hidden", canvas);
    hidden->addComponent<UiText>().text = "secret";
    hidden->setActive(false);

    const std::string json = testpage::LabelsJson(e);
    EXPECT_NE(json.find(R"("MenuPanel/Canvas/TextTime":"00:12")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("MenuPanel/Canvas/Quote":"say \"hi\"\u000a\\")"), std::string::npos)
        << json;
    EXPECT_EQ(json.find("secret"), std::string::npos) << json;
}

TEST_F(TestQueryTest, ButtonsWithOperationArgumentAndPageRectangle) {
    Engine& e = app.engine();
    GameObject* b = e.createObject("PbEasy");
    auto& r = b->addComponent<UiRect>();
    // Both anchors sit at the screen's centre, so the offsets alone give the size: x from 440 to
    // 640 and y from 910 to 1010. Halved for the page, that is 220, 455, 100 and 50.
    r.anchorMin = {0.5f, 0.5f};
    r.anchorMax = {0.5f, 0.5f};
    r.offsetMin = {-100, -50};
    r.offsetMax = {100, 50};
    auto& button = b->addComponent<UiButton>();
    button.operation = "OnButtonPlay";
    button.argument = 0;

    const std::string json = testpage::ButtonsJson(e, {0, 0, 0.5f});
    // The whole answer is compared, so an extra element would fail the test too.
    EXPECT_EQ(json, R"([{"path":"PbEasy","operation":"OnButtonPlay","argument":0,)"
                    R"("x":220.00,"y":455.00,"w":100.00,"h":50.00}])");
}

TEST_F(TestQueryTest, LayoutTellsTheSafeAreaTextsWithTheirSizeAndPictures) {
    Engine& e = app.engine();
    // An inset of 100 at the top moves the safe area's top edge to 10 + 100 * 0.5 = 60 on the
    // page; the bottom stays at 10 + 1920 * 0.5 = 970.
    e.screen().safe = {100, 0, 0, 0};  // 1080 x 1820 left: the reference fits its width
    GameObject* help = e.createObject("HelpImage");
    help->addComponent<UiRect>();
    auto& image = help->addComponent<UiImage>();
    image.sprite = face;
    image.color = {1, 1, 1, 1};
    image.preserveAspect = true;
    GameObject* caption = e.createObject("Caption", help);
    caption->addComponent<UiRect>();
    auto& text = caption->addComponent<UiText>();
    text.text = "Time";
    text.fontSize = 40;
    // A label without text, which LayoutJson must skip.
    e.createObject("Empty")->addComponent<UiText>();

    const std::string json = testpage::LayoutJson(e, {0, 10, 0.5f});
    EXPECT_NE(json.find(R"({"safe":[0.00,60.00,540.00,970.00],"banner":0.00,)"), std::string::npos)
        << json;
    // The caption fills the safe area, 1080 x 1820 halved. Its font size is 40 * 0.5 times a UI
    // scale of about 0.948, which is 1820 / 1920.
    EXPECT_NE(json.find(R"({"path":"HelpImage/Caption","text":"Time","x":0.00,"y":60.00,)"
                        R"("w":540.00,"h":910.00,"px":18.96})"),
              std::string::npos)
        << json;
    // The picture's size is the sprite's own, not scaled to the page.
    EXPECT_NE(json.find(R"("pictureW":128,"pictureH":128,"keepsShape":true})"), std::string::npos)
        << json;
    EXPECT_EQ(json.find("Empty"), std::string::npos) << json;
}

TEST_F(TestQueryTest, StateNamesTheScene) {
    app.engine().registerScene("Menu", [](Engine&) {});
    app.engine().loadSceneNow("Menu");
    // The count read below is 3, so loading the scene adds no frame of its own.
    app.step(3);
    const std::string json = testpage::StateJson(app.engine());
    EXPECT_NE(json.find(R"("scene":"Menu","frame":3)"), std::string::npos) << json;
}

}  // namespace
