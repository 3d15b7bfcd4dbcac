#pragma once

namespace hr {
class GameObject;
class Transform;
}  // namespace hr

// The ready screen's picture of the two-halves scheme: each half of the screen lit faintly
// with its arrow, and how to steer with them. Shown while that scheme is chosen.
namespace HalvesHint {
hr::GameObject* Build(hr::Transform* ready);
}
