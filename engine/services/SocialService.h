#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace hr {

// A signed-in player's access token. The token string is the secret that would let anyone
// act as the player: it can be neither copied nor read back, only described, and the
// description leaves it out.
class AccessToken {
 public:
  AccessToken(std::string tokenString, std::string user) : userId(std::move(user)), token_(std::move(tokenString)) {}
  ~AccessToken();
  AccessToken(const AccessToken&) = delete;
  AccessToken& operator=(const AccessToken&) = delete;

  std::string userId;
  std::vector<std::string> permissions;
  std::time_t expirationTime = 0;  // seconds since the epoch, UTC
  std::time_t lastRefresh = 0;
  std::string graphDomain;

  // "{AccessToken expires: 2030-01-01T00:00:00Z, permissions: [public_profile],
  //  user id: 1234, last refresh: ..., graph domain: facebook}": everything but the token.
  std::string ToString() const;
  bool hasToken() const { return !token_.empty(); }

 private:
  std::string token_;
};

// The social-network SDK the game starts (a platform service behind an interface, so a real
// one can stand in for the local one). Callbacks come on the main thread, from the engine's
// frame.
class SocialService : public EngineModule {
 public:
  using InitDelegate = std::function<void()>;
  using HideDelegate = std::function<void(bool isGameShown)>;

  // Starts the SDK: `onInitComplete` once it has started (or failed to), `onHideGame`
  // each time the game is hidden or shown. No authentication override.
  virtual void Init(InitDelegate onInitComplete, HideDelegate onHideGame) = 0;
  virtual bool IsInitialized() const = 0;
  // The signed-in player's token; null when nobody is signed in.
  virtual const AccessToken* CurrentAccessToken() const = 0;
  // How many times Init was called (once per run is the rule).
  virtual int initCalls() const = 0;

  // The engine's service: the one added before, else the local one (LocalSocialService).
  static SocialService& of(Engine& engine);
};

}  // namespace hr
