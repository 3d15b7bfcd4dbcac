/*
 * Draws the race as marks along a strip, one for the racer and one for each living opponent up to
 * `maxDots`. Update turns waypoint indices into shares of the track with Fraction() and sets the
 * marks with place(). Opponents' dots come from a pool that dot() grows on demand; `visibleDots_`
 * remembers how many the last frame used.
 */
#include "game/ui/ProgressStrip.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"

float ProgressStrip::Fraction(int wayIndex) const {
  // At least 1, so a finish not past the start can't divide by zero. From 10 to 110, waypoint 60
  // gives 0.5 and waypoint 5 clamps to 0.
  int span = std::max(1, finishIndex - startIndex);
  return std::clamp(static_cast<float>(wayIndex - startIndex) / static_cast<float>(span), 0.f, 1.f);
}

void ProgressStrip::place(hr::RectTransform* mark, float fraction) {
  // Most marks have not moved since the last frame; a setter re-lays the rect out.
  if (!mark || (mark->anchorMin().y == fraction && mark->anchorMax().y == fraction)) return;
  // Both anchors meet in one point, so the mark keeps its own size and only its height on the
  // strip follows the share.
  mark->set_anchorMin({0.5f, fraction});
  mark->set_anchorMax({0.5f, fraction});
  mark->set_anchoredPosition({0.f, 0.f});
}

hr::Image* ProgressStrip::dot(int i) {
  // Dots are made once and reused by index. A dot may stand for another opponent next frame, so
  // Update sets its look afresh each time.
  while (static_cast<int>(dots_.size()) <= i) {
    hr::GameObject* go = hr::GameObject::Create("Dot");
    auto* rt = go->AddComponent<hr::RectTransform>();
    rt->SetParent(dotRoot ? static_cast<hr::Transform*>(dotRoot.get()) : transform(), false);
    rt->set_sizeDelta({dotSize, dotSize});
    auto* img = go->AddComponent<hr::Image>();
    img->sprite = dotSprite;
    img->raycastTarget = false;
    dots_.emplace_back(img);
  }
  return dots_[static_cast<size_t>(i)];
}

void ProgressStrip::Update() {
  if (PlayerSystem* r = racer.get()) place(racerMark, r->IsFinish() ? 1.f : Fraction(r->curWayIndex));
  int n = 0;
  EnemySpawner* s = spawner.get();
  if (s && s->enemyRoot) {
    for (hr::Transform* child : s->enemyRoot->children()) {
      if (n >= maxDots) break;
      Enemy* e = child->GetComponent<Enemy>();
      if (!e || e->isDie || e->curWayIndex < 0 || !child->gameObject()->activeSelf()) continue;
      hr::Image* d = dot(n++);
      if (!d) continue;
      // A negative type would wrap to a huge number and fail the bounds checks below, ending as a
      // white dot.
      size_t type = static_cast<size_t>(e->enemyType);
      const bool marked = marks && type < markSprites.size() && markSprites[type];
      if (marked) {
        d->sprite = markSprites[type];
        d->color = hr::Color::white();
      } else {
        d->sprite = dotSprite;
        // The dot takes its opponent's material colour, or white when there is no material for the
        // type.
        d->color = type < s->allMats.size() && s->allMats[type] ? s->allMats[type]->color : hr::Color::white();
        // The material's own alpha must not make the dot see-through.
        d->color.a = 1.f;
      }
      const float size = marked ? markSize : dotSize;
      if (d->rectTransform()->sizeDelta().x != size) d->rectTransform()->set_sizeDelta({size, size});
      d->gameObject()->SetActive(true);
      place(d->rectTransform(), e->isFinish ? 1.f : Fraction(e->curWayIndex));
    }
  }
  // Switches off only what the last frame left over: after 5 dots and now 3, these are dots 3 and
  // 4.
  for (int i = n; i < visibleDots_; ++i)
    if (hr::Image* d = dots_[static_cast<size_t>(i)].get()) d->gameObject()->SetActive(false);
  visibleDots_ = n;
}

void ProgressStrip::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("bar", bar);
  v("racerMark", racerMark);
  v("dotRoot", dotRoot);
  v("racer", racer);
  v("spawner", spawner);
  v("startIndex", startIndex);
  v("finishIndex", finishIndex);
  v("dotSprite", dotSprite);
  v("dotSize", dotSize);
  v("maxDots", maxDots);
  v("marks", marks);
  v("markSprites", markSprites);
  v("markSize", markSize);
}
