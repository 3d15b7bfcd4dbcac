#include "content/scene/RunOut.h"

#include <algorithm>
#include <string>

#include "content/art/Art.h"
#include "content/scene/SceneKit.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/Jump.h"
#include "game/track/Score.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;
using SceneKit::MeshChild;

namespace {

// A label in the object's XY plane, read from its -Z side.
hr::TextMesh* label(GameObject* go, const std::string& text, float height, Color c) {
  auto* t = go->AddComponent<hr::TextMesh>();
  t->text = text;
  t->characterSize = height;
  t->color = c;
  t->bold = true;
  return t;
}

// Cool to hot along the run-out, so the far boards look like the prize they are.
Color boardColour(size_t i, size_t n) {
  const Color from = Color::Hex(0x4dabf7), mid = Color::Hex(0x51cf66), to = Color::Hex(0xff6b6b);
  float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
  return t < 0.5f ? Color::Lerp(from, mid, t * 2.f) : Color::Lerp(mid, to, t * 2.f - 1.f);
}

}  // namespace

RunOut::RunOut(const TrackPath& path, const LevelData& level) : path_(path), level_(level) {
  boardsTo_ = path.length() - kTail;
  boardsFrom_ = boardsTo_ - kBoardLength * static_cast<float>(level.scoreBoards.size());
  kicker_ = boardsFrom_ - KickerToBoards(level.scoreBoards.size());
  finish_ = kicker_ - kFinishToKicker;
}

void RunOut::build(hr::Transform* parent) const {
  GameObject* root = Child("RunOut", parent);
  finishArch(root->transform());
  kickerPad(root->transform());
  boards(root->transform());
  endWall(root->transform());
}

void RunOut::finishArch(hr::Transform* parent) const {
  TrackFrame f = path_.frameAt(finish_);
  GameObject* go = Child("Finish", parent, f.at(0.f), f.rotation());
  SceneKit::TriggerBox(go, {level_.roadWidth + 2.f, 12.f, 2.f}, "Finish", {0, 6.f, 0});
  auto checks = Art::Lit(Color::white(), Art::CheckerTexture(16, 2, Color::Hex(0x212529), Color::white()));
  const float half = level_.roadWidth * 0.5f + 1.f, top = 8.f;
  // The line on the road, the posts and the chequered banner across.
  MeshChild("Line", go->transform(), Art::SharedCube(), Art::Lit(Color::white(), Art::CheckerTexture(12, 2, Color::Hex(0x212529),
                                                                                          Color::white())),
            {0, 0.03f, 0}, Quaternion::identity(), {level_.roadWidth, 0.05f, 1.5f});
  for (float side : {-1.f, 1.f})
    MeshChild("Post", go->transform(), Art::SharedCube(), Art::Lit(Color::Hex(0xe03131)), {side * half, top * 0.5f, 0},
              Quaternion::identity(), {0.8f, top, 0.8f});
  MeshChild("Banner", go->transform(), Art::SharedCube(), checks, {0, top - 0.4f, 0}, Quaternion::identity(),
            {half * 2.f + 0.8f, 2.2f, 0.4f});
  // The word on a plain plate in the middle of the banner, readable at speed.
  MeshChild("Plate", go->transform(), Art::SharedCube(), Art::Unlit(Color::Hex(0x1c2a4a)), {0, top - 0.4f, -0.22f},
            Quaternion::identity(), {7.f, 1.9f, 0.05f});
  GameObject* text = Child("Label", go->transform(), {0, top - 0.4f, -0.3f});
  label(text, "FINISH", 1.6f, Color::Hex(0xffd43b));
}

void RunOut::kickerPad(hr::Transform* parent) const {
  TrackFrame f = path_.frameAt(kicker_);
  GameObject* go = Child("Kicker", parent, f.at(0.f), f.rotation());
  MeshChild("Ramp", go->transform(), Art::WedgeMesh(), Art::Lit(Color::Hex(0xfcc419)), {}, Quaternion::identity(),
            {level_.roadWidth, 0.5f, 5.f});
  MeshChild("Stripe", go->transform(), Art::SharedCube(), Art::Unlit(Color::white()), {0, 0.51f, 2.3f}, Quaternion::identity(),
            {level_.roadWidth, 0.05f, 0.35f});
  // Rail to rail: nobody rides past it.
  SceneKit::TriggerBox(go, {level_.roadWidth, 3.f, 3.f}, "Jump", {0, 1.5f, 0});
  auto* j = go->AddComponent<Jump>();
  j->jumpGravity = kKickGravity;
  j->jumpFallSpeed = kKickFallSpeed;
}

void RunOut::boards(hr::Transform* parent) const {
  const float w = level_.roadWidth;
  // The landing area covers the boards, the stretch before them and the one after, up to
  // the end wall, in pieces that follow the road: thin, so a racer meets it as it comes
  // down, not while still in the air. One thrown past the boards (a boost into the kicker)
  // lands against the wall: past the finish nothing else ends its flight.
  const float areaTo = path_.length() - 2.f;
  for (float d = kicker_ + 8.f; d < areaTo - 1e-3f; d += kBoardLength) {
    const float len = std::min(kBoardLength, areaTo - d);
    TrackFrame f = path_.frameAt(d + len * 0.5f);
    GameObject* area = Child("ScoreBoard", parent, f.at(0.f), f.rotation());
    SceneKit::TriggerBox(area, {w, 0.6f, len}, "ScoreBoard", {0, 0.1f, 0});
  }
  const size_t n = level_.scoreBoards.size();
  for (size_t i = 0; i < n; ++i) {
    const int multiplier = level_.scoreBoards[i];
    const std::string text = "x" + std::to_string(multiplier);
    TrackFrame f = path_.frameAt(boardsFrom_ + kBoardLength * (static_cast<float>(i) + 0.5f));
    GameObject* board = Child("Score_" + std::to_string(i + 1), parent, f.at(0.f), f.rotation());
    SceneKit::TriggerBox(board, {w, 4.f, kBoardLength}, "Score", {0, 1.8f, 0});
    board->AddComponent<Score>()->score = multiplier;
    const Color c = boardColour(i, n);
    MeshChild("Panel", board->transform(), Art::SharedCube(), Art::Lit(c), {0, 0.03f, 0}, Quaternion::identity(),
              {w, 0.06f, kBoardLength - 0.3f});
    // Painted flat, its top toward the race, read by the camera behind the racer; the board
    // labels it with its multiplier.
    GameObject* paint = Child("Number", board->transform(), {0, 0.08f, 0},
                              Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
    label(paint, "", 4.2f, Color::white());
    // And on a sign at each side, standing.
    for (float side : {-1.f, 1.f}) {
      Vector3 at{side * (w * 0.5f + 2.f), 0, 0};
      MeshChild("SignPost", board->transform(), Art::SharedCube(), Art::Lit(Color::Hex(0x495057)), at + Vector3(0, 1.6f, 0.4f),
                Quaternion::identity(), {0.25f, 3.2f, 0.25f});
      MeshChild("Sign", board->transform(), Art::SharedCube(), Art::Lit(c), at + Vector3(0, 3.2f, 0.4f), Quaternion::identity(),
                {3.2f, 1.6f, 0.2f});
      label(Child("SignText", board->transform(), at + Vector3(0, 3.2f, 0.25f)), text, 1.1f, Color::white());
    }
  }
}

void RunOut::endWall(hr::Transform* parent) const {
  TrackFrame f = path_.frameAt(path_.length() - 2.f);
  GameObject* wall = MeshChild("SnowWall", parent, Art::SharedCube(), Art::Lit(Color(0.95f, 0.97f, 1.f)), f.at(0.f, 2.f),
                               f.rotation(), {level_.roadWidth + 4.f, 5.f, 3.f});
  wall->AddComponent<hr::BoxCollider>();
}
