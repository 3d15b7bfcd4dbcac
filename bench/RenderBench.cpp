// A rendered frame under the desktop GL driver (Mesa's llvmpipe in CI). BM_RenderedFrame: a
// portrait 540x960 window with a ground, a few hundred lit props sharing meshes, particles,
// labels and the UI overlay. BM_RaceFrame: the race scene raced by the autopilot, every frame
// 1/60 s of game time, so each run draws the same frames: cpu_ms is the CPU of all threads
// (the rasteriser's too) per frame, the figure the machine's load moves least. Under
// `valgrind --tool=callgrind --instr-atstart=no` only the measured frames are counted.
// Pin it to cores and set LP_NUM_THREADS from the command line to see a small machine. Run
// under `xvfb-run -a` when there is no display; without a window it reports an error
// instead of a figure.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "app/EngineSetup.h"
#include "content/scene/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/WindowApp.h"
#include "engine/render/RenderModule.h"
#include "content/run/RunHooks.h"

#include <epoxy/gl.h>

namespace {

using namespace hr;

void buildField(int props) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform()->set_position({0, 6, -10});
  cam->transform()->LookAt(Vector3(0, 0, 20));
  GameObject::Create("Sun")->AddComponent<Light>()->transform()->set_eulerAngles({50, 30, 0});
  GameObject::Create("Look")->AddComponent<RenderSettings>();

  auto ground = GameObject::Create("Ground");
  ground->AddComponent<MeshFilter>()->mesh = Mesh::Plane(8);
  ground->AddComponent<MeshRenderer>()->castShadows = false;
  ground->transform()->set_localScale({4, 1, 30});
  ground->transform()->set_position({0, 0, 140});

  std::shared_ptr<Mesh> meshes[] = {Mesh::Cube(), Mesh::Sphere(), Mesh::Capsule()};
  std::vector<std::shared_ptr<Material>> mats;
  for (int i = 0; i < 7; ++i) {
    auto m = std::make_shared<Material>();
    m->color = Color::Lerp(Color::Hex(0xe04040), Color::Hex(0x4060e0), static_cast<float>(i) / 6.f);
    mats.push_back(m);
  }
  for (int i = 0; i < props; ++i) {
    GameObject* go = GameObject::Create("Prop");
    go->AddComponent<MeshFilter>()->mesh = meshes[i % 3];
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(mats[static_cast<size_t>(i % 7)]);
    go->transform()->set_position({static_cast<float>(i % 9) * 2.f - 8.f, 0.5f, static_cast<float>(i / 9) * 3.f});
  }
  for (int i = 0; i < 4; ++i) {
    auto* ps = GameObject::Create("Spray")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 80.f;
    ps->startLifetime = 1.f;
    ps->startSize = 0.3f;
    ps->transform()->set_position({static_cast<float>(i) * 3.f - 4.5f, 0.2f, 4.f});
    auto* t = GameObject::Create("Label")->AddComponent<TextMesh>();
    t->text = std::string(1, 'x') + std::to_string(i + 2);
    t->transform()->set_position({static_cast<float>(i) * 3.f - 4.5f, 2.5f, 12.f});
  }
}

void BM_RenderedFrame(benchmark::State& state) {
  EngineConfig cfg;
  Engine engine(cfg);
  buildField(static_cast<int>(state.range(0)));
  WindowOptions opt;
  opt.vsync = false;
  WindowApp app(engine, opt);
  std::string error;
  if (!app.open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 10; ++i) app.frame();  // uploads and warm-up
  for (auto _ : state) {
    app.frame();
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = engine.module<RenderModule>()->stats().drawCalls;
  app.close();
}
BENCHMARK(BM_RenderedFrame)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();

double processCpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Args: width, height.
void BM_RaceFrame(benchmark::State& state) {
  EngineConfig cfg;
  cfg.width = static_cast<int>(state.range(0));
  cfg.height = static_cast<int>(state.range(1));
  cfg.seed = 1;
  Engine engine(cfg);
  app::AddEngineModules(engine);
  RegisterGameScenes(engine);
  WindowOptions opt;
  opt.width = cfg.width;
  opt.height = cfg.height;
  opt.vsync = false;
  opt.frameDt = 1.0 / 60.0;
  WindowApp app(engine, opt);
  std::string error;
  if (!app.open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  app::AttachGroundProbe(engine);
  engine.input().addSource(RunHooks::of(engine).autopilot(engine));
  engine.loadSceneNow("MainScene");
  while (engine.time().time < 3.0) engine.frame(0.1);  // the tap, and up to speed, in few frames
  app.frame();
  double cpu0 = processCpuSeconds();
  CALLGRIND_START_INSTRUMENTATION;
  for (auto _ : state) {
    app.frame();
    glFinish();
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  // The last frame as a picture, the same frame every run: before and after a change to the
  // renderer, the two pictures show what it changed.
  if (const char* shot = std::getenv("HR_RACE_SHOT")) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = engine.module<RenderModule>()->readPixels(w, h);
    std::string why, path = std::string(shot) + "-" + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) + ".png";
    if (!WritePng(path, w, h, px, why)) state.SkipWithError(why.c_str());
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = (processCpuSeconds() - cpu0) / frames * 1000.0;
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  const RenderStats& st = engine.module<RenderModule>()->stats();
  state.counters["draws"] = st.drawCalls;
  state.counters["meshes"] = st.meshes;
  state.counters["tris"] = static_cast<double>(st.triangles);
  state.counters["verts"] = static_cast<double>(st.vertices);
  app.close();
}

}  // namespace

// HR_RACE_FRAMES sets how many race frames are measured (few under callgrind); HR_RACE_SHOT=PATH
// saves each size's last frame as PATH-WxH.png.
int main(int argc, char** argv) {
  const char* frames = std::getenv("HR_RACE_FRAMES");
  benchmark::RegisterBenchmark("BM_RaceFrame", BM_RaceFrame)
      ->Args({540, 960})
      ->Args({1280, 720})
      ->Args({135, 240})
      ->Iterations(frames ? std::max(1, std::atoi(frames)) : 240)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

