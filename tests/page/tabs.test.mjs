// One game per browser: a second window of the same profile shows "Spinville is open in
// another tab" and neither starts its game nor reads the save, so the stored coins only ever
// rise; "Play here" moves the game whole (the old window shows the screen and writes nothing
// more, the new one starts from exactly the save the old one left) and moves it back; a window
// that does not answer (frozen) loses the game all the same and writes nothing when it wakes;
// closing the playing window lets a new one play at once, and one that waited plays once the
// playing one is closed; without Web Locks the game plays.
// Usage: node tabs.test.mjs BUILD_WEB_DIR
import {closeAll, ErrorWatch, get, launch, openGame, PHONE, scratchDir, serve, steps, tapObject,
        waitForValue} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node tabs.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);

// Every window records, from its first script on, the game's writes to the page's database
// (with the time), what the game read of its save, and the game's save at the moment its screen
// showed.
function recordStorage() {
  const STORE = "values";
  window.storageLog = {writes: [], reads: {}, atScreen: null};
  const log = window.storageLog;
  const proto = IDBObjectStore.prototype;
  const {put, clear, getAll, getAllKeys} = proto;
  const remove = proto.delete;
  proto.put = function(value, key) {
    if (this.name === STORE) log.writes.push({key, value, time: Date.now()});
    return put.call(this, value, key);
  };
  proto.delete = function(key) {
    if (this.name === STORE) log.writes.push({key, value: null, time: Date.now()});
    return remove.call(this, key);
  };
  proto.clear = function() {
    if (this.name === STORE) log.writes.push({key: "*", value: null, time: Date.now()});
    return clear.call(this);
  };
  // The game reads its whole save at once, keys and values.
  let readKeys = null, readValues = null;
  const readBoth = () => {
    if (!readKeys || !readValues) return;
    readKeys.forEach((k, i) => { if (!(k in log.reads)) log.reads[k] = readValues[i]; });
  };
  proto.getAllKeys = function(...args) {
    const request = getAllKeys.apply(this, args);
    if (this.name === STORE)
      request.addEventListener("success", () => { readKeys = request.result; readBoth(); });
    return request;
  };
  proto.getAll = function(...args) {
    const request = getAll.apply(this, args);
    if (this.name === STORE)
      request.addEventListener("success", () => { readValues = request.result; readBoth(); });
    return request;
  };
  // The save as it is, read in a transaction of its own (ordered after every write before it).
  const saved = (done) => {
    const open = indexedDB.open("spinville");
    open.onsuccess = () => {
      const db = open.result;
      const entries = {};
      const t = db.transaction(STORE, "readonly");
      t.objectStore(STORE).openCursor().onsuccess = (e) => {
        const cursor = e.target.result;
        if (!cursor) return;
        entries[cursor.key] = cursor.value;
        cursor.continue();
      };
      t.oncomplete = () => { db.close(); done(entries); };
    };
  };
  document.addEventListener("DOMContentLoaded", () => {
    const shown = document.getElementById("elsewhere");
    if (!shown) return;
    new MutationObserver(() => {
      if (shown.hidden || log.atScreen) return;
      log.atScreen = {writes: log.writes.length, save: null};
      const at = log.atScreen;
      saved((entries) => { at.save = entries; });
    }).observe(shown, {attributes: true});
  });
}

// The stored coins, as another page of the site reads them.
function storedCoins() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open("spinville");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("values")) {
        db.close();
        resolve(undefined);
        return;
      }
      const request = db.transaction("values", "readonly").objectStore("values").get("Coins");
      request.onsuccess = () => { db.close(); resolve(request.result); };
      request.onerror = () => reject(request.error);
    };
  });
}

// A window of its own, so that the windows are all visible and all play, as side by side on a
// desktop.
async function gameWindow() {
  const page = watch.watch(await browser.newPage({type: "window"}));
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument(recordStorage);
  return page;
}

const storageLog = (page) => page.evaluate(() => window.storageLog);

async function waitForScreen(page, text) {
  await page.waitForFunction((want) => {
    const shown = document.getElementById("elsewhere");
    return shown && !shown.hidden && document.getElementById("elsewhere-text").textContent === want;
  }, {timeout: 30000}, text);
}

async function playHere(page) {
  const box = await (await page.$("#play-here")).boundingBox();
  if (box.width < 48 || box.height < 48) throw new Error(`Play here is ${box.width}x${box.height}`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

async function waitForGame(page) {
  await page.waitForFunction(() => window.spinville, {timeout: 60000});
  await page.evaluate(() => window.spinville.ready);
}

// Waits for `count` changes of the coins `page` plays with, and gives the stored coins read at
// each.
async function storedCoinsOverTicks(page, reader, count) {
  const stored = [];
  let last = await get(page, "Coins");
  while (stored.length < count) {
    await page.waitForFunction((was) => window.spinville.get("Coins") !== was, {timeout: 20000},
                               last);
    last = await get(page, "Coins");
    stored.push(await reader.evaluate(storedCoins));
  }
  return stored;
}

const amount = (text) => Number(String(text).slice(2));
const WAITING = "Only one tab or window plays at a time, so that your save stays whole.";
const LEFT = "The game moved to another tab or window, with all your progress.";

// Everything but the parcel and its building is whatever the game says; those are the player's.
async function checkPlayersGame(page) {
  await waitForValue(page, "Parsel", "1");
  await waitForValue(page, "Bina1", "1");
}

let first, second, third;

await steps([
  ["the first window plays: parcel 1 bought, its building opened", async () => {
    first = await gameWindow();
    await openGame(first, server.url);
    await tapObject(first, "buy1");
    await waitForValue(first, "Parsel", "1");
    await tapObject(first, "farm1");
    await tapObject(first, "upgradeButton");
    await waitForValue(first, "Bina1", "1");
  }],
  ["a second window shows the screen; its game neither starts nor reads the save", async () => {
    second = await gameWindow();
    await second.goto(`${server.url}?testapi`, {waitUntil: "load"});
    await waitForScreen(second, WAITING);
    const state = await second.evaluate(() => ({
      game: Boolean(window.spinville), started: Boolean(Module.calledRun),
      log: window.storageLog,
    }));
    if (state.game || state.started) throw new Error("the second window's game started");
    if (state.log.writes.length || Object.keys(state.log.reads).length)
      throw new Error(`the second window used the save: ${JSON.stringify(state.log)}`);
  }],
  ["with both windows open the stored coins only rise", async () => {
    const stored = await storedCoinsOverTicks(first, second, 4);
    for (let i = 1; i < stored.length; ++i)
      if (!(amount(stored[i]) >= amount(stored[i - 1])))
        throw new Error(`the stored coins went ${stored.join(" → ")}`);
    const writes = (await storageLog(second)).writes;
    if (writes.length) throw new Error(`the second window wrote ${JSON.stringify(writes)}`);
  }],
  ["Play here moves the game: the second window starts from exactly the first one's save", async () => {
    await playHere(second);
    await waitForScreen(first, LEFT);
    await waitForGame(second);
    await first.waitForFunction(() => window.storageLog.atScreen.save, {timeout: 20000});
    const left = (await storageLog(first)).atScreen;
    const read = (await storageLog(second)).reads;
    if (JSON.stringify(read, Object.keys(read).sort()) !==
        JSON.stringify(left.save, Object.keys(left.save).sort()))
      throw new Error(`left ${JSON.stringify(left.save)}\nread ${JSON.stringify(read)}`);
    await checkPlayersGame(second);
  }],
  ["the window the game left writes nothing more, whatever happens to it", async () => {
    await first.evaluate(() => {
      window.dispatchEvent(new PageTransitionEvent("pagehide"));
      window.dispatchEvent(new PageTransitionEvent("pageshow"));
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await first.touchscreen.tap(195, 80);
    await storedCoinsOverTicks(second, second, 3);
    const log = await storageLog(first);
    if (log.writes.length !== log.atScreen.writes)
      throw new Error(`written after: ${JSON.stringify(log.writes.slice(log.atScreen.writes))}`);
  }],
  ["Play here in the window the game left takes it back", async () => {
    await playHere(first);
    await waitForGame(first);
    await waitForScreen(second, LEFT);
    await checkPlayersGame(first);
  }],
  ["a window that does not answer loses the game anyway, and writes nothing when it wakes", async () => {
    second = await gameWindow();  // the old one stays on its screen
    await second.goto(`${server.url}?testapi`, {waitUntil: "load"});
    await waitForScreen(second, WAITING);
    // Frozen as a tab in the background is: it runs no task, and answers nothing.
    const session = await first.createCDPSession();
    await session.send("Page.setWebLifecycleState", {state: "frozen"});
    await playHere(second);
    await waitForGame(second);
    const taken = Date.now();
    await session.send("Page.setWebLifecycleState", {state: "active"});
    await waitForScreen(first, LEFT);
    await first.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
    await storedCoinsOverTicks(second, second, 3);
    const late = (await storageLog(first)).writes.filter((w) => w.time >= taken);
    if (late.length) throw new Error(`written after losing the game: ${JSON.stringify(late)}`);
    await checkPlayersGame(second);
  }],
  ["closing the playing window lets a new one play at once, and then one that waited", async () => {
    await second.close();
    third = await gameWindow();
    await openGame(third, server.url);
    await checkPlayersGame(third);
    const waiting = await gameWindow();
    await waiting.goto(`${server.url}?testapi`, {waitUntil: "load"});
    await waitForScreen(waiting, WAITING);
    await third.close();
    await waitForGame(waiting);
    await checkPlayersGame(waiting);
    third = waiting;
  }],
  ["without Web Locks the game plays as it always did, and says it cannot keep to one tab", async () => {
    await first.close();
    await third.close();
    const old = await gameWindow();
    await old.evaluateOnNewDocument(() => {
      Object.defineProperty(Navigator.prototype, "locks", {get: () => undefined});
    });
    await openGame(old, server.url);
    await checkPlayersGame(old);
    const note = await old.evaluate(() => {
      const shown = document.getElementById("one-tab-note");
      return shown && !shown.hidden ? shown.textContent : null;
    });
    if (!note || !note.includes("one tab")) throw new Error(`the page says ${note}`);
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
