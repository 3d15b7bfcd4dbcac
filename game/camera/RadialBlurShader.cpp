#include "game/camera/RadialBlurShader.h"

#include "engine/graphics/ImageEffectShader.h"

void RegisterRadialBlurShader() {
  // Up to ten taps toward the centre over the same reach; the centre itself stays sharp and
  // the edges streak most. Where the streak is short (near the centre, at low speed) fewer
  // taps cover it at the same spacing: the software rasteriser pays per tap.
  static const char* kSource = R"(
uniform vec4 _Center;
uniform float _BlurScale;
void main() {
  vec2 dir = _Center.xy - v_uv;
  float reach = 13.5 * _BlurScale;
  float pixels = reach * length(dir * _MainTex_TexelSize.zw);
  int taps = int(clamp(ceil(pixels / 3.0) + 1.0, 1.0, 10.0));
  float stride = taps > 1 ? reach / float(taps - 1) : 0.0;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < taps; ++i) sum += texture(_MainTex, _Center.xy - dir * (1.0 - float(i) * stride));
  fragColor = sum / float(taps);
}
)";
  hr::RegisterImageEffectShader("RadialBlur", kSource);
}
