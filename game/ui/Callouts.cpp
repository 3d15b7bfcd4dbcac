#include "game/ui/Callouts.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"

void Callouts::Say(const std::string& word) {
  current_ = word;
  age_ = 0.f;
  streak_ = 0;
  if (text) {
    text->text = word;
    text->gameObject()->SetActive(true);
  }
}

std::string Callouts::KnockOutWord(int n) {
  static const char* const kWords[] = {"KNOCK-OUT!", "DOUBLE KNOCK-OUT!", "TRIPLE KNOCK-OUT!"};
  return n <= 3 ? kWords[std::max(n, 1) - 1] : "MULTI KNOCK-OUT!";
}

void Callouts::Start() {
  if (text) text->gameObject()->SetActive(false);
  if (spawner) knockouts_ = spawner->allBeHitNum;
}

void Callouts::Update() {
  if (PlayerSystem* r = racer.get()) {
    // Each on the step it starts; a jump track's flight is one jump, not two.
    if (r->inAccelerate && !boost_) Say("BOOST!");
    if (r->getJump && !jumpTrack_) Say("JUMP!");
    if (r->inJump && !jump_ && !r->getJump) Say("JUMP!");
    if (r->inFlip && !flip_) Say("FLIP!");
    boost_ = r->inAccelerate;
    jumpTrack_ = r->getJump;
    jump_ = r->inJump;
    flip_ = r->inFlip;
  }
  if (EnemySpawner* s = spawner.get()) {
    int fresh = s->allBeHitNum - knockouts_;
    knockouts_ = s->allBeHitNum;
    if (fresh > 0 && streak_ > 0) {
      // More under the word already showing: the word grows, its time does not.
      streak_ += fresh;
      current_ = KnockOutWord(streak_);
      if (text) text->text = current_;
    } else if (fresh > 0 && current_.empty()) {
      Say(KnockOutWord(fresh));
      streak_ = fresh;
    }
  }
  if (current_.empty()) return;
  age_ += hr::Time::deltaTime();
  if (age_ >= showTime) {
    current_.clear();
    streak_ = 0;
    if (text) text->gameObject()->SetActive(false);
    return;
  }
  if (text) {
    // Grows in over the first tenth of a second, fades over the last third.
    float t = age_ / showTime;
    float grow = std::min(1.f, age_ / 0.1f);
    text->transform()->set_localScale(hr::Vector3::one() * (0.6f + 0.4f * grow));
    text->color.a = t < 0.66f ? 1.f : std::max(0.f, (1.f - t) / 0.34f);
  }
}

void Callouts::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("text", text);
  v("racer", racer);
  v("spawner", spawner);
  v("showTime", showTime);
}
