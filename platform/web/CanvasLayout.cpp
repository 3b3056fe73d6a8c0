#include "platform/web/CanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace eng::web {

CanvasFit FitCanvas(float areaWidth, float areaHeight, float aspect, double devicePixelRatio,
                    long maxPixels) {
    CanvasFit fit;
    areaWidth = std::max(areaWidth, 1.0f);
    areaHeight = std::max(areaHeight, 1.0f);
    if (!(aspect > 0)) aspect = 1;
    fit.width = areaWidth;
    fit.height = areaWidth / aspect;
    if (fit.height > areaHeight) {
        fit.height = areaHeight;
        fit.width = areaHeight * aspect;
    }
    fit.left = std::floor((areaWidth - fit.width) / 2);
    fit.top = std::floor((areaHeight - fit.height) / 2);

    double ratio = devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1;
    ratio = std::min(ratio, 4.0);
    const double pixels = fit.width * ratio * fit.height * ratio;
    if (pixels > static_cast<double>(maxPixels))
        ratio *= std::sqrt(static_cast<double>(maxPixels) / pixels);
    fit.pixelWidth = std::max(1, static_cast<int>(std::lround(fit.width * ratio)));
    fit.pixelHeight = std::max(1, static_cast<int>(std::lround(fit.height * ratio)));
    return fit;
}

Vec2 CssToBufferPixels(Vec2 css, float cssWidth, float cssHeight, int pixelWidth, int pixelHeight) {
    const float sx = cssWidth > 0 ? static_cast<float>(pixelWidth) / cssWidth : 1.0f;
    const float sy = cssHeight > 0 ? static_cast<float>(pixelHeight) / cssHeight : 1.0f;
    return {css.x * sx, css.y * sy};
}

}  // namespace eng::web
