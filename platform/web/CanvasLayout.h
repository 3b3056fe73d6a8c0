// Where the game's canvas sits on the page and how big its drawing buffer is. The canvas covers
// the whole area the page gives it, whatever its shape, so no strip of the screen is left
// unpainted; the game keeps its panels and buttons out of the screen's unsafe edge strips
// (notch, rounded corners, home indicator), which the page measures in CSS pixels. The buffer
// has one pixel per device pixel up to a density of kMaxDrawingDensity pixels a CSS pixel: text
// and faces stay sharp on dense screens, and a denser screen (three device pixels a CSS pixel
// on many phones) gets the buffer of a density of two, scaled up by the browser. Its frames
// would cost 2.25 times the pixels for a difference a screen held in the hand does not show.
#pragma once

#include "platform/Engine.h"

namespace eng::web {

struct CanvasFit {
    float width = 0, height = 0;          // CSS pixels
    int pixelWidth = 1, pixelHeight = 1;  // drawing buffer
    bool operator==(const CanvasFit&) const = default;
};

// Drawing-buffer pixels a CSS pixel at most.
constexpr double kMaxDrawingDensity = 2.0;

// The whole area of CSS pixels at the device pixel ratio, or at `maxDensity` where the screen is
// denser. The buffer is at most `maxPixels` pixels (large screens keep a sane frame cost) and
// keeps the area's shape.
CanvasFit FitCanvas(float areaWidth, float areaHeight, double devicePixelRatio,
                    long maxPixels = 4'000'000, double maxDensity = kMaxDrawingDensity);

// The screen the game lays itself out on: the buffer, with the safe-area insets (CSS pixels)
// scaled to buffer pixels.
Screen ScreenOf(const CanvasFit& fit, Screen::Insets cssInsets);

// A pointer position in CSS pixels relative to the canvas, in drawing-buffer pixels.
Vec2 CssToBufferPixels(Vec2 css, float cssWidth, float cssHeight, int pixelWidth, int pixelHeight);

}  // namespace eng::web
