/*
 * Holds the built-in GLSL as strings that are joined and compiled at run time, so a mistake here
 * shows up only when a program is built. A vertex body and its fragment body meet through outputs
 * and inputs that must agree in name and type, or linking fails. The mesh stages both call shade()
 * and need kMeshShade in front of them, and an effect's fragment body relies on the names declared
 * by kEffectFragmentHeader. Uniforms are found by name, so renaming one also means changing the
 * code that sets it.
 */
#include "engine/render/detail/ShaderSources.h"

namespace hr::shaders {

// The highlight is the 24th power of nh (nh8 three times), cut by step() on faces turned from the
// light. The wrap gives a face edge-on to the light 0.15 and reaches 0 near ndl = -0.18. Ambient
// goes from the ground colour for a normal pointing down to the sky colour for one pointing up.
// Fog is linear: start 10, end 30 and distance 20 give 0.5, and u_fog.z = 0 turns it off. The
// max() calls keep a vertex at the eye, or equal fog ends, from dividing by zero.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_m0;
layout(location = 5) in vec4 a_m1;
layout(location = 6) in vec4 a_m2;
layout(location = 7) in vec4 a_m3;
layout(location = 8) in vec3 a_n0;  // inverse transpose of the model's 3x3, per instance,
layout(location = 9) in vec3 a_n1;  // so normals stay right under non-uniform scale without
layout(location = 10) in vec3 a_n2; // a matrix inverse per vertex
uniform mat4 u_viewProj;
uniform vec4 u_color;
uniform vec3 u_camPos;
uniform vec3 u_lightDir;     // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec4 u_fog;          // start, end, on, unused
uniform float u_rimLerp;     // the material's "_RimLerp"
uniform bool u_twoSided;
// Lit per vertex: the meshes are low-poly and the pixels are what a software rasteriser pays
// for. Untextured meshes (FLAT) finish their colour here too and the pixel only copies it;
// textured ones keep the texture, the shoulder, the rim tint and the fog mix per pixel.
#ifdef FLAT
out vec4 v_final;
#else
out vec4 v_color;
out vec2 v_uv;
out vec3 v_light;
out vec3 v_add;
out vec2 v_rimFog;
#endif
void main() {
  mat4 model = mat4(a_m0, a_m1, a_m2, a_m3);
  vec4 w = model * vec4(a_pos, 1.0);
  vec3 n = normalize(mat3(a_n0, a_n1, a_n2) * a_normal);
  vec3 toEye = u_camPos - w.xyz;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  // A double-sided face seen from behind lights as its front.
  if (u_twoSided && dot(n, v) < 0.0) n = -n;
  float ndl = dot(n, -u_lightDir);
  // A little wrap keeps the shadowed side from going flat.
  float diffuse = clamp(ndl * 0.85 + 0.15, 0.0, 1.0);
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(v - u_lightDir);
  // Powers by multiplication: cheaper than pow().
  float nh = max(dot(n, h), 0.0), nh4 = nh * nh * nh * nh, nh8 = nh4 * nh4;
  float specular = nh8 * nh8 * nh8 * 0.12 * step(0.0, ndl);
  float rim = 1.0 - max(dot(n, v), 0.0);
  float fresnel = rim * rim * rim;
  vec3 light = ambient + u_lightColor * diffuse;
  vec3 add = u_lightColor * specular + u_ambientSky * fresnel * 0.12;
  vec2 rimFog = vec2(clamp(fresnel * 1.6 * u_rimLerp, 0.0, 1.0),
                     u_fog.z * clamp((dist - u_fog.x) / max(u_fog.y - u_fog.x, 1e-3), 0.0, 1.0));
  vec4 color = u_color * a_color;
#ifdef FLAT
  v_final = vec4(shade(color.rgb, light, add, rimFog), color.a);
#else
  v_color = color;
  v_uv = a_uv;
  v_light = light;
  v_add = add;
  v_rimFog = rimFog;
#endif
  gl_Position = u_viewProj * w;
}
)";

// The shoulder leaves values up to 0.8 alone and bends the rest towards 1: a lit 1.0 becomes 0.8 +
// 0.2 * (1 - exp(-1)), about 0.93. Its slope at 0.8 is 0.2 * 5 = 1, so no edge shows there. The
// order of the mixes matters: unlit comes after the rim and so discards both light and rim, while
// fog comes last and covers unlit surfaces too.
const char* const kMeshShade = R"(
uniform vec3 u_fogColor;
uniform vec3 u_rimColor;
uniform float u_unlit;
// The lit colour of a surface: a soft shoulder instead of a hard clip (so sunlit snow keeps
// its shading), the rim tint, the unlit choice and the fog.
vec3 shade(vec3 base, vec3 light, vec3 add, vec2 rimFog) {
  vec3 col = base * light + add;
  vec3 over = max(col - 0.8, 0.0);
  col = min(col, 0.8) + 0.2 * (1.0 - exp(-over * 5.0));
  col = mix(col, u_rimColor, rimFog.x);
  col = mix(col, base, u_unlit);
  return mix(col, u_fogColor, rimFog.y);
}
)";

// The texture tints the base before shading, so highlights in v_add keep their own colour. Alpha
// skips shade(), so fog does not change how see-through a surface is.
const char* const kMeshFragment = R"(
in vec4 v_color;
in vec2 v_uv;
in vec3 v_light;
in vec3 v_add;
in vec2 v_rimFog;  // rim tint, fog
uniform sampler2D u_tex;
out vec4 fragColor;
void main() {
  vec4 base = v_color * texture(u_tex, v_uv);
  fragColor = vec4(shade(base.rgb, v_light, v_add, v_rimFog), base.a);
}
)";

// Pairs with the mesh vertex stage built with FLAT; without that define v_final is never written
// and the program does not link.
const char* const kMeshFlatFragment = R"(
in vec4 v_final;
out vec4 fragColor;
void main() { fragColor = v_final; }
)";

// There is no model matrix: positions must arrive in world space.
const char* const kDynamicVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_camPos;
out vec2 v_uv;
out vec4 v_color;
out float v_dist;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_dist = length(a_pos - u_camPos);
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// u_fog.w picks the fade. With c = 0.8, fog colour 0.4 and f = 0.25, blended colour gives 0.7 and
// additive gives 0.6; mixing fog colour into an additive sprite would add the fog's light a second
// time.
const char* const kDynamicFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_dist;
uniform sampler2D u_tex;
uniform vec4 u_fog;          // start, end, on, additive
uniform vec3 u_fogColor;
out vec4 fragColor;
void main() {
  vec4 c = v_color * texture(u_tex, v_uv);
  float f = u_fog.z * clamp((v_dist - u_fog.x) / max(u_fog.y - u_fog.x, 1e-3), 0.0, 1.0);
  // Additive light fades out in fog; blended colour fades into it.
  c.rgb = mix(mix(c.rgb, u_fogColor, f), c.rgb * (1.0 - f), u_fog.w);
  fragColor = c;
}
)";

// With 16 by 9 cells, vertex 100 is corner 4 of cell 16: column 0, row 1, so c = (1, 2). A draw
// needs 6 * columns * rows vertices. Depth comes out at exactly 1, so against a buffer cleared to
// 1 the depth test must accept equal values. With fog on, directions below d.y = -0.02 are pure
// fog colour, and u_ground shows only without it.
const char* const kSkyVertex = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_camPos;
uniform vec2 u_cells;        // columns and rows of the grid over the screen
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec4 u_fog;          // the fog colour, and whether fog is on
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
out vec3 v_col;
// The sky is smooth: a grid of cells over the screen colours it per vertex (six vertices a
// cell, from gl_VertexID), and its pixels only copy the colour. The sun's disc is drawn on
// top of it apart (kSunVertex), over the few pixels it can touch.
const vec2 kCorner[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0),
                                vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
void main() {
  int cell = gl_VertexID / 6, columns = int(u_cells.x);
  vec2 c = vec2(float(cell % columns), float(cell / columns)) + kCorner[gl_VertexID % 6];
  vec2 p = c / u_cells * 2.0 - 1.0;
  vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - u_camPos);
  vec3 col = d.y >= 0.0 ? mix(u_horizon, u_top, pow(max(d.y, 0.0), 0.55)) : u_ground;
  // Near the horizon the sky melts into the fog, so fogged ground meets it without a seam.
  col = mix(col, u_fog.rgb, u_fog.a * (1.0 - smoothstep(-0.02, 0.12, d.y)));
  float sun = max(dot(d, -u_lightDir), 0.0);
  v_col = col + u_lightColor * pow(sun, 12.0) * 0.12;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 v_col;
out vec4 fragColor;
void main() { fragColor = vec4(v_col, 1.0); }
)";

// The helper axis changes when the sun is near vertical, since a cross product of almost parallel
// vectors is too short to normalise well. w = 0 makes this a direction, so moving the camera does
// not shift the sun, and xyww sets depth to 1. u_lightDir must be unit length.
const char* const kSunVertex = R"(
uniform mat4 u_viewProj;
uniform vec3 u_lightDir;
out vec3 v_dir;
// A square around the way to the sun, 10 degrees from its middle to each side: the disc
// (sun^400) is below a 255th of its light beyond 9.4 degrees. At infinity, on the far plane.
const vec2 kCorner[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
  vec3 d = -u_lightDir;
  vec3 t1 = normalize(cross(d, abs(d.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
  vec3 t2 = cross(d, t1);
  vec2 c = kCorner[gl_VertexID] * 0.1763;  // tan(10 degrees)
  v_dir = d + t1 * c.x + t2 * c.y;
  vec4 p = u_viewProj * vec4(v_dir, 0.0);
  gl_Position = p.xyww;
}
)";

// Each point of the square has a dot product of 1 with the sun's direction before normalising, so
// without normalize() the disc would fill the square evenly. At 5 degrees off, 0.9962^400 leaves
// about 0.22.
const char* const kSunFragment = R"(
in vec3 v_dir;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
out vec4 fragColor;
void main() {
  float sun = max(dot(normalize(v_dir), -u_lightDir), 0.0);
  fragColor = vec4(u_lightColor * (pow(sun, 400.0) * 0.9), 0.0);
}
)";

// Vertices 0, 1, 2 land at (-1, -1), (3, -1), (-1, 3): one triangle covers the screen with no
// diagonal seam, and v_uv runs 0 to 1 over the visible part. It reads no attributes, so an empty
// VAO will do.
const char* const kEffectVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// An effect that ignores _MainTex_TexelSize loses it as an inactive uniform; its location is then
// -1, which glUniform calls ignore.
const char* const kEffectFragmentHeader = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
out vec4 fragColor;
)";

const char* const kCopyFragment = R"(
void main() { fragColor = texture(_MainTex, v_uv); }
)";

}  // namespace hr::shaders
