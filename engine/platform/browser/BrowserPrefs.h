#pragma once
#include <functional>
#include <string>

namespace hr {

class PrefsStore;

// The preferences file in the browser's lasting storage (IndexedDB), which every tab of the
// page shares. A tab's memory holds a copy of the file; each save reads the stored file
// afresh into it and writes the merged result back within one storage transaction, which
// the browser runs one at a time across tabs, so two tabs earning at once keep every coin.
// What another tab stores is copied in as it happens, for this tab's next read.

// Mounts `dir` and reads what is stored there, then calls `ready` (also when nothing could
// be read: the game starts without it, with one line on the console).
void LoadBrowserPrefs(const std::string& dir, void (*ready)());

// From now on `store`'s saves go to lasting storage as above. `storedElsewhere` runs after
// another tab's save reached this tab's copy of the file. `store` must live as long as the page.
// Each store kept (the preferences first, then the game's other files of the kind, such as
// its settings) is its own file of the mounted folder, with its own transactions.
void KeepBrowserPrefs(PrefsStore& store, std::function<void()> storedElsewhere);

}  // namespace hr
