/*
 * Each frame reads the race money, moves the displayed number toward it, and scales the pop from
 * its own timer. The count and the pop run independently, so a pop can end while the number is
 * still climbing.
 */
#include "game/ui/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

void CoinCounter::Start() {
  // Starts at the current money, so opening the display neither counts up nor pops.
  target_ = ui ? ui->curLevelWinMoneyNum : 0;
  shown_ = static_cast<float>(target_);
  if (text) text->text = std::to_string(target_);
}

void CoinCounter::Update() {
  const float dt = hr::Time::deltaTime();
  const int now = ui ? ui->curLevelWinMoneyNum : target_;
  if (now > target_) popAge_ = 0.f;  // a coin was taken: pop again, from the start
  target_ = now;
  // Ticks up fast enough that a run of coins never leaves it far behind.
  float gap = static_cast<float>(target_) - shown_;
  // The faster rate wins: at the default 80, a gap of 100 climbs at 400 a second, while gaps under
  // 20 use 80. A drop in money shows at once.
  if (gap > 0.f)
    shown_ = std::min(static_cast<float>(target_), shown_ + std::max(countRate, gap * 4.f) * dt);
  else
    shown_ = static_cast<float>(target_);
  if (text) {
    std::string s = std::to_string(Shown());
    if (text->text != s) text->text = s;
  }
  if (pop) {
    float k = 0.f;
    if (popAge_ < popTime) {
      // Half a sine wave: no growth at either end, full growth midway, so the default peak scale
      // is 1.35. Once the pop is over, k stays 0 and the scale returns to 1.
      k = std::sin(popAge_ / popTime * hr::Mathf::PI);
      popAge_ += dt;
    }
    pop->set_localScale(hr::Vector3::one() * (1.f + popScale * k));
  }
}

void CoinCounter::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("text", text);
  v("pop", pop);
  v("ui", ui);
  v("countRate", countRate);
  v("popTime", popTime);
  v("popScale", popScale);
}
