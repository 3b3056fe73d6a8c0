// A frame that draws only the rectangles of what changed, into a framebuffer that keeps its
// pixels (as the page's canvas does), leaves the same picture as a frame drawn whole: on the
// menu while its title, style picture, leaves and ornaments move, and on a hard board in play
// with its clock running and a tile picked. Drawn with the real renderer and pictures on Mesa's
// software rasteriser, in a hidden window's context (the test is registered under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/GlfwWindow.h"
#include "platform/gl/Gl.h"
#include "platform/gl/GlRenderer.h"
#include "tests/platform/gl/Framebuffer.h"
#include "tests/support/GameFixture.h"

namespace {

using gltest::Differences;
using gltest::Framebuffer;
using gltest::kHeight;
using gltest::kWidth;

// The same game twice (the same seed, the same taps) drawn two ways in one context: one into a
// framebuffer that keeps its pixels, drawing only what changed as the page does; the other whole
// into a framebuffer of its own whenever the first drew.
class TwoWays {
  public:
    TwoWays() : game_(Options()), twin_(Options()), window_(twin_.engine()) {}

    // Opens the context; false (with the reason) when there is none.
    bool open(std::string& why) {
        if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
            why = "no display";
            return false;
        }
        desk::GlfwWindow::Options o;
        o.width = 64;
        o.height = 64;
        o.visible = false;
        if (!window_.open(o)) {
            why = "the hidden window did not open";
            return false;
        }
        twin_.engine().screen() = {kWidth, kHeight};  // the window's own size is not drawn
        kept_ = std::make_unique<Framebuffer>();
        whole_ = std::make_unique<Framebuffer>();
        auto log = [](const std::string& l) { ADD_FAILURE() << l; };
        partial_ = std::make_unique<gl::GlRenderer>(TP_ASSET_DIR, log);
        full_ = std::make_unique<gl::GlRenderer>(TP_ASSET_DIR, log);
        if (!kept_->complete() || !whole_->complete() || !partial_->ok() || !full_->ok()) {
            why = "no framebuffer or shaders";
            return false;
        }
        return true;
    }

    // Both games, to be told the same.
    void each(const std::function<void(gametest::Game&)>& f) {
        f(game_);
        f(twin_);
    }

    // Runs `frames` frames of the game; after each, draws as the page does and, whenever that
    // drew, the same state whole, and compares the two pictures.
    void run(int frames, const std::function<void(int)>& beforeFrame = nullptr) {
        for (int i = 0; i < frames; ++i) {
            if (beforeFrame) beforeFrame(i);
            game_.app().step();
            twin_.app().step();
            eng::Engine& e = game_.engine();
            partial_->build(e);
            gl::DrawList::Areas areas;
            const bool part = partial_->needsDrawing(kWidth, kHeight) &&
                              !partial_->textures().changed() &&
                              partial_->list().changedAreas(areas);
            kept_->bind();
            if (!partial_->draw(e, kWidth, kHeight, true)) continue;
            ++drawn_;
            if (part) {
                ++partialFrames_;
                for (int a = 0; a < areas.count; ++a)
                    areaPixels_ += static_cast<long>(areas.rects[a].w) * areas.rects[a].h;
            }
            whole_->bind();
            full_->build(twin_.engine());
            full_->submit(kWidth, kHeight);
            const std::string diff = Differences(kept_->pixels(), whole_->pixels());
            EXPECT_EQ(diff, "") << "frame " << i << (part ? ", drawn in part" : ", drawn whole");
            if (!diff.empty()) return;  // every later frame would show the same
        }
    }

    int drawn() const { return drawn_; }
    int partialFrames() const { return partialFrames_; }
    // The pixels the partial frames drew, per partial frame, as a part of the screen.
    double partialShare() const {
        return partialFrames_ == 0 ? 0
                                   : static_cast<double>(areaPixels_) / partialFrames_ /
                                         (static_cast<double>(kWidth) * kHeight);
    }

  private:
    static gametest::GameOptions Options() {
        gametest::GameOptions o;
        o.width = kWidth;
        o.height = kHeight;
        return o;
    }

    gametest::Game game_, twin_;
    desk::GlfwWindow window_;
    std::unique_ptr<Framebuffer> kept_, whole_;
    std::unique_ptr<gl::GlRenderer> partial_, full_;
    int drawn_ = 0, partialFrames_ = 0;
    long areaPixels_ = 0;
};

TEST(PartialFrames, TheMenuComesOutAsDrawnWhole) {
    TwoWays draw;
    std::string why;
    if (!draw.open(why)) GTEST_SKIP() << why << " (the test runs under Xvfb)";
    draw.each([](gametest::Game& g) { ASSERT_TRUE(g.runUntilScene("Menu")); });
    // Its first seconds: the title, the style picture and the leaves tip in; then the ornaments.
    draw.run(60 * 9);
    EXPECT_GT(draw.partialFrames(), 40) << "of " << draw.drawn() << " frames drawn";
    EXPECT_LT(draw.partialShare(), 0.1) << "the partial frames draw a small part of the screen";
}

TEST(PartialFrames, AHardBoardInPlayComesOutAsDrawnWhole) {
    TwoWays draw;
    std::string why;
    if (!draw.open(why)) GTEST_SKIP() << why << " (the test runs under Xvfb)";
    draw.each([](gametest::Game& g) { ASSERT_TRUE(g.startGame(1)); });
    // The board dealt and settled, the clock running; then a pair picked one tile at a time
    // (its mark between partial frames) and taken away, and the board still again.
    pairs::Pair pair;
    int taps = 0, lastTap = 0;
    draw.run(60 * 9, [&](int frame) {
        if (frame < 60 * 3 || taps == 2 || frame - lastTap < 60) return;
        bool ready = true;
        draw.each([&](gametest::Game& g) { ready = ready && g.player().boardReady(); });
        if (!ready) return;
        draw.each([&](gametest::Game& g) {
            if (taps == 0) pair = g.player().removablePairs().at(0);
            EXPECT_TRUE(g.player().tapTile(taps == 0 ? pair.a : pair.b));
        });
        ++taps;
        lastTap = frame;
    });
    EXPECT_EQ(taps, 2);
    draw.each([&](gametest::Game& g) {
        EXPECT_FALSE(g.player().holdsTile(pair.a) || g.player().holdsTile(pair.b))
            << "the pair was taken";
    });
    EXPECT_GT(draw.partialFrames(), 20) << "of " << draw.drawn() << " frames drawn";
    EXPECT_LT(draw.partialShare(), 0.1);
}

}  // namespace
