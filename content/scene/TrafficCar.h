#pragma once
#include "content/scene/TrackPath.h"
#include "engine/core/GameObject.h"

class Car;

// A traffic car for a level's "car" prop: a small car (body, cabin, wheels, lights) in one
// of a few colours, on a character controller, facing up the track against the race. It
// carries the "Car" zone around it and ahead, and "CarSide" volumes along its sides and
// nose; a driving car heads for the waypoint behind it at its own speed.
namespace TrafficCar {

// `look` picks the colour, so neighbouring cars differ.
Car* Build(const TrackPath& path, const LevelProp& prop, hr::Transform* parent, int look);

// The car's size: length along its heading, width across, and how far its "CarSide"
// volumes reach from its middle line.
inline constexpr float kLength = 4.2f;
inline constexpr float kWidth = 2.1f;
inline constexpr float kSideReach = kWidth * 0.5f + 0.2f;

}  // namespace TrafficCar
