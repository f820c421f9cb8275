// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions the
// compiler's own GL ES 3 headers declare and its runtime links directly, so nothing is loaded.
// The sources include <epoxy/gl.h> on every platform; only the web build puts this folder first.
#pragma once

#include <GLES3/gl3.h>
