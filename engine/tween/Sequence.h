#pragma once
#include "engine/tween/Tween.h"

namespace hr {

// Tweens laid out on one timeline and played as one: Append puts a tween after everything
// so far, Join runs it alongside the last appended one, Insert places it at a time. A tween
// handed to a sequence stops running on its own; the sequence drives it (its own delay
// counts as part of its slot). Build the timeline before the first update: changes after
// the sequence has started are ignored with a warning.
class Sequence : public Tween {
 public:
  // A new, empty sequence on the current engine.
  static Sequence Create();

  Sequence& Append(const Tween& t);
  Sequence& Join(const Tween& t);
  Sequence& Insert(float at, const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Callback cb);
  Sequence& InsertCallback(float at, Callback cb);

 private:
  using Tween::Tween;
};

}  // namespace hr
