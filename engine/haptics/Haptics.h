#pragma once
#include <functional>
#include <optional>
#include <vector>

namespace hr {

// Named kinds of haptic feedback, as a phone's haptics API offers them.
enum class HapticType {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
};

// How a kind feels on a rumble motor: strengths in [0, 1] for the low- and high-frequency
// motors and a length. Backends without motors ignore it.
struct HapticPattern {
  float lowFrequency = 0.f;
  float highFrequency = 0.f;
  int milliseconds = 0;
};

// Haptic feedback. Trigger records each request (for tests and diagnostics) and hands it to
// the backend, if one is attached (the platform layer attaches gamepad rumble). While
// disabled, requests are neither recorded nor forwarded. State is process-wide and main-thread
// only.
class Haptics {
 public:
  using Backend = std::function<void(HapticType, const HapticPattern&)>;

  static void Trigger(HapticType type);

  static bool enabled();
  static void set_enabled(bool on);

  // Replaces the backend; an empty function detaches it.
  static void SetBackend(Backend backend);
  static bool hasBackend();

  static HapticPattern PatternOf(HapticType type);
  static const char* Name(HapticType type);

  // --- the record ---
  static int count();
  static int count(HapticType type);
  // The last kind triggered; empty when none since the last Clear.
  static std::optional<HapticType> lastType();
  static const std::vector<HapticType>& history();  // the most recent 256, oldest first
  // Forgets the record (enabled flag and backend stay).
  static void Clear();
};

}  // namespace hr
