#include "content/ui/RacePanels.h"

#include <memory>
#include <string>

#include "content/scene/SceneKit.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/LoseWords.h"
#include "game/ui/UIManager.h"

using hr::Color;
using hr::Vector2;
using UiKit::Label;
using UiKit::OutlinedLabel;
using UiKit::Picture;

namespace {

const Vector2 kFull0{0, 0}, kFull1{1, 1};
// The money total at the top right.
const Vector2 kTopRight{1, 1}, kWalletPos{-190, -66};

hr::RectTransform* panel(const char* name, hr::Transform* parent) {
  hr::RectTransform* p = SceneKit::UiChild(name, parent, kFull0, kFull1, {}, {});
  // The shade takes every tap, so nothing under the panel reacts.
  Picture("Shade", p, kFull0, kFull1, {}, {}, nullptr, Color(0.02f, 0.05f, 0.12f, 0.62f), true);
  return p;
}

// A label on the left of a stats row and its value on the right.
hr::Text* statRow(hr::Transform* card, const char* name, float y, const std::string& words) {
  hr::Text* l = Label(std::string(name) + "Label", card, {0, 0.5f}, {0, 0.5f}, {200, y}, {340, 60}, words, 36,
                      Color::Hex(0x495057));
  l->alignment = hr::TextAnchor::MiddleLeft;
  // Right-aligned short of the card's edge, leaving room for a mark after the number.
  hr::Text* v = Label(name, card, {1, 0.5f}, {1, 0.5f}, {-196, y}, {220, 70}, "0", 54, Color::Hex(0x212529));
  v->alignment = hr::TextAnchor::MiddleRight;
  return v;
}

}  // namespace

namespace RacePanels {

hr::Text* Wallet(hr::Transform* parent, Vector2 anchor, Vector2 pos, hr::GameObject** coin) {
  hr::Image* bg =
      Picture("Wallet", parent, anchor, anchor, pos, {350, 84},
              UiKit::RoundedBox(350, 84, 42.f, Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0.55f)), Color::white(), false);
  Label("Caption", bg->transform(), {0, 0.5f}, {0, 0.5f}, {54, 3}, {80, 40}, "TOTAL", 20, Color::Hex(0xdee2e6));
  hr::Image* icon = Picture("MoneyIcon", bg->transform(), {0, 0.5f}, {0, 0.5f}, {124, 3}, {64, 64}, UiKit::CoinIcon(64),
                            Color::white(), false);
  if (coin) *coin = icon->gameObject();
  hr::Text* total =
      Label("Total", bg->transform(), {0, 0.5f}, {0, 0.5f}, {252, 3}, {180, 60}, "0", 44, Color::Hex(0xffe066));
  total->alignment = hr::TextAnchor::MiddleLeft;
  // Ten digits still fit.
  total->resizeTextForBestFit = true;
  total->resizeTextMinSize = 22;
  total->resizeTextMaxSize = 44;
  return total;
}

void BuildWin(hr::Transform* parent, UIManager* ui) {
  hr::RectTransform* win = panel("WinPanel", parent);
  hr::GameObject* coin = nullptr;
  // The icons burst near the total they fly to, drawn under the rank and the figures (the
  // panel's first child after its shade), so nothing being paid for is hidden.
  hr::RectTransform* burst = SceneKit::UiChild("MoneyBurst", win, {0.74f, 0.86f}, {0.74f, 0.86f}, {}, {10, 10});
  ui->winMoneyBurst = burst;
  ui->winMoneyBurstRadius = 110.f;
  ui->winAllMoneyText = Wallet(win, kTopRight, kWalletPos, &coin);
  ui->winMoneyFly = coin;

  OutlinedLabel("Title", win, {0.5f, 0.845f}, {}, {680, 130}, "FINISH!", 100, Color::Hex(0xffd43b));
  // The medal keeps the sprite's own size (the rank sets it), 256 units across.
  hr::Image* medal = Picture("RankIcon", win, {0.5f, 0.665f}, {0.5f, 0.665f}, {}, {256, 256},
                             ui->rankIcons.empty() ? nullptr : ui->rankIcons[0], Color::white(), false);
  ui->winRankIcon = medal;
  // As wide as the medal's face: two digits shrink to stay on it.
  ui->winRankText = UiKit::FitToRect(
      OutlinedLabel("RankText", win, {0.5f, 0.665f}, {0, 4}, {200, 120}, "1st", 92, Color::white()), 48);
  OutlinedLabel("RankCaption", win, {0.5f, 0.555f}, {}, {400, 44}, "YOUR PLACE", 30, Color::Hex(0xe7f5ff));

  hr::Image* card =
      Picture("Stats", win, {0.5f, 0.43f}, {0.5f, 0.43f}, {}, {580, 210},
              UiKit::RoundedBox(580, 210, 30.f, Color(1, 1, 1, 0.96f), Color::Hex(0xdee2e6)), Color::white(), false);
  ui->winHitText = statRow(card->transform(), "KnockOuts", 46, "KNOCK-OUTS");
  ui->winGetMoneyText = statRow(card->transform(), "Coins", -46, "COINS");
  Picture("CoinMark", card->transform(), {1, 0.5f}, {1, 0.5f}, {-52, -46}, {52, 52}, UiKit::CoinIcon(52),
          Color::white(), false);
  // The icons set off from the race's coins.
  ui->winMoneyFlyOrigin =
      SceneKit::UiChild("MoneyOrigin", card->transform(), {1, 0.5f}, {1, 0.5f}, {-120, -46}, {10, 10})->gameObject();

  hr::Button* claim =
      UiKit::WordButton("ClaimBtn", win, {0.5f, 0.25f}, {}, {560, 150}, "CLAIM", 64, Color::Hex(0x40c057));
  if (auto* words = dynamic_cast<hr::RectTransform*>(claim->transform()->Find("Words")))
    words->set_anchoredPosition({-80, 4});
  hr::Image* badge =
      Picture("Multiplier", claim->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 4}, {170, 100},
              UiKit::RoundedBox(170, 100, 24.f, Color::Hex(0xffa94d), Color::Hex(0xf76707)), Color::white(), false);
  ui->winClaimText =
      OutlinedLabel("MultiplierText", badge->transform(), {0.5f, 0.5f}, {0, 4}, {160, 90}, "X1", 60, Color::white());
  ui->winClaimBtn = claim;
  ui->winLosebtn =
      UiKit::WordButton("ContinueBtn", win, {0.5f, 0.115f}, {}, {400, 104}, "CONTINUE", 42, Color::Hex(0x748ffc));
  win->gameObject()->SetActive(false);
}

void BuildLose(hr::Transform* parent, UIManager* ui) {
  hr::RectTransform* fail = panel("FailPanel", parent);
  ui->loseAllMoneyText = Wallet(fail, kTopRight, kWalletPos);
  OutlinedLabel("Title", fail, {0.5f, 0.76f}, {}, {680, 130}, "CRASHED!", 104, Color::Hex(0xff8787));
  hr::Text* words = UiKit::FitToRect(
      OutlinedLabel("Subtitle", fail, {0.5f, 0.69f}, {}, {680, 50}, "have another go!", 34, Color::white()), 24);
  // Inactive until the panel opens, so its words are written then.
  fail->gameObject()->SetActive(false);
  auto* lose = fail->gameObject()->AddComponent<LoseWords>();
  lose->text = words;

  // A broken-race mark: a red disc with a white cross.
  auto mark = UiKit::Medal(220, Color::Hex(0xe03131));
  UiKit::Paint(*mark, Color::white(), [](Vector2 p) {
    return std::min(UiKit::SegmentDistance(p, {72, 72}, {148, 148}, 14.f),
                    UiKit::SegmentDistance(p, {72, 148}, {148, 72}, 14.f));
  });
  Picture("Mark", fail, {0.5f, 0.53f}, {0.5f, 0.53f}, {}, {220, 220}, mark, Color::white(), false);

  ui->loseAgainBtn =
      UiKit::WordButton("AgainBtn", fail, {0.5f, 0.33f}, {}, {560, 150}, "PLAY AGAIN", 60, Color::Hex(0x40c057));
  ui->loseReviveBtn =
      UiKit::WordButton("ReviveBtn", fail, {0.5f, 0.19f}, {}, {420, 110}, "RETRY", 46, Color::Hex(0x4dabf7));
  fail->gameObject()->SetActive(false);
}

}  // namespace RacePanels
