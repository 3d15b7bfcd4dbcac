// The window build under Xvfb: a small scene drawn for real, saved through --screenshot's
// path and checked pixel by pixel. The parent tests run this binary again as a child under
// `xvfb-run -a` (HR_RENDER_CHILD=WxH:png-path selects the child test), so the GL context
// never shares a process with the other tests.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageEffectShader.h"
#include "engine/graphics/ImageStep.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/platform/WindowApp.h"
#include "engine/render/RenderModule.h"

namespace {

using namespace hr;

// Two camera effects: one that writes nothing (its picture must pass through), then one that
// swaps red and blue right of `_Split`, through a registered shader and a material property.
class ForgetfulEffect : public Behaviour {
  HR_COMPONENT(ForgetfulEffect)
 public:
  void OnRenderImage(ImageStep&) override {}
};

class SwapEffect : public Behaviour {
  HR_COMPONENT(SwapEffect)
 public:
  Material material{"TestSwap"};
  void OnRenderImage(ImageStep& step) override {
    material.SetFloat("_Split", 0.9f);
    step.Blit(material);
  }
};

struct Scene {
  Camera* camera = nullptr;
  Transform* cube = nullptr;
  Transform* farCube = nullptr;
  Transform* ball = nullptr;
  Transform* flake = nullptr;
  TextMesh* label = nullptr;
  RenderSettings* settings = nullptr;
};

GameObject* meshObject(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vector3 pos, Vector3 scale) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  auto* r = go->AddComponent<MeshRenderer>();
  auto m = std::make_shared<Material>();
  m->color = color;
  r->set_sharedMaterial(m);
  go->transform()->set_position(pos);
  go->transform()->set_localScale(scale);
  return go;
}

Scene buildScene() {
  Scene s;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  s.camera = cam->AddComponent<Camera>();
  s.camera->fieldOfView = 50.f;
  cam->transform()->set_position({0, 3.2f, -7.5f});
  cam->transform()->LookAt(Vector3(0, 0.6f, 0));
  // The picture's alpha marks what stays sharp; shown here in green.
  RegisterImageEffectShader("TestSwap", R"(
uniform float _Split;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  c.rgb = mix(c.rgb, vec3(0.0, 1.0, 0.0), c.a);
  fragColor = v_uv.x > _Split ? c.bgra : c;
})");
  cam->AddComponent<ForgetfulEffect>();
  cam->AddComponent<SwapEffect>();

  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->transform()->set_eulerAngles({55, 25, 0});

  s.settings = GameObject::Create("Look")->AddComponent<RenderSettings>();
  s.settings->fogStart = 12.f;
  s.settings->fogEnd = 70.f;

  auto ground = meshObject("Ground", Mesh::Plane(4), Color::Hex(0xeef3f8), {0, 0, 80}, {30, 1, 20});
  ground->GetComponent<MeshRenderer>()->castShadows = false;
  auto cube = Mesh::Cube();
  s.cube = meshObject("Cube", cube, Color::Hex(0xd83a2e), {-0.9f, 0.5f, 0}, {1, 1, 1})->transform();
  s.cube->set_eulerAngles({0, 35, 0});
  // A line of the same cube running into the fog; they share one mesh and one draw.
  auto farMat = s.cube->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial();
  for (int i = 0; i < 12; ++i) {
    auto* go = meshObject("Post", cube, Color::white(), {3.5f, 0.5f, 6.f + static_cast<float>(i) * 6.f}, {1, 1, 1});
    go->GetComponent<MeshRenderer>()->set_sharedMaterial(farMat);
    if (i == 9) s.farCube = go->transform();
  }
  s.ball =
      meshObject("Ball", Mesh::Sphere(), Color::Hex(0x3f7fd8), {1.4f, 0.6f, 1.5f}, {1.2f, 1.2f, 1.2f})->transform();
  s.ball->GetComponent<MeshRenderer>()->keepSharp = true;
  // A flake in the air: too small for a blob shadow on the ground under it.
  s.flake = meshObject("Flake", cube, Color::white(), {-1.f, 0.9f, -2.2f}, {0.15f, 0.15f, 0.15f})->transform();

  GameObject* text = GameObject::Create("Label");
  s.label = text->AddComponent<TextMesh>();
  s.label->text = "HILL";
  s.label->color = Color::Hex(0xffd21f);
  s.label->characterSize = 0.8f;
  text->transform()->set_position({-0.9f, 2.0f, 0});

  GameObject* snow = GameObject::Create("Snow");
  auto* ps = snow->AddComponent<ParticleSystem>();
  ps->startSpeed = ParticleRange(1.f, 2.5f);
  ps->startLifetime = 1.2f;
  ps->startSize = ParticleRange(0.1f, 0.25f);
  ps->rateOverTime = 60.f;
  ps->gravityModifier = 0.3f;
  ps->angle = 30.f;
  ps->radius = 0.2f;
  ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  snow->transform()->set_position({1.4f, 0.2f, 1.5f});
  snow->transform()->set_eulerAngles({-90, 0, 0});
  return s;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // RGBA, top row first, as the PNG stores it
  // Colour at a point given in bottom-left pixels (the engine's screen points).
  Color at(float x, float y) const {
    int ix = std::clamp(static_cast<int>(x), 0, w - 1), iy = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
    const uint8_t* p = &px[(static_cast<size_t>(iy) * static_cast<size_t>(w) + static_cast<size_t>(ix)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f};
  }
};

float luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
float distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
std::string str(Color c) {
  std::ostringstream o;
  o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  return o.str();
}

// The child: open a real window, draw, save a screenshot, check the saved picture.
TEST(RenderSmokeChild, SceneLooksRight) {
  const char* childArg = std::getenv("HR_RENDER_CHILD");
  if (!childArg) GTEST_SKIP() << "runs as the child of the RenderSmoke tests";
  int W = 0, H = 0;
  char path[512] = {};
  ASSERT_EQ(std::sscanf(childArg, "%dx%d:%511s", &W, &H, path), 3);

  EngineConfig cfg;
  cfg.width = W;
  cfg.height = H;
  Engine engine(cfg);
  Scene s = buildScene();
  WindowOptions opt;
  opt.width = W;
  opt.height = H;
  opt.vsync = false;
  opt.seconds = 0.5;
  opt.screenshots = {{0.4, path}};
  WindowApp app(engine, opt);
  std::string error;
  ASSERT_TRUE(app.open(error)) << error;
  // The ground is the plane y = 0: shadows of things in the air land on it.
  engine.module<RenderModule>()->groundProbe = [](Vector3 from, Vector3& hit, Vector3& normal) {
    hit = {from.x, 0.f, from.z};
    normal = Vector3::up();
    return true;
  };
  ASSERT_EQ(engine.screenWidth(), W);
  ASSERT_EQ(engine.screenHeight(), H);
  // The image: a 2-pixel texture, green on the left and blue on the right, near the top left.
  auto tex = std::make_shared<Texture>();
  tex->width = 2, tex->height = 1;
  tex->pixels = {40, 200, 60, 255, 40, 60, 220, 255};
  tex->filterLinear = false;
  UiQuad q;
  float x0 = 20, y0 = static_cast<float>(H) - 120, x1 = 220, y1 = static_cast<float>(H) - 20;
  q.corners[0] = {x0, y0}, q.corners[1] = {x0, y1}, q.corners[2] = {x1, y1}, q.corners[3] = {x1, y0};
  q.texture = tex;
  engine.module<RenderModule>()->overlay().quads.push_back(q);

  while (app.frame()) {
  }
  EXPECT_TRUE(app.failures().empty()) << app.failures().front();
  EXPECT_GT(engine.module<RenderModule>()->stats().meshes, 5);
  EXPECT_LT(engine.module<RenderModule>()->stats().drawCalls, 20) << "shared cubes are instanced";

  // A mesh under half a pixel across on screen is not drawn; past its far distance a mesh
  // filter's coarser far mesh is drawn instead of its own.
  RenderModule* rm = engine.module<RenderModule>();
  auto drawn = [rm] {
    rm->render();
    return std::pair<int, long>(rm->stats().meshes, rm->stats().triangles);
  };
  const auto [meshes0, tris0] = drawn();
  GameObject* speck = meshObject("Speck", Mesh::Cube(), Color::white(), {0.f, 1.f, 20.f}, Vector3::one() * 0.002f);
  EXPECT_EQ(drawn(), std::pair(meshes0, tris0)) << "a speck far under a pixel was drawn";
  speck->transform()->set_localScale(Vector3::one() * 0.5f);
  EXPECT_EQ(drawn().first, meshes0 + 1);
  auto* filter = speck->GetComponent<MeshFilter>();
  filter->mesh = Mesh::Sphere();
  filter->farMesh = Mesh::Cube();
  const long sphere = static_cast<long>(filter->mesh->indices.size() / 3);
  const long box = static_cast<long>(filter->farMesh->indices.size() / 3);
  ASSERT_NE(sphere, box);
  filter->farDistance = 100.f;  // the speck is about 28 units from the camera
  EXPECT_EQ(drawn().second, tris0 + sphere);
  filter->farDistance = 10.f;
  EXPECT_EQ(drawn().second, tris0 + box);

  // Turned to the light: the sun's disc is near white where the light comes from, and only
  // there (a little way off the sky shows).
  {
    Transform* eye = s.camera->transform();
    const Vector3 pos = eye->position();
    const Quaternion rot = eye->rotation();
    const Vector3 toSun = (Quaternion::Euler(55, 25, 0) * Vector3::forward()) * -1.f;
    eye->LookAt(pos + toSun);
    rm->render();
    int w = 0, h = 0;
    std::vector<uint8_t> px = rm->readPixels(w, h);
    auto colour = [&](Vector3 dir) {
      Vector3 p = s.camera->WorldToScreenPoint(pos + dir * 500.f);
      int x = std::clamp(static_cast<int>(p.x), 0, w - 1), y = std::clamp(static_cast<int>(p.y), 0, h - 1);
      const uint8_t* c = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      return Color(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f);
    };
    Color sun = colour(toSun), off = colour((toSun + eye->up() * 0.2f).normalized());
    EXPECT_GT(std::min({sun.r, sun.g, sun.b}), 0.9f) << "sun " << str(sun);
    EXPECT_GT(off.b, off.r + 0.1f) << "sky beside the sun " << str(off);
    eye->SetPositionAndRotation(pos, rot);
  }

  // Drawn at half size and stretched, through the image effects and straight: this frame's
  // scene reaches the window (the cube, turned green, then blue, where it was) and the
  // interface keeps every pixel (the image's exact colour right up to its edge).
  auto cubeMat = s.cube->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial();
  const Color cubeColour = cubeMat->color;
  rm->fixedSceneScale = 0.5f;
  for (bool effects : {true, false}) {
    const int hue = effects ? 1 : 2;  // the channel the cube shows in
    cubeMat->color = effects ? Color::Hex(0x2ec83a) : Color::Hex(0x2e3ac8);
    s.camera->gameObject()->GetComponent<SwapEffect>()->set_enabled(effects);
    rm->render();
    EXPECT_FLOAT_EQ(rm->sceneScale(), 0.5f);
    int w = 0, h = 0;
    std::vector<uint8_t> px = rm->readPixels(w, h);
    auto at = [&](float x, float y) {
      const uint8_t* c = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      return std::array<int, 3>{c[0], c[1], c[2]};
    };
    Vector3 cube = s.camera->WorldToScreenPoint(s.cube->position() + Vector3(0, 0.49f, 0));
    std::array<int, 3> c = at(cube.x, cube.y);
    EXPECT_GT(c[hue], c[3 - hue] + 50) << "effects " << effects << ": cube " << c[0] << "," << c[1] << "," << c[2];
    EXPECT_EQ(at(21.f, static_cast<float>(H) - 70.f), (std::array<int, 3>{40, 200, 60})) << "effects " << effects;
  }
  rm->fixedSceneScale = 1.f;
  cubeMat->color = cubeColour;
  app.close();

  Picture pic;
  int n = 0;
  unsigned char* data = stbi_load(path, &pic.w, &pic.h, &n, 4);
  ASSERT_NE(data, nullptr) << "screenshot " << path << " is not a readable PNG";
  pic.px.assign(data, data + static_cast<size_t>(pic.w) * static_cast<size_t>(pic.h) * 4);
  stbi_image_free(data);
  ASSERT_EQ(pic.w, W);
  ASSERT_EQ(pic.h, H);

  // Sky gradient: blue at the top; the swap effect turned its right edge red.
  Color top = pic.at(W * 0.5f, H - 2.f), swapped = pic.at(W - 3.f, H - 2.f);
  EXPECT_GT(top.b, top.r + 0.15f) << str(top);
  EXPECT_GT(swapped.r, swapped.b + 0.15f) << "image effect not applied: " << str(swapped);

  // The cube: red, with its lit top brighter than its sides.
  Vector3 topFace = s.camera->WorldToScreenPoint(s.cube->position() + Vector3(0, 0.49f, 0));
  Vector3 sideFace = s.camera->WorldToScreenPoint(s.cube->TransformPoint({-0.49f, 0, 0}));
  Vector3 frontFace = s.camera->WorldToScreenPoint(s.cube->TransformPoint({0, 0, -0.49f}));
  Color ct = pic.at(topFace.x, topFace.y), cs = pic.at(sideFace.x, sideFace.y), cf = pic.at(frontFace.x, frontFace.y);
  for (Color c : {ct, cs, cf}) EXPECT_GT(c.r, c.g + 0.2f) << "cube pixel " << str(c);
  EXPECT_GT(std::fabs(luma(ct) - std::min(luma(cs), luma(cf))), 0.05f)
      << "faces not shaded apart: top " << str(ct) << " sides " << str(cs) << " " << str(cf);

  // Its blob shadow: ground right beside its base is darker than open ground at the same depth.
  Vector3 shade = s.camera->WorldToScreenPoint(s.cube->position() + Vector3(0, -0.5f, -0.62f));
  Vector3 open = s.camera->WorldToScreenPoint(s.cube->position() + Vector3(-2.6f, -0.5f, -0.62f));
  Color gs = pic.at(shade.x, shade.y), go = pic.at(open.x, open.y);
  EXPECT_LT(luma(gs), luma(go) - 0.08f) << "shadow " << str(gs) << " open ground " << str(go);

  Vector3 underFlake = s.camera->WorldToScreenPoint(s.flake->position() - Vector3(0, 0.9f, 0));
  Vector3 beside = s.camera->WorldToScreenPoint(s.flake->position() + Vector3(1.3f, -0.9f, 0));
  Color gf = pic.at(underFlake.x, underFlake.y), gb = pic.at(beside.x, beside.y);
  EXPECT_NEAR(luma(gf), luma(gb), 0.03f) << "ground under a flake " << str(gf) << " beside it " << str(gb);

  // The sharp ball is marked in the picture the effects read (green); the cube is not.
  Vector3 ball = s.camera->WorldToScreenPoint(s.ball->position());
  Color cb = pic.at(ball.x, ball.y);
  EXPECT_GT(cb.g, 0.9f) << "sharp ball " << str(cb);
  EXPECT_LT(cb.r + cb.b, 0.2f) << "sharp ball " << str(cb);

  // Fog: the far post is nearer the fog colour than the near cube of the same material.
  Vector3 farP = s.camera->WorldToScreenPoint(s.farCube->position());
  Color cFar = pic.at(farP.x, farP.y);
  EXPECT_LT(distance(cFar, s.settings->fogColor), distance(cf, s.settings->fogColor)) << str(cFar);

  // The label: yellow glyph pixels around its anchor.
  Vector3 lp = s.camera->WorldToScreenPoint(s.label->transform()->position());
  float half = std::fabs(s.camera->WorldToScreenPoint(s.label->transform()->position() + Vector3(1.2f, 0, 0)).x - lp.x);
  int yellow = 0;
  for (float y = lp.y - half * 0.4f; y <= lp.y + half * 0.4f; y += 1.f)
    for (float x = lp.x - half; x <= lp.x + half; x += 1.f) {
      Color c = pic.at(x, y);
      yellow += c.r > 0.75f && c.g > 0.6f && c.b < 0.35f;
    }
  EXPECT_GT(yellow, 30) << "no text drawn around (" << lp.x << ", " << lp.y << ")";

  // The image, the right way round: green left half, blue right half, near the top.
  Color left = pic.at(70, H - 70.f), right = pic.at(170, H - 70.f);
  EXPECT_GT(left.g, 0.6f) << str(left);
  EXPECT_LT(left.b, 0.4f) << str(left);
  EXPECT_GT(right.b, 0.6f) << str(right);
  EXPECT_LT(right.g, 0.4f) << str(right);
}

std::string runChild(int w, int h, const std::string& png, int& status) {
  std::string log = png + ".log";
  // The GL driver is unloaded (dlclose) when the window closes, before the leak check runs, so
  // the few process-lifetime allocations it keeps can be neither attributed nor suppressed.
  // The child still runs under ASan and UBSan for every memory and undefined-behaviour error.
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 HR_RENDER_CHILD=" + std::to_string(w) + "x" + std::to_string(h) + ":" + png +
                    " xvfb-run -a -s '-screen 0 1280x1024x24' /proc/" + std::to_string(getpid()) +
                    "/exe --gtest_filter=RenderSmokeChild.* > '" + log + "' 2>&1";
  status = std::system(cmd.c_str());
  std::ifstream in(log);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RenderSmoke : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RenderSmoke, WindowDrawsTheTestScene) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  auto [w, h] = GetParam();
  std::string png = (std::filesystem::temp_directory_path() /
                     ("hr-render-" + std::to_string(getpid()) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png"))
                        .string();
  int status = 0;
  std::string out = runChild(w, h, png, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  if (!std::getenv("HR_KEEP_SCREENSHOTS")) {
    std::filesystem::remove(png);
    std::filesystem::remove(png + ".log");
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderSmoke, ::testing::Values(std::pair{540, 960}, std::pair{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
