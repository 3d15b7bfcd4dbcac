/*
 * Builds the boot scene in code: a camera, the object that loads the race, the service objects and
 * a canvas with the loading display. The backdrop is painted into textures here, so the screen
 * needs no image files for it. SceneManage is made first because both the download gate and the
 * loading bar are handed it: the gate holds its object while a download is unfinished, and the bar
 * gets it as its loader.
 */
#include "content/scene/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "content/scene/SceneKit.h"
#include "content/ui/UiKit.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/bundle/AssetBundleConfig.h"
#include "framework/bundle/AssetBundleLoader.h"
#include "framework/bundle/AssetBundleMgr.h"
#include "game/services/FacebookSDKMgr.h"
#include "game/services/GameAnalyticsMgr.h"
#include "game/ui/DownloadGate.h"
#include "game/ui/LoadingBar.h"
#include "game/ui/SceneManage.h"

using hr::Color;
using hr::Vector2;

namespace {

// The sky from deep blue overhead to pale at the horizon, one texel wide and stretched.
std::shared_ptr<hr::Texture> sky() {
  auto t = UiKit::Blank(1, 128);
  // The second function gives a distance of -1 everywhere, which counts as inside the shape, so
  // the whole texture is painted. Height 0 is the pale horizon and 128 the deep blue.
  UiKit::PaintShaded(
      *t, [](Vector2 p) { return Color::Lerp(Color::Hex(0xdcefff), Color::Hex(0x3d8bfd), p.y / 128.f); },
      [](Vector2) { return -1.f; });
  return t;
}

// Snowy peaks along the foot of the screen.
std::shared_ptr<hr::Texture> peaks(int w, int h) {
  auto t = UiKit::Blank(w, h);
  struct Peak {
    float x, top, half;
    Color rock;
  };
  const Peak list[] = {{0.18f, 0.78f, 0.34f, Color::Hex(0x9fb4cc)},
                       {0.62f, 0.95f, 0.42f, Color::Hex(0x8aa2bf)},
                       {0.95f, 0.7f, 0.3f, Color::Hex(0x9fb4cc)}};
  for (const Peak& k : list) {
    // Fractions of the texture become pixels. For the first peak at 360 × 210 the foot runs from x
    // = -57.6 to 187.2 and the tip is at (64.8, 163.8), so its left slope runs off the edge.
    const Vector2 a{(k.x - k.half) * w, 0.f}, b{(k.x + k.half) * w, 0.f}, top{k.x * w, k.top * h};
    const Vector2 tri[3] = {a, b, top};
    UiKit::Paint(*t, k.rock, [&](Vector2 p) { return UiKit::PolygonDistance(p, tri, 3); });
    // The cap: the top quarter of the same peak.
    const float cut = 0.28f;
    // Both lower corners lie 28% of the way down the slopes, so the cap keeps the peak's angles;
    // on the first peak it starts at a height of about 118.
    const Vector2 cap[3] = {top + (a - top) * cut, top + (b - top) * cut, top};
    UiKit::Paint(*t, Color::Hex(0xf8fbff), [&](Vector2 p) { return UiKit::PolygonDistance(p, cap, 3); });
  }
  // Painted last so that it covers the feet of the peaks: the distance is negative below 12% of
  // the height, 25.2 pixels of 210.
  UiKit::Paint(*t, Color::Hex(0xeef5ff), [h](Vector2 p) { return p.y - h * 0.12f; });
  return t;
}

}  // namespace

void BuildLoadScene() {
  hr::GameObject* cam = SceneKit::Child("Main Camera", nullptr);
  cam->set_tag("MainCamera");
  cam->AddComponent<hr::Camera>();
  hr::GameObject* manage = SceneKit::Child("SceneManage", nullptr);
  auto* loader = manage->AddComponent<SceneManage>();
  // Downloads, only when the player turned them on: once a run, before the race loads, on the
  // loading screen's bar. The default never touches the network.
  using Korvane::Game::AssetBundleMgr;
  if (auto* config = Korvane::Game::AssetBundleConfig::Instance();
      config && config->downloadBundles && !AssetBundleMgr::loader)
    AssetBundleMgr::StartDownload();
  // While its object is inactive, SceneManage does not run, so the race load waits. The gate needs
  // an object of its own, since on this one it would be switched off too.
  if (!AssetBundleMgr::IsDownloadDone()) {
    manage->SetActive(false);
    SceneKit::Child("DownloadGate", nullptr)->AddComponent<DownloadGate>()->held = manage;
  }
  // The services, each on its own object: a copy arriving with a reload removes its whole object.
  SceneKit::Child("FacebookSDKMgr", nullptr)->AddComponent<FacebookSDKMgr>();
  SceneKit::Child("GameAnalyticsMgr", nullptr)->AddComponent<GameAnalyticsMgr>();

  hr::GameObject* canvas = hr::GameObject::Create("Canvas");
  auto* root = canvas->AddComponent<hr::RectTransform>();
  canvas->AddComponent<hr::Canvas>();
  canvas->AddComponent<hr::CanvasScaler>();
  const Vector2 full0{0, 0}, full1{1, 1};
  UiKit::Picture("Sky", root, full0, full1, {}, {}, sky(), Color::white(), false);
  // Stretched across the full width and standing on the bottom edge: centred at 210 with a height
  // of 420, twice the height of its texture.
  UiKit::Picture("Peaks", root, {0, 0}, {1, 0}, {0, 210}, {0, 420}, peaks(360, 210), Color::white(), false);

  UiKit::OutlinedLabel("Title", root, {0.5f, 0.66f}, {}, {680, 140}, "HILLRUSH", 104, Color::white());
  UiKit::OutlinedLabel("Subtitle", root, {0.5f, 0.59f}, {}, {680, 50}, "a downhill race", 36, Color::Hex(0xe7f5ff));

  UiKit::Picture("BarBack", root, {0.5f, 0.36f}, {0.5f, 0.36f}, {}, {540, 48},
                 UiKit::RoundedBox(540, 48, 24.f, Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.45f)), Color::white(), false);
  // Leaves 6 units of the back showing at each end, (540 - 528) / 2; raised by 2, it leaves 8
  // below and 4 above.
  hr::Image* fill = UiKit::Picture("BarFill", root, {0.5f, 0.36f}, {0.5f, 0.36f}, {0, 2}, {528, 36},
                                   UiKit::RoundedBox(528, 36, 18.f, Color::Hex(0xffc078), Color::Hex(0xfd7e14)),
                                   Color::white(), false);
  // A filled image shows just the share given by fillAmount, so progress uncovers the bar without
  // squeezing its rounded ends.
  fill->type = hr::Image::Type::Filled;
  fill->fillAmount = 0.f;
  hr::Text* percent =
      UiKit::OutlinedLabel("Percent", root, {0.5f, 0.36f}, {0, -56}, {400, 44}, "LOADING 0%", 30, Color::white());

  auto* bar = canvas->AddComponent<LoadingBar>();
  bar->loader = loader;
  bar->fill = fill;
  bar->percent = percent;
}
