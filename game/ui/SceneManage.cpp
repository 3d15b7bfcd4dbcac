#include "game/ui/SceneManage.h"

#include "engine/core/SceneManager.h"

void SceneManage::Start() { hr::SceneManager::LoadSceneAsync("MainScene"); }
