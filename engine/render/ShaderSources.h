#pragma once

namespace hr::shaders {

// Built-in GLSL bodies (no #version line; see GlslPreamble). All GLSL ES 3.0 compatible.

// Lit and unlit meshes: per-instance model matrix in attributes 4..7.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Sprites, particles, labels, lines, blob shadows and the UI: position, uv, colour.
extern const char* const kDynamicVertex;
extern const char* const kDynamicFragment;
// The sky gradient, a full-screen triangle behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Image effects: full-screen triangle with v_uv; the fragment header declares the inputs.
extern const char* const kEffectVertex;
extern const char* const kEffectFragmentHeader;
extern const char* const kCopyFragment;

}  // namespace hr::shaders
