#pragma once

class PlayerSystem;
namespace hr {
class Engine;
}

// The ghost of a recorded race, when the runner offers one (hr::Ghosts): a pale, see-through
// copy of the racer's ball and hat on the recorded path. Built last in the race scene, with
// no collider and nothing the race reads, so the race plays the same with it or without it.
namespace GhostRig {
void Build(hr::Engine& engine, PlayerSystem* player);
}
