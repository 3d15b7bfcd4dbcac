#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/SlidePlanes.h"
#include "support/VectorExpect.h"

namespace hr {
namespace {

TEST(SlidePlanesTest, KeepsTheMostOfTheMotionThatIsClearOfEveryPlane) {
  const Vector3 floor(0, 1, 0), wall(1, 0, 0);
  // A racer pressed into the left rail over a snow mount: the rail's face, then two facets
  // of the mount a few degrees apart, hit in that order within one move.
  const Vector3 rail(0.919884f, 0.0270165f, 0.391259f), facetA(-0.181993f, 0.983164f, 0.0163588f),
      facetB(-0.176293f, 0.984333f, 0.00308322f);
  struct Case {
    const char* what;
    std::vector<Vector3> planes;
    Vector3 motion, expected;
  } cases[] = {
      {"clear of the floor", {floor}, {1, 0.5f, 2}, {1, 0.5f, 2}},
      {"into the floor", {floor}, {1, -0.5f, 2}, {1, 0, 2}},
      {"into a wall and the floor", {floor, wall}, {-1, -0.5f, 2}, {0, 0, 2}},
      {"into a corner", {wall, Vector3(-1, 0, 0)}, {0.5f, 0, 0}, {0, 0, 0}},
      // The crease of the two facets (a sliver pointing back) is clear too, but the crease
      // of the rail and the newer facet keeps the move.
      {"along the rail over the mount's facets",
       {rail, facetA, facetB},
       {-0.31298f, -0.0701716f, 0.740654f},
       {-0.31359f, -0.05849f, 0.74132f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlidePlanes planes;
    for (Vector3 n : c.planes) planes.add(n);
    Vector3 out = planes.slide(c.motion);
    expectNear(out, c.expected, 2e-3f);
    for (Vector3 n : c.planes) EXPECT_GE(Vector3::Dot(out, n), -1e-6f);
  }
}

}  // namespace
}  // namespace hr
