/*
 * Spawns, moves and expires particles on the CPU. LateUpdate passes the frame time to Simulate,
 * which first ages and moves the living particles, then walks the emission cycle and calls Emit
 * for bursts and rates. Play, Stop, Pause and Clear act on this system or its whole subtree and
 * change state that the next Simulate reads. Stopping ends emission but leaves living particles to
 * run out, while pausing freezes both. Positions are kept in world or local space, and
 * worldPosition hides the difference from callers.
 */
#include "engine/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace hr {

namespace {
constexpr float kGravity = 9.81f;

uint64_t splitmix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

float ParticleSystem::random01() {
  // Seeded on first use from the instance id, so systems get different streams; 0 marks a
  // generator not seeded yet.
  if (rng_ == 0) rng_ = 0x5EEDull + static_cast<uint64_t>(GetInstanceID()) * 0x2545F4914F6CDD1Dull;
  // Keeps the top 24 bits, which a float holds exactly, so the result is in [0, 1) and never
  // rounds up to 1.
  return static_cast<float>(splitmix(rng_) >> 40) / static_cast<float>(1ull << 24);
}

// Before the first frame rather than at creation, so code that adds the component and then
// turns playOnAwake off, or stops or plays it, is in time.
void ParticleSystem::Start() {
  if (playOnAwake && !told_) Play(false);
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::forTree(bool withChildren, void (ParticleSystem::*fn)()) {
  if (!withChildren) {
    (this->*fn)();
    return;
  }
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) (ps->*fn)();
}

void ParticleSystem::Play(bool withChildren) { forTree(withChildren, &ParticleSystem::playSelf); }
void ParticleSystem::Stop(bool withChildren) { forTree(withChildren, &ParticleSystem::stopSelf); }
void ParticleSystem::Clear(bool withChildren) { forTree(withChildren, &ParticleSystem::clearSelf); }
void ParticleSystem::Pause(bool withChildren) { forTree(withChildren, &ParticleSystem::pauseSelf); }

void ParticleSystem::playSelf() {
  told_ = true;
  // Resuming keeps the clock, emission debt and burst position, unlike a fresh play.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;  // playing on: no restart, as the common engine does
  playing_ = true;
  time_ = 0.f;
  emitDebt_ = 0.f;
  burstIndex_ = 0;
  delayLeft_ = pick(startDelay);
  // Forgets the old position, so travel while stopped does not count towards rateOverDistance.
  havePrevPos_ = false;
  // Simulate walks bursts with one rising index, which works only when they are in time order.
  std::stable_sort(bursts.begin(), bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::stopSelf() {
  told_ = true;
  playing_ = false;
  paused_ = false;
}

void ParticleSystem::clearSelf() { particles_.clear(); }

void ParticleSystem::pauseSelf() {
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  Vector3 pos, dir;
  switch (shape) {
    case ParticleShape::Cone: {
      // A point on the base disc; the direction opens with its distance from the axis.
      float a = random01() * 2.f * Mathf::PI, r = std::sqrt(random01());
      // The square root spreads points evenly over the disc; without it they would crowd the
      // centre.
      float dx = std::cos(a) * r, dy = std::sin(a) * r;
      pos = {dx * radius, dy * radius, 0};
      // At the rim the direction leans by exactly the angle: 45 degrees gives (1, 0, 1)
      // normalised. The clamp keeps clear of 90, where the tangent has no finite value.
      float spread = std::tan(Mathf::Clamp(angle, 0.f, 89.f) * Mathf::Deg2Rad);
      dir = Vector3(dx * spread, dy * spread, 1.f).normalized();
      break;
    }
    case ParticleShape::Sphere: {
      Vector3 u;
      // Draws from the cube until a point falls inside the unit ball, which keeps directions even;
      // points too near the centre have no usable direction.
      do {
        u = {random01() * 2.f - 1.f, random01() * 2.f - 1.f, random01() * 2.f - 1.f};
      } while (u.sqrMagnitude() > 1.f || u.sqrMagnitude() < 1e-6f);
      dir = u.normalized();
      pos = u * radius;
      break;
    }
    case ParticleShape::Box:
      pos = {(random01() - 0.5f) * boxSize.x, (random01() - 0.5f) * boxSize.y, (random01() - 0.5f) * boxSize.z};
      dir = Vector3::forward();
      break;
  }
  Particle p;
  float speed = pick(startSpeed);
  if (simulationSpace == ParticleSpace::World) {
    // World particles take the transform once, at birth, and are not carried along when the
    // emitter moves.
    p.position = transform()->TransformPoint(pos);
    p.velocity = transform()->TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  p.lifetime = std::max(1e-3f, pick(startLifetime));
  p.startSize = pick(startSize);
  p.size = p.startSize * sizeOverLifetimeStart;
  p.startColor = Color::Lerp(startColor, startColorMax, random01());
  p.color = p.startColor * colorOverLifetimeStart;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0.f) return;

  Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
  // Local velocities need gravity in local axes, converted on each call because the emitter may
  // have turned.
  if (simulationSpace == ParticleSpace::Local && gravityModifier != 0.f)
    gravity = transform()->InverseTransformDirection(gravity);
  // Drag 2 over 0.02 s keeps 0.96 of the velocity; the floor at 0 stops a long step from reversing
  // it.
  float keep = std::max(0.f, 1.f - drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Fills the gap with the last particle and leaves i alone, so the one moved in is updated
      // next. Order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    float t = p.age / p.lifetime;
    p.size = p.startSize * Mathf::LerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
    p.color = p.startColor * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
    ++i;
  }

  // New particles start after the move, so a long frame never ages them before they show.
  if (playing_) {
    float edt = dt;
    if (delayLeft_ > 0.f) {
      delayLeft_ -= dt;
      // Only the time left after the delay emits: 0.01 s of delay in a 0.02 s step leaves 0.01 s.
      edt = delayLeft_ > 0.f ? 0.f : -delayLeft_;
      if (delayLeft_ < 0.f) delayLeft_ = 0.f;
    }
    if (edt > 0.f) {
      Vector3 here = transform()->position();
      float moved = havePrevPos_ ? Vector3::Distance(here, prevPos_) : 0.f;
      prevPos_ = here;
      havePrevPos_ = true;
      float cycle = std::max(duration, 1e-3f);
      float left = edt;
      int wraps = 0;
      // Walk the cycle: bursts at their times, the rate in between, wrapping when looping.
      while (true) {
        // With cycle 1, time 0.9 and step 0.3, the first pass spends 0.1 up to the end and the
        // second starts at 0 and spends 0.2.
        float end = std::min(time_ + left, cycle);
        while (burstIndex_ < static_cast<int>(bursts.size()) && bursts[burstIndex_].time <= end) {
          Emit(bursts[burstIndex_].count);
          ++burstIndex_;
        }
        emitDebt_ += rateOverTime * (end - time_);
        left -= end - time_;
        time_ = end;
        if (time_ < cycle) break;
        if (!looping) break;
        time_ = 0.f;
        burstIndex_ = 0;
        // At most five wraps happen in one call, and time still left then is discarded. Ending
        // when no time is left leaves bursts at time 0 to the next call.
        if (left <= 0.f || ++wraps > 4) break;  // a stall never replays many cycles
      }
      emitDebt_ += rateOverDistance * moved;
      int n = static_cast<int>(emitDebt_ + 1e-4f);  // 50/s x 0.02 s is one, not 0.9999
      // The fraction carries over: 30/s at 0.02 s owes 0.6 a step, giving 0, 1, 0, 1, 1 particles.
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
  }

  // A one-shot cycle that has run out ends the play once the last particle is gone.
  if (playing_ && !looping && time_ >= duration && particles_.empty()) playing_ = false;
}

Vector3 ParticleSystem::worldPosition(const Particle& p) const {
  return simulationSpace == ParticleSpace::World ? p.position : transform()->TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Bounds(transform()->position(), Vector3::zero());
  Vector3 mn = worldPosition(particles_[0]), mx = mn;
  for (const Particle& p : particles_) {
    // The box is widened by half of each particle's size, not just fitted to the centres.
    Vector3 w = worldPosition(p), h{p.size * 0.5f, p.size * 0.5f, p.size * 0.5f};
    mn = Vector3::Min(mn, w - h);
    mx = Vector3::Max(mx, w + h);
  }
  return Bounds::FromMinMax(mn, mx);
}

void ParticleSystem::visit(FieldVisitor& v) {
  Behaviour::visit(v);
  v("duration", duration);
  v("looping", looping);
  v("playOnAwake", playOnAwake);
  v("startDelay", startDelay);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("startColor", startColor);
  v("startColorMax", startColorMax);
  v("gravityModifier", gravityModifier);
  v("drag", drag);
  v("simulationSpace", simulationSpace);
  v("maxParticles", maxParticles);
  v("rateOverTime", rateOverTime);
  v("rateOverDistance", rateOverDistance);
  v("bursts", bursts);
  v("shape", shape);
  v("angle", angle);
  v("radius", radius);
  v("boxSize", boxSize);
  v("colorOverLifetimeStart", colorOverLifetimeStart);
  v("colorOverLifetimeEnd", colorOverLifetimeEnd);
  v("sizeOverLifetimeStart", sizeOverLifetimeStart);
  v("sizeOverLifetimeEnd", sizeOverLifetimeEnd);
  v("material", material);
  v("renderMode", renderMode);
  v("lengthScale", lengthScale);
  v("velocityScale", velocityScale);
  v("additive", additive);
}

}  // namespace hr
