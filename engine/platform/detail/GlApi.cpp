/*
 * Picks the shader header at compile time, to match GlApi.h's bindings.
 */
#include "engine/platform/detail/GlApi.h"

namespace hr {

const char* GlslPreamble() {
#ifdef __EMSCRIPTEN__
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
  return "#version 330 core\n";
#endif
}

}  // namespace hr
