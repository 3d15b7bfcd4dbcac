#include "engine/platform/browser/BrowserPrefs.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "engine/core/PlayerPrefs.h"

namespace hr {
namespace {

// The stores a page keeps, each its own file of the mounted folder: the preferences first,
// then the game's other files of the kind (its settings).
struct Kept {
  PrefsStore* store = nullptr;
  std::function<void()> storedElsewhere;
};
void (*loaded)() = nullptr;
std::vector<Kept> kept;

Kept* keptAt(int i) { return i >= 0 && i < static_cast<int>(kept.size()) ? &kept[static_cast<size_t>(i)] : nullptr; }

// The file is kept in the same records emscripten's IDBFS uses (database named for the
// mount, store "FILE_DATA", one record a path), so mounting reads it back at the next start.
// clang-format off
EM_JS(void, hr_prefs_mount, (const char* dir), {
  var path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(error) {
    if (error) console.error("hillrush: stored preferences could not be read (" + error + "); starting without them");
    Module._hr_prefs_loaded();
  });
});

EM_JS(void, hr_prefs_keep, (const char* dir, const char* file, int index), {
  var state = {dir: UTF8ToString(dir), file: UTF8ToString(file), index: index, running: false, again: false};
  Module.hrPrefsFiles = Module.hrPrefsFiles || [];
  Module.hrPrefsFiles[index] = state;
  // The preferences are the page's to watch (prefsStored, prefsSaving).
  if (index == 0) Module.hrPrefs = state;
  // The stored record into this tab's copy; no record means nothing is stored.
  state.take = function(record) {
    var exists = FS.analyzePath(state.file).exists;
    if (record && FS.isFile(record.mode)) {
      FS.writeFile(state.file, record.contents);
      FS.utime(state.file, record.timestamp, record.timestamp);
    } else if (exists) {
      FS.unlink(state.file);
    }
  };
  state.transaction = function(mode, then, fail) {
    IDBFS.getDB(state.dir, function(error, db) {
      if (error) return fail(error);
      var tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], mode);
      } catch (e) {
        return fail(e);
      }
      then(tx, tx.objectStore(IDBFS.DB_STORE_NAME));
    });
  };
  // Another tab stored: read it, unless a save of ours is about to read it anyway.
  state.fetch = function() {
    if (state.running) return;
    state.transaction("readonly", function(tx, store) {
      var get = store.get(state.file);
      get.onsuccess = function() {
        if (state.running) return;
        state.take(get.result);
        Module._hr_prefs_stored_elsewhere(state.index);
      };
    }, function(error) { console.error("hillrush: stored preferences could not be read (" + error + ")"); });
  };
  // Read, merge and write back in one readwrite transaction; a save asked for meanwhile runs
  // after it. The page hears of each save that reached the storage.
  state.save = function() {
    if (state.running) {
      state.again = true;
      return;
    }
    state.running = true;
    var finish = function(kept, error) {
      Module._hr_prefs_settle(state.index, kept ? 1 : 0);
      if (!kept) {
        console.error("hillrush: " + state.file + " could not be stored (" + error + ")");
      } else {
        if (state.channel) state.channel.postMessage("stored");
        if (state.index == 0 && Module.onPrefsStored) Module.onPrefsStored();
      }
      state.running = false;
      if (state.again) {
        state.again = false;
        state.save();
      }
    };
    state.transaction("readwrite", function(tx, store) {
      var problem = null;
      var get = store.get(state.file);
      get.onsuccess = function() {
        try {
          state.take(get.result);
          if (!Module._hr_prefs_write(state.index)) throw "the file could not be written";
          if (FS.analyzePath(state.file).exists) {
            var stat = FS.stat(state.file);
            store.put({timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(state.file)}, state.file);
          }
        } catch (e) {
          problem = e;
          tx.abort();
        }
      };
      tx.oncomplete = function() { finish(true); };
      tx.onabort = function() { finish(false, problem || tx.error); };
    }, function(error) { finish(false, error); });
  };
  if (typeof BroadcastChannel == "function") {
    state.channel = new BroadcastChannel("hillrush-prefs:" + state.file);
    state.channel.onmessage = state.fetch;
  }
  // Tabs without the channel, and another window's saves, are caught on coming back.
  document.addEventListener("visibilitychange", function() { if (!document.hidden) state.fetch(); });
});

EM_JS(void, hr_prefs_save, (int index), { Module.hrPrefsFiles[index].save(); });
// clang-format on

}  // namespace

void LoadBrowserPrefs(const std::string& dir, void (*ready)()) {
  loaded = ready;
  hr_prefs_mount(dir.c_str());
}

void KeepBrowserPrefs(PrefsStore& store, std::function<void()> storedElsewhere) {
  const int index = static_cast<int>(kept.size());
  kept.push_back({&store, std::move(storedElsewhere)});
  const std::string& file = store.path();
  const std::string dir = file.substr(0, file.find_last_of('/'));
  hr_prefs_keep(dir.c_str(), file.c_str(), index);
  store.onSaveWanted = [index] { hr_prefs_save(index); };
}

}  // namespace hr

extern "C" EMSCRIPTEN_KEEPALIVE void hr_prefs_loaded() {
  if (hr::loaded) hr::loaded();
}
// The store's halves of a save, called from within the storage transaction.
extern "C" EMSCRIPTEN_KEEPALIVE int hr_prefs_write(int index) {
  hr::Kept* k = hr::keptAt(index);
  return k && k->store && k->store->writePending();
}
extern "C" EMSCRIPTEN_KEEPALIVE void hr_prefs_settle(int index, int stored) {
  if (hr::Kept* k = hr::keptAt(index); k && k->store) k->store->settle(stored != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void hr_prefs_stored_elsewhere(int index) {
  if (hr::Kept* k = hr::keptAt(index); k && k->storedElsewhere) k->storedElsewhere();
}
