#include "engine/platform/CanvasSize.h"

#include <algorithm>
#include <cmath>

namespace engine {

double CanvasSize::ScaleFor(glm::dvec2 cssSize, double pixelRatio)
{
    // A browser that reports no ratio (or nonsense) draws a pixel per CSS pixel.
    double scale = std::isfinite(pixelRatio) && pixelRatio > 0.0 ? std::min(pixelRatio, k_MaxPixelRatio) : 1.0;
    const double longSide = std::max(cssSize.x, cssSize.y);
    if (std::isfinite(longSide) && longSide * scale > k_MaxLongSide) {
        // A screen that large already has pixels to spare: fewer, never blurrier than one per CSS pixel.
        scale = std::max(static_cast<double>(k_MaxLongSide) / longSide, std::min(scale, 1.0));
    }
    return scale;
}

glm::ivec2 CanvasSize::BufferFor(glm::dvec2 cssSize, double pixelRatio)
{
    const double scale = ScaleFor(cssSize, pixelRatio);
    const auto side = [scale](double css) {
        const double pixels = std::isfinite(css) ? std::round(css * scale) : 1.0;
        return static_cast<int>(std::clamp(pixels, 1.0, 65536.0));
    };
    return {side(cssSize.x), side(cssSize.y)};
}

}  // namespace engine
