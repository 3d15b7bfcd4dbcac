#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The title screen over the race's ready screen, shown as a run starts: the game's name and
// its entries (Race and the others the scene gives it), with Settings, Help and Credits as
// pages of the same overlay. Race takes the overlay away and leaves the ready screen, so a
// returning player is one tap from launch to the start. The overlay's shade takes every tap,
// so nothing under it starts the race.
class TitleMenu : public hr::Behaviour {
  HR_COMPONENT(TitleMenu)

 public:
  hr::Ref<hr::Transform> overlay;
  hr::Ref<hr::Transform> readyScreen;  // hidden under the overlay, back when it goes
  // The pages by name; "title" is the first one shown. Exactly one is shown while up.
  std::vector<hr::Ref<hr::Transform>> pages;
  std::vector<std::string> pageNames;
  std::function<void()> onRace;  // the overlay went away
  // Words that name keys: shown only where there may be keys (not on a phone's touch screen).
  std::vector<hr::Ref<hr::GameObject>> keysOnly;

  // Shows page `name` (unknown: nothing changes).
  void Show(const std::string& name);
  // Back to the title page from another one.
  void Back() { Show("title"); }
  // Takes the overlay away: the ready screen is what is left.
  void Race();
  bool IsUp() const;
  // The page shown, or "" while the overlay is away.
  std::string Page() const;

  void visit(hr::FieldVisitor& v) override;
};
