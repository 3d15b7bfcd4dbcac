/*
 * Builds the tube ride's interface as one canvas with four full-screen children: the joystick, the
 * ready panel, the riding display and the result panel. Texts, buttons and panels that change
 * later are stored in TubeRide's fields; the rest stays as built. TubeRide then drives them: its
 * Awake hooks up the clicks and picks the panel to show, so Build has to fill the fields before
 * that Awake runs.
 */
#include "content/slider/TubeCanvas.h"

#include "content/scene/SceneKit.h"
#include "content/slider/TubeRide.h"
#include "content/ui/RacePanels.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/Joystick.h"
#include "game/slider/PlayerCtl.h"

using hr::Color;
using hr::Vector2;
using SceneKit::UiChild;
using UiKit::Label;
using UiKit::OutlinedLabel;
using UiKit::Picture;

namespace {

// As lower and upper anchors with no offset or size, these stretch a child over its whole parent.
const Vector2 kFull0{0, 0}, kFull1{1, 1};

// Only the value is returned, since the label's words never change. On the 580-wide card the
// label's box spans 30 to 350 and the value's 280 to 540; they overlap, and the opposite
// alignments keep the words apart.
hr::Text* statRow(hr::Transform* card, const char* name, float y, const std::string& words) {
  hr::Text* l = Label(std::string(name) + "Label", card, {0, 0.5f}, {0, 0.5f}, {190, y}, {320, 60}, words, 36,
                      Color::Hex(0x495057));
  l->alignment = hr::TextAnchor::MiddleLeft;
  hr::Text* v = Label(name, card, {1, 0.5f}, {1, 0.5f}, {-170, y}, {260, 70}, "0", 50, Color::Hex(0x212529));
  v->alignment = hr::TextAnchor::MiddleRight;
  return v;
}

}  // namespace

// Both pointers are used unchecked, so neither may be null.
TubeCanvas TubeCanvas::Build(PlayerCtl* player, TubeRide* ride) {
  TubeCanvas out;
  out.root = hr::GameObject::Create("Canvas");
  auto* rootRt = out.root->AddComponent<hr::RectTransform>();
  out.root->AddComponent<hr::Canvas>();
  out.root->AddComponent<hr::CanvasScaler>();

  // The joystick first, so everything else draws over its knob; it shows nothing in follow
  // mode, as in the race.
  hr::RectTransform* stick = UiChild("Joystick", rootRt, kFull0, kFull1, {}, {});
  auto* cg = stick->gameObject()->AddComponent<hr::CanvasGroup>();
  // The joystick covers the whole screen. If it caught raycasts, every tap would count as being
  // over the interface, and TubeRide::Update would never start the ride.
  cg->blocksRaycasts = false;
  hr::Image* ring = Picture("Ring", stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {220, 220},
                            UiKit::Disc(128, 0.8f, Color::white()), Color(1, 1, 1, 0.7f), false);
  hr::Image* dot = Picture("Dot", stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}, UiKit::Disc(64, 0.f, Color::white()),
                           Color(1, 1, 1, 0.85f), false);
  auto* joystick = stick->gameObject()->AddComponent<Joystick>();
  joystick->ring = ring->rectTransform();
  joystick->dot = dot->rectTransform();
  joystick->player = player->transform();
  joystick->uiRoot = rootRt;
  joystick->cg = cg;

  // Ready: the name of the ride, how to play it, the money total and the way back to the race.
  hr::RectTransform* ready = UiChild("ReadyPanel", rootRt, kFull0, kFull1, {}, {});
  UiKit::Outlined(Label("Title", ready, {0.5f, 0.8f}, {0.5f, 0.8f}, {}, {640, 120}, "TUBE RIDE", 92, Color::white()), 3);
  UiKit::Outlined(Label("Subtitle", ready, {0.5f, 0.73f}, {0.5f, 0.73f}, {}, {640, 60}, "ride the walls for coins!", 34,
                        Color::white()),
                  2);
  UiKit::Outlined(
      Label("Hint", ready, {0.5f, 0.22f}, {0.5f, 0.22f}, {}, {640, 80}, "TAP TO RIDE", 52, Color::Hex(0xffe066)), 3);
  UiKit::Outlined(Label("HintSub", ready, {0.5f, 0.15f}, {0.5f, 0.15f}, {}, {660, 60},
                        "drag left and right to climb the walls", 28, Color::white(), false),
                  2);
  // TubeRide::showWallets writes the stored total into this text and the result panel's, in Awake
  // and again once the ride's coins are banked.
  ride->readyWallet = RacePanels::Wallet(ready, {0, 1}, {190, -86});
  ride->backButton = UiKit::WithShortcut(
      UiKit::WordButton("RaceBtn", ready, {1, 1}, {-130, -86}, {220, 90}, "RACE", 40, Color::Hex(0x748ffc)), "T", "y");

  // Riding: the coins at the top right, the clock at the top left.
  hr::RectTransform* hud = UiChild("Hud", rootRt, kFull0, kFull1, {}, {});
  Picture("CoinBack", hud, {1, 1}, {1, 1}, {-130, -80}, {220, 84},
          UiKit::RoundedBox(220, 84, 42.f, Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0.55f)), Color::white(), false);
  Picture("CoinIcon", hud, {1, 1}, {1, 1}, {-196, -80}, {64, 64}, UiKit::CoinIcon(64), Color::white(), false);
  ride->coinText = Label("Coins", hud, {1, 1}, {1, 1}, {-100, -78}, {130, 60}, "0", 48, Color::Hex(0xffe066));
  // Left-aligned, so a longer number grows away from the coin icon, not over it.
  ride->coinText->alignment = hr::TextAnchor::MiddleLeft;
  // The text is rewritten through TubeRide::Clock, which cuts to tenths: 62.48 seconds reads
  // "1:02.4".
  ride->timeText = UiKit::Outlined(
      Label("Clock", hud, {0, 1}, {0, 1}, {130, -80}, {220, 70}, "0:00.0", 44, Color::white()), 3);

  // The result: coins, time and best, then ride again or go back to the race. The first
  // button lies where the keys' and the gamepad's finger comes down, so Space or A rides again.
  hr::RectTransform* result = UiChild("ResultPanel", rootRt, kFull0, kFull1, {}, {});
  // The first child of the panel, so the wallet, title, card and buttons draw over its tint.
  Picture("Shade", result, kFull0, kFull1, {}, {}, nullptr, Color(0.02f, 0.05f, 0.12f, 0.62f), true);
  ride->resultWallet = RacePanels::Wallet(result, {0, 1}, {190, -86});
  OutlinedLabel("Title", result, {0.5f, 0.8f}, {}, {680, 130}, "NICE RIDE!", 96, Color::Hex(0xffd43b));
  hr::Image* card =
      Picture("Stats", result, {0.5f, 0.56f}, {0.5f, 0.56f}, {}, {580, 300},
              UiKit::RoundedBox(580, 300, 30.f, Color(1, 1, 1, 0.96f), Color::Hex(0xdee2e6)), Color::white(), false);
  ride->resultCoins = statRow(card->transform(), "Coins", 90, "COINS");
  ride->resultTime = statRow(card->transform(), "Time", 0, "TIME");
  // Replaced when the panel opens. The ride must beat the earlier best to read "NEW BEST!": 40
  // coins against a best of 40 shows "BEST 40".
  ride->resultBest = Label("Best", card->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -92}, {520, 64}, "BEST 0", 40,
                           Color::Hex(0xf08c00));
  // TubeAutopilot taps the centre of this button's corners, read at the time, so the bot follows
  // it if it is moved.
  ride->againButton =
      UiKit::WordButton("AgainBtn", result, {0.5f, 0.17f}, {}, {560, 150}, "RIDE AGAIN", 60, Color::Hex(0x40c057));
  ride->againButton->shortcuts = {"Return"};
  ride->resultBackButton = UiKit::WithShortcut(
      UiKit::WordButton("RaceBtn", result, {0.5f, 0.33f}, {}, {420, 110}, "RACE", 46, Color::Hex(0x748ffc)), "T", "y");

  // All three panels are handed over as built; TubeRide::Awake leaves just the ready one showing.
  // The joystick lies outside them, so switching panels doesn't touch it.
  ride->readyPanel = ready;
  ride->hud = hud;
  ride->resultPanel = result;
  return out;
}
