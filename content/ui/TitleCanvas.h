#pragma once
#include <memory>

namespace hr {
class Engine;
class Transform;
}  // namespace hr
class GameSettings;
class TitleMenu;
class UIManager;
struct SceneSettings;

// The title screen over the race's ready screen, with its pages: Settings, Help (the
// controls and the rules in pictures and a few words) and Credits. Portrait and touch first:
// big buttons in reach of a thumb, RACE the biggest at the foot (where the keys' and the
// gamepad's finger goes down, so Space or A presses it too).
namespace TitleCanvas {

// Builds the overlay under `root` (the race canvas), up when `up`. The settings rows change
// `settings` and apply each change to `scene`; Sound and Vibration are `ui`'s own switches.
// The ready screen `ready` gets a MENU button that brings the overlay back.
TitleMenu* Build(hr::Transform* root, hr::Transform* ready, UIManager* ui, GameSettings& settings,
                 std::shared_ptr<SceneSettings> scene, bool up);

}  // namespace TitleCanvas

// Whether the run's next race scene opens on the title screen. A run that starts on the title
// shows it once, over its first ready screen; later races (after a reload) go straight to
// the ready screen, whose MENU button brings it back.
void SetTitleAtLaunch(hr::Engine& engine, bool show);
// True once for the race scene that should open on the title.
bool TakeTitleAtLaunch(hr::Engine& engine);
// A person plays this run (it opened on the title): the first race teaches, on an easy track.
bool PlayerAtTheGame(hr::Engine& engine);
// The run can hand over to the track editor (a desktop window): the title then offers it,
// and choosing it ends the race's run with EditorAsked true for the runner to open it.
void OfferEditor(hr::Engine& engine, bool offered);
bool EditorAsked(hr::Engine& engine);
