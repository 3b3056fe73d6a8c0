// Where the game's canvas sits on the page and how big its drawing buffer is. The canvas covers
// the whole area the page gives it, whatever its shape, so no strip of the screen is left
// unpainted; the game keeps its panels and buttons out of the screen's unsafe edge strips
// (notch, rounded corners, home indicator), which the page measures in CSS pixels. The buffer
// has one pixel per device pixel so text and faces stay sharp on dense screens.
#pragma once

#include "platform/Engine.h"

namespace eng::web {

struct CanvasFit {
    float width = 0, height = 0;          // CSS pixels
    int pixelWidth = 1, pixelHeight = 1;  // drawing buffer
};

// The whole area of CSS pixels at the device pixel ratio. The buffer is at most `maxPixels`
// pixels (large screens keep a sane frame cost) and keeps the area's shape.
CanvasFit FitCanvas(float areaWidth, float areaHeight, double devicePixelRatio,
                    long maxPixels = 4'000'000);

// The screen the game lays itself out on: the buffer, with the safe-area insets (CSS pixels)
// scaled to buffer pixels.
Screen ScreenOf(const CanvasFit& fit, Screen::Insets cssInsets);

// A pointer position in CSS pixels relative to the canvas, in drawing-buffer pixels.
Vec2 CssToBufferPixels(Vec2 css, float cssWidth, float cssHeight, int pixelWidth, int pixelHeight);

}  // namespace eng::web
