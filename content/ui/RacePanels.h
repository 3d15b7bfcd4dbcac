#pragma once

#include "engine/math/Vector3.h"

namespace hr {
class GameObject;
class Text;
class Transform;
}  // namespace hr
class UIManager;

// The end-of-race panels, laid out for a portrait phone at the canvas reference size
// (720x1280): each fills the screen over a dark shade, with the money total at the top
// right, one large message and big buttons with plain words. They hand their texts,
// buttons and icons to `ui` and start hidden.
namespace RacePanels {

// The win panel: the rank on a large medal, knock-outs and the race's coins, and the two
// buttons that take the money (Claim shows the multiplier). Its money icon is where the
// flying icons land.
void BuildWin(hr::Transform* parent, UIManager* ui);
// The lose panel: the stored total and the two buttons that start a new race.
void BuildLose(hr::Transform* parent, UIManager* ui);
// The money total in a dark pill: a caption, a coin and the number, anchored at `anchor` of
// `parent` and centred `pos` from it. Returns the number's text; `coin` gets the coin icon.
hr::Text* Wallet(hr::Transform* parent, hr::Vector2 anchor, hr::Vector2 pos, hr::GameObject** coin = nullptr);

}  // namespace RacePanels
