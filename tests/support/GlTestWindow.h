// A fixed-size window with an OpenGL 3.3 core context for the render tests, or the reason
// there is none (no display, no such context), for GTEST_SKIP.
#pragma once

#include "engine/platform/Window.h"

#include <glm/glm.hpp>  // Required for: glm::ivec2

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GlRenderer;
class SceneCamera;
class World;
}  // namespace engine

namespace support {

struct GlTestWindow {
    std::unique_ptr<engine::Window> window;
    std::string skipReason;  // set when window is null
};

GlTestWindow OpenGlTestWindow(int width, int height);

// What DrawMainCamera drew: the main camera (null when the world has none, and then nothing was
// drawn) and the picture's file, written when `written` is set.
struct DrawnPicture {
    engine::SceneCamera* camera = nullptr;
    std::filesystem::path file;
    bool written = false;
    std::size_t items = 0;  // things the render list held
};

// Draws the world from its main camera into a `size` viewport and writes the frame to
// render_output/<fileName> under the working folder, as every screenshot test keeps its picture.
DrawnPicture DrawMainCamera(engine::World& world, engine::GlRenderer& renderer, glm::ivec2 size,
                            std::string_view fileName);

}  // namespace support
