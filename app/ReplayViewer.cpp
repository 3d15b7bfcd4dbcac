/*
 * Paces a recorded run against real time and draws the marks over it. Key presses only change the
 * pause, step and speed state; drive() acts on that state, playing as many recorded frames as are
 * due. The overlay list is rebuilt on each drive(), with a status mark and, once the player is
 * done, a box of race results.
 */
#include "app/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/RenderModule.h"
#include "engine/ui/TextLayout.h"

namespace hr::app {
namespace {

// More recorded frames than this in one shown frame, and the replay falls behind rather
// than stall the window.
constexpr int kMostFramesAtOnce = 8;

void addText(UiDrawList& list, const std::string& text, const Rect& rect, float size, TextAnchor anchor, Color color,
             float pixelRatio) {
  // Without a usable font the text is left out, while the boxes still draw.
  std::shared_ptr<Font> font = Font::Default(true);
  if (!font || !font->valid()) return;
  TextSettings s;
  s.fontSize = size;
  s.alignment = anchor;
  s.wrap = false;
  s.pixelScale = pixelRatio;
  TextLayout l = LayoutText(*font, text, rect, s);
  for (const GlyphQuad& g : l.glyphs) {
    UiQuad q;
    q.corners[0] = {g.min.x, g.min.y};
    q.corners[1] = {g.min.x, g.max.y};
    q.corners[2] = {g.max.x, g.max.y};
    q.corners[3] = {g.max.x, g.min.y};
    q.uv0 = g.uv0;
    q.uv1 = g.uv1;
    q.color = color;
    q.texture = l.atlas;
    q.alphaIsCoverage = true;
    list.quads.push_back(std::move(q));
  }
}

void addBox(UiDrawList& list, const Rect& r, Color color) {
  UiQuad q;
  q.corners[0] = {r.xMin(), r.yMin()};
  q.corners[1] = {r.xMin(), r.yMax()};
  q.corners[2] = {r.xMax(), r.yMax()};
  q.corners[3] = {r.xMax(), r.yMin()};
  q.color = color;
  list.quads.push_back(std::move(q));
}

std::string speedText(double s) {
  char buf[16];
  std::snprintf(buf, sizeof buf, s < 1 ? "%.2gx" : "%.0fx", s);
  return buf;
}

// Missing fields fall back to defaults, so a result without an outcome reads as unfinished. For i
// = 0, a win with money 120, multiplier 3, rank 1 and 2 knockouts gives "Race 1: won, 120 x3, rank
// 1, 2 knock-outs".
std::string resultLine(size_t i, const nlohmann::ordered_json& r) {
  const std::string outcome = r.value("outcome", std::string("running"));
  std::string line = "Race " + std::to_string(i + 1) + ": ";
  if (outcome == "win")
    line += "won, " + std::to_string(r.value("race_money", 0L)) + " x" + std::to_string(r.value("multiplier", 1L));
  else if (outcome == "lose")
    line += "knocked out";
  else
    line += "unfinished";
  return line + ", rank " + std::to_string(r.value("rank", 0)) + ", " + std::to_string(r.value("knockouts", 0)) +
         " knock-outs";
}

}  // namespace

ReplayViewer::ReplayViewer(Engine& engine, ReplayPlayer& player, nlohmann::ordered_json results)
    : engine_(engine), player_(player), results_(std::move(results)) {}

void ReplayViewer::key(Key k) {
  switch (k) {
    case Key::Pause:
      paused_ = !paused_;
      // Drops time left over from before the pause, so it can't count towards a frame on resuming.
      owed_ = 0;
      break;
    case Key::Step:
      // Stepping also pauses. Presses add up until the next drive(), which plays one frame for
      // each.
      paused_ = true;
      ++steps_;
      break;
    case Key::Faster:
      // Clamped to the last index of kSpeeds, since speed_ is used as a position in that table.
      speed_ = std::min(speed_ + 1, static_cast<int>(std::size(kSpeeds)) - 1);
      break;
    case Key::Slower:
      speed_ = std::max(speed_ - 1, 0);
      break;
  }
}

void ReplayViewer::drive(double realDt) {
  // Drawn before any frame is played, so the marks show the state as this call found it; "ended"
  // appears on the call after the last frame.
  drawMarks();
  int ran = 0;
  if (paused_) {
    for (; steps_ > 0 && player_.step(); --steps_) ++ran;
    // Steps left when the player runs out are discarded.
    steps_ = 0;
  } else {
    // At 2x, a shown frame of 1/60 s owes 1/30 s and plays two recorded frames of 1/60; at 0.5x,
    // one is played every second call.
    owed_ += realDt * speed();
    // A frame is due once the time owed reaches its recorded length (within a microsecond:
    // at 1x a steady window plays one recorded frame per shown frame).
    while (!player_.done() && ran < kMostFramesAtOnce && owed_ + 1e-6 >= player_.nextLength()) {
      // The length is taken off before step(), while nextLength() still refers to the frame about
      // to play.
      owed_ -= player_.nextLength();
      player_.step();
      ++ran;
    }
    // After a stall of 0.5 s at 1x, 30 frames of 1/60 are due; 8 are played and the remaining time
    // is forgotten, not caught up later.
    if (ran == kMostFramesAtOnce || player_.done()) owed_ = 0;
  }
  // With no frame played, a redraw is still asked for, so the marks stay current while paused or
  // ended.
  if (ran == 0) engine_.redraw();
}

void ReplayViewer::drawMarks() {
  auto* renderer = engine_.module<RenderModule>();
  if (!renderer) return;
  UiDrawList& list = renderer->overlay();
  list.clear();
  const float w = static_cast<float>(engine_.screenWidth()), h = static_cast<float>(engine_.screenHeight());
  const float ratio = engine_.pixelRatio();
  // Scales with the height but never below 10: a height of 960 gives 16.
  const float u = std::max(10.f, h / 60.f);  // one line of the marks
  std::string mark = "REPLAY  " + (player_.done() ? std::string("ended") : paused_ ? "paused" : speedText(speed()));
  // Top right, under the money: the race's panels put their buttons along the bottom.
  const Rect at{w - u * 10.f, h - u * 7.2f, u * 9.5f, u * 1.6f};
  addBox(list, at, {0, 0, 0, 0.55f});
  addText(list, mark, {at.x + u * 0.5f, at.y + u * 0.1f, u * 9.f, u * 1.4f}, u, TextAnchor::MiddleLeft,
          {1.f, 0.35f, 0.3f, 1.f}, ratio);
  if (!player_.done()) return;
  // The end: what each race of the recording came to.
  const size_t n = std::min<size_t>(results_.size(), 8);
  // At least one row is reserved, which the "No race ended" line uses when there are no results.
  // Eight rows make the box 13.9 u high.
  const float boxH = u * (3.5f + 1.3f * static_cast<float>(std::max<size_t>(n, 1)));
  const Rect box{w * 0.06f, h * 0.5f - boxH * 0.5f, w * 0.88f, boxH};
  addBox(list, box, {0, 0, 0, 0.7f});
  // y grows upwards here, so lines are placed from the top edge by subtracting.
  float y = box.yMax() - u * 1.6f;
  addText(list, "End of the replay", {box.x, y, box.width, u * 1.3f}, u * 1.2f, TextAnchor::MiddleCenter,
          Color::white(), ratio);
  y -= u * 0.6f;
  for (size_t i = results_.size() - n; i < results_.size(); ++i) {
    y -= u * 1.3f;
    addText(list, resultLine(i, results_[i]), {box.x, y, box.width, u * 1.2f}, u * 0.8f, TextAnchor::MiddleCenter,
            {0.9f, 0.9f, 0.9f, 1.f}, ratio);
  }
  if (results_.empty())
    addText(list, "No race ended in it", {box.x, y - u * 1.3f, box.width, u * 1.2f}, u * 0.8f,
            TextAnchor::MiddleCenter, {0.9f, 0.9f, 0.9f, 1.f}, ratio);
  addText(list, "Esc closes", {box.x, box.y + u * 0.3f, box.width, u}, u * 0.7f, TextAnchor::MiddleCenter,
          {0.7f, 0.7f, 0.7f, 1.f}, ratio);
}

}  // namespace hr::app
