#pragma once

namespace hr {
class Transform;
}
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

}  // namespace RacePanels
