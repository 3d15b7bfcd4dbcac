#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// The keep-one step of the service components at creation: a copy that finds a live
// instance destroys its whole object; the first marks its object to survive scene loads and
// becomes the instance. True when `self` is the instance.
template <class T>
bool KeepOne(T* self, hr::Ref<T>& instance) {
  if (instance) {
    hr::Destroy(self->gameObject());
    return false;
  }
  hr::DontDestroyOnLoad(self->gameObject());
  instance = self;
  return true;
}
