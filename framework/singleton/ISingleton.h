#pragma once

namespace Korvane::Game {

// Implemented by both singleton bases; the set-up hook runs once the instance is obtained.
class ISingleton {
 public:
  virtual ~ISingleton() = default;
  virtual void OnSingletonInit() = 0;
};

}  // namespace Korvane::Game
