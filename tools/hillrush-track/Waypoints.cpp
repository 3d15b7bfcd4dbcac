// hillrush-track waypoints FILE: the chain the level's spline path generates, as JSON (or,
// with --race, the evenly spaced waypoints the race follows).
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/editor/EditorScene.h"
#include "content/scene/RunOut.h"
#include "content/scene/TrackPath.h"
#include "engine/core/Engine.h"
#include "tools/hillrush-track/TrackCommand.h"

namespace {

struct Args {
  std::string file;
  bool race = false;
};

nlohmann::json vec(hr::Vector3 v) {
  auto r = [](float f) { return std::round(f * 1000.f) / 1000.f; };
  return {r(v.x), r(v.y), r(v.z)};
}

const bool registered = RegisterTrackCommand({"waypoints", "Print the waypoint chain of a level as JSON", 60,
                                              [](CLI::App& cmd) {
  auto a = std::make_shared<Args>();
  cmd.add_option("file", a->file, "Level file")->required();
  cmd.add_flag("--race", a->race, "The race's evenly spaced waypoints instead of the spline's chain");
  return [a] {
    auto lv = LoadLevelOrSay(a->file);
    if (!lv) return 2;
    const TrackPath path = TrackPath::Build(*lv);
    nlohmann::json out = {{"name", lv->name}, {"source", a->race ? "race" : "spline"}};
    nlohmann::json list = nlohmann::json::array();
    if (a->race) {
      // As the race scene lays them: up to the last board, right axis along the race and
      // forward axis the road's normal.
      const RunOut runOut(path, *lv);
      const auto& s = path.samples();
      for (size_t i = 0; i < s.size() && path.spacing() * static_cast<float>(i) <= runOut.boardsTo(); ++i)
        list.push_back({{"name", "WayPoint_" + std::to_string(i + 1)},
                        {"position", vec(s[i].at(0.f, 1.f))},
                        {"right", vec(s[i].dir)},
                        {"forward", vec(s[i].normal)}});
      out["spacing"] = path.spacing();
    } else {
      // As the editor previews it: each waypoint facing the next; with the road's frame at
      // its place, for orienting the chain as the racers read one.
      hr::Engine engine;
      engine.setEditMode(true);
      EditorScene scene(engine);
      const EditorDocument doc = EditorDocument::FromLevel(*lv);
      scene.show(doc);
      for (int i = 0; i < scene.previewCount(); ++i) {
        const hr::Transform* t = scene.previewPoint(static_cast<size_t>(i))->transform();
        float at = 0, offset = 0;
        scene.project(t->position(), at, offset);
        const TrackFrame f = path.frameAt(at);
        list.push_back({{"name", t->gameObject()->name()},
                        {"position", vec(t->position())},
                        {"forward", vec(t->forward())},
                        {"along", std::round(at * 10.f) / 10.f},
                        {"normal", vec(f.normal)}});
      }
      out["steps"] = lv->slices;
    }
    out["waypoints"] = list;
    std::cout << out.dump(1) << "\n";
    return 0;
  };
}});

}  // namespace
