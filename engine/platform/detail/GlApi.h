#pragma once
// The OpenGL entry points of this build: libepoxy's loader on the desktop (GL 3.3 core),
// emscripten's WebGL 2 bindings in a browser. The renderer uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hr {

// The GLSL version line (and precision) for this build: "#version 330 core" on the desktop,
// "#version 300 es" in a browser. Shader sources are written without it.
const char* GlslPreamble();

}  // namespace hr
