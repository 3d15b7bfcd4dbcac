#include "game/camera/RadialBlurShader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/ImageEffectShader.h"
#include "engine/graphics/Material.h"

namespace {

// How far the taps reach toward the centre, as a share of the way there per unit of "_BlurScale".
constexpr float kReach = 13.5f;

// The streak is shorter than half a pixel everywhere: every tap reads the pixel itself.
bool passesThrough(const hr::Material& m, int width, int height) {
  hr::Vector3 c = m.GetVector("_Center");
  float w = static_cast<float>(width), h = static_cast<float>(height);
  float far = 0.f;
  for (float x : {0.f, 1.f})
    for (float y : {0.f, 1.f}) far = std::max(far, std::hypot((c.x - x) * w, (c.y - y) * h));
  return std::fabs(kReach * m.GetFloat("_BlurScale")) * far < 0.5f;
}

}  // namespace

void RegisterRadialBlurShader() {
  // Eight taps from the pixel toward the centre: the centre itself stays sharp and the edges
  // streak most. A fixed count: a software rasteriser runs a loop of varying length at the
  // pace of its longest lane, and pays for the counting besides.
  // The picture's alpha marks what stays sharp (the racer): those pixels are left as they are,
  // and the world's streaks leave them out, so the racer neither blurs nor smears its colour.
  static const std::string kSource = R"(
uniform vec4 _Center;
uniform float _BlurScale;
void main() {
  vec4 here = texture(_MainTex, v_uv);
  vec2 dir = _Center.xy - v_uv;
  vec2 step = dir * ()" + std::to_string(kReach) + R"( * _BlurScale / 7.0);
  vec4 sum = vec4(here.rgb, 1.0) * (1.0 - here.a);
  for (int i = 1; i < 8; ++i) {
    vec4 c = texture(_MainTex, v_uv + float(i) * step);
    sum += vec4(c.rgb, 1.0) * (1.0 - c.a);
  }
  vec3 streaked = sum.a > 0.0 ? sum.rgb / sum.a : here.rgb;
  fragColor = vec4(mix(streaked, here.rgb, here.a), 1.0);
}
)";
  hr::RegisterImageEffectShader("RadialBlur", kSource, passesThrough);
}
