/*
 * Starts loading "MainScene" and keeps the operation for others to poll.
 */
#include "game/ui/SceneManage.h"

void SceneManage::Start() { op_ = hr::SceneManager::LoadSceneAsync("MainScene"); }
