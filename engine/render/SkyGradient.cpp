// Where the sky's bands go and what colour their corners are.
#include "engine/render/SkyGradient.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Heights up each column of the screen at which the ray is looked at to place the bands.
constexpr int k_Samples = 64;
// Below the horizon the colour follows the ray's height down to this, then stays.
constexpr float k_FlatBelow = -0.25f;
// How much of the horizon colour is left there.
constexpr float k_FlatShade = 0.85f;

// The ray through a point of the screen (normalised device coordinates), from near to far.
glm::vec3 RayThrough(const glm::mat4& inverseViewProjection, float x, float y)
{
    const glm::vec4 nearPoint = inverseViewProjection * glm::vec4(x, y, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverseViewProjection * glm::vec4(x, y, 1.0f, 1.0f);
    return glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w;
}

// How high a ray points: the sine of its angle above the horizon.
float HeightOf(const glm::vec3& direction)
{
    const float length = glm::length(direction);
    return length > 0.0f ? direction.y / length : 0.0f;
}

// Heights of the ray where the bands meet: dense just above the horizon, where the blend's
// square root is steep, then evenly in that square root; evenly down to the flat part below.
constexpr std::array<float, 35> k_Levels = [] {
    std::array<float, 35> levels{};
    std::size_t at = 0;
    for (int j = 8; j >= 1; --j) {
        levels[at++] = k_FlatBelow * static_cast<float>(j) / 8.0f;
    }
    levels[at++] = 0.0f;
    const float firstSteps[] = {1.0f / 256.0f, 1.0f / 64.0f};
    for (const float root : firstSteps) {
        levels[at++] = root * root;
    }
    for (int j = 1; j <= 24; ++j) {
        const float root = static_cast<float>(j) / 24.0f;
        levels[at++] = root * root;
    }
    return levels;
}();

}  // namespace

SkyGradient::SkyGradient()
{
    m_Vertices.reserve(k_MostRows * k_RowVertices);
}

glm::vec3 SkyGradient::ColorAlong(const glm::vec3& direction, const glm::vec3& top, const glm::vec3& horizon)
{
    const float y = HeightOf(direction);
    if (y >= 0.0f) {
        return glm::mix(horizon, top, std::sqrt(y));
    }
    return horizon * glm::mix(1.0f, k_FlatShade, std::clamp(y / k_FlatBelow, 0.0f, 1.0f));
}

glm::vec3 SkyGradient::FlatColor(const glm::vec3& horizon)
{
    return horizon * k_FlatShade;
}

void SkyGradient::Build(const glm::mat4& inverseViewProjection, const glm::vec3& top, const glm::vec3& horizon)
{
    // Each column finds for itself where the ray reaches each level, so that the rows follow
    // the curves (and, with a rolled camera, the slope) of equal height across the screen.
    constexpr std::size_t columns = k_RowVertices;
    std::array<float, columns> xs{};
    std::array<std::array<float, k_Samples + 1>, columns> heights{};
    for (std::size_t c = 0; c < columns; ++c) {
        xs[c] = -1.0f + 2.0f * static_cast<float>(c) / static_cast<float>(columns - 1);
        for (int s = 0; s <= k_Samples; ++s) {
            const float y = -1.0f + 2.0f * static_cast<float>(s) / static_cast<float>(k_Samples);
            heights[c][static_cast<std::size_t>(s)] = HeightOf(RayThrough(inverseViewProjection, xs[c], y));
        }
    }
    // Where in column `c` the ray reaches `level`: an edge of the screen when it never does there.
    const auto yAt = [&](std::size_t c, float level) {
        const auto& h = heights[c];
        for (std::size_t s = 1; s <= k_Samples; ++s) {
            const float low = std::min(h[s - 1], h[s]);
            const float high = std::max(h[s - 1], h[s]);
            if (level >= low && level <= high && high > low) {
                const float along = (level - h[s - 1]) / (h[s] - h[s - 1]);
                return -1.0f + 2.0f * (static_cast<float>(s - 1) + along) / static_cast<float>(k_Samples);
            }
        }
        const bool belowBottom = (level < h.front()) == (h.front() <= h.back());
        return belowBottom ? -1.0f : 1.0f;
    };
    const auto addRow = [&](const auto& yOf) {
        for (std::size_t c = 0; c < columns; ++c) {
            const float y = yOf(c);
            m_Vertices.push_back({{xs[c], y}, ColorAlong(RayThrough(inverseViewProjection, xs[c], y), top, horizon)});
        }
    };

    // Where each level's row crosses each column, and whether the row is on the screen at all.
    std::array<std::array<float, columns>, k_Levels.size()> ys{};
    std::array<bool, k_Levels.size()> onScreen{};
    for (std::size_t l = 0; l < k_Levels.size(); ++l) {
        for (std::size_t c = 0; c < columns; ++c) {
            ys[l][c] = yAt(c, k_Levels[l]);
            onScreen[l] = onScreen[l] || (ys[l][c] > -1.0f && ys[l][c] < 1.0f);
        }
    }
    // Up the screen the ray rises, unless the camera is upside down; the flat part is then at
    // the top. Its level is the first; when its row is on the screen, the bands start there.
    const std::size_t middle = columns / 2;
    const bool rising = heights[middle].front() <= heights[middle].back();
    const bool flatOnScreen = onScreen.front();

    m_Vertices.clear();
    if (!(rising && flatOnScreen)) {
        addRow([](std::size_t) { return -1.0f; });
    }
    for (std::size_t step = 0; step < k_Levels.size(); ++step) {
        const std::size_t l = rising ? step : k_Levels.size() - 1 - step;
        if (!onScreen[l]) {
            continue;
        }
        if (m_Vertices.empty()) {
            addRow([&](std::size_t c) { return ys[l][c]; });
            continue;
        }
        // Never below the row before, so that bands never fold over each other.
        const std::size_t previous = m_Vertices.size() - columns;
        addRow([&](std::size_t c) { return std::max(ys[l][c], m_Vertices[previous + c].Position.y); });
    }
    if (rising || !flatOnScreen) {
        addRow([](std::size_t) { return 1.0f; });
    }
}

}  // namespace engine
