// What the UI looks like this frame, as plain data: textured, tinted quads in window pixels
// (y down) in draw order, each with the rectangle it is clipped to. Built every frame that
// is drawn, headless too; the GL pass draws it in as few batches as the textures allow.
// Horizontal and vertical fills are already cut into the quad; a radial fill is left to
// whoever draws it (FillAmount of the sector, starting at FillOrigin, swept clockwise or not).
#pragma once

#include "engine/input/ScreenRect.h"
#include "engine/ui/UiEnums.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Texture;
}

namespace engine::ui {

struct UiQuad {
    const Texture* Tex = nullptr;   // nullptr: plain colour; valid until the UI next changes
    ScreenRect Rect;                // window pixels
    glm::vec4 Uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (top), u1, v1 (bottom) of the texture
    glm::vec4 Color{1.0f};          // straight RGBA, canvas-group alpha included
    ScreenRect Clip;                // window pixels
    FillMethod Fill = FillMethod::None;  // only Radial360 reaches the list
    float FillAmount = 1.0f;
    int FillOrigin = 0;             // radial: 0 bottom, 1 right, 2 top, 3 left
    bool FillClockwise = true;
};

class UiDrawList {
public:
    // Forgets the quads but keeps the memory, so a steady UI costs no allocation per frame.
    void Clear() { m_Quads.clear(); }
    // Adds a quad; quads that are fully clipped or see-through are dropped.
    void Add(const UiQuad& quad);

    [[nodiscard]] const std::vector<UiQuad>& Quads() const { return m_Quads; }
    [[nodiscard]] bool Empty() const { return m_Quads.empty(); }

private:
    std::vector<UiQuad> m_Quads;
};

}  // namespace engine::ui
