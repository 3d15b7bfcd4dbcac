/*
 * Covers three separate pieces of the drawing side without a GPU. An ImageStep passes its textures
 * and an optional material to a callback, which the test uses to record what arrived; the shader
 * registry is checked through lookups by name; a LineRenderer is checked through the points and
 * widths it computes.
 */
#include <gtest/gtest.h>

#include "engine/graphics/ImageEffectShader.h"
#include "engine/graphics/ImageStep.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/core/Engine.h"

namespace {

using namespace hr;

TEST(ImageStep, BlitHandsSourceDestinationAndMaterialToTheRenderer) {
  RenderTexture a, b;
  const RenderTexture* seenSrc = nullptr;
  RenderTexture* seenDst = nullptr;
  Material other;
  // Starts on an unrelated material, so neither expected value, &blur or null, is there before the
  // callback has run.
  const Material* seenMat = &other;
  ImageStep step(&a, &b, [&](const RenderTexture& s, RenderTexture& d, const Material* m) {
    seenSrc = &s, seenDst = &d, seenMat = m;
  });
  Material blur("RadialBlur");
  step.Blit(blur);
  EXPECT_EQ(seenSrc, &a);
  EXPECT_EQ(seenDst, &b);
  EXPECT_EQ(seenMat, &blur);
  EXPECT_EQ(step.lastShader(), "RadialBlur");
  step.Blit();
  EXPECT_EQ(seenMat, nullptr) << "a plain copy";
  EXPECT_EQ(step.blitCount(), 2);
  ImageStep headless(&a, &b);  // no renderer: counts, draws nothing
  headless.Blit(blur);
  EXPECT_EQ(headless.blitCount(), 1);
}

TEST(ImageEffectShader, RegistryFindsAndVersionsByName) {
  EXPECT_EQ(FindImageEffectShader("NoSuchEffect"), nullptr);
  EXPECT_EQ(ImageEffectShaderVersion("NoSuchEffect"), 0u);
  RegisterImageEffectShader("TestTint", "void main() { fragColor = vec4(1.0); }");
  // Taken before the second registration, which replaces the source under the same name and must
  // raise the version.
  unsigned v = ImageEffectShaderVersion("TestTint");
  ASSERT_NE(FindImageEffectShader("TestTint"), nullptr);
  RegisterImageEffectShader("TestTint", "void main() { fragColor = vec4(0.5); }");
  EXPECT_EQ(*FindImageEffectShader("TestTint"), "void main() { fragColor = vec4(0.5); }");
  EXPECT_GT(ImageEffectShaderVersion("TestTint"), v);
}

TEST(LineRenderer, LocalPointsFollowTheTransformAndLoopCloses) {
  Engine engine;
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPosition(2, {0, 0, 1});  // grows the list
  EXPECT_EQ(line->positionCount(), 3);
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
  line->useWorldSpace = false;
  line->loop = true;
  line->transform()->set_position({0, 5, 0});
  auto pts = line->worldPoints();
  // Three points plus the first one repeated to close the loop.
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[1], Vector3(1, 5, 0));
  EXPECT_EQ(pts[3], pts[0]);
  // An index past the end reads as zero.
  EXPECT_EQ(line->GetPosition(7), Vector3::zero());
  line->startWidth = 1.f, line->endWidth = 3.f;
  // Halfway along: 1 + (3 - 1) * 0.5 = 2.
  EXPECT_FLOAT_EQ(line->widthAt(0.5f), 2.f);
}

}  // namespace
