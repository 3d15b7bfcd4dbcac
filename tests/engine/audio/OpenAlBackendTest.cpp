#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/OpenAlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace hr;

namespace {

// OpenAL Soft's null driver: a real AL device that outputs nothing, so the device path runs
// on machines without sound hardware. Set before the library first reads its configuration.
const bool kNullDriver = [] {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  return true;
}();

TEST(AudioDevice, AMissingDeviceFallsBackToSilentWithOneNotice) {
  LogCapture log;
  Engine engine;
  auto* audio = engine.addModule<AudioModule>(engine, AudioBackendKind::Device, "no such device");
  EXPECT_STREQ(audio->backendName(), "silent");
  // Whatever the library said is info for the log file; the person playing gets one line.
  std::vector<LogEntry> notices;
  for (auto& e : log.entries())
    if (e.level != LogLevel::Info) notices.push_back(e);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].notice);
  EXPECT_EQ(Log::Line(notices[0]), "hillrush: no sound device (can't open \"no such device\"); playing without sound");
}

TEST(AudioDevice, VoicesPlayThroughOpenAl) {
  ASSERT_TRUE(kNullDriver);
  std::string error;
  auto backend = OpenAlBackend::Open(&error, nullptr, 4);
  if (!backend) GTEST_SKIP() << "OpenAL has no device here: " << error;
  OpenAlBackend* al = backend.get();
  Engine engine;
  auto* audio = engine.addModule<AudioModule>(engine, std::move(backend));
  EXPECT_STREQ(audio->backendName(), "openal");
  auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
  auto clip = AudioClip::FromSamples("tick", std::vector<float>(800, 0.25f), 1, 8000);  // 0.1 s
  src->clip = clip;
  src->Play();
  for (int i = 0; i < 6; ++i) src->PlayOneShot(clip);  // more than the pool holds
  EXPECT_EQ(al->voicesInUse(), 4);
  EXPECT_EQ(src->oneShotCount(), 6) << "unheard voices keep their state";
  engine.frame(0.01);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_EQ(al->voicesInUse(), 0);
  EXPECT_GT(audio->sampleRate(), 0);
}

}  // namespace
