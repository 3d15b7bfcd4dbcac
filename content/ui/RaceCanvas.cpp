#include "content/ui/RaceCanvas.h"

#include <cmath>
#include <vector>

#include "content/ui/RacePanels.h"
#include "content/scene/SceneKit.h"
#include "content/ui/SettingButtons.h"
#include "game/ui/GhostButtons.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerSystem.h"
#include "game/ui/ControlsHint.h"
#include "game/ui/UIManager.h"
#include "game/ui/WalletShow.h"
#include "framework/bundle/BundleInfo.h"

using hr::Color;
using hr::Vector2;
using SceneKit::UiChild;
using UiKit::Disc;
using UiKit::Label;
using UiKit::Picture;

RaceCanvas RaceCanvas::Build(PlayerSystem* player) {
  RaceCanvas out;
  out.root = hr::GameObject::Create("Canvas");
  auto* rootRt = out.root->AddComponent<hr::RectTransform>();
  out.root->AddComponent<hr::Canvas>();
  out.root->AddComponent<hr::CanvasScaler>();
  const Vector2 full0{0, 0}, full1{1, 1};
  // Everything of the ready screen and the race sits in the main panel, which the win and
  // lose panels replace.
  hr::RectTransform* main = UiChild("MainPanel", rootRt, full0, full1, {}, {});
  hr::Transform* root = main;

  // The joystick first, so the panels draw over its knob.
  hr::RectTransform* stick = UiChild("Joystick", root, full0, full1, {}, {});
  auto* cg = stick->gameObject()->AddComponent<hr::CanvasGroup>();
  cg->blocksRaycasts = false;
  hr::Image* ring = Picture("Ring", stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {220, 220}, Disc(128, 0.8f, Color::white()),
                            Color(1, 1, 1, 0.7f), false);
  hr::Image* dot = Picture("Dot", stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}, Disc(64, 0.f, Color::white()),
                           Color(1, 1, 1, 0.85f), false);
  auto* joystick = stick->gameObject()->AddComponent<Joystick>();
  joystick->ring = ring->rectTransform();
  joystick->dot = dot->rectTransform();
  joystick->player = player->transform();
  joystick->uiRoot = rootRt;
  joystick->cg = cg;

  // Ready screen: title, hint and the two settings buttons. A dark outline keeps the words
  // readable over the pale sky and the snow alike.
  hr::RectTransform* ready = UiChild("ReadyPanel", root, full0, full1, {}, {});
  UiKit::Outlined(
      Label("Title", ready, {0.5f, 0.78f}, {0.5f, 0.78f}, {}, {600, 120}, "HILLRUSH", 88, Color::Hex(0xffffff)), 3);
  UiKit::Outlined(Label("Subtitle", ready, {0.5f, 0.71f}, {0.5f, 0.71f}, {}, {600, 60}, "roll down the mountain!", 34,
                        Color::white()),
                  2);
  auto* hints = ready->gameObject()->AddComponent<ControlsHint>();
  // Written as the hint will say them on this machine, so the first frame shows its words.
  const ControlsHint::Words words = ControlsHint::For(hr::Input::device(), hr::Input::hasKeyboard());
  hints->startText = UiKit::Outlined(
      Label("Hint", ready, {0.5f, 0.22f}, {0.5f, 0.22f}, {}, {640, 80}, words.start, 52, Color::Hex(0xffe066)), 3);
  hints->controlsText = UiKit::Outlined(
      Label("HintSub", ready, {0.5f, 0.15f}, {0.5f, 0.15f}, {}, {640, 90}, words.controls, 28, Color::white(), false), 2);
  hr::Button* sound = SettingButtons::Build(SettingButtons::Kind::Sound, ready, {-86, -86});
  hr::Button* buzz = SettingButtons::Build(SettingButtons::Kind::Vibration, ready, {-226, -86});
  // The version, small at the foot, for a player's report.
  Label("Version", ready, {0.5f, 0.f}, {0.5f, 0.f}, {0, 26}, {400, 32}, "v" + Korvane::Game::BundleInfo::Version(), 20,
        Color(1, 1, 1, 0.75f), false);
  // The other ride, when this game has it: the tube, by a tap, T or the gamepad's Y.
  if (hr::Engine::current().scenes().has("SliderScene")) {
    hr::Button* tube = UiKit::WithShortcut(
        UiKit::WordButton("TubeBtn", ready, {0.5f, 0.6f}, {}, {320, 90}, "TUBE RIDE", 44, Color::Hex(0x7950f2)),
        "T", "y");
    tube->onClick.AddListener([] { hr::SceneManager::LoadScene("SliderScene"); });
  }
  // The stored total at the top left, clear of the settings buttons.
  auto* wallet = ready->gameObject()->AddComponent<WalletShow>();
  wallet->text = RacePanels::Wallet(ready, {0, 1}, {190, -86});

  // In-race display: the speed bar, the live rank and the knock-out counter.
  hr::RectTransform* game = UiChild("GamePanel", root, full0, full1, {}, {});
  Picture("SpeedBack", game, {0.5f, 1}, {0.5f, 1}, {0, -70}, {420, 34}, nullptr, Color(0, 0, 0, 0.35f), false);
  hr::Image* speed =
      Picture("SpeedBar", game, {0.5f, 1}, {0.5f, 1}, {0, -70}, {410, 24}, nullptr, Color::Hex(0xffa94d), false);
  speed->type = hr::Image::Type::Filled;
  speed->fillAmount = 0.f;
  Label("SpeedLabel", game, {0.5f, 1}, {0.5f, 1}, {0, -110}, {300, 40}, "SPEED", 26, Color::white());
  // Gold, silver and bronze for the podium, slate from fourth on; the sprite carries the colour.
  // Drawn large for the win panel's medal; the race display shows them at under half size.
  std::vector<std::shared_ptr<hr::Texture>> medals;
  for (uint32_t face : {0xf08c00u, 0x868e96u, 0xb35c1eu, 0x495057u})
    medals.push_back(UiKit::Medal(256, Color::Hex(face)));
  hr::Image* rankIcon =
      Picture("RankIcon", game, {0, 1}, {0, 1}, {90, -90}, {256, 256}, medals[0], Color::white(), false);
  rankIcon->transform()->set_localScale(hr::Vector3(0.47f, 0.47f, 1.f));
  // As wide as the medal's face: from 10th on the text shrinks to stay on it.
  hr::Text* rankText =
      UiKit::FitToRect(Label("RankText", game, {0, 1}, {0, 1}, {90, -90}, {96, 120}, "1st", 44, Color::white()), 24);
  // The knock-out counter: a red "KO" badge and the race's count beside it.
  hr::RectTransform* kill = UiChild("KillShow", game, {0.5f, 0.72f}, {0.5f, 0.72f}, {}, {300, 130});
  Picture("Badge", kill, {0.5f, 0.5f}, {0.5f, 0.5f}, {-70, 0}, {128, 128}, UiKit::Medal(128, Color::Hex(0xe03131)),
          Color::white(), false);
  UiKit::Outlined(Label("KO", kill, {0.5f, 0.5f}, {0.5f, 0.5f}, {-70, 2}, {128, 128}, "KO", 50, Color::white()), 3.f);
  UiKit::Outlined(Label("Times", kill, {0.5f, 0.5f}, {0.5f, 0.5f}, {18, -4}, {40, 60}, "x", 44, Color::white()), 3.f);
  hr::Text* killText = UiKit::Outlined(
      Label("KillNum", kill, {0.5f, 0.5f}, {0.5f, 0.5f}, {105, 0}, {150, 110}, "1", 84, Color::Hex(0xffd43b)), 4.f);
  killText->alignment = hr::TextAnchor::MiddleLeft;  // two and three digits grow to the right
  kill->gameObject()->SetActive(false);
  game->gameObject()->SetActive(false);

  auto* ui = out.root->AddComponent<UIManager>();
  wallet->ui = ui;
  ui->rankIcons = medals;
  RacePanels::BuildWin(rootRt, ui);
  // The ghost's setting under the start hint, clear of where a tap starts the race, and the
  // win panel's offer to race a new best's ghost.
  auto* ghost = out.root->AddComponent<GhostButtons>();
  ghost->ui = ui;
  ghost->toggle = UiKit::WordButton("GhostBtn", ready, {0.5f, 0.06f}, {}, {320, 84}, "GHOST: ON", 34,
                                    Color::Hex(0x748ffc));
  ghost->toggleText = ghost->toggle->transform()->Find("Words")
                          ? ghost->toggle->transform()->Find("Words")->gameObject()->GetComponent<hr::Text>()
                          : nullptr;
  ghost->offer = UiKit::WordButton("GhostRaceBtn", rootRt->Find("WinPanel"), {0.5f, 0.035f}, {}, {460, 84},
                                   "RACE YOUR GHOST", 36, Color::Hex(0xcc5de8));
  RacePanels::BuildLose(rootRt, ui);
  ui->mainPanel = main;
  ui->readyTrans = ready;
  ui->gameTrans = game;
  ui->winPanel = rootRt->Find("WinPanel");
  ui->failPanel = rootRt->Find("FailPanel");
  ui->buzzBtn = buzz;
  ui->soundBtn = sound;
  ui->gameRankIcon = rankIcon;
  ui->gameRankText = rankText;
  ui->rankColorLow = Color::Hex(0xdee2e6);
  ui->rankColorHigh = Color::white();
  ui->speedProgress = speed;
  ui->killTransform = kill;
  ui->killNumText = killText;
  return out;
}
