// Where the game's canvas sits on the page and how big its drawing buffer is. The game is drawn
// at its portrait aspect, as large as the page allows, centred, with bars on the other sides;
// the buffer has one pixel per device pixel so text and faces stay sharp on dense screens.
#pragma once

#include "platform/Math.h"

namespace eng::web {

struct CanvasFit {
    float left = 0, top = 0;              // CSS pixels inside the available area
    float width = 0, height = 0;          // CSS pixels
    int pixelWidth = 1, pixelHeight = 1;  // drawing buffer
};

// Largest rectangle of the aspect (width / height) inside an area of CSS pixels, at the device
// pixel ratio. The buffer is at most `maxPixels` pixels (large screens keep a sane frame cost).
CanvasFit FitCanvas(float areaWidth, float areaHeight, float aspect, double devicePixelRatio,
                    long maxPixels = 4'000'000);

// A pointer position in CSS pixels relative to the canvas, in drawing-buffer pixels.
Vec2 CssToBufferPixels(Vec2 css, float cssWidth, float cssHeight, int pixelWidth, int pixelHeight);

}  // namespace eng::web
