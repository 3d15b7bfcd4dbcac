/*
 * Pushes the player's settings into the objects of a running race scene. Each handle is tested
 * before use, so a scene that lacks one of the objects still takes the other settings. The values
 * are set outright instead of adjusted, which lets apply run again after every change. The stick
 * and the halves exclude each other: one flag enables one and disables the other, along with their
 * hints.
 */
#include "content/scene/SceneSettings.h"

#include "content/scene/OpponentRig.h"
#include "engine/anim/CameraShaker.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/Blur.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/HalvesSteer.h"
#include "game/player/Joystick.h"
#include "game/ui/GameSettings.h"
#include "game/ui/ProgressStrip.h"

namespace {

// The ring and knob at 100 %, canvas units.
constexpr float kRing = 220.f, kKnob = 100.f;
// A fixed stick's centre in from its side and up from the foot of the screen: where a thumb
// rests on a phone held in one hand.
constexpr float kFixedIn = 190.f, kFixedUp = 300.f;

// Sizes are worked out from the 100 % constants, not from the current size, so repeated calls
// don't compound: a stick size of 150 gives a ring of 330 and a knob of 150.
void placeStick(Joystick& j, const GameSettings& s) {
  const float scale = static_cast<float>(s.stickSize()) / 100.f;
  if (j.ring) j.ring->set_sizeDelta({kRing * scale, kRing * scale});
  if (j.dot) j.dot->set_sizeDelta({kKnob * scale, kKnob * scale});
  const GameSettings::StickSide side = s.stickSide();
  j.joystickType = side == GameSettings::StickSide::Follow ? JoystickType::FOLLOW : JoystickType::FIXED;
  if (side != GameSettings::StickSide::Follow && j.ring) {
    auto* area = dynamic_cast<hr::RectTransform*>(j.transform());
    const hr::Vector2 half = area ? hr::Vector2(area->rect().width, area->rect().height) * 0.5f : hr::Vector2();
    // Offsets count from the middle of the area. In one 1080 by 1920, x is 540 - 190 = 350,
    // negated for the left side, and y is 300 - 960 = -660.
    const float x = half.x - kFixedIn;
    j.ring->set_anchoredPosition({side == GameSettings::StickSide::Left ? -x : x, kFixedUp - half.y});
  }
  // Comes last, once the sizes, type and position are all in place.
  j.Refit();
}

}  // namespace

void SceneSettings::apply(const GameSettings& s) const {
  using A = GameSettings::Action;
  hr::Engine::current().input().keyBindings = {s.key(A::Left), s.key(A::Right), s.key(A::Speed), s.padButton()};
  if (hr::CameraShaker* c = shaker.get()) c->strength = s.shake() ? 1.f : 0.f;
  if (Blur* b = blur.get()) b->set_enabled(s.blur());
  const bool halvesOn = s.controls() == GameSettings::Controls::Halves;
  if (Joystick* j = joystick.get()) {
    placeStick(*j, s);
    j->set_enabled(!halvesOn);
    // The halves show no stick.
    if (halvesOn && j->cg) j->cg->alpha = 0.f;
  }
  if (HalvesSteer* h = halves.get()) h->set_enabled(halvesOn);
  if (hr::GameObject* hint = halvesHint.get()) hint->SetActive(halvesOn);
  if (hr::GameObject* words = stickWords.get()) words->SetActive(!halvesOn);
  if (ProgressStrip* p = strip.get()) p->marks = s.marks();
  if (EnemySpawner* sp = spawner.get()) {
    // The new marker set goes in before the enemies already under enemyRoot are told to update.
    sp->allSprites = OpponentRig::Markers(s.marks());
    if (sp->enemyRoot)
      for (hr::Transform* child : sp->enemyRoot->children())
        if (Enemy* e = child->GetComponent<Enemy>()) e->UpdateEnemyTypeShow();
  }
}
