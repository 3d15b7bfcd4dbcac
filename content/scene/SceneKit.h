#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/math/Quaternion.h"

namespace hr {
class BoxCollider;
class MeshRenderer;
class RectTransform;
}  // namespace hr

// Small helpers for building scenes in code.
namespace SceneKit {

// A new object under `parent` (or at the root) at a local position and rotation.
hr::GameObject* Child(const std::string& name, hr::Transform* parent, hr::Vector3 localPos = {},
                      hr::Quaternion localRot = hr::Quaternion::identity());
// A drawn mesh under `parent`.
hr::GameObject* MeshChild(const std::string& name, hr::Transform* parent, std::shared_ptr<hr::Mesh> mesh,
                          std::shared_ptr<hr::Material> mat, hr::Vector3 localPos = {},
                          hr::Quaternion localRot = hr::Quaternion::identity(), hr::Vector3 scale = hr::Vector3::one());
hr::MeshRenderer* RendererOf(hr::GameObject* go);
// A trigger box volume with a tag.
hr::BoxCollider* TriggerBox(hr::GameObject* go, hr::Vector3 size, const std::string& tag,
                            hr::Vector3 center = {});
// A user-interface element under `parent`, stretched between anchors with a pixel size.
hr::RectTransform* UiChild(const std::string& name, hr::Transform* parent, hr::Vector2 anchorMin,
                           hr::Vector2 anchorMax, hr::Vector2 anchoredPos, hr::Vector2 size);

}  // namespace SceneKit
