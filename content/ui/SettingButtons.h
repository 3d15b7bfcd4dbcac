#pragma once
#include <string>

#include "engine/math/Vector3.h"

namespace hr {
class Button;
class Transform;
}  // namespace hr

// The ready screen's two setting buttons. Child 0 of each is its "off" look, child 1 its "on"
// look; the off look must read as off at a glance: dark grey instead of blue, the icon
// struck through in red, and the word OFF.
namespace SettingButtons {

enum class Kind { Sound, Vibration };

// A square button at the top-right of `parent`, `pos` from that corner, captioned below.
hr::Button* Build(Kind kind, hr::Transform* parent, hr::Vector2 pos);

}  // namespace SettingButtons
