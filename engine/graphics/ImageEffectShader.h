#pragma once
#include <functional>
#include <string>

namespace hr {

class Material;

// Says whether a pass through an effect shader, with the material's values, would leave a
// picture of `width` x `height` pixels exactly as it is. When every pass of a frame's chain
// does, the renderer draws the scene straight into the window and runs none of them.
using ImageEffectPassThrough = std::function<bool(const Material& material, int width, int height)>;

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
void RegisterImageEffectShader(const std::string& name, const std::string& glslFragmentSource,
                               ImageEffectPassThrough passesThrough = {});

// The registered source, or null when `name` is unknown.
const std::string* FindImageEffectShader(const std::string& name);
// True when a pass through `material` (its shader registered with a pass-through test)
// would change no pixel of a `width` x `height` picture.
bool ImageEffectPassesThrough(const Material& material, int width, int height);
// Bumped on every registration, so the renderer knows when to recompile.
unsigned ImageEffectShaderVersion(const std::string& name);

}  // namespace hr
