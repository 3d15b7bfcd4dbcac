#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/math/Vector3.h"

// The opponents' look: one colour material and one marker sprite per colour, in the order
// of `EnemyType`, and the templates the field is made from. A template is a round racer
// of the player's kind on a character controller: its body is a rag-doll of parts (ball,
// hat, mittens) with kinematic rigid bodies and trigger colliders, the ball's volume
// carries the `EnemyCollider`, and a "Dummy" drift of snow stays where the racer flew apart.
namespace OpponentRig {

inline constexpr float kRadius = 0.9f;

enum class Style { Bobble, Helmet };

// The racers' capsules and the wrecks' parts. Racers pass through each other (every meeting
// is the trigger volumes' business: a knock-out from behind, a slow-down at the player's
// back), so none is ever held up behind another or stacked on one; wrecks fall on the road
// but block nobody and fly through the rails.
inline constexpr const char* kRacerLayer = "Racer";
inline constexpr const char* kOpponentLayer = "Opponent";
inline constexpr const char* kWreckLayer = "Wreck";
// Names the layers and sets which pass through which (a project setting, once is enough).
void SetUpLayers();

std::vector<std::shared_ptr<hr::Material>> Materials();
// The pins over the opponents; with `marks` each carries its colour's shape as well (circle,
// square, triangle, diamond, plus, cross, upturned triangle in the order of `EnemyType`), so
// the seven are told apart without colour.
std::vector<std::shared_ptr<hr::Texture>> Markers(bool marks = false);
// The progress strip's dots with the same shapes, painted in their colours.
std::vector<std::shared_ptr<hr::Texture>> StripMarks();
// The shape of colour `type` as a signed distance around `centre`, `r` its size.
float ShapeDistance(int type, hr::Vector2 p, hr::Vector2 centre, float r);

// An inactive template, ready to be instantiated; building it again replaces the last one.
hr::GameObject* BuildTemplate(Style style);

}  // namespace OpponentRig
