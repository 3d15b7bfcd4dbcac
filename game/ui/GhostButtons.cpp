/*
 * Runs the ghost setting's toggle and the win panel's offer to race the new ghost. Awake hooks up
 * both clicks and hides the offer; Update refreshes the toggle's words and brings the offer up
 * when the pay beats the best.
 */
#include "game/ui/GhostButtons.h"

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/replay/Ghosts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

// Anything but 2 counts as on.
bool GhostButtons::GhostOn() { return hr::PlayerPrefs::GetInt("Ghost", 1) != 2; }

int GhostButtons::Paid() const { return ui ? ui->curLevelWinMoneyNum * ui->curLevelWinMoneyMulti : 0; }

void GhostButtons::Awake() {
  hr::Ref<GhostButtons> self(this);
  if (toggle)
    toggle->onClick.AddListener([self] {
      if (self) self.get()->OnToggle();
    });
  if (offer) {
    offer->onClick.AddListener([self] {
      if (self) self.get()->OnOffer();
    });
    offer->gameObject()->SetActive(false);
  }
}

void GhostButtons::Update() {
  const char* words = GhostOn() ? "GHOST: ON" : "GHOST: OFF";
  if (toggleText && toggleText->text != words) toggleText->text = words;
  // The offer comes with the win panel, once the race's pay is known to beat the best.
  if (!offer || !ui || !ui->winPanel || offer->gameObject()->activeSelf()) return;
  const hr::Ghosts* ghosts = gameObject()->engine().module<hr::Ghosts>();
  // Without a Ghosts module the best is -1, so a win with any pay gets the offer. With a best of
  // 120, money 50 times 3 pays 150 and gets it too.
  const long best = ghosts ? ghosts->bestMoney : -1;
  if (ui->winPanel->gameObject()->activeInHierarchy() && Paid() > 0 && Paid() > best && offer->interactable)
    offer->gameObject()->SetActive(true);
}

void GhostButtons::OnToggle() {
  hr::PlayerPrefs::SetInt("Ghost", GhostOn() ? 2 : 1);
  hr::PlayerPrefs::Save();
}

void GhostButtons::OnOffer() {
  if (!ui) return;
  // Set before the claim, so the wish is in place for whatever the claim starts.
  hr::Ghosts::of(gameObject()->engine()).raceGhostNext = true;
  // Also keeps Update from bringing the offer up again.
  offer->interactable = false;
  ui->OnClaimBtnClick();
}

void GhostButtons::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("toggle", toggle);
  v("toggleText", toggleText);
  v("offer", offer);
  v("ui", ui);
}
