#include "engine/platform/browser/BrowserPrefs.h"

#include <emscripten/emscripten.h>

#include "engine/core/PlayerPrefs.h"

namespace hr {
namespace {

// One page keeps one store.
struct Kept {
  void (*loaded)() = nullptr;
  PrefsStore* store = nullptr;
  std::function<void()> storedElsewhere;
};
Kept kept;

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

EM_JS(void, hr_prefs_keep, (const char* dir, const char* file), {
  var state = Module.hrPrefs = {dir: UTF8ToString(dir), file: UTF8ToString(file), running: false, again: false};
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
        Module._hr_prefs_stored_elsewhere();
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
      Module._hr_prefs_settle(kept ? 1 : 0);
      if (!kept) {
        console.error("hillrush: preferences could not be stored (" + error + ")");
      } else {
        if (state.channel) state.channel.postMessage("stored");
        if (Module.onPrefsStored) Module.onPrefsStored();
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
          if (!Module._hr_prefs_write()) throw "the file could not be written";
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
    state.channel = new BroadcastChannel("hillrush-prefs:" + state.dir);
    state.channel.onmessage = state.fetch;
  }
  // Tabs without the channel, and another window's saves, are caught on coming back.
  document.addEventListener("visibilitychange", function() { if (!document.hidden) state.fetch(); });
});

EM_JS(void, hr_prefs_save, (), { Module.hrPrefs.save(); });
// clang-format on

}  // namespace

void LoadBrowserPrefs(const std::string& dir, void (*ready)()) {
  kept.loaded = ready;
  hr_prefs_mount(dir.c_str());
}

void KeepBrowserPrefs(PrefsStore& store, std::function<void()> storedElsewhere) {
  kept.store = &store;
  kept.storedElsewhere = std::move(storedElsewhere);
  const std::string& file = store.path();
  const std::string dir = file.substr(0, file.find_last_of('/'));
  hr_prefs_keep(dir.c_str(), file.c_str());
  store.onSaveWanted = [] { hr_prefs_save(); };
}

}  // namespace hr

extern "C" EMSCRIPTEN_KEEPALIVE void hr_prefs_loaded() {
  if (hr::kept.loaded) hr::kept.loaded();
}
// The store's halves of a save, called from within the storage transaction.
extern "C" EMSCRIPTEN_KEEPALIVE int hr_prefs_write() { return hr::kept.store && hr::kept.store->writePending(); }
extern "C" EMSCRIPTEN_KEEPALIVE void hr_prefs_settle(int stored) {
  if (hr::kept.store) hr::kept.store->settle(stored != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void hr_prefs_stored_elsewhere() {
  if (hr::kept.storedElsewhere) hr::kept.storedElsewhere();
}
