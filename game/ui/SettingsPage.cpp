/*
 * Runs a list of settings rows: a tap either moves a row on through its next callback or, for a
 * key row, waits for a key press that Key hands to take. waiting_ names the waiting row, and the
 * key capture on the UI module is set and cleared along with it.
 */
#include "game/ui/SettingsPage.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/Text.h"

void SettingsPage::Awake() {
  hr::Ref<SettingsPage> self(this);
  for (const Row& r : rows) {
    if (!r.button) continue;
    std::string name = r.name;
    r.button->onClick.AddListener([self, name] {
      if (self) self->Next(name);
    });
  }
  Refresh();
}

bool SettingsPage::Next(const std::string& name) {
  for (Row& r : rows) {
    if (r.name != name) continue;
    if (r.take) {
      // Ends the wait of another key row first, so its prompt gives way to its value again.
      stopWaiting();
      waiting_ = name;
      if (r.value) r.value->text = "PRESS A KEY";
      if (auto* ui = hr::Engine::current().module<hr::UiModule>()) {
        hr::Ref<SettingsPage> self(this);
        ui->keyCapture = [self](const std::string& key) { return self && self->Key(key); };
      }
      return true;
    }
    if (r.next) r.next();
    Refresh();
    if (changed) changed(name);
    return true;
  }
  return false;
}

bool SettingsPage::Key(const std::string& key) {
  if (waiting_.empty()) return false;
  // Copied before stopWaiting clears waiting_, since the name is still needed to find the row.
  const std::string name = waiting_;
  stopWaiting();
  if (key != "Escape")
    for (Row& r : rows)
      if (r.name == name && r.take) r.take(key);
  Refresh();
  if (changed) changed(name);
  return true;
}

void SettingsPage::stopWaiting() {
  if (waiting_.empty()) return;
  waiting_.clear();
  if (auto* ui = hr::Engine::current().module<hr::UiModule>()) ui->keyCapture = nullptr;
  Refresh();
}

std::string SettingsPage::Value(const std::string& name) const {
  for (const Row& r : rows)
    if (r.name == name) return r.read ? r.read() : "";
  return "";
}

void SettingsPage::Refresh() {
  // The waiting row is passed over, or a refresh would wipe its prompt.
  for (Row& r : rows)
    if (r.value && r.read && r.name != waiting_) r.value->text = r.read();
}

void SettingsPage::visit(hr::FieldVisitor& v) { Behaviour::visit(v); }
