#include "game/services/FacebookSDKMgr.h"

#include "engine/core/Log.h"
#include "engine/services/SocialService.h"
#include "game/services/KeepOne.h"

void FacebookSDKMgr::Awake() { KeepOne(this, instance); }

void FacebookSDKMgr::Start() {
  // A copy removed at creation goes at the end of the frame; until then it must not start
  // the SDK a second time.
  if (instance.get() != this) return;
  hr::SocialService::of(hr::Engine::current())
      .Init([self = hr::Ref<FacebookSDKMgr>(this)] { if (self) self->OnInitComplete(); },
            [self = hr::Ref<FacebookSDKMgr>(this)](bool shown) { if (self) self->OnHideGame(shown); });
}

void FacebookSDKMgr::OnInitComplete() {
  hr::SocialService& sdk = hr::SocialService::of(hr::Engine::current());
  hr::Debug::LogError(std::string("Facebook SDK Init : ") + (sdk.IsInitialized() ? "True" : "False"));
  // The description only: the token string itself is never logged.
  if (const hr::AccessToken* token = sdk.CurrentAccessToken())
    hr::Debug::LogError("Facebook SDK Init Token: " + token->ToString());
}

void FacebookSDKMgr::OnHideGame(bool isGameShown) {
  // Only said: the game's own pause follows the window, not the SDK.
  hr::Debug::LogError(std::string("Facebook SDK ") + "OnHideGame" + " : " + (isGameShown ? "True" : "False"));
}
