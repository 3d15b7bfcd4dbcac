#pragma once

namespace hr {

// The common engine's spelling of whether the game runs: false in the editor, where the
// game's own behaviours wait (Engine::setEditMode).
namespace Application {
bool isPlaying();
}  // namespace Application

}  // namespace hr
