#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

namespace hr {

// The analytics SDK the game starts (a platform service behind an interface, as the social
// one is). The game sends it nothing unless the player keeps a local statistics record.
class AnalyticsService : public EngineModule {
 public:
  // Starts the SDK with its own stored settings.
  virtual void Initialize() = 0;
  virtual bool initialized() const = 0;
  // How many times Initialize was called (once per run is the rule).
  virtual int initCalls() const = 0;
  // Something that happened (a race's end, with its result): kept only when the SDK has
  // started and its settings say so.
  virtual void Record(const std::string& event, const nlohmann::ordered_json& fields) = 0;

  // The engine's service: the one added before, else the local one (LocalAnalyticsService).
  static AnalyticsService& of(Engine& engine);
};

}  // namespace hr
