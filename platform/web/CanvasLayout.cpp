/*
 * Sizes the canvas's drawing buffer from its CSS area and converts insets and pointer positions
 * into that buffer's pixels. The functions keep no state; the fit made first is the input to the
 * screen.
 */
#include "platform/web/CanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace eng::web {

CanvasFit FitCanvas(float areaWidth, float areaHeight, double devicePixelRatio, long maxPixels,
                    double maxDensity) {
    CanvasFit fit;
    fit.width = std::max(areaWidth, 1.0f);
    fit.height = std::max(areaHeight, 1.0f);
    double ratio = devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1;
    ratio = std::min(ratio, maxDensity > 0 ? maxDensity : 1.0);
    const double pixels = fit.width * ratio * fit.height * ratio;
    // The pixel count grows with the square of the ratio, hence the root: 2000 x 1000 CSS pixels
    // at 2 make 8,000,000, so a limit of 4,000,000 lowers the ratio to about 1.414 and the buffer
    // to 2828 x 1414.
    if (pixels > static_cast<double>(maxPixels))
        ratio *= std::sqrt(static_cast<double>(maxPixels) / pixels);
    fit.pixelWidth = std::max(1, static_cast<int>(std::lround(fit.width * ratio)));
    fit.pixelHeight = std::max(1, static_cast<int>(std::lround(fit.height * ratio)));
    return fit;
}

Screen ScreenOf(const CanvasFit& fit, Screen::Insets css) {
    // Taken from the rounded buffer sizes, so the two scales can differ slightly from each other.
    const float sx = static_cast<float>(fit.pixelWidth) / fit.width;
    const float sy = static_cast<float>(fit.pixelHeight) / fit.height;
    auto clean = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
    Screen s;
    s.width = fit.pixelWidth;
    s.height = fit.pixelHeight;
    s.safe = {clean(css.top) * sy, clean(css.right) * sx, clean(css.bottom) * sy,
              clean(css.left) * sx};
    return s;
}

Vec2 CssToBufferPixels(Vec2 css, float cssWidth, float cssHeight, int pixelWidth, int pixelHeight) {
    const float sx = cssWidth > 0 ? static_cast<float>(pixelWidth) / cssWidth : 1.0f;
    const float sy = cssHeight > 0 ? static_cast<float>(pixelHeight) / cssHeight : 1.0f;
    return {css.x * sx, css.y * sy};
}

}  // namespace eng::web
