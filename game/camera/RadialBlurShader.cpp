#include "game/camera/RadialBlurShader.h"

#include "engine/graphics/ImageEffectShader.h"

void RegisterRadialBlurShader() {
  // Ten taps toward the centre; the centre itself stays sharp and the edges streak most.
  static const char* kSource = R"(
uniform vec4 _Center;
uniform float _BlurScale;
void main() {
  vec2 dir = _Center.xy - v_uv;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 10; ++i) {
    float s = 1.0 - float(i) * _BlurScale * 1.5;
    sum += texture(_MainTex, _Center.xy - dir * s);
  }
  fragColor = sum / 10.0;
}
)";
  hr::RegisterImageEffectShader("RadialBlur", kSource);
}
