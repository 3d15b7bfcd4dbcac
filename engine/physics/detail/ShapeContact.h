#pragma once
// Exact touching tests for the trigger pairs the game meets every step (spheres and
// capsules against boxes, spheres, capsules and the road's triangles), in place of
// Bullet's general narrow phase with its iterative solvers. Physics sources only.
class btCollisionObject;

namespace hr {

// 1 when the two objects' shapes touch or overlap, 0 when apart, -1 when this pair of
// shapes is not covered here (ask Bullet).
int ShapesTouch(const btCollisionObject* a, const btCollisionObject* b);

}  // namespace hr
