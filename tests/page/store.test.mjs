// The saved game among other things on the same site: another page's keys and the game's own
// damaged entry (in a save of the localStorage form, moved to the page's database), the Delete
// key's reset, and Space's picture offered as a download.
// Usage: node store.test.mjs BUILD_WEB_DIR
import {existsSync, readFileSync} from "node:fs";
import {join} from "node:path";

import {closeAll, ErrorWatch, launch, openGame, phonePage, savedRecords, scratchDir, serve,
        siteFile, steps, tapObject, waitForValue} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node store.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const downloads = scratchDir("downloads");
const watch = new ErrorWatch();
const browser = await launch(profile);
let page;
const warnings = [];

await steps([
  ["a damaged entry reads as missing with one warning; other keys stay", async () => {
    page = await phonePage(browser, watch);
    page.on("console", (m) => m.type() === "warn" && warnings.push(m.text()));
    await page.goto(siteFile(server), {waitUntil: "load"});
    await page.evaluate(() => {
      localStorage.clear();
      localStorage.setItem("Parsel", "another page's");
      localStorage.setItem("spinville:Parsel", "i:two");
    });
    await openGame(page, server.url);
    await waitForValue(page, "Parsel", "0");
    const damaged = warnings.filter((w) => w.includes('"Parsel" is not a value the game writes'));
    if (damaged.length !== 1) throw new Error(`warnings: ${warnings.join(" | ")}`);
  }],
  ["the game's values are typed texts in the page's database", async () => {
    await tapObject(page, "buy1");
    await waitForValue(page, "Parsel", "1");
    let records;
    const end = Date.now() + 20000;
    do records = await savedRecords(page);
    while (records.Parsel !== "i:1" && Date.now() < end);
    if (records.Parsel !== "i:1") throw new Error(`Parsel is stored as ${records.Parsel}`);
    const moved = await page.evaluate(() => localStorage.getItem("spinville:Parsel"));
    if (moved !== null) throw new Error(`localStorage still holds ${moved}`);
  }],
  ["Space offers the picture as a download named as the game names it", async () => {
    const session = await browser.target().createCDPSession();
    await session.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
    await page.keyboard.press("Space");
    const file = join(downloads, "screenshot0.png");
    const end = Date.now() + 20000;
    while (!existsSync(file) && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
    if (!existsSync(file)) throw new Error("no screenshot0.png downloaded");
    const png = readFileSync(file);
    if (png.subarray(1, 4).toString() !== "PNG" || png.length < 10000)
      throw new Error(`screenshot0.png is no picture (${png.length} bytes)`);
  }],
  ["Delete erases the game's keys only; the next visit is a new game", async () => {
    await page.keyboard.press("Delete");
    const end = Date.now() + 20000;
    while ((await savedRecords(page)).Parsel === "i:1" && Date.now() < end);
    if ((await savedRecords(page)).Parsel === "i:1") throw new Error("Parsel is still saved");
    const other = await page.evaluate(() => localStorage.getItem("Parsel"));
    if (other !== "another page's") throw new Error(`another page's key is ${other}`);
    await openGame(page, server.url);
    await waitForValue(page, "Parsel", "0");
  }],
  watch.step(),
], () => closeAll(browser, server, profile, downloads));
