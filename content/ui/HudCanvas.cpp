/*
 * Adds the race's overlays to a canvas that already exists: coins, progress, time, callouts, the
 * pause panel and the save warning. Each helper lays out its rects, pictures and labels first,
 * then attaches a game component and hands it pointers to those parts and, where needed, to the
 * racer, the spawner or the UI manager. The code here only builds and wires; the star and the
 * finish flag are painted pixel by pixel instead of being loaded.
 */
#include "content/ui/HudCanvas.h"

#include <cmath>

#include "content/scene/OpponentRig.h"
#include "content/scene/RacerRig.h"
#include "content/scene/SceneKit.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/ui/Callouts.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/PauseOverlay.h"
#include "game/ui/ProgressStrip.h"
#include "game/ui/RaceTimer.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/UIManager.h"

using hr::Color;
using hr::Vector2;
using SceneKit::UiChild;
using UiKit::Disc;
using UiKit::Label;
using UiKit::Outlined;
using UiKit::Picture;

namespace {

// Taken from the rig's own constant, so the star on the strip follows when that colour is changed.
const Color kRacerColour = Color::Hex(RacerRig::kColour);

// A five-pointed star in `c` with a white rim: the racer's mark, a shape no dot has.
std::shared_ptr<hr::Texture> star(int size, Color c) {
  auto t = UiKit::Blank(size, size);
  const float r = size * 0.5f;
  // Signed distance to the star's outline, negative inside, with `scale` setting how far the
  // points reach as a share of the half size.
  auto dist = [r](hr::Vector2 p, float scale) {
    // The star as the union of five triangles from the centre to each point and its two notches.
    float d = 1e9f;
    for (int k = 0; k < 5; ++k) {
      // Angles in radians: the first point is straight up at 90 degrees and the rest follow every
      // 72. The notches lie 36 degrees to either side, so for k = 0 they are at 126 and 54.
      const float a = 1.5707963f + k * 1.2566371f, b = a + 0.6283185f, c2 = a - 0.6283185f;
      const hr::Vector2 o{r, r};
      // Each point is drawn as two triangles that share the edge from the centre to its tip, one
      // reaching to each notch. The notches sit at 0.52 of the tip's distance; a larger factor
      // makes a fatter star.
      const hr::Vector2 tri[3] = {o, o + hr::Vector2(std::cos(a), std::sin(a)) * (r * scale),
                                  o + hr::Vector2(std::cos(b), std::sin(b)) * (r * scale * 0.52f)};
      const hr::Vector2 tri2[3] = {o, o + hr::Vector2(std::cos(c2), std::sin(c2)) * (r * scale * 0.52f),
                                   o + hr::Vector2(std::cos(a), std::sin(a)) * (r * scale)};
      // The smallest distance gives the union of the shapes, which is why `d` starts out huge.
      d = std::min({d, UiKit::PolygonDistance(p, tri, 3), UiKit::PolygonDistance(p, tri2, 3)});
    }
    return d;
  };
  UiKit::Paint(*t, Color::white(), [&](hr::Vector2 p) { return dist(p, 0.98f); });
  // Adding to the distance shrinks the shape, so the colour stops short of the white below and
  // leaves the rim. At size 96, r is 48 and the rim is 48 * 0.07, about 3.4 pixels. Swapping the
  // two passes would bury the colour under white.
  UiKit::Paint(*t, c, [&](hr::Vector2 p) { return dist(p, 0.98f) + r * 0.07f; });
  return t;
}

// The finish flag: `cells` × `cells` squares, black and white.
std::shared_ptr<hr::Texture> checker(int cells) {
  // One pixel per square is enough, as the picture is stretched to size when drawn.
  auto t = UiKit::Blank(cells, cells);
  t->filterLinear = false;  // crisp squares however large it is drawn
  for (int y = 0; y < cells; ++y)
    for (int x = 0; x < cells; ++x) {
      // Neighbours differ in x + y by one, so the shades alternate along both rows and columns,
      // starting with white at (0, 0).
      uint8_t v = (x + y) % 2 ? 0x21 : 0xff;
      // Four bytes a pixel, row after row: with 4 cells, x = 1 and y = 2 start at byte (2 * 4 + 1)
      // * 4 = 36.
      uint8_t* px = &t->pixels[static_cast<size_t>((y * cells + x) * 4)];
      px[0] = px[1] = px[2] = v;
      px[3] = 255;
    }
  return t;
}

// Top right, clear of the rank medal and the speed bar.
void coinCounter(hr::Transform* game, UIManager* ui) {
  hr::RectTransform* root = UiChild("CoinCounter", game, {1, 1}, {1, 1}, {-120, -90}, {200, 70});
  Picture("Icon", root, {0, 0.5f}, {0, 0.5f}, {30, 0}, {60, 60}, UiKit::CoinIcon(64), Color::white(), false);
  hr::Text* number =
      Outlined(Label("Number", root, {0, 0.5f}, {0, 0.5f}, {130, 0}, {130, 60}, "0", 40, Color::white()), 2);
  // Left alignment keeps the first digit beside the icon as the number grows longer.
  number->alignment = hr::TextAnchor::MiddleLeft;
  auto* counter = root->gameObject()->AddComponent<CoinCounter>();
  counter->text = number;
  // The whole counter is handed over here, icon and number together, not just the text.
  counter->pop = root;
  counter->ui = ui;
}

// Down the left edge below the rank medal: the start at the bottom, the finish flag on top.
void progressStrip(hr::Transform* game, PlayerSystem* racer, EnemySpawner* spawner, int startIndex, int finishIndex) {
  // The anchors stretch the bar from 0.22 to 0.8 of the parent's height while its width stays at
  // 12, so a parent 1000 units high gives a bar 580 long.
  hr::RectTransform* bar = UiChild("ProgressStrip", game, {0, 0.22f}, {0, 0.8f}, {36, 0}, {12, 0});
  auto* back = bar->gameObject()->AddComponent<hr::Image>();
  back->color = Color(1, 1, 1, 0.55f);
  back->raycastTarget = false;
  Picture("Start", bar, {0.5f, 0}, {0.5f, 0}, {}, {30, 6}, nullptr, Color::white(), false);
  Picture("Finish", bar, {0.5f, 1}, {0.5f, 1}, {0, 14}, {30, 30}, checker(4), Color::white(), false);
  // The holder fills the bar exactly, so positions within it match positions along the strip.
  hr::RectTransform* dots = UiChild("Dots", bar, {0, 0}, {1, 1}, {}, {});
  // Anchored at the bar's lower end, which is the start of the track on this strip.
  hr::RectTransform* mark = UiChild("Racer", bar, {0.5f, 0}, {0.5f, 0}, {}, {46, 46});
  Picture("Star", mark, {0, 0}, {1, 1}, {}, {}, star(96, kRacerColour), Color::white(), false);
  auto* strip = bar->gameObject()->AddComponent<ProgressStrip>();
  strip->bar = bar;
  strip->racerMark = mark;
  strip->dotRoot = dots;
  strip->racer = racer;
  strip->spawner = spawner;
  // Both indices are passed on unchanged from Build, so the caller settles which stretch of the
  // course the strip covers.
  strip->startIndex = startIndex;
  strip->finishIndex = finishIndex;
  strip->dotSprite = Disc(32, 0.f, Color::white());
  strip->markSprites = OpponentRig::StripMarks();
}

// Under the coin counter: the race's time so far, then its time at the line.
void raceTimer(hr::Transform* game, PlayerSystem* racer) {
  // Shares the coin counter's inset of -120 and width of 200, so the two stay in one column; move
  // them together.
  hr::RectTransform* root = UiChild("RaceTimer", game, {1, 1}, {1, 1}, {-120, -158}, {200, 56});
  hr::Text* t = Outlined(Label("Time", root, {0, 0}, {1, 1}, {}, {}, "0:00.0", 36, Color::white()), 2);
  t->alignment = hr::TextAnchor::MiddleRight;
  auto* timer = root->gameObject()->AddComponent<RaceTimer>();
  timer->racer = racer;
  timer->text = t;
}

// Over the road ahead of the racer, below the knock-out counter.
void callouts(hr::Transform* game, PlayerSystem* racer, EnemySpawner* spawner) {
  hr::RectTransform* root = UiChild("Callouts", game, {0.5f, 0.6f}, {0.5f, 0.6f}, {}, {660, 110});
  // "MULTI KNOCK-OUT!" at full size is wider than a portrait screen.
  hr::Text* word =
      UiKit::FitToRect(Outlined(Label("Word", root, {0, 0}, {1, 1}, {}, {}, "", 72, Color::Hex(0xffe066)), 3), 30);
  // The label starts out empty, so no word shows until one is written to it.
  auto* c = root->gameObject()->AddComponent<Callouts>();
  c->text = word;
  c->racer = racer;
  c->spawner = spawner;
}

// Covers the whole canvas with a dark shade, the title and a line on how to resume. That line
// starts with the words for the Escape key, and the overlay keeps a pointer to it so the text can
// be changed.
void pauseOverlay(hr::Transform* root, PlayerSystem* racer) {
  hr::RectTransform* holder = UiChild("Pause", root, {0, 0}, {1, 1}, {}, {});
  hr::RectTransform* panel = UiChild("PausePanel", holder, {0, 0}, {1, 1}, {}, {});
  Picture("Shade", panel, {0, 0}, {1, 1}, {}, {}, nullptr, Color(0.02f, 0.06f, 0.16f, 0.55f), false);
  Outlined(Label("Title", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {640, 130}, "PAUSED", 104, Color::white()), 3);
  hr::Text* how = Outlined(Label("Resume", panel, {0.5f, 0.42f}, {0.5f, 0.42f}, {}, {640, 60},
                                 PauseOverlay::ResumeWords(hr::PauseCause::EscapeKey), 34, Color::white(), false),
                           2);
  // The component sits on the holder, not on the panel it is given, so switching the panel off
  // leaves the component's own object active.
  auto* overlay = holder->gameObject()->AddComponent<PauseOverlay>();
  overlay->panel = panel;
  overlay->resumeText = how;
  overlay->racer = racer;
}

// Along the bottom edge, over every panel, while the money cannot be stored.
void saveNotice(hr::Transform* root) {
  hr::RectTransform* holder = UiChild("SaveNotice", root, {0, 0}, {1, 1}, {}, {});
  hr::RectTransform* line = UiChild("SaveNoticeLine", holder, {0, 0}, {1, 0}, {0, 34}, {0, 52});
  Picture("Shade", line, {0, 0}, {1, 1}, {}, {}, nullptr, Color(0.35f, 0.02f, 0.06f, 0.8f), false);
  UiKit::FitToRect(Label("Words", line, {0, 0}, {1, 1}, {}, {-24, 0},
                         "MONEY NOT SAVED: the preferences file cannot be written", 26, Color::white(), false),
                   16);
  // Only the line is hidden, as there is nothing to warn about yet; the holder with the component
  // stays active and can bring the line back.
  line->gameObject()->SetActive(false);
  holder->gameObject()->AddComponent<SaveNotice>()->panel = line;
}

}  // namespace

void HudCanvas::Build(const RaceCanvas& canvas, PlayerSystem* racer, EnemySpawner* spawner, int startIndex,
                      int finishIndex) {
  // The canvas must already contain this path, and its root the UIManager fetched below. The four
  // race displays hang under the game panel and share its visibility, whereas the pause panel and
  // the save warning hang from the root and do not depend on it.
  hr::Transform* game = canvas.root->transform()->Find("MainPanel/GamePanel");
  coinCounter(game, canvas.root->GetComponent<UIManager>());
  progressStrip(game, racer, spawner, startIndex, finishIndex);
  raceTimer(game, racer);
  callouts(game, racer, spawner);
  pauseOverlay(canvas.root->transform(), racer);
  saveNotice(canvas.root->transform());
}
