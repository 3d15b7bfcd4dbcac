/*
 * Checks the camera's blur image step by handing it a source, a target and a callback that records
 * the material of each pass. Without a shader the picture is copied with no material. With one, a
 * single material is created on first use, kept, and given the centre and strength again on each
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/graphics/ImageStep.h"
#include "game/camera/Blur.h"

namespace {

// The engine is declared first so that it exists when the initialiser of blur creates the camera
// object.
struct BlurFixture : ::testing::Test {
  hr::Engine engine;
  Blur* blur = hr::GameObject::Create("Camera")->AddComponent<Blur>();
  hr::RenderTexture src, dst;
  const hr::Material* seen = nullptr;
  int passes = 0;

  // One camera frame's image step; records the material the pass ran with.
  hr::ImageStep frame() {
    hr::ImageStep step(&src, &dst, [this](const hr::RenderTexture&, hr::RenderTexture&, const hr::Material* m) {
      seen = m;
      ++passes;
    });
    blur->OnRenderImage(step);
    return step;
  }
};

TEST_F(BlurFixture, WithoutAShaderThePicturePassesThroughUnchanged) {
  hr::ImageStep step = frame();
  EXPECT_EQ(step.blitCount(), 1);
  EXPECT_EQ(step.lastShader(), "");
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(blur->m_material, nullptr);
}

TEST_F(BlurFixture, SetsCentreAndStrengthEveryFrameOnOneCachedMaterial) {
  blur->shader = "RadialBlur";
  blur->center = {0.25f, 0.75f};
  blur->blurScale = 0.007f;
  hr::ImageStep first = frame();
  ASSERT_NE(seen, nullptr);
  const hr::Material* material = seen;
  EXPECT_EQ(first.lastShader(), "RadialBlur");
  EXPECT_EQ(seen->GetVector("_Center"), hr::Vector3(0.25f, 0.75f, 0));
  EXPECT_FLOAT_EQ(seen->GetFloat("_BlurScale", -1.f), 0.007f);

  blur->blurScale = 0.f;  // the racer's value at death: the shader gets a real 0
  frame();
  EXPECT_EQ(seen, material);
  EXPECT_TRUE(seen->HasProperty("_BlurScale"));
  // The fallback of -1 tells a stored 0 apart from a property that was never set.
  EXPECT_EQ(seen->GetFloat("_BlurScale", -1.f), 0.f);
  EXPECT_EQ(passes, 2);
}

TEST_F(BlurFixture, AShaderAssignedLaterMakesTheMaterialOnTheNextFrame) {
  frame();
  EXPECT_EQ(seen, nullptr);
  blur->shader = "RadialBlur";
  frame();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->shader, "RadialBlur");
}

}  // namespace
