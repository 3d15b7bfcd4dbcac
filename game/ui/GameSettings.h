#pragma once
#include <string>

#include "engine/core/PlayerPrefs.h"

// The player's own settings beyond the race's two switches ("Sound" and "Buzz" stay in the
// preferences): camera shake, the speed blur, colour-blind marks, the control scheme and the
// stick, the keys, and whether the first race's lessons were given. They live in their own
// file beside the preferences, "settings.json", kept like the preferences (a lock, atomic
// writes, a corrupt file moved aside and said once in the log, a bad value read as the
// default with a warning). One store a run: the settings outlive every scene load.
class GameSettings {
 public:
  enum class Controls { Stick = 0, Halves = 1 };  // the joystick, or two steering halves
  enum class StickSide { Follow = 0, Left = 1, Right = 2 };  // under the finger, or fixed
  // What a key steers or holds; keys remap these, the gamepad's buttons too.
  enum class Action { Left = 0, Right = 1, Speed = 2 };
  static constexpr int kActions = 3;
  // The first race's lessons, each shown once.
  enum class Prompt { Hold = 0, Steer = 1, HitFromBehind = 2, Deadly = 3 };
  static constexpr int kPrompts = 4;

  static constexpr int kStickSizeMin = 60, kStickSizeMax = 160;  // percent of the usual ring

  GameSettings() = default;  // in memory: nothing read or written
  explicit GameSettings(const std::string& path);
  // "settings.json" in the folder of the preferences file `prefsPath`.
  static std::string PathBeside(const std::string& prefsPath);

  // The run's settings, set up with the scenes; never null once set up (tests set their own).
  static GameSettings& Current();
  static void SetCurrent(GameSettings* s);

  bool shake() const;
  bool blur() const;
  bool marks() const;
  Controls controls() const;
  StickSide stickSide() const;
  int stickSize() const;
  // The key the player chose for `a`, as the window names keys ("Left", "J", "Space"), and
  // the gamepad button that speeds up ("a", "b", "x", "y", "rightshoulder"; the stick and the
  // d-pad always steer). "" for none chosen: the usual keys, the pad's A.
  std::string key(Action a) const;
  std::string padButton() const;
  bool promptShown(Prompt p) const;
  // Every lesson was given: the next race is not the first.
  bool firstRaceDone() const;

  void setShake(bool on);
  void setBlur(bool on);
  void setMarks(bool on);
  void setControls(Controls c);
  void setStickSide(StickSide s);
  void setStickSize(int percent);
  void setKey(Action a, const std::string& key);
  void setPadButton(const std::string& button);
  void markPromptShown(Prompt p);
  void setFirstRaceDone(bool done);

  static const char* ActionName(Action a);  // "left", "right", "speed"
  static const char* ControlsName(Controls c);
  static const char* StickSideName(StickSide s);

  // Written at each change; false (and the change kept in memory) when it could not be.
  bool save() { return store_.Save(); }
  const std::string& path() const { return store_.path(); }
  // Takes up what another game stored since.
  void refresh() { store_.refresh(); }
  // The store under the settings, for a platform that keeps its files itself (the page).
  hr::PrefsStore& store() { return store_; }

 private:
  void rules();
  bool flag(const char* key, bool def) const;
  void setFlag(const char* key, bool on);

  hr::PrefsStore store_;
};
