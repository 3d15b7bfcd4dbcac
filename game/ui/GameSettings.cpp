/*
 * Keeps the player's settings as integers and strings in a PrefsStore, behind typed getters and
 * setters. The constructor with a path opens the store and gives it the allowed ranges before a
 * getter can run. Setters change the store and then save; key names are checked both on the way in
 * and on the way out. Other code reaches the settings through Current().
 */
#include "game/ui/GameSettings.h"

#include <algorithm>
#include <filesystem>

namespace {

// Not owned: whoever calls SetCurrent must keep the object alive while it is set.
GameSettings* g_current = nullptr;

// Indexed by the value of Action, so the order here must match that enum.
const char* const kKeyNames[GameSettings::kActions] = {"keyLeft", "keyRight", "keySpeed"};
const char* const kPromptKey = "prompts";

// A key name as the window gives them: short and printable ("Left Shift" has a space inside),
// since the file is the player's to edit.
bool usableKeyName(const std::string& k) {
  if (k.empty() || k.size() > 24 || k.front() == ' ' || k.back() == ' ') return false;
  // Bytes above 127 fail as well: they are negative where char is signed and above '~' where it is
  // not.
  for (char c : k)
    if (c < ' ' || c > '~') return false;
  return true;
}

}  // namespace

GameSettings::GameSettings(const std::string& path) : store_(path, "settings") { rules(); }

std::string GameSettings::PathBeside(const std::string& prefsPath) {
  return (std::filesystem::path(prefsPath).parent_path() / "settings.json").string();
}

GameSettings& GameSettings::Current() {
  // Serves callers until SetCurrent is given an object, and again after it is given null. Changes
  // made here are not carried over to that object.
  static GameSettings memoryOnly;
  return g_current ? *g_current : memoryOnly;
}

void GameSettings::SetCurrent(GameSettings* s) { g_current = s; }

void GameSettings::rules() {
  // "controls" shares the flags' range because its enum has just the values 0 and 1.
  for (const char* k : {"shake", "blur", "marks", "controls", "firstRace"}) store_.setRule(k, {0, 1, false});
  store_.setRule("stickSide", {0, 2, false});
  store_.setRule("stickSize", {kStickSizeMin, kStickSizeMax, false});
  // One bit for each lesson: with four of them the highest value is 15. A new Prompt needs
  // kPrompts raised, or its bit falls outside this range.
  store_.setRule(kPromptKey, {0, (1 << kPrompts) - 1, false});
}

bool GameSettings::flag(const char* key, bool def) const { return store_.GetInt(key, def ? 1 : 0) != 0; }

void GameSettings::setFlag(const char* key, bool on) {
  // The default passed is the opposite of `on`, so a stored value that can't be read never looks
  // like a match and gets written over. A missing key is written even when `on` equals the
  // getter's default.
  if (store_.HasKey(key) && flag(key, !on) == on) return;
  store_.SetInt(key, on ? 1 : 0);
  save();
}

bool GameSettings::shake() const { return flag("shake", true); }
bool GameSettings::blur() const { return flag("blur", true); }
bool GameSettings::marks() const { return flag("marks", false); }
GameSettings::Controls GameSettings::controls() const { return static_cast<Controls>(store_.GetInt("controls", 0)); }
GameSettings::StickSide GameSettings::stickSide() const {
  return static_cast<StickSide>(store_.GetInt("stickSide", 0));
}
int GameSettings::stickSize() const { return store_.GetInt("stickSize", 100); }

std::string GameSettings::key(Action a) const {
  // Checked on reading too, since a stored name need not have come through setKey; an unusable one
  // counts as none chosen.
  std::string k = store_.GetString(kKeyNames[static_cast<int>(a)], "");
  return usableKeyName(k) ? k : "";
}

std::string GameSettings::padButton() const {
  std::string b = store_.GetString("padSpeed", "");
  return usableKeyName(b) ? b : "";
}

bool GameSettings::promptShown(Prompt p) const { return (store_.GetInt(kPromptKey, 0) >> static_cast<int>(p)) & 1; }

bool GameSettings::firstRaceDone() const { return flag("firstRace", false); }

void GameSettings::setShake(bool on) { setFlag("shake", on); }
void GameSettings::setBlur(bool on) { setFlag("blur", on); }
void GameSettings::setMarks(bool on) { setFlag("marks", on); }
void GameSettings::setFirstRaceDone(bool done) { setFlag("firstRace", done); }

void GameSettings::setControls(Controls c) {
  store_.SetInt("controls", static_cast<int>(c));
  save();
}

void GameSettings::setStickSide(StickSide s) {
  store_.SetInt("stickSide", static_cast<int>(s));
  save();
}

void GameSettings::setStickSize(int percent) {
  // Out of range sizes are pulled in, not refused: 200 is stored as 160.
  store_.SetInt("stickSize", std::clamp(percent, kStickSizeMin, kStickSizeMax));
  save();
}

void GameSettings::setKey(Action a, const std::string& key) {
  // An unusable name leaves the earlier choice in place and saves nothing.
  if (!usableKeyName(key)) return;
  store_.SetString(kKeyNames[static_cast<int>(a)], key);
  save();
}

void GameSettings::setPadButton(const std::string& button) {
  if (!usableKeyName(button)) return;
  store_.SetString("padSpeed", button);
  save();
}

void GameSettings::markPromptShown(Prompt p) {
  if (promptShown(p)) return;
  // Adds this lesson's bit to the others. With Hold and Steer given the value is 3; HitFromBehind
  // makes it 3 | 4 = 7.
  store_.SetInt(kPromptKey, store_.GetInt(kPromptKey, 0) | (1 << static_cast<int>(p)));
  // Once the last bit is in (15), the first race counts as done, and the one save below stores
  // both values.
  if (store_.GetInt(kPromptKey, 0) == (1 << kPrompts) - 1) store_.SetInt("firstRace", 1);
  save();
}

const char* GameSettings::ActionName(Action a) {
  switch (a) {
    case Action::Left: return "left";
    case Action::Right: return "right";
    case Action::Speed: return "speed";
  }
  return "";
}

const char* GameSettings::ControlsName(Controls c) { return c == Controls::Halves ? "halves" : "stick"; }

const char* GameSettings::StickSideName(StickSide s) {
  switch (s) {
    case StickSide::Left: return "left";
    case StickSide::Right: return "right";
    case StickSide::Follow: break;
  }
  return "follow";
}
