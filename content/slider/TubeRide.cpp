#include "content/slider/TubeRide.h"

#include <cmath>
#include <cstdio>

#include "content/slider/RideCoins.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/touch/TouchX.h"
#include "game/slider/PlayerCtl.h"
#include "game/track/WaypointScript.h"

namespace {
void show(hr::Transform* t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}
}  // namespace

void TubeRide::Awake() {
  // The racer waits for the tap; until then its camera keeps the view the scene gave it.
  if (player) {
    cruise_ = player->maxSpeed;
    player->set_enabled(false);
  }
  hr::Ref<TubeRide> self(this);
  if (againButton) againButton->onClick.AddListener([self] {
      if (self) self->Again();
    });
  for (hr::Button* b : {backButton.get(), resultBackButton.get()})
    if (b) b->onClick.AddListener([self] {
        if (self) self->Back();
      });
  previousBest_ = hr::PlayerPrefs::GetInt(kBestKey, 0);
  showWallets();
  show(readyPanel, true);
  show(hud, false);
  show(resultPanel, false);
}

void TubeRide::StartRide() {
  if (phase_ != Phase::Ready) return;
  phase_ = Phase::Riding;
  if (player) player->set_enabled(true);
  show(readyPanel, false);
  show(hud, true);
}

bool TubeRide::pastFinish() const {
  if (!player) return false;
  if (player->PassedLastWaypoint()) return true;
  return finishLine && hr::Vector3::Dot(player->transform()->position() - finishLine->position(), finishLine->forward()) >= 0.f;
}

void TubeRide::finish() {
  phase_ = Phase::Stopping;
  sinceFinish_ = 0.f;
  const int taken = coins ? coins->count : 0;
  // The coins into the money total and the best, in one write.
  hr::PlayerPrefs::SetInt("AllMoney", hr::PlayerPrefs::GetInt("AllMoney", 0) + taken * RideCoins::kValue);
  if (taken > previousBest_) hr::PlayerPrefs::SetInt(kBestKey, taken);
  hr::PlayerPrefs::Save();
  showWallets();
}

void TubeRide::showWallets() {
  const std::string total = std::to_string(hr::PlayerPrefs::GetInt("AllMoney", 0));
  for (hr::Text* t : {readyWallet.get(), resultWallet.get()})
    if (t) t->text = total;
}

void TubeRide::Update() {
  const float dt = hr::Time::deltaTime();
  switch (phase_) {
    case Phase::Ready: {
      // The same tap that starts the ride begins the joystick's drag.
      if (hr::Input::GetMouseButtonDown(0)) {
        const hr::Vector3 p = hr::Input::mousePosition();
        if (!Korvane::Game::TouchX::IsPointerOverUIObject({p.x, p.y})) StartRide();
      }
      break;
    }
    case Phase::Riding:
      rideSeconds_ += dt;
      if (pastFinish()) finish();
      break;
    case Phase::Stopping:
      sinceFinish_ += dt;
      // Glide to a stop: the racer's speed follows its cap down.
      if (player) player->maxSpeed = std::fmax(0.f, cruise_ * (1.f - sinceFinish_ / kStopSeconds));
      if (sinceFinish_ >= kPanelAfter) {
        phase_ = Phase::Result;
        const int taken = coins ? coins->count : 0;
        if (resultCoins) resultCoins->text = std::to_string(taken);
        if (resultTime) resultTime->text = Clock(rideSeconds_);
        if (resultBest)
          resultBest->text = taken > previousBest_ ? "NEW BEST!" : "BEST " + std::to_string(previousBest_);
        show(hud, false);
        show(resultPanel, true);
      }
      break;
    case Phase::Result:
      break;
  }
  const int taken = coins ? coins->count : 0;
  if (coinText && taken != shownCoins_) {
    shownCoins_ = taken;
    coinText->text = std::to_string(taken);
  }
  if (timeText && phase_ != Phase::Result) timeText->text = Clock(rideSeconds_);
}

// A ride that has ended leaves through a load over frames, as a race does, so whoever
// watches the run sees this ride's result before the next scene is up.
void TubeRide::Again() {
  if (phase_ != Phase::Result || leaving_) return;
  leaving_ = true;
  hr::SceneManager::LoadSceneAsync("SliderScene");
}

void TubeRide::Back() {
  // To the race: from the ready screen nothing was ridden, so at once.
  if (phase_ == Phase::Ready) hr::SceneManager::LoadScene("LoadScene");
  if (phase_ == Phase::Result && !leaving_) {
    leaving_ = true;
    hr::SceneManager::LoadSceneAsync("LoadScene");
  }
}

std::string TubeRide::Clock(float seconds) {
  const int tenths = static_cast<int>(std::floor(std::fmax(0.f, seconds) * 10.f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return buf;
}

void TubeRide::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("player", player);
  v("coins", coins);
  v("finishLine", finishLine);
  v("readyPanel", readyPanel);
  v("readyWallet", readyWallet);
  v("resultWallet", resultWallet);
  v("hud", hud);
  v("coinText", coinText);
  v("timeText", timeText);
  v("resultPanel", resultPanel);
  v("resultCoins", resultCoins);
  v("resultTime", resultTime);
  v("resultBest", resultBest);
  v("againButton", againButton);
  v("backButton", backButton);
  v("resultBackButton", resultBackButton);
}
