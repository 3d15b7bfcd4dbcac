#include "engine/render/detail/SceneScale.h"

#include <algorithm>
#include <cmath>

namespace hr {

SceneScale::SceneScale(double budgetSeconds, float lowest) : budget_(budgetSeconds), lowest_(std::min(1.f, lowest)) {}

float SceneScale::frame(double seconds) {
  if (!(seconds > 0.0) || seconds > 0.25) return scale_;
  sum_ += seconds;
  if (++count_ < kWindow) return scale_;
  const double mean = sum_ / count_;
  sum_ = 0.0;
  count_ = 0;
  // Most of a slow frame is pixels, which go with the square of the scale: aim the next
  // scale at the budget, in steps, never more than three at once.
  if (mean > budget_ * 1.05 && scale_ > lowest_) {
    const float aim = scale_ * static_cast<float>(std::sqrt(budget_ / mean));
    const float steps = std::clamp(std::ceil((scale_ - aim) / kStep), 1.f, 3.f);
    scale_ = std::max(lowest_, std::round((scale_ - steps * kStep) / kStep) * kStep);
  } else if (scale_ < 1.f) {
    // One step up only when the frame would still fit with the pixels it adds.
    const float up = std::min(1.f, scale_ + kStep);
    if (mean * (up * up) / (scale_ * scale_) < budget_ * 0.95) scale_ = std::round(up / kStep) * kStep;
  }
  return scale_;
}

}  // namespace hr
