#pragma once
#include <memory>

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

// The game's procedural look: textures, materials and small meshes made in code.
namespace Art {

// Lanes and kerbs of the road, along v (one repeat every 8 units).
std::shared_ptr<hr::Texture> RoadTexture();
// Chevrons of a speed pad.
std::shared_ptr<hr::Texture> ArrowTexture(hr::Color base, hr::Color arrow);
// A chequered flag pattern, `cols` × `rows` squares over the texture.
std::shared_ptr<hr::Texture> CheckerTexture(int cols, int rows, hr::Color a, hr::Color b);
std::shared_ptr<hr::Material> Lit(hr::Color c, std::shared_ptr<hr::Texture> tex = nullptr);
std::shared_ptr<hr::Material> Unlit(hr::Color c, std::shared_ptr<hr::Texture> tex = nullptr);

// Unit primitives centred on the origin: a cube of side 1, a sphere and a cylinder of
// radius 0.5 (the cylinder 1 high along Y).
std::shared_ptr<hr::Mesh> Cube();
// One unit cube made once and shared by every prop built of boxes.
std::shared_ptr<hr::Mesh> SharedCube();
std::shared_ptr<hr::Mesh> Sphere(int segments = 20, int rings = 14);
std::shared_ptr<hr::Mesh> Cylinder(int segments = 20);

// The side of a unit cylinder (radius 0.5, 1 high along Y) in stripes of two colours.
std::shared_ptr<hr::Mesh> StripedBand(int stripes, hr::Color a, hr::Color b);
// A fir tree about 1 unit tall standing on its origin: three snow-capped tiers of `segments`
// sides on a trunk. A far one, a few dozen pixels tall, needs fewer sides and no trunk (the
// lowest tier hides it from there).
std::shared_ptr<hr::Mesh> TreeMesh(int segments = 10, bool trunk = true);
// A cone of radius 0.5 and height 1 on its origin, pointing up.
std::shared_ptr<hr::Mesh> ConeMesh(int segments = 16);
// A lumpy grey boulder about 1 unit across, resting on its origin, flat shaded.
std::shared_ptr<hr::Mesh> RockMesh(unsigned seed);
// A five-pointed crown ring of radius 0.5 on its origin.
std::shared_ptr<hr::Mesh> CrownMesh();
// A coin: a disc of radius 0.5 whose faces look along ±Y.
std::shared_ptr<hr::Mesh> CoinMesh();
// A wedge ramp 1 × 1 × 1: flat at the back (z = −0.5), 1 high at the front (z = +0.5).
std::shared_ptr<hr::Mesh> WedgeMesh();
// A jagged ring of far mountains around the origin.
std::shared_ptr<hr::Mesh> MountainRingMesh(float radius, float height, unsigned seed);

}  // namespace Art
