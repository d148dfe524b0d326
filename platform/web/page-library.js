// The browser's side of the game in a page: the page's storage, its address and languages,
// its life cycle and safe-area insets, downloads, and the test interface. Linked into
// spinville.js as a JavaScript library; platform/web/PageCalls.h declares these functions for
// the game. Texts go to the game as UTF-8 in memory from malloc (the game frees them).
mergeInto(LibraryManager.library, {
  $spinvilleText: function(s) {
    if (s === null || s === undefined) return 0;
    s = String(s);
    const size = lengthBytesUTF8(s) + 1;
    const p = _malloc(size);
    stringToUTF8(s, p, size);
    return p;
  },

  // ---- the page's storage (localStorage: per origin, kept across browser restarts) ----------
  spinville_storage_count: function() {
    try {
      return localStorage.length;
    } catch (e) {
      return 0;  // storage blocked for the site
    }
  },
  spinville_storage_key__deps: ["$spinvilleText"],
  spinville_storage_key: function(index) {
    try {
      return spinvilleText(localStorage.key(index));
    } catch (e) {
      return 0;
    }
  },
  spinville_storage_get__deps: ["$spinvilleText"],
  spinville_storage_get: function(key) {
    try {
      return spinvilleText(localStorage.getItem(UTF8ToString(key)));
    } catch (e) {
      return 0;
    }
  },
  spinville_storage_set: function(key, value) {
    try {
      localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;  // QuotaExceededError, or no storage at all
    }
  },
  spinville_storage_remove: function(key) {
    try {
      localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
  },

  // ---- the saved game's database (page-save.js) --------------------------------------------
  spinville_save_opened_refused: function() { return spinvilleSaveDb.opened().refused ? 1 : 0; },
  spinville_save_opened_count: function() { return spinvilleSaveDb.opened().records.length; },
  spinville_save_opened_key__deps: ["$spinvilleText"],
  spinville_save_opened_key: function(i) {
    return spinvilleText(spinvilleSaveDb.opened().records[i][0]);
  },
  spinville_save_opened_text__deps: ["$spinvilleText"],
  spinville_save_opened_text: function(i) {
    return spinvilleText(spinvilleSaveDb.opened().records[i][1]);
  },
  // The store is open: the database's records are the game's now.
  spinville_save_ready: function() {
    spinvilleSaveDb.opened().records = [];
    Module.spinvilleStoreReady = true;
  },
  // A transaction, put together a change at a time.
  $spinvilleChanges: [],
  spinville_save_put__deps: ["$spinvilleChanges"],
  spinville_save_put: function(key, text) {
    spinvilleChanges.push([UTF8ToString(key), text ? UTF8ToString(text) : null]);
  },
  spinville_save_send__deps: ["$spinvilleChanges"],
  spinville_save_send: function(whole, pause) {
    const changes = spinvilleChanges.splice(0, spinvilleChanges.length);
    spinvilleSaveDb.send(whole !== 0, changes, pause !== 0);
  },
  // Whether the browser keeps the site's data for good, now (spinville_on_kept(kept, 0)); when
  // it does not, the browser is asked to at the player's first touch of the game (a browser may
  // ask the player, and only after a gesture), and the answer follows (spinville_on_kept(kept,
  // 1)).
  spinville_page_ask_kept: function() {
    const storage = navigator.storage;
    if (!storage || !storage.persisted || !storage.persist) return;
    storage.persisted().then((kept) => {
      _spinville_on_kept(kept ? 1 : 0, 0);
      if (kept) return;
      const ask = () => {
        storage.persist().then((granted) => _spinville_on_kept(granted ? 1 : 0, 1),
                               () => _spinville_on_kept(0, 1));
      };
      window.addEventListener("pointerup", ask, {once: true});
    }, () => {});
  },

  // ---- the page -------------------------------------------------------------------------------
  spinville_page_languages__deps: ["$spinvilleText"],
  spinville_page_languages: function() {
    const list = navigator.languages && navigator.languages.length
        ? navigator.languages : [navigator.language || ""];
    return spinvilleText(list.join("\n"));
  },
  spinville_page_has_parameter: function(name) {
    return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
  },
  // The whole number given to a parameter of the address; -1 when it has none.
  spinville_page_number_parameter: function(name) {
    const text = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (text === null || !/^[0-9]{1,7}$/.test(text)) return -1;
    return Number(text);
  },
  spinville_page_width: function() { return window.innerWidth; },
  spinville_page_height: function() { return window.innerHeight; },
  spinville_page_hidden: function() { return document.visibilityState === "hidden" ? 1 : 0; },
  spinville_page_memory_megabytes: function() { return HEAP8.length / (1024 * 1024); },

  // The safe-area insets in CSS pixels, read from an element padded by them (web/index.html),
  // now and whenever the page's size changes.
  spinville_page_watch_insets: function() {
    const probe = document.getElementById("safe-area");
    const send = () => {
      if (!probe) return;
      const style = getComputedStyle(probe);
      const px = (side) => parseFloat(style.getPropertyValue("padding-" + side)) || 0;
      _spinville_on_insets(px("top"), px("right"), px("bottom"), px("left"));
    };
    window.addEventListener("resize", send);
    window.addEventListener("orientationchange", send);
    send();
  },

  // Hidden or left, the game pauses (and its store is complete); shown again, it resumes.
  spinville_page_watch_life_cycle: function() {
    const hidden = () => (document.visibilityState === "hidden" ? 1 : 0);
    document.addEventListener("visibilitychange", () => _spinville_on_hidden(hidden()));
    window.addEventListener("pagehide", () => _spinville_on_hidden(1));
    window.addEventListener("pageshow", () => _spinville_on_hidden(hidden()));
    // No pause at "freeze": a page is hidden (and so paused and saved) before the browser
    // freezes it, and a handler run late, as the page wakes, could write from a tab that has
    // lost the game to another meanwhile (tabs.js).
  },

  // Offers the file at `path` (in the page's memory files) as a download named `name`, and
  // drops the file.
  spinville_page_offer_download: function(path, name) {
    const file = UTF8ToString(path);
    const bytes = FS.readFile(file);
    FS.unlink(file);
    const url = URL.createObjectURL(new Blob([bytes], {type: "image/png"}));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  },

  spinville_page_first_frame: function() {
    performance.mark("spinville-first-frame");
    document.documentElement.classList.add("spinville-running");
    if (Module.spinvilleFirstFrame) Module.spinvilleFirstFrame();
    // The music is no part of the first frame: fetched now, it plays once it is there. A page
    // that cannot fetch it (offline on a first visit) plays without it.
    fetch("audio/music.wav")
      .then((response) => {
        if (!response.ok) throw new Error("status " + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => {
        FS.writeFile("/assets/audio/music.wav", new Uint8Array(bytes));
        performance.mark("spinville-music");
        _spinville_on_music();
      })
      .catch((e) => console.warn("the music cannot be fetched: " + e.message));
  },

  // ---- the test interface (only with ?testapi in the address) ------------------------------
  spinville_page_install_test_api__deps: ["$spinvilleText"],
  spinville_page_install_test_api: function() {
    let resolveReady;
    const ready = new Promise((resolve) => { resolveReady = resolve; });
    Module.spinvilleFirstFrame = () => resolveReady();
    const withText = (name, use) => {
      const text = spinvilleText(String(name));
      try {
        return use(text);
      } finally {
        _free(text);
      }
    };
    window.spinville = {
      ready,
      // A game property's value as spinville-sim's get prints it.
      get(name) {
        const value = withText(name, (text) => _spinville_test_get(text));
        if (!value) throw new Error('unknown property "' + name + '"');
        const text = UTF8ToString(value);
        _free(value);
        return text;
      },
      // [x, y] in CSS pixels where the named object is drawn, null when it is not on screen.
      screenPoint(name) {
        const out = _malloc(8);
        try {
          const found = withText(name, (text) => _spinville_test_screen_point(text, out));
          if (found < 0) throw new Error('unknown object "' + name + '"');
          if (found === 0) return null;
          return [HEAPF32[out >> 2], HEAPF32[(out >> 2) + 1]];
        } finally {
          _free(out);
        }
      },
      // The line the screen adds to the named UI element ("" for none).
      caption(name) {
        const value = withText(name, (text) => _spinville_test_caption(text));
        if (!value) throw new Error('unknown object "' + name + '"');
        const text = UTF8ToString(value);
        _free(value);
        return text;
      },
      // [x, y] of one of the runtime's own controls ("gear", "settings-close", ...), null
      // while it is not shown.
      controlPoint(name) {
        const out = _malloc(8);
        try {
          if (!withText(name, (text) => _spinville_test_control_point(text, out))) return null;
          return [HEAPF32[out >> 2], HEAPF32[(out >> 2) + 1]];
        } finally {
          _free(out);
        }
      },
      // {x, y, width, height} in CSS pixels that the named 3D object's shape covers, null
      // when it is not drawn.
      screenBounds(name) {
        const out = _malloc(16);
        try {
          const found = withText(name, (text) => _spinville_test_screen_bounds(text, out));
          if (found < 0) throw new Error('unknown object "' + name + '"');
          if (found === 0) return null;
          const [x, y, width, height] = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
          return {x, y, width, height};
        } finally {
          _free(out);
        }
      },
      // The marks drawn in the last frame beyond the scene's UI: {kind, name, text, x, y,
      // width, height} in CSS pixels. Kinds: "badge" (something to buy at `name`), "video" (a
      // button that plays an advert), "sign" (its text "affordable" or "out of reach"),
      // "goal" (the next goal's line), "counter" (the coin counter's count while it differs
      // from the balance), "gain" (a gain's rising amount), "burst" (coins under a tap),
      // "boost" (a rate the tap boost raises, or its factor), "advert" ("live" or "waiting").
      marks() {
        const lines = _spinville_test_marks();
        const text = UTF8ToString(lines);
        _free(lines);
        return text.split("\n").filter((l) => l).map((l) => {
          const [kind, name, label, x, y, width, height] = l.split("\t");
          return {kind, name, text: label, x: +x, y: +y, width: +width, height: +height};
        });
      },
      // The controls drawn in the last frame: {name, x, y, width, height} in CSS pixels.
      controls() {
        const lines = _spinville_test_controls();
        const text = UTF8ToString(lines);
        _free(lines);
        return text.split("\n").filter((l) => l).map((l) => {
          const [name, x, y, width, height] = l.split("\t");
          return {name, x: +x, y: +y, width: +width, height: +height};
        });
      },
      // The texts drawn in the last frame: {text, x, y, size}, with x and y the top left of its
      // first line and size its font size (the em) in CSS pixels.
      texts() {
        const lines = _spinville_test_texts();
        const text = UTF8ToString(lines);
        _free(lines);
        return text.split("\n").filter((l) => l).map((l) => {
          const [t, x, y, size] = l.split("\t");
          return {text: t, x: +x, y: +y, size: +size};
        });
      },
    };
  },
});
