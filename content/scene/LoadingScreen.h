#pragma once

// The boot scene "LoadScene": its camera, `SceneManage`, which starts loading the race, and
// the loading display over a mountain sky: the game's name and a bar that follows the load.
void BuildLoadScene();
