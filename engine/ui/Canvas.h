// The root of a screen-space UI: everything below it is laid out on the window. Layout is
// authored for a portrait phone of 1080 x 1920 units and scaled to the window by one rule:
// the scale is the smaller of width / 1080 and height / 1920, so the whole reference area
// always fits (a window narrower than 9:16 matches its width, a wider one its height) and
// the spare room on the other axis widens the canvas. Positions in canvas units run right
// and down from the top left, like window pixels.
//
// With m_FitSafeArea the canvas's children are laid out inside the screen's safe area
// instead of the whole window (backgrounds that should run under a notch belong on a canvas
// without it). Canvases draw in m_SortOrder (higher on top), then in the order they were
// enabled. A canvas below another canvas is only an ordinary child of it.
#pragma once

#include "engine/input/Screen.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::ui {

class Canvas : public Component {
public:
    static void DeclareFields(FieldList<Canvas>& f);

    // The enabled canvases of `world` that are not below another canvas, in draw order.
    static void CollectRoots(const World& world, std::vector<Canvas*>& out);

    [[nodiscard]] glm::vec2 ReferenceResolution() const { return m_ReferenceResolution; }
    [[nodiscard]] int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order) { m_SortOrder = order; }
    [[nodiscard]] bool FitsSafeArea() const { return m_FitSafeArea; }
    void SetFitSafeArea(bool fit) { m_FitSafeArea = fit; }

    // The screen this canvas is shown on (the world's input system, or a default screen).
    [[nodiscard]] const Screen& GetScreen() const;
    // Window pixels per canvas unit.
    [[nodiscard]] float ScaleFactor() const;
    // The whole window in pixels: the canvas's pixel rectangle.
    [[nodiscard]] ScreenRect PixelRect() const;
    // The window's size in canvas units.
    [[nodiscard]] glm::vec2 Size() const;
    // The rectangle, in canvas units, that the canvas's children are laid out in.
    [[nodiscard]] ScreenRect ContentRect() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 m_ReferenceResolution{1080.0f, 1920.0f};
    int m_SortOrder = 0;
    bool m_FitSafeArea = true;
    mutable bool m_WarnedReference = false;
};

}  // namespace engine::ui
