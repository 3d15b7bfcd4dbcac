/*
 * Copies the money total into the text whenever it changes.
 */
#include "game/ui/WalletShow.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

void WalletShow::Start() { Update(); }

void WalletShow::Update() {
  UIManager* m = ui.get();
  hr::Text* t = text.get();
  // shown_ starts at -1, so a total of 0 is still written.
  if (!m || !t || m->allMoneyNum == shown_) return;  // a new text lays itself out again
  shown_ = m->allMoneyNum;
  t->text = std::to_string(shown_);
}

void WalletShow::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("text", text);
  v("ui", ui);
}
