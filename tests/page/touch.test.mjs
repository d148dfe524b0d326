// A finger on a phone: a pan that starts on a building opens nothing and a tap opens it; quick
// taps (a touch that starts and ends between two frames) reach the gear and the settings.
// Usage: node touch.test.mjs BUILD_WEB_DIR
import {closeAll, ErrorWatch, launch, openGame, phonePage, presetSave, restingControl, restingPoint,
        scratchDir, serve, steps, tapObject, waitForValue} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node touch.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);
let page;

const controlPoint = (name) => page.evaluate((n) => window.spinville.controlPoint(n), name);

// Waits until the runtime's control `name` is shown (or, with `shown` false, is not).
async function waitForControl(name, shown = true, timeout = 20000) {
  await page.waitForFunction((n, s) => (window.spinville.controlPoint(n) !== null) === s,
                             {timeout}, name, shown);
}

// Touches that start and end in one task of the page, so within one frame of the game.
const quickTaps = (points) => page.evaluate((points) => {
  const canvas = document.getElementById("canvas");
  points.forEach(([x, y], i) => {
    const t = new Touch({identifier: i + 1, target: canvas, clientX: x, clientY: y});
    const init = (touches) => ({touches, targetTouches: touches, changedTouches: [t],
                                bubbles: true, cancelable: true});
    canvas.dispatchEvent(new TouchEvent("touchstart", init([t])));
    canvas.dispatchEvent(new TouchEvent("touchend", init([])));
  });
}, points);

async function drag(from, dy) {
  const client = await page.createCDPSession();
  const touch = (type, y) => client.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{x: from[0], y}]});
  await touch("touchStart", from[1]);
  for (let step = 1; step <= 8; ++step) await touch("touchMove", from[1] + (dy * step) / 8);
  await touch("touchEnd");
  await client.detach();
}

const settingsText = () => page.evaluate(() => {
  for (let i = 0; i < localStorage.length; ++i)
    if (localStorage.key(i).includes("settings")) return localStorage.getItem(localStorage.key(i));
  return "";
});

await steps([
  ["a new game with its first parcel bought", async () => {
    page = await phonePage(browser, watch);
    await openGame(page, server.url);
    await tapObject(page, "buy1");
    await waitForValue(page, "Parsel", "1");
  }],
  ["a pan that starts on the farm pans and opens nothing", async () => {
    const before = await restingPoint(page, "farm1");
    await drag(before, -120);
    const after = await restingPoint(page, "farm1");
    if (Math.abs(after[1] - before[1]) < 5) throw new Error(`the city did not pan: ${before} ${after}`);
    const panel = await page.evaluate(() => window.spinville.screenPoint("upgradeButton"));
    if (panel) throw new Error(`the farm's panel opened at ${panel}`);
    await waitForValue(page, "Parselsecili", "0");
  }],
  ["a tap on the farm opens its panel", async () => {
    await tapObject(page, "farm1");
    await restingPoint(page, "upgradeButton");
    await waitForValue(page, "Parselsecili", "1");
  }],
  ["for a player past the tutorial, a pan that starts on the hamster house stays in the city",
   async () => {
    await page.close();  // its last save is written before the next page sets the store
    page = await phonePage(browser, watch);
    // The tutorial is over.
    await page.evaluateOnNewDocument(presetSave,
                                     {once: "preset", values: {ogretici: "i:7", Parsel: "i:1"}});
    await openGame(page, server.url);
    const house = await restingPoint(page, "hamsterBuilding");
    await drag(house, -100);
    const after = await restingPoint(page, "hamsterBuilding");
    if (Math.abs(after[1] - house[1]) < 5) throw new Error(`the city did not pan: ${house} ${after}`);
    await waitForValue(page, "Sehirgecis", "0");
    await tapObject(page, "hamsterBuilding");
    await waitForValue(page, "Sehirgecis", "1");
    await tapObject(page, "sehirButton");
    await waitForValue(page, "Sehirgecis", "0");
  }],
  ["a quick tap on the gear opens the settings", async () => {
    await waitForControl("gear");
    await quickTaps([await controlPoint("gear")]);
    await waitForControl("settings-close");
    await restingControl(page, "music-off");
  }],
  ["two quick taps in one frame: music off, then the close button", async () => {
    const off = await controlPoint("music-off");
    const close = await controlPoint("settings-close");
    await quickTaps([off, close]);
    await waitForControl("gear");
    const settings = await settingsText();
    if (!/"music":\s*false/.test(settings)) throw new Error(`settings stored: ${settings}`);
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
