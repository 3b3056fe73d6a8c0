#include <gtest/gtest.h>

#include <cmath>

#include "platform/web/CanvasLayout.h"

namespace {

using eng::web::CanvasFit;
using eng::web::FitCanvas;

TEST(CanvasLayout, TheCanvasCoversTheWholeAreaInEveryShape) {
    struct Case {
        float w, h;
        double ratio;
        int pw, ph;
    } cases[] = {
        {390, 844, 3.0, 780, 1688},    // 9:19.5 phone: its density of 3 is drawn at 2
        {360, 840, 2.0, 720, 1680},    // 9:21
        {768, 1024, 2.0, 1536, 2048},  // 3:4 tablet
        {844, 390, 3.0, 1688, 780},    // the phone turned
        {1600, 900, 1.0, 1600, 900},   // a desktop window
    };
    for (const Case& c : cases) {
        const CanvasFit fit = FitCanvas(c.w, c.h, c.ratio, 8'000'000);
        EXPECT_FLOAT_EQ(fit.width, c.w);
        EXPECT_FLOAT_EQ(fit.height, c.h);
        EXPECT_EQ(fit.pixelWidth, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(fit.pixelHeight, c.ph) << c.w << "x" << c.h;
    }
}

TEST(CanvasLayout, DensityAboveTheCapIsDrawnAtTheCapAndAtOrBelowItAsItIs) {
    struct Case {
        double ratio, drawn;
    } cases[] = {{1.0, 1.0},   {1.5, 1.5}, {1.75, 1.75}, {2.0, 2.0},
                 {2.625, 2.0}, {3.0, 2.0}, {3.5, 2.0},   {4.0, 2.0}};
    for (const Case& c : cases) {
        const CanvasFit fit = FitCanvas(400, 800, c.ratio, 100'000'000);
        EXPECT_EQ(fit.pixelWidth, std::lround(400 * c.drawn)) << c.ratio;
        EXPECT_EQ(fit.pixelHeight, std::lround(800 * c.drawn)) << c.ratio;
    }
    // A program may ask for the device's whole density.
    EXPECT_EQ(FitCanvas(390, 844, 3.0, 100'000'000, 3.0).pixelWidth, 1170);
}

TEST(CanvasLayout, BufferStaysWithinThePixelBudgetAndKeepsItsShape) {
    const CanvasFit fit = FitCanvas(1440, 2560, 4.0, 4'000'000);
    EXPECT_LE(static_cast<long>(fit.pixelWidth) * fit.pixelHeight, 4'000'000 + 4000);
    EXPECT_NEAR(static_cast<float>(fit.pixelWidth) / fit.pixelHeight, 1440.0f / 2560, 0.002f);
}

TEST(CanvasLayout, OddInputsGiveAUsableCanvas) {
    for (double ratio : {0.0, -2.0, std::nan("")}) {
        const CanvasFit fit = FitCanvas(360, 640, ratio);
        EXPECT_EQ(fit.pixelWidth, 360) << ratio;  // an unknown ratio counts as 1
        EXPECT_EQ(fit.pixelHeight, 640) << ratio;
    }
    const CanvasFit empty = FitCanvas(0, 0, 2.0);  // the page is not laid out yet
    EXPECT_GE(empty.pixelWidth, 1);
    EXPECT_GE(empty.pixelHeight, 1);
}

TEST(CanvasLayout, SafeAreaInsetsBecomeBufferPixels) {
    const CanvasFit fit = FitCanvas(390, 844, 3.0);  // drawn at a density of 2
    const eng::Screen s = eng::web::ScreenOf(fit, {47, 0, 34, 0});
    EXPECT_EQ(s.width, 780);
    EXPECT_EQ(s.height, 1688);
    EXPECT_FLOAT_EQ(s.safe.top, 94);
    EXPECT_FLOAT_EQ(s.safe.bottom, 68);
    const eng::Rect area = s.safeArea();
    EXPECT_FLOAT_EQ(area.y, 94);
    EXPECT_FLOAT_EQ(area.h, 1688 - 94 - 68);
    // What the page could not measure counts as no inset.
    const eng::Screen odd = eng::web::ScreenOf(fit, {std::nanf(""), -5, 0, 0});
    EXPECT_FLOAT_EQ(odd.safe.top, 0);
    EXPECT_FLOAT_EQ(odd.safe.right, 0);
}

TEST(CanvasLayout, PointerPositionsScaleToBufferPixels) {
    const eng::Vec2 p = eng::web::CssToBufferPixels({195, 100}, 390, 844, 1170, 2532);
    EXPECT_NEAR(p.x, 585, 0.01f);
    EXPECT_NEAR(p.y, 300, 0.05f);
    // A canvas not laid out yet does not divide by zero.
    const eng::Vec2 q = eng::web::CssToBufferPixels({10, 20}, 0, 0, 100, 100);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

}  // namespace
