#include "game/ui/SettingsPage.h"

#include "engine/ui/Button.h"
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
    if (r.next) r.next();
    Refresh();
    if (changed) changed(name);
    return true;
  }
  return false;
}

std::string SettingsPage::Value(const std::string& name) const {
  for (const Row& r : rows)
    if (r.name == name) return r.read ? r.read() : "";
  return "";
}

void SettingsPage::Refresh() {
  for (Row& r : rows)
    if (r.value && r.read) r.value->text = r.read();
}

void SettingsPage::visit(hr::FieldVisitor& v) { Behaviour::visit(v); }
