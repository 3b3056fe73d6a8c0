// A renderer makes its shaders and its texture store only when a frame first draws something
// (or when the program asks it to, on a frame to spare): a first frame with nothing to draw
// needs neither. Whichever way it goes, the pictures are the same: drawn with the real renderer
// and pictures on Mesa's software rasteriser, in a hidden window's context (under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/GlfwWindow.h"
#include "platform/gl/GlRenderer.h"
#include "tests/platform/gl/Framebuffer.h"
#include "tests/support/GameFixture.h"

namespace {

using gltest::Differences;
using gltest::Framebuffer;
using gltest::kHeight;
using gltest::kWidth;

gametest::GameOptions PhoneOptions() {
    gametest::GameOptions o;
    o.width = kWidth;
    o.height = kHeight;
    return o;
}

// How many pixels are not the clear colour black: what a frame drew.
int DrawnPixels(const std::vector<unsigned char>& px) {
    int count = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i] | px[i + 1] | px[i + 2]) ++count;
    return count;
}

TEST(FirstDraw, ARendererNeverPreparedDrawsEachFrameAsAPreparedOne) {
    if (const char* d = std::getenv("DISPLAY"); !d || !*d)
        GTEST_SKIP() << "no display (the test runs under Xvfb)";
    gametest::Game game(PhoneOptions());
    desk::GlfwWindow window(game.engine());
    desk::GlfwWindow::Options o;
    o.width = 64;
    o.height = 64;
    o.visible = false;
    ASSERT_TRUE(window.open(o)) << "the hidden window did not open";
    game.engine().screen() = {kWidth, kHeight};
    auto log = [](const std::string& line) { ADD_FAILURE() << line; };
    // `cold` is asked for nothing before it draws; `warm` is prepared at once, as the page does
    // on its second frame, and asked whether its shaders built.
    gl::GlRenderer cold(TP_ASSET_DIR, log), warm(TP_ASSET_DIR, log);
    warm.prepare();
    ASSERT_TRUE(warm.ok());
    Framebuffer coldPicture, warmPicture;
    ASSERT_TRUE(coldPicture.complete() && warmPicture.complete());
    auto drawBoth = [&](const char* when) {
        coldPicture.bind();
        cold.draw(game.engine(), kWidth, kHeight);
        warmPicture.bind();
        warm.draw(game.engine(), kWidth, kHeight);
        const std::vector<unsigned char> seen = coldPicture.pixels();
        EXPECT_EQ(Differences(seen, warmPicture.pixels()), "") << when;
        return DrawnPixels(seen);
    };

    // The start-up scene's first frame shows nothing; then the menu's first frame, the first
    // that draws, and one a second later (the title in motion, the font's letters on their sheet).
    game.app().step();
    ASSERT_EQ(game.engine().sceneName(), "Start");
    EXPECT_EQ(drawBoth("the start-up scene's first frame"), 0);
    ASSERT_TRUE(game.runUntilScene("Menu"));
    EXPECT_GT(drawBoth("the menu's first frame"), kWidth * kHeight / 2)
        << "the menu's first frame covers the screen";
    for (int i = 0; i < 60; ++i)
        game.app().step();
    EXPECT_GT(drawBoth("the menu a second later"), kWidth * kHeight / 2);
    EXPECT_TRUE(cold.ok()) << "the shaders were made when first needed";
    EXPECT_GT(cold.textures().pageCount(), 0u);
}

}  // namespace
