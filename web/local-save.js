// The hand-over of the game between tabs (tabs.js) over the page's localStorage store: what
// the game has written is stored when the write returns, and stop() has the store drop every
// later write of this tab (without telling the player that the storage is full). A store that
// commits later brings its own window.spinvilleSave.
"use strict";

if (!window.spinvilleSave) {
  window.spinvilleSave = {
    commitNow: () => Promise.resolve(),
    stop() {
      if (typeof Module === "object" && Module._spinville_storage_stop)
        Module._spinville_storage_stop();
    },
  };
}
