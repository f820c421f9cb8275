// Safe-area anchors.
#include "game/ui/UIUtils.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace Tallowgate {

// Converts the screen's safe area into anchors, as fractions of the canvas's pixel rectangle,
// after refusing null arguments.
void UIUtils::ResizeToSafeArea(engine::ui::RectTransform* rectTransform, const engine::ui::Canvas* canvas)
{
    if (!rectTransform) {
        throw std::invalid_argument("ResizeToSafeArea: rectTransform is null");
    }
    if (!canvas) {
        throw std::invalid_argument("ResizeToSafeArea: canvas is null");
    }
    const engine::ScreenRect pixels = canvas->PixelRect();
    // An empty rectangle would put a zero size under the divisions below.
    if (pixels.IsEmpty()) {
        spdlog::warn("ResizeToSafeArea: the canvas has no pixels; \"{}\" keeps its anchors",
                     rectTransform->GetObject().Name());
        return;
    }
    const engine::ScreenRect safe = canvas->GetScreen().SafeArea();
    const glm::vec2 size = pixels.Size();
    // With pixels (0, 0) to (1000, 2000) and a safe area (0, 100) to (1000, 1900), the anchors
    // become (0, 0.05) and (1, 0.95).
    rectTransform->SetAnchors((safe.Min - pixels.Min) / size, (safe.Max - pixels.Min) / size);
}

}  // namespace Tallowgate
