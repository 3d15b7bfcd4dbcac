// The editor's drag on the default track. BM_DragRelaysFromPools: one frame of a control
// point's drag, as the editor does it: the markers and the spline's chain of waypoints (460
// of them) laid again from the object pools, the same objects moved. BM_DragMadeAnew: the
// same chain made anew each time, as without the pools: every waypoint instantiated from
// its template and destroyed again (with the markers relaid from their pool as above, so
// the difference is the chain). Each figure is one drag frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/editor/EditorScene.h"
#include "engine/core/Engine.h"
#include "game/track/editor/SplinePathWaypoints.h"

namespace {

struct Drag {
  hr::Engine engine;
  std::unique_ptr<EditorScene> scene;
  EditorDocument doc;
  Drag() {
    engine.setEditMode(true);
    scene = std::make_unique<EditorScene>(engine);
    doc = EditorDocument::FromLevel(*LoadLevelFile(DefaultLevelPath()).level);
    scene->show(doc);
  }
  // The point under the pointer a little further each frame.
  void step(int i) {
    doc.points[10].position.x += (i % 2) ? 0.5f : -0.5f;
    doc.sync();
  }
};

void BM_DragRelaysFromPools(benchmark::State& state) {
  Drag d;
  int i = 0;
  for (auto _ : state) {
    d.step(i++);
    d.scene->showPoints(d.doc);
  }
  state.counters["waypoints"] = d.scene->previewCount();
}
BENCHMARK(BM_DragRelaysFromPools)->Unit(benchmark::kMillisecond);

void BM_DragMadeAnew(benchmark::State& state) {
  Drag d;
  auto* chain = d.scene->folder()->GetComponent<SplinePathWaypoints>();
  hr::GameObject* source = hr::Resources::LoadTemplate("WayPoint");
  hr::GameObject* under = hr::GameObject::Create("Anew");
  int i = 0, made = 0;
  for (auto _ : state) {
    d.step(i++);
    d.scene->showPoints(d.doc);  // the markers and the curve, as above
    chain->FindControlPoints();
    chain->ComputeSequence();
    std::vector<hr::GameObject*> copies;
    made = chain->Generate(under->transform(), [&] {
      copies.push_back(hr::Instantiate(source));
      return copies.back();
    });
    for (hr::GameObject* go : copies) hr::DestroyImmediate(go);
  }
  state.counters["waypoints"] = made;
}
BENCHMARK(BM_DragMadeAnew)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
