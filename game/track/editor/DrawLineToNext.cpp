/*
 * Draws the editor line from one numbered waypoint to the sibling with the next number, and passes
 * the `show` flag and the colour along. Each object handles only its own link, so a change travels
 * down the chain as the objects are drawn.
 */
#include "game/track/editor/DrawLineToNext.h"

#include <charconv>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Gizmos.h"
#include "engine/graphics/Renderer.h"

namespace {

std::shared_ptr<hr::Material> materialOf(const hr::GameObject* go) {
  auto* r = go->GetComponent<hr::Renderer>();
  return r ? r->sharedMaterial() : nullptr;
}

}  // namespace

void DrawLineToNext::OnDrawGizmos() {
  if (hr::Application::isPlaying()) return;
  const auto own = materialOf(gameObject());
  if (own) color = own->color;
  const std::string& name = gameObject()->name();
  const size_t cut = name.rfind('_');
  if (cut == std::string::npos) return;
  const std::string digits = name.substr(cut + 1);
  int number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole tail must be a number: WP_9 goes on to look for WP_10, while WP_9_original ends
  // here.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return;
  hr::Transform* up = transform()->parent();
  if (!up) return;
  const std::string nextName = name.substr(0, cut) + "_" + std::to_string(number + 1);
  hr::Transform* next = nullptr;
  for (hr::Transform* sibling : up->children())
    if (sibling->gameObject()->name() == nextName) {
      next = sibling;
      break;
    }
  if (!next) return;
  if (show) {
    if (auto theirs = materialOf(next->gameObject()); theirs && own) theirs->color = own->color;
    hr::Gizmos::color = color;
    hr::Gizmos::DrawLine(transform()->position(), next->position());
  }
  // Done outside the `show` test so that switching the flag off also reaches the rest of the
  // chain.
  if (auto* d = next->gameObject()->GetComponent<DrawLineToNext>()) d->show = show;
}

void DrawLineToNext::visit(hr::FieldVisitor& v) {
  v("show", show);
  v("color", color);
}
