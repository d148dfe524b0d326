// A player past the tutorial is shown what they can do next: a badge on each building whose
// upgrade or opening they can pay for now and none on the others, the building panel's Upgrade
// badged while it can be paid, the buttons that play an advert marked with a video mark, a sign
// within reach written differently from one out of reach, and one line of the next goal.
// Usage: node prompts.test.mjs BUILD_WEB_DIR
import {closeAll, ErrorWatch, launch, openGame, phonePage, presetSave, restingControl, restingPoint,
        scratchDir, serve, steps, tapObject} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node prompts.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);
let page;

// Three parcels past the tutorial: the farm's upgrade costs 10K of the 1M coins, the orchard's
// 1B, the bakery waits for 100 power of none, the fourth parcel costs 10M.
const GAME = {ogretici: "i:7", First: "i:1", Parsel: "i:3", Bina1: "i:4", Bina2: "i:1",
              Bina1fiyat: "f:1e-05", Bina2fiyat: "f:1", Coins: "f:0.001", Power: "f:0",
              Binafiyat: "f:0.01"};

let context;
async function openWith(values) {
  if (page) await page.close();  // its last save is written before the next page sets the store
  // A browser context of its own: the game saved by the page before (in IndexedDB) would
  // otherwise be played on in place of the values stored here.
  if (context) await context.close();
  context = await browser.createBrowserContext();
  page = await phonePage(context, watch);
  await page.evaluateOnNewDocument(presetSave, {values, clear: true, once: "preset"});
  await openGame(page, server.url);
  await restingPoint(page, "farm1");
}

const marks = () => page.evaluate(() => window.spinville.marks());
const marked = async (kind, name) => (await marks()).some((m) => m.kind === kind && m.name === name);

// Waits for the screen to mark (or not) `name` as `kind`.
async function waitForMark(kind, name, shown = true) {
  await page.waitForFunction((k, n, s) => window.spinville.marks()
      .some((m) => m.kind === k && m.name === n) === s, {timeout: 20000}, kind, name, shown);
}

await steps([
  ["an upgrade within reach carries its badge, one out of reach and an opening without the power none", async () => {
    await openWith(GAME);
    await waitForMark("badge", "farm1");
    const list = await marks();
    for (const name of ["farm2", "bina3"])
      if (list.some((m) => m.kind === "badge" && m.name === name))
        throw new Error(`${name} is badged: ${JSON.stringify(list)}`);
    // The badge stands over the farm.
    const badge = list.find((m) => m.kind === "badge" && m.name === "farm1");
    const farm = await page.evaluate(() => window.spinville.screenBounds("farm1"));
    const middle = badge.x + badge.width / 2;
    if (middle < farm.x || middle > farm.x + farm.width || badge.y > farm.y + farm.height / 2)
      throw new Error(`the badge ${JSON.stringify(badge)} is not over the farm ${JSON.stringify(farm)}`);
  }],
  ["with no tutorial hint, one line says the next goal", async () => {
    const goal = (await marks()).find((m) => m.kind === "goal");
    if (!goal || goal.text !== "Next: open the Bakery with 100 power")
      throw new Error(`the goal line: ${JSON.stringify(goal)}`);
  }],
  ["the farm's Upgrade is badged, +10 Levels carries the video mark, the orchard's Upgrade no badge", async () => {
    await tapObject(page, "farm1");
    await restingPoint(page, "upgradeButton");
    await waitForMark("badge", "upgradeButton");
    if (!await marked("video", "reklamUpgradeButton")) throw new Error("+10 Levels has no video mark");
    await tapObject(page, "sagOk");
    await page.waitForFunction(() => window.spinville.get("Parselsecili") === "2");
    await waitForMark("badge", "upgradeButton", false);
    await tapObject(page, "xButton");
    await page.waitForFunction(() => !window.spinville.screenPoint("upgradeButton"));
  }],
  ["Bonus and 2x Income carry the video mark", async () => {
    await tapObject(page, "reklamButtonu");
    await restingPoint(page, "reklamKatlaButton");
    for (const name of ["rewardAdButton", "reklamKatlaButton"]) await waitForMark("video", name);
    await tapObject(page, "reklamlarsxButton");
    await page.waitForFunction(() => !window.spinville.screenPoint("reklamKatlaButton"));
  }],
  ["a sign out of reach is written plainly, one within reach on green with its badge", async () => {
    const arrow = await restingControl(page, "sign-arrow").catch(() => null);
    if (!arrow) throw new Error("no arrow to the fourth parcel's sign");
    await page.touchscreen.tap(arrow[0], arrow[1]);
    await restingPoint(page, "buy4");
    const sign = (await marks()).find((m) => m.kind === "sign" && m.name === "buy4");
    if (!sign || sign.text !== "out of reach") throw new Error(`the sign: ${JSON.stringify(sign)}`);
    if (await marked("badge", "buy4")) throw new Error("a sign out of reach is badged");
    await openWith({...GAME, Coins: "f:0.02"});
    await page.waitForFunction(() => window.spinville.marks()
        .some((m) => m.kind === "sign" && m.name === "buy4" && m.text === "affordable"));
    // Brought into view, it carries its badge.
    const again = await page.evaluate(() => window.spinville.controlPoint("sign-arrow"));
    if (again) await page.touchscreen.tap(again[0], again[1]);
    await restingPoint(page, "buy4");
    await waitForMark("badge", "buy4");
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
