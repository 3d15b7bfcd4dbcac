/*
 * Records haptic requests and passes them to a replaceable backend. All the static methods share
 * one state object: Trigger updates the totals, the last kind and a bounded history, then calls
 * the backend with the pattern for that kind. The query methods read the same record, and Clear
 * resets it.
 */
#include "engine/haptics/Haptics.h"

#include <algorithm>

namespace hr {
namespace {

// Caps the history only; the totals keep counting, so after 257 triggers count() is 257 while
// history() holds 256.
constexpr size_t kHistory = 256;

struct HapticsState {
  bool enabled = true;
  Haptics::Backend backend;
  std::vector<HapticType> history;
  int total = 0;
  // Indexed by the enum value and sized from SoftImpact, which must therefore stay the last kind;
  // Trigger and count(type) check against the same limit.
  int perKind[static_cast<int>(HapticType::SoftImpact) + 1] = {};
  std::optional<HapticType> last;
};

// The function-local static is built on first use, so a call made during another file's static
// initialization still finds it ready.
HapticsState& state() {
  static HapticsState s;
  return s;
}

}  // namespace

void Haptics::Trigger(HapticType type) {
  auto& s = state();
  if (!s.enabled) return;
  int i = static_cast<int>(type);
  // Rejects integers cast to the enum that would index outside perKind, before anything is
  // recorded.
  if (i < 0 || i > static_cast<int>(HapticType::SoftImpact)) return;
  ++s.total;
  ++s.perKind[i];
  s.last = type;
  // Dropping the front entry keeps the order oldest first; it shifts the other 255, which is cheap
  // at this size.
  if (s.history.size() == kHistory) s.history.erase(s.history.begin());
  s.history.push_back(type);
  // Runs after the record is updated, so a backend that reads the counts sees this request
  // included.
  if (s.backend) s.backend(type, PatternOf(type));
}

bool Haptics::enabled() { return state().enabled; }
void Haptics::set_enabled(bool on) { state().enabled = on; }
void Haptics::SetBackend(Backend backend) { state().backend = std::move(backend); }
bool Haptics::hasBackend() { return static_cast<bool>(state().backend); }

HapticPattern Haptics::PatternOf(HapticType type) {
  // Phone feel on a rumble pad: impacts are one short bump of rising strength, the
  // notifications a longer buzz.
  switch (type) {
    case HapticType::Selection: return {0.f, 0.25f, 20};
    case HapticType::Success: return {0.3f, 0.6f, 120};
    case HapticType::Warning: return {0.5f, 0.5f, 150};
    case HapticType::Failure: return {0.8f, 0.4f, 250};
    case HapticType::LightImpact: return {0.2f, 0.4f, 30};
    case HapticType::MediumImpact: return {0.45f, 0.6f, 45};
    case HapticType::HeavyImpact: return {0.8f, 0.8f, 60};
    case HapticType::RigidImpact: return {0.3f, 1.f, 25};
    case HapticType::SoftImpact: return {0.5f, 0.15f, 60};
  }
  // Reached only by a value outside the enum, giving zero strengths and zero length. Without a
  // default label, compilers can warn when a new kind has no case.
  return {};
}

const char* Haptics::Name(HapticType type) {
  switch (type) {
    case HapticType::Selection: return "Selection";
    case HapticType::Success: return "Success";
    case HapticType::Warning: return "Warning";
    case HapticType::Failure: return "Failure";
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
    case HapticType::HeavyImpact: return "HeavyImpact";
    case HapticType::RigidImpact: return "RigidImpact";
    case HapticType::SoftImpact: return "SoftImpact";
  }
  return "Unknown";
}

int Haptics::count() { return state().total; }
int Haptics::count(HapticType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i <= static_cast<int>(HapticType::SoftImpact) ? state().perKind[i] : 0;
}
std::optional<HapticType> Haptics::lastType() { return state().last; }
// This is a reference to the live vector: a later Trigger or Clear changes it and can invalidate
// iterators into it.
const std::vector<HapticType>& Haptics::history() { return state().history; }

void Haptics::Clear() {
  auto& s = state();
  s.history.clear();
  s.total = 0;
  std::fill(std::begin(s.perKind), std::end(s.perKind), 0);
  s.last.reset();
}

}  // namespace hr
