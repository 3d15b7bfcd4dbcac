/*
 * Adds up race time in the fixed step and writes it out in the frame update, which touches the
 * text just when the shown tenth changes.
 */
#include "game/ui/RaceTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerSystem.h"

std::string RaceTimer::Format(double seconds) {
  // Whole tenths, rounded down: the display never shows a time the racer has not reached.
  long long tenths = seconds > 0.0 && std::isfinite(seconds) ? static_cast<long long>(seconds * 10.0 + 1e-6) : 0;
  char buf[32];
  // For 62.04 seconds tenths is 620: 620 / 600 is 1, 620 / 10 % 60 is 2 and 620 % 10 is 0, giving
  // 1:02.0.
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return buf;
}

void RaceTimer::FixedUpdate() {
  PlayerSystem* r = racer.get();
  if (r && r->startMove && !r->IsFinish() && !r->IsDie()) seconds_ += hr::Time::deltaTime();
}

void RaceTimer::Update() {
  const int tenths = static_cast<int>(seconds_ * 10.0 + 1e-6);
  if (!text || tenths == shownTenths_) return;
  // Starts at -1, so the first pass with a text writes 0:00.0.
  shownTenths_ = tenths;
  text->text = Format(seconds_);
}

void RaceTimer::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("racer", racer);
  v("text", text);
}
