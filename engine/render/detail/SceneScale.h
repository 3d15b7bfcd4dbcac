#pragma once

namespace hr {

// The share of the window's width and height the 3D scene is drawn at, chosen from the
// measured frame times: lowered while frames take longer than the budget (a software
// rasteriser pays per pixel), raised again once the frame would still fit, never below
// `lowest`. On a machine that keeps to the budget it stays at 1. The interface is drawn at
// the window's size whatever this says.
class SceneScale {
 public:
  explicit SceneScale(double budgetSeconds = 1.0 / 60.0, float lowest = 0.6f);

  // One frame took `seconds` of wall time; returns the scale for the next one. Frames longer
  // than a quarter of a second (a scene load, a stall) are not counted.
  float frame(double seconds);
  float scale() const { return scale_; }

  // Frames judged at a time.
  static constexpr int kWindow = 30;
  static constexpr float kStep = 0.05f;

 private:
  double budget_;
  float lowest_;
  float scale_ = 1.f;
  double sum_ = 0.0;
  int count_ = 0;
};

}  // namespace hr
