// The phone pictures of docs/screenshots from the page, as a new player meets them: the city,
// the first parcel bought, the farm's panel once opened and upgraded, the rewards panel and the
// settings panel. Not a test: it writes PNGs of the page at the viewport asked for.
// Usage: node pictures.mjs BUILD_WEB_DIR OUT_DIR [WIDTH HEIGHT PIXEL_RATIO] (390 844 1)
import {closeAll, ErrorWatch, launch, openGame, restingPoint, scratchDir, serve, tapObject,
        waitForValue} from "./harness.mjs";

const [root, out, width = "390", height = "844", ratio = "1"] = process.argv.slice(2);
if (!root || !out) throw new Error("usage: node pictures.mjs BUILD_WEB_DIR OUT_DIR [W H RATIO]");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);
const page = watch.watch(await browser.newPage());
await page.setViewport({width: Number(width), height: Number(height),
                        deviceScaleFactor: Number(ratio), isMobile: true, hasTouch: true});
const picture = (name) => page.screenshot({path: `${out}/${name}.png`});
// Where the named element is once gone from the screen.
const gone = (name) => page.waitForFunction((n) => !window.spinville.screenPoint(n), {}, name);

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
  if (watch.errors.length) throw new Error(watch.errors.join("\n"));
} finally {
  await closeAll(browser, server, profile);
}
