#pragma once

namespace hr {

// Whether this build can hand work to another thread: not in a browser page built without
// threads, where a worker would never run and waiting on it would hang the page.
bool CanRunWorkerThreads();

}  // namespace hr
