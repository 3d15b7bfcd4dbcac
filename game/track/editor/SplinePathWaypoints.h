#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "game/track/editor/SplinePath.h"

// A spline path that replaces its control points ("WP_1", "WP_2", ... in the folder object)
// by a denser chain of waypoint objects laid along the curve: at creation when `active`.
// Each waypoint faces the next one; the racers' orientation (right axis along the race,
// forward axis the road's normal) is given afterwards, by the tools or by hand.
class SplinePathWaypoints : public SplinePath {
  HR_COMPONENT(SplinePathWaypoints)
 public:
  bool active = true;  // build at creation
  bool show = false;   // the waypoints stay visible in the game

  void Awake() override;
  void Start() override;
  // While the game is not playing (or `show` is on): finds the control points and draws
  // the curve through them.
  void OnDrawGizmos() override;

  // The build's sub-steps, in order; Build runs them all.
  void Build();
  void TakeNames();        // 1: the names from an AIWaypointEditor on this object
  void FindControlPoints();  // 2: "/" + folder + "/WP_" + k for k = 1, 2, ... into `path`
  void ComputeSequence();    // 3
  void FindFolder();         // 4
  // 5: one object per curve point (the closing point of a loop left out) from `make`, named
  // prefix + "_" + c under `under`, each turned to face the next, with the scale and tag of
  // its segment's control point and its renderer shown only with `show`. The build makes them
  // from the template resource under the folder; the editor's live preview passes pooled
  // objects and a folder of its own. Returns how many were made.
  int Generate(hr::Transform* under, const std::function<hr::GameObject*()>& make);
  void RemoveControlPoints();  // 6: renamed with "_original" and destroyed

  const std::string& waypointPreName() const { return m_waypointPreName; }
  const std::string& waypointFolder() const { return m_waypointFolder; }
  hr::Transform* folder() const { return parent.get(); }
  int controlPointCount() const { return basePointCount; }

  void visit(hr::FieldVisitor& v) override;

 private:
  std::string m_waypointPreName = "WayPoint";
  std::string m_waypointFolder = "WayPoints";
  hr::Ref<hr::Transform> parent;
  int basePointCount = 0;
};
