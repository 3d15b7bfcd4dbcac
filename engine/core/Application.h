#pragma once

namespace hr {

// The common engine's spelling of whether the game runs: false in the editor, where the
// game's own behaviours wait (Engine::setEditMode).
namespace Application {
bool isPlaying();
// Ends the run after this frame (the window closes).
void Quit();
}  // namespace Application

}  // namespace hr
