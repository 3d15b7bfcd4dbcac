/*
 * Shows short lessons during a race, one at a time, and remembers in GameSettings which were
 * given. Update keeps the race clock and the time left of the lesson showing; when none is up it
 * asks due() about each lesson not yet shown and hands the first that fits to show(). `shown_`
 * holds the lesson as a number, with -1 for none.
 */
#include "game/ui/FirstRaceLessons.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"

using Prompt = GameSettings::Prompt;

std::string FirstRaceLessons::Words(Prompt p, bool halves) {
  switch (p) {
    case Prompt::Hold: return "HOLD TO SPEED UP";
    case Prompt::Steer: return halves ? "HOLD A SIDE TO STEER" : "DRAG TO STEER";
    case Prompt::HitFromBehind: return "HIT RACERS FROM BEHIND";
    case Prompt::Deadly: return "CAR SIDES AND STONES ARE DEADLY";
  }
  // Reached only by a value outside the enum; the switch has no default.
  return "";
}

const char* FirstRaceLessons::Name(Prompt p) {
  switch (p) {
    case Prompt::Hold: return "hold";
    case Prompt::Steer: return "steer";
    case Prompt::HitFromBehind: return "hit";
    case Prompt::Deadly: return "deadly";
  }
  return "";
}

std::string FirstRaceLessons::Showing() const { return shown_ < 0 ? "" : Name(static_cast<Prompt>(shown_)); }

// Update calls this only once it has found a racer, so `r` is used without a check.
bool FirstRaceLessons::due(Prompt p) const {
  PlayerSystem* r = racer.get();
  switch (p) {
    case Prompt::Hold: return raced_ > 0.2f;
    // Once the racer rolls and the first lesson had its time.
    case Prompt::Steer: return raced_ > 1.5f;
    case Prompt::HitFromBehind: {
      EnemySpawner* s = spawner.get();
      if (!s || !s->enemyRoot || raced_ < 2.f) return false;
      for (hr::Transform* child : s->enemyRoot->children()) {
        Enemy* e = child->GetComponent<Enemy>();
        // With `opponentNear` 7 and the racer at waypoint 20, opponents at 21 to 27 count; one
        // level with the racer does not.
        if (e && !e->isDie && child->gameObject()->activeSelf() && e->curWayIndex > r->curWayIndex &&
            e->curWayIndex <= r->curWayIndex + opponentNear)
          return true;
      }
      return false;
    }
    case Prompt::Deadly: {
      WaypointScript* list = WaypointScript::S();
      if (!list || list->points.empty()) return false;
      // Clamped because the racer's index may lie outside the list; the empty list has already
      // returned, so the upper bound is at least 0.
      const size_t i = static_cast<size_t>(std::clamp(r->curWayIndex, 0, static_cast<int>(list->points.size()) - 1));
      hr::Transform* w = list->points[i].get();
      if (!w) return false;
      // The waypoint's right axis serves as the direction of travel.
      const hr::Vector3 along = w->right(), at = r->transform()->position();
      for (const auto& h : hazards) {
        if (!h || !h->gameObject()->activeInHierarchy()) continue;
        const hr::Vector3 d = h->position() - at;
        // Splits the offset into a part along the track and the rest, which is the distance off
        // that line. With `hazardNear` 80, a hazard 50 ahead and 15 off the line is due; one 25
        // off is not.
        const float ahead = hr::Vector3::Dot(d, along);
        if (ahead > 0.f && ahead < hazardNear && (d - along * ahead).magnitude() < 20.f) return true;
      }
      return false;
    }
  }
  return false;
}

void FirstRaceLessons::show(Prompt p) {
  shown_ = static_cast<int>(p);
  left_ = showFor;
  GameSettings& s = GameSettings::Current();
  if (text) text->text = Words(p, s.controls() == GameSettings::Controls::Halves);
  if (box) box->gameObject()->SetActive(true);
  // Marked as soon as it appears, so a lesson cut short by a crash still counts as given.
  s.markPromptShown(p);
}

void FirstRaceLessons::hide() {
  shown_ = -1;
  if (box) box->gameObject()->SetActive(false);
}

void FirstRaceLessons::Update() {
  PlayerSystem* r = racer.get();
  if (!r || !r->startMove || r->IsDie() || r->IsFinish()) {
    if (shown_ >= 0) hide();
    // Runs each frame after a win, but setFlag skips the write once the flag is stored.
    if (r && r->HasWon()) GameSettings::Current().setFirstRaceDone(true);
    return;
  }
  const float dt = hr::Time::deltaTime();
  raced_ += dt;
  if (shown_ >= 0) {
    left_ -= dt;
    // When the time runs out the code goes on, so the next lesson can appear in the same update.
    if (left_ > 0.f) return;
    hide();
  }
  const GameSettings& s = GameSettings::Current();
  // Enum order is the priority. Hold comes up just after 0.2 s and ends near 3.7 s; Steer's 1.5 s
  // has passed by then, so it follows at once if not yet shown.
  for (int p = 0; p < GameSettings::kPrompts; ++p) {
    const auto prompt = static_cast<Prompt>(p);
    if (!s.promptShown(prompt) && due(prompt)) {
      show(prompt);
      return;
    }
  }
}

void FirstRaceLessons::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("racer", racer);
  v("spawner", spawner);
  v("box", box);
  v("text", text);
  v("hazards", hazards);
  v("showFor", showFor);
  v("hazardNear", hazardNear);
  v("opponentNear", opponentNear);
}
