/*
 * Keeps the per-engine lists of what can be drawn, filled and emptied by the components' own
 * OnEnable and OnDisable. Each hook finds the engine's lists through RenderScene::of, and the
 * overload of add or remove picks the list. Meshes, sprites, particles, texts and lines use
 * slot-indexed lists with constant-time removal that may reorder; lights, looks and cameras use
 * searched lists that keep arrival order. The main camera is looked up on demand and cached until
 * it leaves or loses its tag.
 */
#include "engine/graphics/RenderScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"

namespace hr {

// Unordered lists: the component keeps its slot, so leaving is a swap with the last.
template <class T>
void RenderScene::addAt(std::vector<T*>& items, T* c, int& slot) {
  // A slot of 0 or more means already listed, so adding twice leaves a single entry.
  if (slot >= 0) return;
  slot = static_cast<int>(items.size());
  items.push_back(c);
}

// Fills the gap with the last item. Removing A from [A, B, C] moves C to index 0, sets C's slot to
// 0 and shortens the list to [C, B]. `slot` refers to the leaving component's own field, and a
// component that is not listed is ignored.
template <class T>
void RenderScene::removeAt(std::vector<T*>& items, int& slot) {
  if (slot < 0) return;
  T* last = items.back();
  items[static_cast<size_t>(slot)] = last;
  slotOf(last) = slot;
  items.pop_back();
  // Must come after the slotOf write above: when the leaving item is itself the last one, that
  // write lands on this same field and would otherwise leave it marked as listed.
  slot = -1;
}

namespace {

// Ordered lists (a handful of items): the first one counts.
template <class T>
void addInOrder(std::vector<T*>& items, T* c) {
  if (std::find(items.begin(), items.end(), c) == items.end()) items.push_back(c);
}

// Shifts the later items down instead of swapping, so when the first light or look leaves, the
// next oldest takes over. Removing an absent item does nothing.
template <class T>
void removeInOrder(std::vector<T*>& items, T* c) {
  items.erase(std::remove(items.begin(), items.end(), c), items.end());
}

}  // namespace

// Serves both MeshRenderer and SpriteRenderer through their base. One slot is enough because a
// renderer joins only the list of its own type.
int& RenderScene::slotOf(Renderer* r) { return r->sceneSlot_; }
int& RenderScene::slotOf(ParticleSystem* p) { return p->sceneSlot_; }
int& RenderScene::slotOf(TextMesh* t) { return t->sceneSlot_; }
int& RenderScene::slotOf(LineRenderer* l) { return l->sceneSlot_; }

void RenderScene::add(MeshRenderer* r) { addAt(meshes_.items_, r, slotOf(r)); }
void RenderScene::remove(MeshRenderer* r) { removeAt(meshes_.items_, slotOf(r)); }
void RenderScene::add(SpriteRenderer* r) { addAt(sprites_.items_, r, slotOf(r)); }
void RenderScene::remove(SpriteRenderer* r) { removeAt(sprites_.items_, slotOf(r)); }
void RenderScene::add(ParticleSystem* p) { addAt(particles_.items_, p, slotOf(p)); }
void RenderScene::remove(ParticleSystem* p) { removeAt(particles_.items_, slotOf(p)); }
void RenderScene::add(TextMesh* t) { addAt(texts_.items_, t, slotOf(t)); }
void RenderScene::remove(TextMesh* t) { removeAt(texts_.items_, slotOf(t)); }
void RenderScene::add(LineRenderer* l) { addAt(lines_.items_, l, slotOf(l)); }
void RenderScene::remove(LineRenderer* l) { removeAt(lines_.items_, slotOf(l)); }
void RenderScene::add(Light* l) { addInOrder(lights_.items_, l); }
void RenderScene::remove(Light* l) { removeInOrder(lights_.items_, l); }
void RenderScene::add(RenderSettings* s) { addInOrder(looks_.items_, s); }
void RenderScene::remove(RenderSettings* s) { removeInOrder(looks_.items_, s); }
void RenderScene::add(Camera* c) { addInOrder(cameras_.items_, c); }

void RenderScene::remove(Camera* c) {
  removeInOrder(cameras_.items_, c);
  // Without this the cache would keep pointing at a camera that has left the list and may be
  // destroyed.
  if (main_ == c) main_ = nullptr;
}

Camera* RenderScene::mainCamera() {
  // Every racer asks every frame: the one found is kept while it is still tagged so.
  if (main_ && main_->CompareTag("MainCamera")) return main_;
  main_ = nullptr;
  // Cameras are tried in the order they were enabled. Finding none leaves the cache null, so the
  // next call searches again.
  for (Camera* c : cameras_)
    if (c->CompareTag("MainCamera")) return main_ = c;
  return nullptr;
}

// Each drawable is in the lists exactly while it is enabled on an active object.
void MeshRenderer::OnEnable() { RenderScene::of(gameObject()->engine()).add(this); }
void MeshRenderer::OnDisable() { RenderScene::of(gameObject()->engine()).remove(this); }
void SpriteRenderer::OnEnable() { RenderScene::of(gameObject()->engine()).add(this); }
void SpriteRenderer::OnDisable() { RenderScene::of(gameObject()->engine()).remove(this); }
void ParticleSystem::OnEnable() { RenderScene::of(gameObject()->engine()).add(this); }
void ParticleSystem::OnDisable() { RenderScene::of(gameObject()->engine()).remove(this); }
void TextMesh::OnEnable() { RenderScene::of(gameObject()->engine()).add(this); }
void TextMesh::OnDisable() { RenderScene::of(gameObject()->engine()).remove(this); }
void LineRenderer::OnEnable() { RenderScene::of(gameObject()->engine()).add(this); }
void LineRenderer::OnDisable() { RenderScene::of(gameObject()->engine()).remove(this); }
void Light::OnEnable() { RenderScene::of(gameObject()->engine()).add(this); }
void Light::OnDisable() { RenderScene::of(gameObject()->engine()).remove(this); }
void RenderSettings::OnEnable() { RenderScene::of(gameObject()->engine()).add(this); }
void RenderSettings::OnDisable() { RenderScene::of(gameObject()->engine()).remove(this); }
void Camera::OnEnable() { RenderScene::of(gameObject()->engine()).add(this); }
void Camera::OnDisable() { RenderScene::of(gameObject()->engine()).remove(this); }

// Creates the module on first request, so whichever component is enabled first needs no prior
// setup.
RenderScene& RenderScene::of(Engine& engine) {
  if (auto* s = engine.module<RenderScene>()) return *s;
  return *engine.addModule<RenderScene>();
}

}  // namespace hr
