// The phone pictures of docs/screenshots from the page, as a new player meets them: the city,
// the first parcel bought, the farm's panel once opened and upgraded, the rewards panel and the
// settings panel; then, past the tutorial, the badges and the next goal, Bonus's coins flying
// to the counter, and the hamster room's tap boost. Not a test: it writes PNGs of the page at
// the viewport asked for.
// Usage: node pictures.mjs BUILD_WEB_DIR OUT_DIR [WIDTH HEIGHT PIXEL_RATIO] (390 844 1)
import {closeAll, ErrorWatch, launch, openGame, presetSave, restingPoint, scratchDir, serve,
        tapObject, waitForValue} from "./harness.mjs";

const [root, out, width = "390", height = "844", ratio = "1"] = process.argv.slice(2);
if (!root || !out) throw new Error("usage: node pictures.mjs BUILD_WEB_DIR OUT_DIR [W H RATIO]");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);
const viewport = {width: Number(width), height: Number(height), deviceScaleFactor: Number(ratio),
                  isMobile: true, hasTouch: true};
let page = watch.watch(await browser.newPage());
await page.setViewport(viewport);
const picture = (name) => page.screenshot({path: `${out}/${name}.png`});
// Where the named element is once gone from the screen.
const gone = (name) => page.waitForFunction((n) => !window.spinville.screenPoint(n), {}, name);

// Three parcels past the tutorial, earning 100K a second, with a steel wheel in the room.
const GROWN = {ogretici: "i:7", First: "i:1", Parsel: "i:3", Bina1: "i:12", Bina2: "i:1",
               Coins: "f:0.002", Power: "f:0", Coinartis: "f:0.0001", Carksatildi: "i:1",
               Platform1: "i:2", Cark1: "i:1", Hamsterlimit: "i:2", Hamstersayisi: "i:1"};
const until = (kind) => page.waitForFunction(
    (k) => window.spinville.marks().some((m) => m.kind === k), {timeout: 30000}, kind);

async function pastTheTutorial() {
  await page.close();  // its last save is written before the next page sets the store
  // A browser context of its own: the game saved by the page before (in IndexedDB) would
  // otherwise be played on in place of the values stored here.
  page = watch.watch(await (await browser.createBrowserContext()).newPage());
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(presetSave, {values: GROWN, clear: true, once: "preset"});
  await openGame(page, server.url);
  await restingPoint(page, "farm1");
  await until("goal");
  await picture("next-goal");
  await tapObject(page, "reklamButtonu");
  await tapObject(page, "rewardAdButton");
  await page.waitForFunction(() => window.spinville.controlPoint("advert-close") !== null,
                             {timeout: 30000});
  const close = await page.evaluate(() => window.spinville.controlPoint("advert-close"));
  await page.touchscreen.tap(close[0], close[1]);
  await until("gain");
  await picture("bonus-gain");
  if (await page.evaluate(() => window.spinville.screenPoint("reklamlarsxButton")))
    await tapObject(page, "reklamlarsxButton");
  await gone("reklamlars");
  await tapObject(page, "hamsterBuilding");
  await waitForValue(page, "Sehirgecis", "1");
  await restingPoint(page, "sehirButton");
  const [x, y] = await page.evaluate(() => [innerWidth / 2, innerHeight * 0.66]);
  await page.touchscreen.tap(x, y);
  await until("burst");
  await picture("hamster-room-boost");
}

try {
  await openGame(page, server.url);
  await restingPoint(page, "buy1");
  await picture("city");
  await tapObject(page, "buy1");
  await waitForValue(page, "Parsel", "1");
  await restingPoint(page, "buy2");
  await picture("parcel-bought");
  await tapObject(page, "farm1");
  await tapObject(page, "upgradeButton");
  await waitForValue(page, "Bina1", "1");
  await page.waitForFunction(() => Number(window.spinville.get("Coins")) >= 1e-8,
                             {timeout: 30000});
  await tapObject(page, "upgradeButton");
  await waitForValue(page, "Ogretici", "2");
  await restingPoint(page, "farm1");
  await picture("building-panel");
  await tapObject(page, "xButton");
  await gone("binaUpgrade");
  await tapObject(page, "reklamButtonu");
  await restingPoint(page, "reklamKatlaButton");
  await picture("adverts-panel");
  await tapObject(page, "reklamlarsxButton");
  await gone("reklamlars");
  await restingPoint(page, "farm1");
  const gear = await page.evaluate(() => window.spinville.controlPoint("gear"));
  await page.touchscreen.tap(gear[0], gear[1]);
  await page.waitForFunction(() => window.spinville.controlPoint("settings-close") !== null);
  await restingPoint(page, "farm1");  // the settings slide in as the panels do
  await picture("settings-panel");
  await pastTheTutorial();
  if (watch.errors.length) throw new Error(watch.errors.join("\n"));
} finally {
  await closeAll(browser, server, profile);
}
