// Building GL shader programs from source, shared by the 3-D and the UI renderers. A shader
// that does not compile or link is logged with GL's own message and gives program 0.
#pragma once

#include <epoxy/gl.h>  // Required for: GLuint, GLenum

namespace engine {

// The linked program of the two stages, or 0; `name` says which in the log.
[[nodiscard]] GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* name);

}  // namespace engine
