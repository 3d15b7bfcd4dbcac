#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace Korvane::Game {

// Framework stock: hierarchy searches, bounds, an orthographic visibility test, Roman
// numerals, random picks, circle tests and the bridge to the maker's Android library.
class Util {
 public:
  // Calls a static method of "com.korvane.androidlib.Util". The Java bridge is absent on
  // this platform, so the call fails with two warnings (and the typed form returns T{}).
  static void AndroidLibCallStatic(const std::string& func);
  template <class T>
  static T AndroidLibCallStatic(const std::string& func) {
    AndroidLibCallStatic(func);
    return T{};
  }

  // World box over every renderer in the hierarchy; the zero box for null. With no
  // renderer at all the box is not a number.
  static hr::Bounds GetBounds(hr::GameObject* go);
  // Destroys the direct children whose names contain `substring` ("" matches all).
  static void DestroyChildrenWithSubString(hr::GameObject* parent, const std::string& substring, bool immediate);
  // Depth-first pre-order searches from `parent` (itself included), appending to outSet.
  // They always return false.
  static bool FindWithFullName(hr::GameObject* parent, const std::string& name, std::vector<hr::GameObject*>& outSet);
  static bool FindWithSubString(hr::GameObject* parent, const std::string& name, std::vector<hr::GameObject*>& outSet);
  static bool FindWithTag(hr::GameObject* parent, const std::string& tag, std::vector<hr::GameObject*>& outSet);
  // Whether a corner of the box, projected on z = 0, lies in the view of the orthographic
  // main camera. The view size is measured on the first call that finds a main camera.
  static bool IsInMainCamera(const hr::Bounds& b);
  static bool IsInMainCamera(hr::GameObject* go);
  // Roman numeral of min(number, 3999); "" for 0.
  static std::string ToRoman(uint32_t number);

  // Sets item to a random element; leaves it alone when arr is empty.
  template <class C, class T>
  static void GetRandomElement(const C& arr, T& item) {
    const int n = static_cast<int>(std::size(arr));
    if (n > 0) item = arr[static_cast<size_t>(hr::Random::Range(0, n))];
  }
  // Appends `amount` distinct random indices of arr to indexArr (all of them, in order, when
  // amount >= size). Indices already in indexArr are never drawn again; if too few remain,
  // the draw stops when they run out.
  template <class C>
  static void GetRandomAmountElementUnRepeat(const C& arr, int amount, std::vector<int>& indexArr) {
    const int n = static_cast<int>(std::size(arr));
    if (amount >= n) {
      for (int i = 0; i < n; ++i) indexArr.push_back(i);
      return;
    }
    if (amount <= 0) return;
    std::vector<bool> taken(static_cast<size_t>(n), false);
    int left = n;
    for (int i : indexArr)
      if (i >= 0 && i < n && !taken[static_cast<size_t>(i)]) {
        taken[static_cast<size_t>(i)] = true;
        --left;
      }
    for (int added = 0; added < amount && left > 0;) {
      int i = hr::Random::Range(0, n);
      if (taken[static_cast<size_t>(i)]) continue;
      taken[static_cast<size_t>(i)] = true;
      indexArr.push_back(i);
      --left;
      ++added;
    }
  }

  // A uniform random point of the disc of radius (radius_outer - radius_inner) around point.
  static hr::Vector2 PointOfRandom(hr::Vector2 point, float radius_outer, float radius_inner);
  static bool IsInRegion(float x_off, float y_off, float distance);
  // False only when the inner circle lies strictly inside the outer one.
  static bool IsIntersect(hr::Vector2 p_outer, float r_outer, hr::Vector2 p_inner, float r_inner);

  // View size of the main camera in world units; -1 until first measured.
  static inline float worldScreenHeight = -1.f;
  static inline float worldScreenWidth = -1.f;
  static inline float halfHeight = -1.f;
  static inline float halfWidth = -1.f;

 private:
  static void ComputeBoundsRecursive(hr::Transform* t, hr::Vector3& min, hr::Vector3& max);
};

}  // namespace Korvane::Game
