#include "game/player/BandSpin.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void BandSpin::LateUpdate() {
  // Only ever seen: headless the band keeps its turn (nothing touches or reads it).
  if (!gameObject()->engine().drawing()) return;
  if (!anim || !anim->isActiveAndEnabled() || !band) return;
  const hr::Behaviour* r = racer.get();
  if (r != seen_) {
    // Looked up once per racer, not every frame.
    seen_ = r;
    rolling_ = dynamic_cast<const RollingRacer*>(r);
  }
  if (!rolling_ || !rolling_->rolling()) return;
  const float dt = hr::Time::deltaTime() * anim->speed;
  band->Rotate(hr::Vector3(0.f, rolling_->rollSpeed() / radius * hr::Mathf::Rad2Deg * dt, 0.f));
}

void BandSpin::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("anim", anim);
  v("band", band);
  v("racer", racer);
  v("radius", radius);
}
