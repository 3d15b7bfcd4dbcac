#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

namespace hr {

// A value picked at random between `min` and `max` for each new particle (equal: constant).
struct ParticleRange {
  float min = 0.f, max = 0.f;
  ParticleRange() = default;
  ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a plain number reads as a constant
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
  bool operator==(const ParticleRange&) const = default;
};

struct ParticleBurst {
  float time = 0.f;  // seconds into each cycle of the system
  int count = 10;
  bool operator==(const ParticleBurst&) const = default;
};

enum class ParticleShape { Cone, Sphere, Box };
enum class ParticleSpace { Local, World };
enum class ParticleRenderMode { Billboard, Stretched };

struct Particle {
  Vector3 position;  // in the system's simulation space
  Vector3 velocity;
  float age = 0.f;
  float lifetime = 1.f;
  float startSize = 1.f;
  float size = 1.f;
  Color startColor;
  Color color;
};

// A CPU particle effect (snow sprays, landing fire, speed streaks, weather).
// Simulated in LateUpdate with the scaled frame time, so it runs headless as well; the
// renderer draws the live particles as camera-facing quads (or stretched along their
// velocity). Particles use their own random stream, so effects never shift the game's.
//
// playOnAwake starts it before its first frame. Playing emits `rateOverTime` particles a second plus the bursts of each cycle of
// `duration` seconds (looping, or once). Stop ends emission and lets live particles finish;
// Clear removes them. The `withChildren` flags reach every particle system below.
class ParticleSystem : public Behaviour {
  HR_COMPONENT(ParticleSystem)
 public:
  bool executeInEditMode() const override { return true; }
  // --- main ---
  float duration = 5.f;
  bool looping = true;
  bool playOnAwake = true;
  ParticleRange startDelay = 0.f;
  ParticleRange startLifetime = 5.f;
  ParticleRange startSpeed = 5.f;
  ParticleRange startSize = 1.f;
  Color startColor = Color::white();
  Color startColorMax = Color::white();  // each particle picks between the two colours
  float gravityModifier = 0.f;           // times 9.81 m/s² down
  float drag = 0.f;                      // velocity lost per second, as a fraction
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 1000;
  // --- emission ---
  float rateOverTime = 10.f;
  float rateOverDistance = 0.f;  // per unit the system moves (world space)
  std::vector<ParticleBurst> bursts;
  // --- shape: where particles start and which way they fly (local +Z is the cone's axis) ---
  ParticleShape shape = ParticleShape::Cone;
  float angle = 25.f;   // cone half-angle, degrees
  float radius = 1.f;   // cone base or sphere radius
  Vector3 boxSize{1, 1, 1};
  // --- over life (t = age / lifetime) ---
  Color colorOverLifetimeStart = Color::white();  // multiplies the start colour
  Color colorOverLifetimeEnd = Color::white();
  float sizeOverLifetimeStart = 1.f;  // multiplies the start size
  float sizeOverLifetimeEnd = 1.f;
  // --- drawing ---
  std::shared_ptr<Material> material;  // null: soft round white sprite, alpha blended
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  float lengthScale = 1.f;     // stretched: length in sizes
  float velocityScale = 0.1f;  // stretched: extra length per unit of speed
  bool additive = false;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances the effect by `dt` seconds (LateUpdate calls this with the frame time).
  void Simulate(float dt);

  // Playing (emitting or waiting for its start delay); false after Stop and after a
  // one-shot cycle ends.
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && !paused_ && delayLeft_ <= 0.f && (looping || time_ < duration); }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  // World position of a particle.
  Vector3 worldPosition(const Particle& p) const;
  // World-space box around the live particles (sizes included).
  Bounds bounds() const;

  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void visit(FieldVisitor& v) override;

 private:
  friend class RenderScene;
  int sceneSlot_ = -1;  // place in the RenderScene's list while registered
  void forTree(bool withChildren, void (ParticleSystem::*fn)());
  void playSelf();
  void stopSelf();
  void clearSelf();
  void pauseSelf();
  void emitOne();
  float random01();
  float pick(const ParticleRange& r) { return r.min + (r.max - r.min) * random01(); }

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool told_ = false;  // Play or Stop was called: playOnAwake no longer applies
  float time_ = 0.f;
  float delayLeft_ = 0.f;
  float emitDebt_ = 0.f;  // fractional particles carried between frames
  int burstIndex_ = 0;    // next burst of the current cycle
  bool havePrevPos_ = false;
  Vector3 prevPos_;
  uint64_t rng_ = 0;
};

}  // namespace hr
