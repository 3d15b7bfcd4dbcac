#pragma once
#include <functional>

namespace hr {

class WindowApp;

// Runs an open window from the browser's animation frames: one WindowApp::frame() per frame,
// then `afterFrame`. While the page is hidden no frame runs, and the first one back does not
// play out the time spent away. Returns at once (the browser owns the loop from then on);
// `app` must live as long as the page. The loop stops when a frame returns false.
void RunBrowserLoop(WindowApp& app, std::function<void()> afterFrame);

}  // namespace hr
