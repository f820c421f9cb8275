// The browser canvas's drawing buffer: sharp at the screen's pixel ratio, never past the caps,
// always the canvas's shape and never empty.
#include "engine/platform/CanvasSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(CanvasSize, TheBufferFollowsThePixelRatioUpToItsCaps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* Screen;
        glm::dvec2 Css;
        double Ratio;
        glm::ivec2 Buffer;
    } cases[] = {
        {"desktop browser", {540, 960}, 1.0, {540, 960}},
        {"phone at 2", {412, 732}, 2.0, {824, 1464}},
        {"phone at 3.5: capped at twice", {412, 915}, 3.5, {824, 1830}},
        {"fractional ratio rounds", {360.4, 640.6}, 1.5, {541, 961}},
        {"rotated phone", {915, 412}, 3.0, {1830, 824}},
        {"tablet: the long side capped", {1366, 1024}, 2.0, {2560, 1919}},
        {"huge canvas keeps a pixel per CSS pixel", {3000, 1500}, 2.0, {3000, 1500}},
        {"zoomed-out page below one", {540, 960}, 0.5, {270, 480}},
        {"no ratio reported", {540, 960}, 0.0, {540, 960}},
        {"nonsense ratio", {540, 960}, nan, {540, 960}},
        {"hidden canvas", {0, 0}, 2.0, {1, 1}},
        {"unmeasurable canvas", {nan, 960}, 1.0, {1, 960}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::CanvasSize::BufferFor(c.Css, c.Ratio), c.Buffer) << c.Screen;
    }
}

// The finger comes in CSS pixels and the window is the buffer: one scale must map both axes,
// or a tap lands beside what it touched.
TEST(CanvasSize, TheBufferKeepsTheCanvasShape)
{
    for (const glm::dvec2 css : {glm::dvec2(412, 915), glm::dvec2(1366, 1024), glm::dvec2(393.3, 851.7)}) {
        for (const double ratio : {1.0, 1.75, 2.625, 4.0}) {
            const glm::ivec2 buffer = engine::CanvasSize::BufferFor(css, ratio);
            const double scale = engine::CanvasSize::ScaleFor(css, ratio);
            EXPECT_LE(scale, engine::CanvasSize::k_MaxPixelRatio);
            EXPECT_NEAR(buffer.x, css.x * scale, 0.5) << css.x << " x " << css.y << " at " << ratio;
            EXPECT_NEAR(buffer.y, css.y * scale, 0.5) << css.x << " x " << css.y << " at " << ratio;
            EXPECT_LE(std::max(buffer.x, buffer.y), engine::CanvasSize::k_MaxLongSide);
        }
    }
}

}  // namespace
