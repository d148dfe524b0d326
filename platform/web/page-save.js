// The saved game's database in the page (IndexedDB "spinville", one record per value in
// "values"). Read whole before the game starts (a run dependency: main waits for it), after
// this tab holds the game when the page has a turn to wait for (window.spinvilleTurn). The
// game's store then sends one transaction at a time through spinville_save_send; each holds
// the game at the end of one frame, and its outcome goes back to the store.
// window.spinvilleSave lets the page commit everything now, and stop saving from this tab.
var spinvilleSaveDb = (function () {
  const NAME = "spinville";
  const STORE = "values";
  // Outcomes, as BrowserStore.h numbers them.
  const DONE = 0, FULL = 1, GONE = 2, REFUSED = 3;
  const OPEN_TRIES = 20, OPEN_RETRY_MS = 250;

  let db = null;
  let opening = null;
  let refused = false;
  let stopped = false;
  let inFlight = 0;  // transactions on their way
  let waiters = [];
  let onTheWay = [];  // {handle} of each transaction started and not yet ended
  // Frozen (a tab in the background), the store sends nothing until the page has woken and the
  // lock manager has answered once: the game may have moved to another tab meanwhile, and the
  // tab code (tabs.js) learns of it by then and stops this store.
  document.addEventListener("freeze", () => {
    if (Module.spinvilleStoreReady) _spinville_save_hold(1);
  });
  document.addEventListener("resume", () => {
    const answered = navigator.locks ? navigator.locks.query() : Promise.resolve();
    answered.catch(() => {}).then(() => {
      if (!stopped && Module.spinvilleStoreReady) _spinville_save_hold(0);
    });
  });

  function openVersion(version) {
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = version === undefined ? indexedDB.open(NAME) : indexedDB.open(NAME, version);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = () => {
        if (!request.result.objectStoreNames.contains(STORE))
          request.result.createObjectStore(STORE);
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error("the database is held by another page"));
    });
  }

  // The database, opened (and made anew, when it was removed) at its current version; one
  // without the store (made by another page of the site) gets it in a version of its own.
  async function openDatabase() {
    let handle = await openVersion(undefined);
    if (!handle.objectStoreNames.contains(STORE)) {
      const next = handle.version + 1;
      handle.close();
      handle = await openVersion(next);
    }
    // The browser closes the database when the site's data is cleared; another page that
    // wants to change its form asks it to close.
    // The transactions on their way over it may end with no event at all: they count as
    // gone now, and whatever they say later is not heard.
    const lost = () => {
      if (db !== handle) return;
      db = null;
      handle.close();
      const cut = onTheWay.filter((t) => t.handle === handle);
      onTheWay = onTheWay.filter((t) => t.handle !== handle);
      if (cut.length) {
        for (let i = 0; i < cut.length; ++i) ended(GONE);
      } else if (Module.spinvilleStoreReady && !stopped) {
        _spinville_save_gone();
      }
    };
    handle.onclose = lost;
    handle.onversionchange = lost;
    db = handle;
    return handle;
  }

  function open() {
    if (db) return Promise.resolve(db);
    if (!opening) opening = openDatabase().finally(() => { opening = null; });
    return opening;
  }

  function readAll(handle) {
    return new Promise((resolve, reject) => {
      const t = handle.transaction(STORE, "readonly");
      const store = t.objectStore(STORE);
      const keys = store.getAllKeys();
      const values = store.getAll();
      t.oncomplete = () => resolve(keys.result.map((k, i) => [String(k), String(values.result[i])]));
      t.onerror = () => reject(t.error);
      t.onabort = () => reject(t.error);
    });
  }

  async function load() {
    if (window.spinvilleTurn) await window.spinvilleTurn;
    try {
      if (!window.indexedDB) throw new Error("no IndexedDB");
      opened = {refused: false, records: await readAll(await open())};
    } catch (e) {
      console.warn("spinville: the browser keeps no saved game here: " + (e && e.message));
      refused = true;
      opened = {refused: true, records: []};
    }
  }

  function outcomeOf(error) {
    const name = error && error.name;
    if (name === "QuotaExceededError") return FULL;
    if (name === "NotFoundError" || name === "InvalidStateError") return GONE;
    return REFUSED;
  }

  function ended(outcome) {
    --inFlight;
    if (stopped) return;
    _spinville_save_ended(outcome);
    // The store sends what waited at once; once nothing is on its way, all is committed.
    if (!inFlight) {
      const done = waiters;
      waiters = [];
      for (const resolve of done) resolve();
    }
  }

  // One transaction: everything erased first when `whole`, then each [key, text] put (a null
  // text erases the key). Started at once while the database is open: a page being left has
  // no time to wait.
  function send(whole, changes, pause) {
    ++inFlight;
    if (db) {
      start(db, whole, changes, pause);
      return;
    }
    // Opened anew just after the site's data was cleared, the database may refuse a moment
    // ("the connection was closed") while the browser finishes removing it: tried again.
    let tries = 0;
    const attempt = () => open().then((handle) => start(handle, whole, changes, pause), (e) => {
      if (++tries < OPEN_TRIES && !stopped) {
        setTimeout(attempt, OPEN_RETRY_MS);
        return;
      }
      console.warn("spinville: the saved game's database cannot be opened: " + (e && e.message));
      ended(REFUSED);
    });
    attempt();
  }

  function start(handle, whole, changes, pause) {
    if (stopped) return;
    let t;
    try {
      t = handle.transaction(STORE, "readwrite", {durability: pause ? "strict" : "relaxed"});
      const store = t.objectStore(STORE);
      if (whole) store.clear();
      // (No destructuring here: the build's minifier does not know it.)
      for (const change of changes) {
        if (change[1] === null)
          store.delete(change[0]);
        else
          store.put(change[1], change[0]);
      }
      // Nothing more comes: the browser commits it now, also when the page is being left.
      if (t.commit) t.commit();
    } catch (e) {
      // The database closed under us (cleared): opened again next time.
      if (db === handle) db = null;
      ended(outcomeOf(e));
      return;
    }
    const mine = {handle};
    onTheWay.push(mine);
    const finish = (outcome) => {
      if (!onTheWay.includes(mine)) return;  // counted as gone already
      onTheWay = onTheWay.filter((t) => t !== mine);
      ended(outcome);
    };
    t.oncomplete = () => {
      if (pause) console.log("spinville: saved for the pause");
      finish(DONE);
    };
    t.onabort = () => {
      const outcome = outcomeOf(t.error);
      if (outcome === GONE && db === handle) db = null;
      finish(outcome);
    };
  }

  Module.preRun = (Module.preRun || []).concat(() => {
    addRunDependency("spinville-save");
    load().then(() => removeRunDependency("spinville-save"));
  });

  // This one replaces any stand-in over localStorage that the page set up before.
  {
    window.spinvilleSave = {
      // Resolves once everything the game has committed so far is in the database.
      commitNow() {
        if (stopped || refused || !Module.spinvilleStoreReady) return Promise.resolve();
        const done = new Promise((resolve) => waiters.push(resolve));
        _spinville_save_flush();
        if (!inFlight) {
          const now = waiters;
          waiters = [];
          for (const resolve of now) resolve();
        }
        return done;
      },
      // Nothing more is written from this tab.
      stop() {
        stopped = true;
        if (Module.spinvilleStoreReady) _spinville_save_stop();
        // The settings and the other texts in localStorage too.
        if (Module._spinville_storage_stop) Module._spinville_storage_stop();
        const done = waiters;
        waiters = [];
        for (const resolve of done) resolve();
      },
    };
  }

  return {
    opened: () => opened,
    send,
    sending: () => inFlight,
  };
})();
