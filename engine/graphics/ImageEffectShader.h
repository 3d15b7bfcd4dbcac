#pragma once
#include <string>

namespace hr {

// Registers a full-screen image-effect fragment shader under `name`, for materials whose
// `shader` is that name (ImageStep::Blit). Registering a name again replaces it. The source
// is a GLSL ES 3.0 / GLSL 3.30 fragment body without a #version line; the renderer puts the
// right preamble ("#version 330 core" on desktop, "#version 300 es" + precision in a browser)
// in front of it and compiles it on first use. A shader that fails to compile logs its error
// once and the step falls back to a plain copy.
//
// Declared for the shader in the preamble:
//   in vec2 v_uv;                     // 0..1 across and up the picture
//   uniform sampler2D _MainTex;       // the step's source picture
//   uniform vec4 _MainTex_TexelSize;  // (1/width, 1/height, width, height)
//   out vec4 fragColor;               // write the destination pixel here
// Declared by the shader itself, set from the material by name before each pass:
//   uniform float <name>;             // a Material float property
//   uniform vec4 <name>;              // a Material vector (xyz, w = 0) or colour property
// For example the radial blur: `uniform vec4 _Center; uniform float _BlurScale;`.
void RegisterImageEffectShader(const std::string& name, const std::string& glslFragmentSource);

// The registered source, or null when `name` is unknown.
const std::string* FindImageEffectShader(const std::string& name);
// Bumped on every registration, so the renderer knows when to recompile.
unsigned ImageEffectShaderVersion(const std::string& name);

}  // namespace hr
