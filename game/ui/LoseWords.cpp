/*
 * Turns the share of the track covered into a line of encouragement, chosen by thresholds and
 * written when the component is enabled.
 */
#include "game/ui/LoseWords.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"
#include "game/player/PlayerSystem.h"
#include "game/ui/ProgressStrip.h"

std::string LoseWords::For(float fraction) {
  // NaN would pass through clamp, and turning it into an int is undefined, so it becomes 0.
  const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.f, 1.f) : 0.f;
  // Rounded down: 99.6 % of the way is not the whole way.
  const std::string way = std::to_string(static_cast<int>(std::floor(f * 100.f))) + "% of the way";
  // Tested on the unrounded share: 0.845 reads "past halfway: 84% of the way".
  if (f >= 0.85f) return "so close: " + way + " - have another go!";
  if (f >= 0.5f) return "past halfway: " + way + " - have another go!";
  if (f >= 0.15f) return way + " down - have another go!";
  return "a rough start: " + way + " - have another go!";
}

void LoseWords::OnEnable() {
  if (!text) return;
  PlayerSystem* r = racer.get();
  ProgressStrip* s = strip.get();
  // A missing racer or strip reads as the start of the track.
  text->text = For(r && s ? s->Fraction(r->curWayIndex) : 0.f);
}

void LoseWords::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("text", text);
  v("racer", racer);
  v("strip", strip);
}
