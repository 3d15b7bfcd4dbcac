#pragma once

namespace hr::shaders {

// Built-in GLSL bodies (no #version line; see GlslPreamble). All GLSL ES 3.0 compatible.

// Lit and unlit meshes: per-instance model matrix in attributes 4..7. Both stages start with
// kMeshShade; a program for untextured meshes puts "#define FLAT" before the vertex stage and
// takes kMeshFlatFragment.
extern const char* const kMeshVertex;
extern const char* const kMeshShade;
extern const char* const kMeshFragment;
extern const char* const kMeshFlatFragment;
// Sprites, particles, labels, lines, blob shadows and the UI: position, uv, colour.
extern const char* const kDynamicVertex;
extern const char* const kDynamicFragment;
// The sky gradient, a grid of cells over the screen behind everything (u_cells columns and
// rows, six vertices a cell).
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The sun's disc over the sky: six vertices, added to what the sky drew.
extern const char* const kSunVertex;
extern const char* const kSunFragment;
// Image effects: full-screen triangle with v_uv; the fragment header declares the inputs.
extern const char* const kEffectVertex;
extern const char* const kEffectFragmentHeader;
extern const char* const kCopyFragment;

}  // namespace hr::shaders
