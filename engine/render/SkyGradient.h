// The sky behind a scene as bands of coloured triangles on the far plane. Its colour is a
// function of how far a view ray points above or below the horizon: a square-root blend from
// the horizon colour to the top colour above, a darkening of the horizon colour down to a
// quarter below, flat under that. The bands are laid across the screen where that colour
// changes (tight near the horizon, where the square root is steep), so that the colour worked
// out per vertex and only interpolated per pixel stays within about a level of the exact one,
// and a software renderer shades the sky's pixels with no sums of their own. The flat part is
// left to the screen's clear (FlatColor): with the camera looking down at the track it is most
// of the screen, and a clear costs next to nothing where a band's every pixel is depth tested.
#pragma once

#include <glm/glm.hpp>  // Required for: glm::mat4, glm::vec3

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

class SkyGradient {
public:
    struct Vertex {
        glm::vec2 Position;  // normalised device x and y; drawn at depth 1, the far plane
        glm::vec3 Color;
    };
    // Vertices across each row, the screen's edges included.
    static constexpr std::size_t k_RowVertices = 9;
    // The most rows the bands can take: every index buffer made for them fits.
    static constexpr std::size_t k_MostRows = 40;

    SkyGradient();

    // The sky's colour along a view ray (any length but zero).
    [[nodiscard]] static glm::vec3 ColorAlong(const glm::vec3& direction, const glm::vec3& top,
                                              const glm::vec3& horizon);

    // The colour of every ray a quarter or more below the horizon, where the bands stop.
    [[nodiscard]] static glm::vec3 FlatColor(const glm::vec3& horizon);

    // Lays the bands out for a camera, bottom row first, each row left to right at evenly
    // spaced columns; a row follows one level of the ray's height across the screen. Where the
    // flat part is on the screen the bands start at its edge, and the screen beyond that edge
    // is left for FlatColor.
    void Build(const glm::mat4& inverseViewProjection, const glm::vec3& top, const glm::vec3& horizon);

    [[nodiscard]] std::span<const Vertex> Vertices() const { return m_Vertices; }
    [[nodiscard]] std::size_t RowCount() const { return m_Vertices.size() / k_RowVertices; }

private:
    std::vector<Vertex> m_Vertices;
};

}  // namespace engine
