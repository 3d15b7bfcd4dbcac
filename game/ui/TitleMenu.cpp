/*
 * Switches between the title overlay, with one of its pages, and the ready screen. Pages and names
 * are matched by index, and whether the menu is up is read from the overlay's active flag, not
 * stored apart.
 */
#include "game/ui/TitleMenu.h"

#include "engine/core/Input.h"

void TitleMenu::Show(const std::string& name) {
  // The list's size stands for not found, so an unknown name returns before any object is touched.
  size_t which = pageNames.size();
  for (size_t i = 0; i < pageNames.size(); ++i)
    if (pageNames[i] == name) which = i;
  if (which == pageNames.size()) return;
  if (overlay) overlay->gameObject()->SetActive(true);
  if (readyScreen) readyScreen->gameObject()->SetActive(false);
  for (auto& k : keysOnly)
    if (k) k->SetActive(hr::Input::hasKeyboard());
  for (size_t i = 0; i < pages.size(); ++i)
    if (hr::Transform* p = pages[i].get()) p->gameObject()->SetActive(i == which);
}

void TitleMenu::Race() {
  // A second call finds the overlay inactive and returns, so onRace does not run twice for one
  // showing.
  if (!IsUp()) return;
  if (overlay) overlay->gameObject()->SetActive(false);
  if (readyScreen) readyScreen->gameObject()->SetActive(true);
  if (onRace) onRace();
}

bool TitleMenu::IsUp() const { return overlay && overlay->gameObject()->activeSelf(); }

std::string TitleMenu::Page() const {
  if (!IsUp()) return "";
  for (size_t i = 0; i < pages.size() && i < pageNames.size(); ++i)
    if (pages[i] && pages[i]->gameObject()->activeSelf()) return pageNames[i];
  return "";
}

void TitleMenu::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("overlay", overlay);
  v("readyScreen", readyScreen);
  v("pages", pages);
  v("pageNames", pageNames);
  v("keysOnly", keysOnly);
}
