/*
 * Builds scene objects in one call each: plain, drawn, trigger and user-interface ones. MeshChild
 * starts from Child, which names, parents and places the object, while UiChild makes its own
 * because it lays out through a RectTransform. TriggerBox instead adds to an object that already
 * exists.
 */
#include "content/scene/SceneKit.h"

#include "engine/graphics/Renderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"

namespace SceneKit {

hr::GameObject* Child(const std::string& name, hr::Transform* parent, hr::Vector3 localPos, hr::Quaternion localRot) {
  hr::GameObject* go = hr::GameObject::Create(name);
  // Parented before the pose is set, so the position and rotation given are the ones the object
  // ends with. A null parent skips this step.
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->set_localPosition(localPos);
  go->transform()->set_localRotation(localRot);
  return go;
}

hr::GameObject* MeshChild(const std::string& name, hr::Transform* parent, std::shared_ptr<hr::Mesh> mesh,
                          std::shared_ptr<hr::Material> mat, hr::Vector3 localPos, hr::Quaternion localRot,
                          hr::Vector3 scale) {
  hr::GameObject* go = Child(name, parent, localPos, localRot);
  go->transform()->set_localScale(scale);
  go->AddComponent<hr::MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<hr::MeshRenderer>()->set_sharedMaterial(std::move(mat));
  return go;
}

hr::MeshRenderer* RendererOf(hr::GameObject* go) { return go->GetComponent<hr::MeshRenderer>(); }

// The tag goes on the whole object, replacing the one it had, so one object can't carry two
// differently tagged boxes.
hr::BoxCollider* TriggerBox(hr::GameObject* go, hr::Vector3 size, const std::string& tag, hr::Vector3 center) {
  auto* box = go->AddComponent<hr::BoxCollider>();
  box->set_size(size);
  box->set_center(center);
  box->set_isTrigger(true);
  go->set_tag(tag);
  return box;
}

hr::RectTransform* UiChild(const std::string& name, hr::Transform* parent, hr::Vector2 anchorMin, hr::Vector2 anchorMax,
                           hr::Vector2 anchoredPos, hr::Vector2 size) {
  hr::GameObject* go = hr::GameObject::Create(name);
  // The RectTransform is added first, since the parenting and every layout value below go through
  // it.
  auto* rt = go->AddComponent<hr::RectTransform>();
  if (parent) rt->SetParent(parent, false);
  rt->set_anchorMin(anchorMin);
  rt->set_anchorMax(anchorMax);
  rt->set_anchoredPosition(anchoredPos);
  rt->set_sizeDelta(size);
  return rt;
}

}  // namespace SceneKit
