#pragma once
#include <memory>
#include <string>

#include "engine/services/SocialService.h"

namespace hr {

// The social service of this platform: local and offline, nothing leaves the machine. It
// starts signed out; a player's profile (user id, token, permissions, times) can be held in
// a JSON file of their own, which is used only while nobody else may read it (mode 0600, as
// ssh treats its keys):
//   {"userId": "1234", "token": "...", "permissions": ["public_profile"],
//    "expires": "2030-01-01T00:00:00Z", "lastRefresh": "2024-05-01T10:00:00Z", "graphDomain": "facebook"}
// A profile that cannot be used is one warning in the log, never its text, and the service
// stays signed out. Init completes on the next frame, as a real SDK's answer comes later.
class LocalSocialService : public SocialService {
 public:
  // `profilePath` empty: no profile file (always signed out).
  LocalSocialService(Engine& engine, std::string profilePath);
  ~LocalSocialService() override;

  void Init(InitDelegate onInitComplete, HideDelegate onHideGame) override;
  bool IsInitialized() const override { return initialized_; }
  const AccessToken* CurrentAccessToken() const override { return token_.get(); }
  int initCalls() const override { return initCalls_; }
  void afterUpdate(float dt) override;

  // social.json beside the preferences file; empty for an in-memory store.
  static std::string DefaultPath(const Engine& engine);
  // Reads a profile file as the service does: null, with `why` set, when it cannot be used.
  static std::unique_ptr<AccessToken> ReadProfile(const std::string& path, std::string& why);

 private:
  Engine& engine_;
  std::string path_;
  InitDelegate onInit_;
  HideDelegate onHide_;
  std::unique_ptr<AccessToken> token_;
  bool initialized_ = false;
  bool initPending_ = false;
  int initCalls_ = 0;
  bool listening_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hr
