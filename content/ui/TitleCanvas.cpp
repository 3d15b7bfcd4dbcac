/*
 * Builds the title overlay with its title, settings, help and credits pages, and keeps the launch
 * flags around it. The flags sit in one module on the engine: the free functions at the end of the
 * code set and read them, and Build looks at them for the editor's entry. Build puts a TitleMenu
 * on the canvas, makes the pages hidden and hands them over by name; the page entries and back
 * buttons then call that menu to move between them. Settings rows carry closures that read and
 * write GameSettings or the UIManager, and a change is passed on to the scene's settings.
 * OfferEditor has to run before Build, since the entries are laid out once.
 */
#include "content/ui/TitleCanvas.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "content/scene/OpponentRig.h"
#include "content/scene/SceneKit.h"
#include "content/scene/SceneSettings.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GameSettings.h"
#include "game/ui/SettingsPage.h"
#include "game/ui/TitleMenu.h"
#include "game/ui/UIManager.h"

using hr::Color;
using hr::Vector2;
using SceneKit::UiChild;
using UiKit::Label;
using UiKit::OutlinedLabel;
using UiKit::Picture;

namespace {

// Launch flags kept on the engine rather than in globals, so each engine has its own set and they
// outlast the canvas. `pending` is used up by the first TakeTitleAtLaunch, while `player` stays as
// set for the rest of the run.
struct TitleState : hr::EngineModule {
  bool pending = false;
  bool player = false;  // the run is a person's: lessons and a first track for them
  bool editor = false;  // the run can hand over to the track editor
  bool editorAsked = false;
};

// Adds the module on first use, so the functions below work in any order and read false for a flag
// nobody has set.
TitleState& state(hr::Engine& e) {
  if (auto* s = e.module<TitleState>()) return *s;
  return *e.addModule<TitleState>();
}

const Color kRaceGreen = Color::Hex(0x40c057);
const Color kEntryBlue = Color::Hex(0x4dabf7);
const Color kBackGrey = Color::Hex(0x748ffc);
const Color kInk = Color::Hex(0x212529);

// Fills its parent and starts inactive, so a new page stays out of sight until the menu shows it.
hr::RectTransform* page(const char* name, hr::Transform* parent) {
  hr::RectTransform* p = UiChild(name, parent, {0, 0}, {1, 1}, {}, {});
  p->gameObject()->SetActive(false);
  return p;
}

// The listener holds a Ref and tests it, so a press after the menu is gone does nothing. The
// keyboard and gamepad shortcuts press the same button as a tap.
hr::Button* backButton(hr::Transform* page, TitleMenu* menu) {
  hr::Button* b = UiKit::WordButton("BackBtn", page, {0.5f, 0.06f}, {}, {360, 96}, "BACK", 44, kBackGrey);
  b->shortcuts = {"Escape", "Backspace", "PadB"};
  hr::Ref<TitleMenu> m(menu);
  b->onClick.AddListener([m] {
    if (m) m->Back();
  });
  return b;
}

void heading(hr::Transform* page, const std::string& words) {
  OutlinedLabel("Heading", page, {0.5f, 0.92f}, {}, {680, 100}, words, 72, Color::white());
}

// --- the help page's pictures, each in a 128 square ---

std::shared_ptr<hr::Texture> fingerIcon() {
  auto t = UiKit::Blank(128, 128);
  // The absolute value turns the disc's edge into a band: 4 either side of radius 44, so a ring
  // from 40 to 48 around the solid disc of 22.
  UiKit::Paint(*t, Color(1, 1, 1, 0.5f), [](Vector2 p) { return std::abs(UiKit::CircleDistance(p, {64, 64}, 44)) - 4; });
  UiKit::Paint(*t, Color::white(), [](Vector2 p) { return UiKit::CircleDistance(p, {64, 64}, 22); });
  return t;
}

std::shared_ptr<hr::Texture> dragIcon() {
  auto t = UiKit::Blank(128, 128);
  UiKit::Paint(*t, Color::white(), [](Vector2 p) { return UiKit::CircleDistance(p, {64, 64}, 18); });
  // Mirrors one arrow to both sides of the disc. For side 1 the head runs from x 102 to its tip at
  // 122 and the shaft from 90 to 106, so the two overlap and leave no gap; side -1 gives a tip at
  // 6.
  for (float side : {-1.f, 1.f}) {
    const Vector2 head[3] = {{64 + side * 58, 64}, {64 + side * 38, 84}, {64 + side * 38, 44}};
    UiKit::Paint(*t, Color::Hex(0xffe066), [&](Vector2 p) {
      return std::min(UiKit::PolygonDistance(p, head, 3),
                      UiKit::SegmentDistance(p, {64 + side * 26, 64}, {64 + side * 42, 64}, 6));
    });
  }
  return t;
}

std::shared_ptr<hr::Texture> hitIcon() {
  auto t = UiKit::Blank(128, 128);
  // An opponent ahead (up the picture) and the racer behind it, an arrow between.
  UiKit::Paint(*t, Color::Hex(0x4dabf7), [](Vector2 p) { return UiKit::CircleDistance(p, {64, 96}, 24); });
  UiKit::Paint(*t, Color::white(), [](Vector2 p) { return UiKit::CircleDistance(p, {64, 28}, 22); });
  // Painted over the white disc, which leaves a white rim 7 wide; in the other order the white
  // would cover the red.
  UiKit::Paint(*t, Color::Hex(0xe03131), [](Vector2 p) { return UiKit::CircleDistance(p, {64, 28}, 15); });
  const Vector2 head[3] = {{64, 70}, {50, 54}, {78, 54}};
  UiKit::Paint(*t, Color::Hex(0xffe066), [&](Vector2 p) { return UiKit::PolygonDistance(p, head, 3); });
  return t;
}

std::shared_ptr<hr::Texture> deadlyIcon() {
  auto t = UiKit::Blank(128, 128);
  // A car's side and a stone, struck through.
  UiKit::Paint(*t, Color::Hex(0xfa5252), [](Vector2 p) { return UiKit::BoxDistance(p, {46, 78}, {34, 16}, 6); });
  UiKit::Paint(*t, Color::Hex(0x343a40), [](Vector2 p) {
    return std::min(UiKit::CircleDistance(p, {26, 60}, 9), UiKit::CircleDistance(p, {66, 60}, 9));
  });
  UiKit::Paint(*t, Color::Hex(0xadb5bd), [](Vector2 p) { return UiKit::CircleDistance(p, {92, 36}, 24); });
  // The cross goes on last so that it lies over both the car and the stone.
  UiKit::Paint(*t, Color::white(), [](Vector2 p) {
    return std::min(UiKit::SegmentDistance(p, {14, 14}, {114, 114}, 7), UiKit::SegmentDistance(p, {14, 114}, {114, 14}, 7));
  });
  return t;
}

std::shared_ptr<hr::Texture> boardsIcon() {
  auto t = UiKit::Blank(128, 128);
  const uint32_t shades[3] = {0x74c0fc, 0x4dabf7, 0x1c7ed6};
  // Centre and half-height both grow by 18 a step, so the boards share a foot at y 16 while their
  // tops rise: 44, 80, then 116. The yellow disc is painted afterwards to lie over the tallest
  // one's top.
  for (int i = 0; i < 3; ++i)
    UiKit::Paint(*t, Color::Hex(shades[i]),
                 [i](Vector2 p) { return UiKit::BoxDistance(p, {24.f + i * 40.f, 30.f + i * 18.f}, {17, 14.f + i * 18.f}, 4); });
  UiKit::Paint(*t, Color::Hex(0xffd43b), [](Vector2 p) { return UiKit::CircleDistance(p, {104, 112}, 12); });
  return t;
}

void helpRow(hr::Transform* page, int i, std::shared_ptr<hr::Texture> icon, const std::string& big,
             const std::string& small) {
  // Rows step down from 0.78 to 0.28 for the fifth. At the 1280 reference height a step is 160,
  // which leaves 20 between cards 140 tall.
  const float y = 0.78f - 0.125f * static_cast<float>(i);
  hr::Image* card = Picture("Help" + std::to_string(i), page, {0.5f, y}, {0.5f, y}, {}, {640, 140},
                            UiKit::RoundedBox(640, 140, 28.f, Color(0, 0, 0, 0.4f), Color(0, 0, 0, 0.5f)),
                            Color::white(), false);
  Picture("Icon", card->transform(), {0, 0.5f}, {0, 0.5f}, {78, 0}, {112, 112}, std::move(icon), Color::white(), false);
  // Centred at 380 and 440 wide, the words run from 160 to 600, clear of the icon, which ends at
  // 134, and inside the card's 640. Both lines shrink to fit instead of running over the edge.
  hr::Text* a = Label("Words", card->transform(), {0, 0.5f}, {0, 0.5f}, {380, 22}, {440, 56}, big, 40,
                      Color::Hex(0xffe066));
  a->alignment = hr::TextAnchor::MiddleLeft;
  UiKit::FitToRect(a, 24);
  hr::Text* b = Label("More", card->transform(), {0, 0.5f}, {0, 0.5f}, {380, -28}, {440, 44}, small, 26,
                      Color::white(), false);
  b->alignment = hr::TextAnchor::MiddleLeft;
  UiKit::FitToRect(b, 18);
}

void buildHelp(hr::Transform* p, TitleMenu* menu) {
  heading(p, "HOW TO PLAY");
  helpRow(p, 0, fingerIcon(), "TAP, THEN HOLD", "tap to start; hold to speed up");
  helpRow(p, 1, dragIcon(), "DRAG TO STEER", "slide your finger left or right");
  helpRow(p, 2, hitIcon(), "HIT FROM BEHIND", "run into racers' backs to knock them out");
  helpRow(p, 3, deadlyIcon(), "AVOID THESE", "car sides and stones end your race");
  helpRow(p, 4, boardsIcon(), "LAND FAR", "the board you stop on multiplies your coins");
  // Both lines join the menu's `keysOnly` list, together with the title page's own line of keys,
  // so the menu can treat them as one group.
  for (hr::Text* keys :
       {Label("Keys", p, {0.5f, 0.18f}, {0.5f, 0.18f}, {}, {660, 44},
              "keys: \u2190 \u2192 steer \u00b7 Space speeds up \u00b7 Esc pauses", 26, Color::white(), false),
        Label("Pad", p, {0.5f, 0.145f}, {0.5f, 0.145f}, {}, {660, 44}, "gamepad: stick steers \u00b7 A speeds up", 26,
              Color::white(), false)})
    menu->keysOnly.emplace_back(keys->gameObject());
  backButton(p, menu);
}

void buildCredits(hr::Transform* p, TitleMenu* menu) {
  heading(p, "CREDITS");
  Picture("Card", p, {0.5f, 0.6f}, {0.5f, 0.6f}, {}, {680, 560},
          UiKit::RoundedBox(680, 560, 32.f, Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0.55f)), Color::white(), false);
  const char* lines[] = {"HILLRUSH", "made by the Hillrush team", "", "built on SDL2, OpenGL, Bullet Physics,",
                         "OpenAL Soft, nlohmann-json, stb and CLI11", "text in DejaVu Sans", "",
                         "every picture and sound is made in code"};
  // The first line is the game's name, larger and with a deeper step below it: 0.76, 0.685, then
  // 0.05 for each further line.
  float y = 0.76f;
  int i = 0;
  for (const char* l : lines) {
    const bool name = i == 0;
    Label("Line" + std::to_string(i++), p, {0.5f, y}, {0.5f, y}, {}, {660, 50}, l, name ? 56 : 30, Color::white(), name);
    y -= name ? 0.075f : 0.05f;
  }
  backButton(p, menu);
}

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

// Works byte by byte, so it suits plain key and button names. The cast to unsigned char is needed
// because toupper is undefined for a negative char.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A key row's value: the key chosen, or the usual ones.
std::string keyWords(const std::string& key, GameSettings::Action a) {
  if (!key.empty()) return upper(key);
  switch (a) {
    case GameSettings::Action::Left: return "\u2190 OR A";
    case GameSettings::Action::Right: return "\u2192 OR D";
    // Speed leaves the switch for the return below, which also gives the function a result for a
    // value outside the enum.
    case GameSettings::Action::Speed: break;
  }
  return "\u2191 OR SPACE";
}

// No stored button means the default, shown as A; the shoulder button is spelled out because its
// stored name has no space.
std::string padWords(const std::string& button) {
  if (button.empty()) return "A";
  if (button == "rightshoulder") return "RIGHT SHOULDER";
  return upper(button);
}

// The rows keep a plain pointer to `s`, so the settings must outlive this page. `scene` is shared,
// and the page's `changed` callback keeps its own hold on it.
void buildSettings(hr::Transform* p, TitleMenu* menu, UIManager* ui, GameSettings& s,
                   std::shared_ptr<SceneSettings> scene) {
  heading(p, "SETTINGS");
  auto* pageComp = p->gameObject()->AddComponent<SettingsPage>();
  GameSettings* gs = &s;
  hr::Ref<UIManager> uiRef(ui);
  int n = 0;
  // Adds one row under the last, so the order of the calls is the order on screen. A step of 0.056
  // is about 72 units at the reference height, just over the button's 64. It captures locals by
  // reference and is only for use while building; the closures it stores must capture by value.
  auto row = [&](const std::string& name, const std::string& words, std::function<std::string()> read,
                 std::function<void()> next) {
    const float y = 0.845f - 0.056f * static_cast<float>(n++);
    hr::Text* label = Label(name + "Label", p, {0, y}, {0, y}, {220, 0}, {360, 64}, words, 32, Color::white());
    label->alignment = hr::TextAnchor::MiddleLeft;
    UiKit::Outlined(label, 2);
    // Calls `read` for the first words, so this has to come before `read` is moved into the row
    // below.
    hr::Button* b = UiKit::WordButton(name + "Btn", p, {1, y}, {-170, 0}, {280, 64}, read(), 28, kEntryBlue);
    auto* words2 = b->transform()->Find("Words");
    SettingsPage::Row r;
    r.name = name;
    r.button = b;
    r.value = words2 ? words2->GetComponent<hr::Text>() : nullptr;
    r.read = std::move(read);
    r.next = std::move(next);
    pageComp->rows.push_back(std::move(r));
  };
  // Sound and vibration belong to the UIManager, so these rows go through its click handlers
  // instead of setting the flags. Without a UIManager they read ON and a tap does nothing.
  row("sound", "SOUND", [uiRef] { return onOff(!uiRef || uiRef->soundOn); }, [uiRef] {
    if (uiRef) uiRef->OnSoundBtnClick();
  });
  row("buzz", "VIBRATION", [uiRef] { return onOff(!uiRef || uiRef->buzzOn); }, [uiRef] {
    if (uiRef) uiRef->OnBuzzBtnClick();
  });
  row("shake", "CAMERA SHAKE", [gs] { return onOff(gs->shake()); }, [gs] { gs->setShake(!gs->shake()); });
  row("blur", "SPEED BLUR", [gs] { return onOff(gs->blur()); }, [gs] { gs->setBlur(!gs->blur()); });
  row("marks", "COLOUR MARKS", [gs] { return onOff(gs->marks()); }, [gs] { gs->setMarks(!gs->marks()); });
  row("controls", "CONTROLS",
      [gs] { return std::string(gs->controls() == GameSettings::Controls::Halves ? "TWO HALVES" : "STICK"); },
      [gs] {
        gs->setControls(gs->controls() == GameSettings::Controls::Halves ? GameSettings::Controls::Stick
                                                                          : GameSettings::Controls::Halves);
      });
  // Each tap moves to the next of three places and wraps by remainder, which relies on the enum's
  // values being 0, 1 and 2. A fourth place would need the 3 changed and a case of its own here.
  row("stickSide", "STICK PLACE",
      [gs] {
        switch (gs->stickSide()) {
          case GameSettings::StickSide::Left: return std::string("LEFT");
          case GameSettings::StickSide::Right: return std::string("RIGHT");
          case GameSettings::StickSide::Follow: break;
        }
        return std::string("UNDER FINGER");
      },
      [gs] { gs->setStickSide(static_cast<GameSettings::StickSide>((static_cast<int>(gs->stickSide()) + 1) % 3)); });
  row("stickSize", "STICK SIZE", [gs] { return std::to_string(gs->stickSize()) + "%"; }, [gs] {
    // 60 % to 160 % in steps of 20, then round again.
    int next = (gs->stickSize() / 20 + 1) * 20;
    // The division rounds down, so an odd size lands on the next multiple of 20: 110 gives 120.
    // From 160 the next would be 180, over the maximum, so it returns to the minimum.
    gs->setStickSize(next > GameSettings::kStickSizeMax ? GameSettings::kStickSizeMin : next);
  });
  // The keys: a tap on a row waits for the key to use (Escape keeps the old one).
  const std::pair<GameSettings::Action, const char*> keyRows[] = {
      {GameSettings::Action::Left, "LEFT KEY"}, {GameSettings::Action::Right, "RIGHT KEY"},
      {GameSettings::Action::Speed, "SPEED KEY"}};
  // These rows have no `next`; they get a `take` instead, which receives the key pressed. It is
  // set on `rows.back()`, so it must directly follow the call that added the row. `action =
  // action` copies the value, as a structured binding can't be captured by name in C++17.
  for (auto [action, words] : keyRows) {
    const std::string name = std::string("key") + GameSettings::ActionName(action);
    row(name, words, [gs, action = action] { return keyWords(gs->key(action), action); }, nullptr);
    pageComp->rows.back().take = [gs, action = action](const std::string& key) { gs->setKey(action, key); };
  }
  row("padSpeed", "PAD SPEED", [gs] { return padWords(gs->padButton()); }, [gs] {
    static const char* const buttons[] = {"", "b", "x", "y", "rightshoulder"};
    size_t i = 0;
    while (i < 5 && gs->padButton() != buttons[i]) ++i;
    // From the last button, 4, this gives (4 + 1) % 5 = 0, back to the default. A stored name not
    // in the list stops the search at 5 and goes on to entry 1, "b".
    gs->setPadButton(buttons[(i + 1) % 5]);
  });
  // Ignores which row changed and applies the whole settings object again, so a new row needs no
  // wiring here. With no scene settings the change is still stored.
  pageComp->changed = [scene, gs](const std::string&) {
    if (scene) scene->apply(*gs);
  };
  backButton(p, menu);
}

// An entry of the title page; `key` and `pad` press it too (named in the keys' line).
hr::Button* entry(hr::Transform* title, const char* name, const char* words, float y, std::vector<std::string> keys,
                  Color face = kEntryBlue) {
  hr::Button* b = UiKit::WordButton(name, title, {0.5f, y}, {}, {440, 96}, words, 44, face);
  b->shortcuts = std::move(keys);
  return b;
}

// The listener owns a copy of the page's name, which must match one of the `pageNames` set in
// Build.
hr::Button* pageEntry(hr::Transform* title, TitleMenu* menu, const char* name, const char* words, float y,
                      const char* page, std::vector<std::string> keys) {
  hr::Button* b = entry(title, name, words, y, std::move(keys));
  hr::Ref<TitleMenu> m(menu);
  std::string to = page;
  b->onClick.AddListener([m, to] {
    if (m) m->Show(to);
  });
  return b;
}

}  // namespace

// Sets both flags at once: whether the next title is due, and whether a person is playing. Passing
// false clears both.
void SetTitleAtLaunch(hr::Engine& engine, bool show) {
  state(engine).pending = show;
  state(engine).player = show;
}

bool PlayerAtTheGame(hr::Engine& engine) { return state(engine).player; }

// Call before Build, which reads this once to decide on the entry and the spacing.
void OfferEditor(hr::Engine& engine, bool offered) { state(engine).editor = offered; }

// Stays true once the editor's entry has been pressed. It lives on the engine, so read it before
// the engine is destroyed.
bool EditorAsked(hr::Engine& engine) { return state(engine).editorAsked; }

// Reading clears the flag, so only the first call after SetTitleAtLaunch(true) gets true and a
// later one doesn't bring the title up again.
bool TakeTitleAtLaunch(hr::Engine& engine) {
  TitleState& s = state(engine);
  const bool up = s.pending;
  s.pending = false;
  return up;
}

namespace TitleCanvas {

// `ready` may be null, which leaves out the button back to the title. `settings` is kept by
// pointer and must outlive the canvas. The title opens at once only when `up` is true.
TitleMenu* Build(hr::Transform* root, hr::Transform* ready, UIManager* ui, GameSettings& settings,
                 std::shared_ptr<SceneSettings> scene, bool up) {
  hr::RectTransform* overlay = UiChild("Title", root, {0, 0}, {1, 1}, {}, {});
  // The shade takes every tap: nothing under the title starts the race.
  Picture("Shade", overlay, {0, 0}, {1, 1}, {}, {}, nullptr, Color(0.03f, 0.09f, 0.2f, 0.6f), true);
  // On the canvas, which is always there, so the title can be found while it is away.
  auto* menu = root->gameObject()->AddComponent<TitleMenu>();
  menu->overlay = overlay;

  hr::RectTransform* title = page("TitlePage", overlay);
  OutlinedLabel("Name", title, {0.5f, 0.8f}, {}, {680, 150}, "HILLRUSH", 112, Color::white());
  OutlinedLabel("Tagline", title, {0.5f, 0.73f}, {}, {680, 56}, "a downhill race", 38, Color::Hex(0xe7f5ff));
  // The other entries above the three pages', as this game has them.
  hr::Engine& engine = hr::Engine::current();
  const bool tube = engine.scenes().has("SliderScene"), editor = state(engine).editor;
  // Each bool counts as 0 or 1, so the top entry rises by a step for each extra one and CREDITS
  // stays at 0.3. With neither, SETTINGS is at 0.47; with both, the tube is at 0.64, the editor at
  // 0.555 and SETTINGS again at 0.47.
  float y = 0.3f + 0.085f * static_cast<float>(2 + tube + editor);
  if (tube) {
    entry(title, "TubeEntry", "TUBE RIDE", y, {"T", "PadY"}, Color::Hex(0x7950f2))->onClick.AddListener([] {
      hr::SceneManager::LoadScene("SliderScene");
    });
    y -= 0.085f;
  }
  if (editor) {
    hr::Engine* e = &engine;
    entry(title, "EditorEntry", "TRACK EDITOR", y, {}, Color::Hex(0x0ca678))->onClick.AddListener([e] {
      // The request is noted before quitting, so whoever ran the engine can ask EditorAsked
      // afterwards why the run ended.
      state(*e).editorAsked = true;
      e->requestQuit();
    });
    y -= 0.085f;
  }
  pageEntry(title, menu, "SettingsEntry", "SETTINGS", y, "settings", {"S", "PadX"});
  pageEntry(title, menu, "HelpEntry", "HELP", y - 0.085f, "help", {"H", "PadBack"});
  pageEntry(title, menu, "CreditsEntry", "CREDITS", y - 0.17f, "credits", {"C"});
  hr::Text* keys = Label("Keys", title, {0.5f, 0.055f}, {0.5f, 0.055f}, {}, {680, 40},
                         "Enter race \u00b7 S settings \u00b7 H help \u00b7 C credits \u00b7 Esc back", 24,
                         Color::white(), false);
  menu->keysOnly.emplace_back(keys->gameObject());
  hr::Button* race = UiKit::WordButton("RaceBtn", title, {0.5f, 0.15f}, {}, {580, 160}, "RACE", 84, kRaceGreen);
  race->shortcuts = {"Return", "PadStart"};
  hr::Ref<TitleMenu> m(menu);
  race->onClick.AddListener([m] {
    if (m) m->Race();
  });

  hr::RectTransform* settingsPage = page("SettingsPage", overlay);
  buildSettings(settingsPage, menu, ui, settings, scene);
  hr::RectTransform* help = page("HelpPage", overlay);
  buildHelp(help, menu);
  hr::RectTransform* credits = page("CreditsPage", overlay);
  buildCredits(credits, menu);

  // The two lists go by position, so a new page needs its place in both, in the same order.
  menu->pages = {hr::Ref<hr::Transform>(title), hr::Ref<hr::Transform>(settingsPage), hr::Ref<hr::Transform>(help),
                 hr::Ref<hr::Transform>(credits)};
  menu->pageNames = {"title", "settings", "help", "credits"};
  menu->readyScreen = ready;
  // Hidden before the call to Show: the other way round would hide the title just opened. Show
  // also has to wait until the pages and their names are in place.
  overlay->gameObject()->SetActive(false);
  if (up) menu->Show("title");

  // Back to the title from the ready screen: at the foot, between the lower corners' switches.
  if (ready) {
    hr::Button* back =
        UiKit::WordButton("MenuBtn", ready, {0.5f, 0}, {0, 96}, {200, 72}, "MENU", 34, Color::Hex(0x495057));
    back->onClick.AddListener([m] {
      if (m) m->Show("title");
    });
  }
  return menu;
}

}  // namespace TitleCanvas
