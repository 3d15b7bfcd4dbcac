#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/pool/GOPoolElement.h"

namespace Korvane::Game {

// Reusable copies of one template, parked inactive under a holder object. The pool never
// activates what it hands out: the caller activates, places and uses the object, then gives
// it back with Destroy.
class GOPool {
 public:
  // Without a parent the pool makes its own holder, "_pool_" + the source's name, at the
  // origin. The source itself is copied once into the holder and never touched again.
  GOPool(hr::GameObject* source, hr::GameObject* parent);

  // The first parked object in making order, or a new one; inactive and still under the
  // holder. Nothing once the holder is gone.
  hr::GameObject* Instantiate();
  // Parks `go` again when this pool handed it out: inactive, back under the holder with its
  // world pose kept and its local scale reset. False for anything else.
  bool Destroy(hr::GameObject* go);
  // Drops every element and destroys the holder (with the parked objects and the source
  // copy; objects handed out and placed elsewhere survive).
  void DestroyPool();

  hr::Ref<hr::GameObject> goParent;
  hr::Ref<hr::GameObject> goSource;
  std::vector<GOPoolElement> list;
};

// The name with every "(Clone)" removed and trailing white space trimmed.
std::string StripCloneSuffix(std::string name);

}  // namespace Korvane::Game
