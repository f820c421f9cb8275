// A fixed-size window with an OpenGL 3.3 core context for the render tests, or the reason
// there is none (no display, no such context), for GTEST_SKIP.
#pragma once

#include "engine/platform/Window.h"

#include <memory>
#include <string>

namespace support {

struct GlTestWindow {
    std::unique_ptr<engine::Window> window;
    std::string skipReason;  // set when window is null
};

GlTestWindow OpenGlTestWindow(int width, int height);

}  // namespace support
