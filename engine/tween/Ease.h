#pragma once

namespace hr {

// Easing curves of the tweening library. Each maps normalised time t in [0, 1] to a
// progress value that starts at 0 and ends at 1 (Back and Elastic overshoot in between).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

namespace Easing {

// The ease a tween gets when none is set.
inline constexpr Ease kDefault = Ease::OutQuad;
// Overshoot of the Back curves unless a tween sets its own.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress at normalised time t (clamped to [0, 1]).
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
// The curve's name as written in the enumeration ("OutBack"); "Unknown" for other values.
const char* Name(Ease ease);

}  // namespace Easing
}  // namespace hr
