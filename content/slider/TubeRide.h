#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace hr {
class Button;
class Text;
}  // namespace hr
class PlayerCtl;
class RideCoins;

// The tube ride around its racer: a tap outside the interface starts it, the clock runs while
// it rides, and past the finish line the racer glides to a stop and the result panel shows
// the coins, the time and the best. The coins go into the money total with the best in one
// store the moment the finish is crossed. The racer's controller knows none of this.
class TubeRide : public hr::Behaviour {
  HR_COMPONENT(TubeRide)

 public:
  enum class Phase { Ready, Riding, Stopping, Result };

  hr::Ref<PlayerCtl> player;
  hr::Ref<RideCoins> coins;
  hr::Ref<hr::Transform> finishLine;  // forward along the track
  hr::Ref<hr::Transform> readyPanel;
  hr::Ref<hr::Text> readyWallet;  // the stored money total
  hr::Ref<hr::Text> resultWallet;
  hr::Ref<hr::Transform> hud;
  hr::Ref<hr::Text> coinText;
  hr::Ref<hr::Text> timeText;
  hr::Ref<hr::Transform> resultPanel;
  hr::Ref<hr::Text> resultCoins;
  hr::Ref<hr::Text> resultTime;
  hr::Ref<hr::Text> resultBest;
  hr::Ref<hr::Button> againButton;
  hr::Ref<hr::Button> backButton;        // on the ready screen
  hr::Ref<hr::Button> resultBackButton;  // on the result panel

  static constexpr const char* kBestKey = "TubeBestCoins";
  static constexpr float kStopSeconds = 1.4f;  // from the finish line to a stop
  static constexpr float kPanelAfter = 1.8f;   // from the finish line to the result panel

  void Awake() override;
  void Update() override;

  Phase phase() const { return phase_; }
  float rideSeconds() const { return rideSeconds_; }
  // The best before this ride, and whether this ride beat it.
  int previousBest() const { return previousBest_; }
  bool finished() const { return phase_ == Phase::Stopping || phase_ == Phase::Result; }

  void StartRide();
  void Again();
  void Back();
  // "1:02.4"
  static std::string Clock(float seconds);

  void visit(hr::FieldVisitor& v) override;

 private:
  bool pastFinish() const;
  void finish();
  void showWallets();

  Phase phase_ = Phase::Ready;
  float rideSeconds_ = 0.f;
  float sinceFinish_ = 0.f;
  float cruise_ = 0.f;  // the racer's speed cap while riding
  int previousBest_ = 0;
  int shownCoins_ = -1;
  bool leaving_ = false;  // a load out of the result is under way
};
