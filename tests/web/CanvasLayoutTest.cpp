#include <gtest/gtest.h>

#include <cmath>

#include "platform/web/CanvasLayout.h"

namespace {

using eng::web::CanvasFit;
using eng::web::FitCanvas;

constexpr float kPortrait = 9.0f / 16.0f;

TEST(CanvasLayout, TallPhoneGetsBarsAboveAndBelow) {
    const CanvasFit fit = FitCanvas(390, 844, kPortrait, 3.0);
    EXPECT_FLOAT_EQ(fit.width, 390);
    EXPECT_NEAR(fit.height, 693.33f, 0.01f);
    EXPECT_EQ(fit.left, 0);
    EXPECT_EQ(fit.top, std::floor((844 - fit.height) / 2));
    EXPECT_EQ(fit.pixelWidth, 1170);
    EXPECT_EQ(fit.pixelHeight, 2080);
}

TEST(CanvasLayout, WideWindowGetsBarsLeftAndRight) {
    const CanvasFit fit = FitCanvas(1600, 900, kPortrait, 1.0);
    EXPECT_FLOAT_EQ(fit.height, 900);
    EXPECT_FLOAT_EQ(fit.width, 506.25f);
    EXPECT_EQ(fit.left, std::floor((1600 - 506.25f) / 2));
    EXPECT_EQ(fit.top, 0);
    EXPECT_EQ(fit.pixelWidth, 506);
    EXPECT_EQ(fit.pixelHeight, 900);
}

TEST(CanvasLayout, BufferStaysWithinThePixelBudgetAndKeepsItsShape) {
    const CanvasFit fit = FitCanvas(1440, 2560, kPortrait, 4.0, 4'000'000);
    EXPECT_LE(static_cast<long>(fit.pixelWidth) * fit.pixelHeight, 4'000'000 + 4000);
    EXPECT_NEAR(static_cast<float>(fit.pixelWidth) / fit.pixelHeight, kPortrait, 0.002f);
}

TEST(CanvasLayout, OddInputsGiveAUsableCanvas) {
    for (double ratio : {0.0, -2.0, std::nan("")}) {
        const CanvasFit fit = FitCanvas(360, 640, kPortrait, ratio);
        EXPECT_EQ(fit.pixelWidth, 360) << ratio;  // an unknown ratio counts as 1
        EXPECT_EQ(fit.pixelHeight, 640) << ratio;
    }
    const CanvasFit empty = FitCanvas(0, 0, kPortrait, 2.0);  // the page is not laid out yet
    EXPECT_GE(empty.pixelWidth, 1);
    EXPECT_GE(empty.pixelHeight, 1);
}

TEST(CanvasLayout, PointerPositionsScaleToBufferPixels) {
    const eng::Vec2 p = eng::web::CssToBufferPixels({195, 100}, 390, 693.33f, 1170, 2080);
    EXPECT_NEAR(p.x, 585, 0.01f);
    EXPECT_NEAR(p.y, 300, 0.05f);
    // A canvas not laid out yet does not divide by zero.
    const eng::Vec2 q = eng::web::CssToBufferPixels({10, 20}, 0, 0, 100, 100);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

}  // namespace
