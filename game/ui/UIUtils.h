// Layout helpers for screens and content: fitting a panel to the screen's safe area (the
// part a notch, rounded corners or a home bar leave free).
#pragma once

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace Tallowgate {

class UIUtils {
public:
    UIUtils() = delete;

    // Sets the anchors of `rectTransform` to the screen's safe area as fractions of the
    // canvas's pixel rectangle. A null rectTransform or canvas is an argument error naming it.
    static void ResizeToSafeArea(engine::ui::RectTransform* rectTransform, const engine::ui::Canvas* canvas);
};

}  // namespace Tallowgate
