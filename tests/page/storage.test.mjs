// The page's storage as a player's browser may leave it: a save of the localStorage form moved
// to the page's database with nothing lost; a storage that fills up (the save stays whole at the
// end of a frame, the player is told once, and once there is room the whole game is saved); the
// site's data cleared while the game plays (the game saves itself again); two imports within a
// second, each keeping a copy of its own of the save it replaced; and a browser that lets the
// site keep nothing (the player is told so, and can still take a save code).
// Usage: node storage.test.mjs BUILD_WEB_DIR
import {mkdirSync, writeFileSync} from "node:fs";
import {join} from "node:path";

import {closeAll, consoleLine, ErrorWatch, get, launch, openGame, phonePage, removeDir,
        savedRecords, scratchDir, serve, siteFile, steps, tapObject, waitForValue} from
    "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node storage.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const origin = server.url.replace(/\/$/, "");
const profile = scratchDir("profile");
const watch = new ErrorWatch();
let browser = await launch(profile);
let page;
const warnings = [];
const watchWarnings = (p) => p.on("console", (m) => m.type() === "warn" && warnings.push(m.text()));
const full = () => warnings.filter((w) => w.includes("storage is full")).length;

// A storage that fills up, as a browser tells it: while window.storageFullForTests is set, every
// transaction that writes aborts with a QuotaExceededError. (Chromium's own quota for a site
// cannot be lowered from a test here.)
function storageForTests() {
  // (And the browser's request to keep the site's data for good, counted.)
  const persist = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persist = () => {
    window.persistAskedForTests = (window.persistAskedForTests || 0) + 1;
    return persist();
  };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (...args) {
    const t = transaction.apply(this, args);
    if (window.storageFullForTests && t.mode === "readwrite") {
      Object.defineProperty(t, "error", {
        value: new DOMException("The quota has been exceeded.", "QuotaExceededError"),
      });
      t.commit = () => t.abort();
    }
    return t;
  };
}
const fill = (on) => page.evaluate((v) => { window.storageFullForTests = v; }, on);

// What a reload must give back whole: the parcels, the power paid for them, the building.
const progress = ["Parsel", "Power", "Bina1"];
const values = async () => {
  const list = [];
  for (const name of progress) list.push(`${name}=${await get(page, name)}`);
  return list.join(" ");
};
async function reloadShows(want) {
  await openGame(page, server.url);
  const got = await values();
  if (got !== want) throw new Error(`after a reload: ${got}, not ${want}`);
}

let before;
await steps([
  ["a save of the localStorage form moves to the page's database, nothing lost", async () => {
    page = await phonePage(browser, watch);
    watchWarnings(page);
    await page.evaluateOnNewDocument(storageForTests);
    await page.goto(siteFile(server));
    await page.evaluate(() => {
      localStorage.setItem("spinville:Coins", "f:1000000");
      localStorage.setItem("spinville:Power", "f:1000");
      localStorage.setItem("spinville:Parsel", "i:1");
      localStorage.setItem("spinville:Bina1", "i:2");
      localStorage.setItem("Parsel", "another page's");
    });
    await openGame(page, server.url);
    await waitForValue(page, "Bina1", "2");
    // Removed from localStorage once the database holds it: the game's sign of the move.
    await page.waitForFunction(
        () => !Object.keys(localStorage).some((k) => k.startsWith("spinville:")),
        {timeout: 20000});
    const records = await savedRecords(page);
    if (records.Parsel !== "i:1" || records.Bina1 !== "i:2" || !records.Coins)
      throw new Error(`the database holds ${JSON.stringify(records)}`);
    const other = await page.evaluate(() => localStorage.getItem("Parsel"));
    if (other !== "another page's") throw new Error(`another page's key is ${other}`);
    before = await values();
    await reloadShows(before);
  }],
  ["the first touch asks the browser to keep the save; where it may clear it, the game says so once a day, as the player comes back", async () => {
    const hint = "This browser may clear the saved game";
    const hints = [];
    page.on("console", (m) => m.text().includes(hint) && hints.push(m.text()));
    const asked = () => page.evaluate(() => window.persistAskedForTests || 0);
    for (let visit = 0; visit < 2; ++visit) {
      if (visit) await openGame(page, server.url);
      if (await asked()) throw new Error("asked before the player touched the game");
      const told = visit ? null : consoleLine(page, hint);
      const [x, y] = await page.evaluate(() => window.spinville.controlPoint("gear"));
      await page.touchscreen.tap(x, y);
      await page.waitForFunction(() => window.persistAskedForTests === 1, {timeout: 20000});
      // Not in the middle of play: when the player comes back to the game.
      if (hints.length !== visit) throw new Error("told in the middle of play");
      const other = await browser.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.visibilityState === "hidden", {timeout: 20000});
      await page.bringToFront();
      await page.waitForFunction(() => document.visibilityState === "visible", {timeout: 20000});
      await other.close();
      if (told) await told;
      await page.waitForFunction(() => window.spinville.controlPoint("settings-close"),
                                 {timeout: 20000});
      const [cx, cy] = await page.evaluate(() => window.spinville.controlPoint("settings-close"));
      await page.touchscreen.tap(cx, cy);
      await page.waitForFunction(() => !window.spinville.controlPoint("settings-close"),
                                 {timeout: 20000});
    }
    // The second visit of the day asked again and was refused again (headless Chromium keeps
    // no site for good), and said nothing.
    const stamp = await page.evaluate(() => localStorage.getItem("spinville-keeping-hint"));
    if (hints.length !== 1 || !/^\d{4}-\d\d-\d\d$/.test(stamp || ""))
      throw new Error(`told ${hints.length} times, last on ${stamp}`);
  }],
  ["a full storage: told once, and a reload gives the game before the storage filled", async () => {
    const told = consoleLine(page, "storage is full");
    await fill(true);
    await tapObject(page, "buy2");
    await waitForValue(page, "Parsel", "2");
    await tapObject(page, "farm1");
    for (let level = 3; level <= 5; ++level) {
      await tapObject(page, "upgradeButton");
      await waitForValue(page, "Bina1", String(level));
    }
    await told;
    if (full() !== 1) throw new Error(`told ${full()} times: ${warnings.join(" | ")}`);
    // The parcel and the power paid for it, together or not at all.
    await reloadShows(before);
  }],
  ["room again: the whole game is saved, and the player is told", async () => {
    const told = consoleLine(page, "storage is full");
    await fill(true);
    await tapObject(page, "buy2");
    await waitForValue(page, "Parsel", "2");
    await tapObject(page, "farm1");
    await tapObject(page, "upgradeButton");
    await waitForValue(page, "Bina1", "3");
    await told;
    const played = await values();
    const saved = consoleLine(page, "The game is saved again.");
    await fill(false);
    await saved;
    await reloadShows(played);
    before = played;
  }],
  ["the site's data cleared while playing: the game saves itself again", async () => {
    const again = consoleLine(page, "the game has saved itself again", 60000);
    const session = await page.createCDPSession();
    await session.send("Storage.clearDataForOrigin",
                       {origin, storageTypes: "indexeddb,local_storage"});
    await again;
    await reloadShows(before);
  }],
  ["two imports within a second keep a copy each of the save they replace", async () => {
    const code = await page.evaluate(() => window.spinville.exportSave());
    const said = await page.evaluate((c) => [window.spinville.importSave(c),
                                             window.spinville.importSave(c)], code);
    if (!said.every((s) => s.startsWith("imported: "))) throw new Error(said.join(" | "));
    const names = said.map((s) => /the download (before-import-[0-9-]+\.txt)/.exec(s)?.[1]);
    if (!names[0] || names[0] === names[1]) throw new Error(`downloads ${names}`);
    const copies = await page.evaluate(() => Object.keys(localStorage).filter(
        (k) => k.startsWith("spinville-before-import-")));
    if (copies.length !== 2) throw new Error(`copies kept: ${copies}`);
  }],
  ["a browser that lets the site keep nothing says so and still gives the save code", async () => {
    await browser.close();
    const blocked = scratchDir("blocked");
    // The browser's own setting: no site may keep data.
    mkdirSync(join(blocked, "Default"), {recursive: true});
    writeFileSync(join(blocked, "Default", "Preferences"), JSON.stringify(
        {profile: {default_content_setting_values: {cookies: 2}}}));
    browser = await launch(blocked);
    try {
      page = await phonePage(browser, watch);
      watchWarnings(page);
      warnings.length = 0;
      await openGame(page, server.url);
      await waitForValue(page, "Parsel", "0");
      if (!warnings.some((w) => w.includes("does not let Spinville keep a save on this site")))
        throw new Error(`warnings: ${warnings.join(" | ")}`);
      if (full()) throw new Error(`told the storage is full: ${warnings.join(" | ")}`);
      await tapObject(page, "buy1");
      await waitForValue(page, "Parsel", "1");
      const code = await page.evaluate(() => window.spinville.exportSave());
      if (!code.startsWith("SPIN1.")) throw new Error(`save code ${code.slice(0, 40)}`);
    } finally {
      await browser.close();
      removeDir(blocked);
    }
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
