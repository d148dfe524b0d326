// A player on a phone: a new game starts (its music fetched after the first frame), a tap on
// the buy sign buys parcel 1, its building opens from the panel, a reload and a browser restart
// keep it, hiding the page saves the time of leaving, the page is an installable app that
// starts offline on a second visit, and no page logs an error. Usage: node play.test.mjs BUILD_WEB_DIR
import {readFileSync} from "node:fs";
import {join} from "node:path";

import {closeAll, consoleLine, ErrorWatch, launch, openGame, phonePage, savedRecords, scratchDir,
        serve, steps, tapObject, waitForValue} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node play.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
let browser = await launch(profile);
let page;

await steps([
  ["a new game starts", async () => {
    page = await phonePage(browser, watch);
    await openGame(page, server.url);
    await waitForValue(page, "Parsel", "0");
    await waitForValue(page, "Coins", "1e-08");
  }],
  ["the canvas fills the phone's screen at its pixel ratio", async () => {
    const size = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return [c.width, c.height, c.clientWidth, c.clientHeight, scrollX, scrollY];
    });
    if (size.join() !== "1170,2532,390,844,0,0") throw new Error(`canvas ${size}`);
  }],
  ["the music is fetched after the first frame, and the first frame's files carry none of it", async () => {
    await page.waitForFunction(() => performance.getEntriesByName("spinville-music").length,
                               {timeout: 60000});
    const timing = await page.evaluate(() => ({
      first: performance.getEntriesByName("spinville-first-frame")[0].startTime,
      music: performance.getEntriesByType("resource")
          .find((e) => e.name.endsWith("audio/music.wav"))?.startTime,
    }));
    if (!(timing.music > timing.first))
      throw new Error(`music fetched at ${timing.music} ms, the first frame at ${timing.first} ms`);
    const music = readFileSync(join(root, "audio", "music.wav"));
    const preloaded = readFileSync(join(root, "spinville.data"));
    if (preloaded.indexOf(music.subarray(4096, 4096 + 512)) >= 0)
      throw new Error("the preloaded data holds the music");
  }],
  ["a tap on the buy sign buys parcel 1", async () => {
    await tapObject(page, "buy1");
    await waitForValue(page, "Parsel", "1");
  }],
  ["its building opens from the panel", async () => {
    await tapObject(page, "farm1");
    await tapObject(page, "upgradeButton");
    await waitForValue(page, "Bina1", "1");
  }],
  ["a reload keeps it", async () => {
    await openGame(page, server.url);
    await waitForValue(page, "Parsel", "1");
    await waitForValue(page, "Bina1", "1");
  }],
  ["a browser restart on the same profile keeps it", async () => {
    await browser.close();
    browser = await launch(profile);
    page = await phonePage(browser, watch);
    await openGame(page, server.url);
    await waitForValue(page, "Parsel", "1");
    await waitForValue(page, "Bina1", "1");
  }],
  ["hiding the page writes LAST_LOGIN, showing it again plays on", async () => {
    const before = (await savedRecords(page)).LAST_LOGIN;
    const paused = consoleLine(page, "spinville: saved for the pause");
    const other = await phonePage(browser, watch);
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden");
    await paused;
    const saved = (await savedRecords(page)).LAST_LOGIN;
    if (saved === before) throw new Error(`LAST_LOGIN is still ${before}`);
    if (!saved || !/^t:.*\d/.test(saved)) throw new Error(`LAST_LOGIN is ${saved}`);
    await other.close();
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "visible");
    await waitForValue(page, "Parsel", "1");
  }],
  ["Chromium finds the page installable", async () => {
    const session = await page.createCDPSession();
    const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
    if (installabilityErrors.length)
      throw new Error(JSON.stringify(installabilityErrors));
  }],
  ["a second visit offline starts", async () => {
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (!registration.active) throw new Error("no active service worker");
    });
    await server.stop();
    await page.close();  // one tab plays the game at a time
    const offline = await phonePage(browser, watch);
    await openGame(offline, server.url);
    await waitForValue(offline, "Parsel", "1");
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
