#pragma once
#include <algorithm>
#include <vector>

namespace hr {

// One key of a curve: a value at a time, with the slopes on either side.
struct Keyframe {
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;
  float outTangent = 0.f;
};

// A float-to-float curve made of cubic Hermite segments between keys, flat outside the
// first and last key (as a level designer's curve in the common engine reads).
class AnimationCurve {
 public:
  std::vector<Keyframe> keys;  // sorted by time

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) { sort(); }
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
  }
  static AnimationCurve Constant(float t0, float t1, float v) { return Linear(t0, v, t1, v); }

  void AddKey(Keyframe k) {
    keys.push_back(k);
    sort();
  }
  int length() const { return static_cast<int>(keys.size()); }

  // 0 for a curve without keys.
  float Evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    float s = (t - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
  }

  bool operator==(const AnimationCurve& o) const {
    if (keys.size() != o.keys.size()) return false;
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i].time != o.keys[i].time || keys[i].value != o.keys[i].value ||
          keys[i].inTangent != o.keys[i].inTangent || keys[i].outTangent != o.keys[i].outTangent)
        return false;
    return true;
  }

 private:
  void sort() {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  }
};

}  // namespace hr
