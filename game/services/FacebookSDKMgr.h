#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Starts the social-network SDK once per run and logs its answers. One instance lives for
// the whole run: the first survives every scene load, and the copies that come with each
// reload of the boot scene remove their whole object at creation.
class FacebookSDKMgr : public hr::Behaviour {
  HR_COMPONENT(FacebookSDKMgr)

 public:
  static inline hr::Ref<FacebookSDKMgr> instance;

  void Awake() override;
  void Start() override;

  // The SDK's answers.
  void OnInitComplete();
  void OnHideGame(bool isGameShown);
};
