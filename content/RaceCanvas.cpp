/*
 * Builds the race's whole interface in code: one canvas holding the joystick, the ready screen,
 * the in-race display and the win and fail panels. The small helpers each create an object and
 * return its component, and Build hands those pointers to Joystick, ControlsHint and UIManager.
 * Medals and joystick parts are drawn into textures in memory. Creation order matters, since later
 * siblings draw over earlier ones. Only the joystick and the ready panel start active.
 */
#include "content/RaceCanvas.h"

#include <cmath>
#include <vector>

#include "content/SceneKit.h"
#include "engine/graphics/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerSystem.h"
#include "game/ui/ControlsHint.h"
#include "game/ui/UIManager.h"

using hr::Color;
using hr::Vector2;
using SceneKit::UiChild;

namespace {

// A soft disc (or ring when `inner` > 0) as a sprite.
std::shared_ptr<hr::Texture> disc(int size, float inner, Color c) {
  // The colour is the same in every pixel and only alpha gives the shape, so the edge fades
  // without darkening. Each pixel takes four bytes: red, green, blue, alpha.
  auto t = std::make_shared<hr::Texture>();
  t->width = t->height = size;
  t->pixels.resize(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples the pixel's centre and maps it to -1..1, so the shape is symmetric: with size 64,
      // x = 0 gives -0.984 and x = 63 gives 0.984.
      float dx = (x + 0.5f) / size * 2.f - 1.f, dy = (y + 0.5f) / size * 2.f - 1.f;
      float r = std::sqrt(dx * dx + dy * dy);
      // Multiplying by size / 2 turns the distance to each edge into pixels, so alpha ramps over
      // one pixel at any size. With size 128 and inner 0.8 the ring spans 0.2 of the radius, 12.8
      // pixels.
      float a = hr::Mathf::Clamp01((1.f - r) * size * 0.5f) * hr::Mathf::Clamp01((r - inner) * size * 0.5f);
      size_t i = static_cast<size_t>((y * size + x) * 4);
      t->pixels[i] = static_cast<uint8_t>(c.r * 255);
      t->pixels[i + 1] = static_cast<uint8_t>(c.g * 255);
      t->pixels[i + 2] = static_cast<uint8_t>(c.b * 255);
      t->pixels[i + 3] = static_cast<uint8_t>(a * c.a * 255);
    }
  return t;
}

// A medal: a face disc with a light rim, so a white number on it reads in every colour.
std::shared_ptr<hr::Texture> medal(int size, Color face) {
  // Both discs must have the same size, because one byte index is used for the two pixel arrays.
  auto t = disc(size, 0.f, face);
  auto rim = disc(size, 0.8f, Color(1.f, 0.97f, 0.85f));
  for (size_t i = 0; i < t->pixels.size(); i += 4) {
    // The rim's alpha serves as the blend weight: 0 keeps the face colour, 1 takes the rim's. The
    // face disc's own alpha is left alone, so the medal keeps its round outline.
    float a = rim->pixels[i + 3] / 255.f;
    for (size_t c = 0; c < 3; ++c)
      t->pixels[i + c] = static_cast<uint8_t>(t->pixels[i + c] * (1.f - a) + rim->pixels[i + c] * a);
  }
  return t;
}

// The two anchors are fractions of the parent. Equal anchors pin the label to a point, as with the
// title; {0,0} to {1,1} with zero pos and size makes it fill the parent, as on buttons and medals.
hr::Text* label(const std::string& name, hr::Transform* parent, Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size,
                const std::string& text, int fontSize, Color c, bool bold = true) {
  hr::RectTransform* rt = UiChild(name, parent, amin, amax, pos, size);
  auto* t = rt->gameObject()->AddComponent<hr::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = c;
  t->alignment = hr::TextAnchor::MiddleCenter;
  t->fontStyle = bold ? hr::FontStyle::Bold : hr::FontStyle::Normal;
  // Text wider than its box runs past the sides instead of wrapping.
  t->horizontalOverflow = hr::HorizontalWrapMode::Overflow;
  // Words on screen never catch the finger: the tap under them starts the race.
  t->raycastTarget = false;
  return t;
}

// A dark blue outline around a text, `width` canvas units thick.
hr::Text* outlined(hr::Text* t, float width) {
  // The outline goes on the text's own object, and the same text is returned, so a call can wrap
  // label() and its result still be stored.
  auto* o = t->gameObject()->AddComponent<hr::Outline>();
  o->effectColor = Color(0.03f, 0.14f, 0.33f, 0.85f);
  o->effectDistance = {width, -width};
  return t;
}

// The sprite is taken by value, so moving it into the image leaves the caller's pointer intact:
// medals[0] stays in the list after the rank icon uses it. A null sprite is passed for the bars,
// buttons and shades, which are flat colour.
hr::Image* image(const std::string& name, hr::Transform* parent, Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size,
                 std::shared_ptr<hr::Texture> sprite, Color c, bool catchesTaps) {
  hr::RectTransform* rt = UiChild(name, parent, amin, amax, pos, size);
  auto* img = rt->gameObject()->AddComponent<hr::Image>();
  img->sprite = std::move(sprite);
  img->color = c;
  img->raycastTarget = catchesTaps;
  return img;
}

// A settings button in the top-right corner: child 0 is its "off" look, child 1 its "on" look.
hr::Button* toggle(const std::string& name, hr::Transform* parent, Vector2 pos, const std::string& text) {
  // Only the background catches taps; the labels on top ignore them, so the whole 130x80 area acts
  // as one button.
  hr::Image* bg = image(name, parent, {1, 1}, {1, 1}, pos, {130, 80}, nullptr, Color::Hex(0x4dabf7), true);
  auto* b = bg->gameObject()->AddComponent<hr::Button>();
  b->targetGraphic = bg;
  // Off has to be created before On, because their order as children is what tells them apart.
  // Both are left active here.
  label("Off", bg->transform(), {0, 0}, {1, 1}, {}, {}, text + " -", 28, Color::Hex(0xced4da));
  label("On", bg->transform(), {0, 0}, {1, 1}, {}, {}, text, 30, Color::white());
  return b;
}

}  // namespace

// The player must not be null, since its transform is read while wiring the joystick. Call this
// once per canvas wanted: each call creates a new set of objects.
RaceCanvas RaceCanvas::Build(PlayerSystem* player) {
  RaceCanvas out;
  out.root = hr::GameObject::Create("Canvas");
  auto* rootRt = out.root->AddComponent<hr::RectTransform>();
  out.root->AddComponent<hr::Canvas>();
  out.root->AddComponent<hr::CanvasScaler>();
  // The same component as rootRt, held as a plain Transform to serve as the parent of every
  // top-level panel.
  hr::Transform* root = rootRt;
  const Vector2 full0{0, 0}, full1{1, 1};

  // The joystick first, so the panels draw over its knob.
  hr::RectTransform* stick = UiChild("Joystick", root, full0, full1, {}, {});
  auto* cg = stick->gameObject()->AddComponent<hr::CanvasGroup>();
  // The joystick's area covers the whole screen, so without this it could take taps meant for the
  // buttons.
  cg->blocksRaycasts = false;
  hr::Image* ring = image("Ring", stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {220, 220}, disc(128, 0.8f, Color::white()),
                          Color(1, 1, 1, 0.7f), false);
  hr::Image* dot = image("Dot", stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}, disc(64, 0.f, Color::white()),
                         Color(1, 1, 1, 0.85f), false);
  // Added once the ring and dot exist, because it is given pointers to both.
  auto* joystick = stick->gameObject()->AddComponent<Joystick>();
  joystick->ring = ring->rectTransform();
  joystick->dot = dot->rectTransform();
  joystick->player = player->transform();
  joystick->uiRoot = rootRt;
  joystick->cg = cg;

  // Ready screen: title, hint and the two settings buttons. A dark outline keeps the words
  // readable over the pale sky and the snow alike.
  hr::RectTransform* ready = UiChild("ReadyPanel", root, full0, full1, {}, {});
  // Heights are fractions of the panel, measured from the bottom. On a canvas 1280 units tall,
  // 0.78 puts the title near 998 and 0.71 the subtitle near 909, about 90 units apart.
  outlined(label("Title", ready, {0.5f, 0.78f}, {0.5f, 0.78f}, {}, {600, 120}, "HILLRUSH", 88, Color::Hex(0xffffff)), 3);
  outlined(label("Subtitle", ready, {0.5f, 0.71f}, {0.5f, 0.71f}, {}, {600, 60}, "roll down the mountain!", 34,
                 Color::white()),
           2);
  // Sits on the ready panel itself, so it is switched on and off together with the texts it
  // handles.
  auto* hints = ready->gameObject()->AddComponent<ControlsHint>();
  hints->startText = outlined(
      label("Hint", ready, {0.5f, 0.22f}, {0.5f, 0.22f}, {}, {640, 80}, "TAP TO START", 52, Color::Hex(0xffe066)), 3);
  hints->controlsText = outlined(label("HintSub", ready, {0.5f, 0.15f}, {0.5f, 0.15f}, {}, {640, 90},
                                       "drag to steer \u00b7 hold to speed up", 28, Color::white(), false),
                                 2);
  // The two buttons are 140 units apart and 130 wide, which leaves a 10-unit gap. A wider button
  // needs a new position for its neighbour too.
  hr::Button* sound = toggle("SoundBtn", ready, {-90, -80}, "SND");
  hr::Button* buzz = toggle("BuzzBtn", ready, {-230, -80}, "VIB");

  // In-race display: the speed bar, the live rank and the knock-out counter.
  hr::RectTransform* game = UiChild("GamePanel", root, full0, full1, {}, {});
  image("SpeedBack", game, {0.5f, 1}, {0.5f, 1}, {0, -70}, {420, 34}, nullptr, Color(0, 0, 0, 0.35f), false);
  // Created after its backing so that it draws on top, and 10 units smaller in both directions so
  // the dark backing still shows around it.
  hr::Image* speed = image("SpeedBar", game, {0.5f, 1}, {0.5f, 1}, {0, -70}, {410, 24}, nullptr,
                           Color::Hex(0xffa94d), false);
  // Filled is what makes fillAmount cut the bar; at 0 the bar starts empty.
  speed->type = hr::Image::Type::Filled;
  speed->fillAmount = 0.f;
  label("SpeedLabel", game, {0.5f, 1}, {0.5f, 1}, {0, -110}, {300, 40}, "SPEED", 26, Color::white());
  // Gold, silver and bronze for the podium, slate from fourth on; the sprite carries the colour.
  std::vector<std::shared_ptr<hr::Texture>> medals;
  // The order is the lookup order: index 0 is first place and index 3 stands for fourth and below.
  for (uint32_t face : {0xf08c00u, 0x868e96u, 0xb35c1eu, 0x495057u}) medals.push_back(medal(96, Color::Hex(face)));
  hr::Image* rankIcon = image("RankIcon", game, {0, 1}, {0, 1}, {90, -90}, {120, 120}, medals[0], Color::white(),
                              false);
  // A child of the medal that fills it, so the number stays centred and moves with the icon. The
  // starting text matches the starting medal, medals[0].
  hr::Text* rankText = label("RankText", rankIcon->transform(), full0, full1, {}, {}, "1st", 44, Color::white());
  hr::RectTransform* kill = UiChild("KillShow", game, {0.5f, 0.7f}, {0.5f, 0.7f}, {}, {400, 90});
  hr::Text* killText = label("KillNum", kill, full0, full1, {}, {}, "KO x1", 60, Color::Hex(0xff6b6b));
  // Hidden separately from its panel, so that showing the GamePanel does not bring up the
  // knock-out text as well.
  kill->gameObject()->SetActive(false);
  game->gameObject()->SetActive(false);

  hr::RectTransform* win = UiChild("WinPanel", root, full0, full1, {}, {});
  // Catches taps over the full screen, so while the panel is shown a touch cannot reach the
  // controls beneath it. The fail panel's shade does the same.
  image("Shade", win, full0, full1, {}, {}, nullptr, Color(0, 0, 0, 0.5f), true);
  win->gameObject()->SetActive(false);
  hr::RectTransform* fail = UiChild("FailPanel", root, full0, full1, {}, {});
  image("Shade", fail, full0, full1, {}, {}, nullptr, Color(0, 0, 0, 0.5f), true);
  fail->gameObject()->SetActive(false);

  // Placed on the root, which stays active while the panels below it are hidden and shown. It
  // comes last because it needs pointers to parts of every panel.
  auto* ui = out.root->AddComponent<UIManager>();
  ui->mainPanel = rootRt;
  ui->readyTrans = ready;
  ui->gameTrans = game;
  ui->winPanel = win;
  ui->failPanel = fail;
  ui->buzzBtn = buzz;
  ui->soundBtn = sound;
  ui->gameRankIcon = rankIcon;
  ui->gameRankText = rankText;
  // Copies the list of shared pointers, so the textures stay alive after the local list is gone.
  ui->rankIcons = medals;
  ui->rankColorLow = Color::Hex(0xdee2e6);
  ui->rankColorHigh = Color::white();
  ui->speedProgress = speed;
  ui->killTransform = kill;
  ui->killNumText = killText;
  return out;
}
