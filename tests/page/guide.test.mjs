// A new player guided by the tutorial on a phone: the hint leaves the back row of parcels in
// view; while the tutorial holds the farm's panel
// open its close button is drawn disabled, the farm stands in view above the panel and the panel
// says beneath the game's name that it is a farm; once the
// first upgrade is made the close button is red again and closes the panel. With three parcels
// bought the next sign stands off a phone's screen: an arrow at the edge points to it, and a tap
// on the arrow brings the sign into view. The rewards buttons say what they give, and while the
// doubling runs its badge shows the time it has left. Back after a while, the offline box says
// how long the player was away.
// Usage: node guide.test.mjs BUILD_WEB_DIR
import {closeAll, ErrorWatch, launch, openGame, phonePage, pixelAt, presetSave, pointOf, restingControl,
        restingPoint, scratchDir, serve, steps, tapObject, waitForValue} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node guide.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);
let page;

// Where a runtime control is once it is shown and the panel under it has slid into place.
async function controlAtRest(name) {
  await page.waitForFunction((n) => window.spinville.controlPoint(n) !== null, {}, name);
  await restingPoint(page, "xButton");  // the settings slide in as the game's panels do
  return page.evaluate((n) => window.spinville.controlPoint(n), name);
}

const caption = (name) => page.evaluate((n) => window.spinville.caption(n), name);

// The close button's face beside its "X": red when it closes, grey when it cannot.
async function closeLook(dx = -15) {
  const [x, y] = await restingPoint(page, "xButton");
  const [r, g, b] = await pixelAt(page, x + dx, y + 6);
  if (r - g > 80 && r - b > 80) return "red";
  if (Math.abs(r - g) < 30 && Math.abs(g - b) < 30) return "grey";
  return `rgb(${r}, ${g}, ${b})`;
}

// The top edge of the building panel (1080 x 860 of the 1080-wide canvas, 960 wide).
async function panelTop() {
  const [, y] = await restingPoint(page, "binaUpgrade");
  const width = await page.evaluate(() => innerWidth);
  return y - (860 / 2) * (width / 1080);
}

await steps([
  ["a new game: the tutorial's hint leaves the back row of parcels in view", async () => {
    page = await phonePage(browser, watch);
    await openGame(page, server.url);
    const [, hintY] = await restingPoint(page, "ogretici1");
    const width = await page.evaluate(() => innerWidth);
    const hintBottom = hintY + (130 / 2) * (width / 1080);
    // The back row's middle, with the near half of the parcel (about 25 px here) below it.
    const [, rowY] = await restingPoint(page, "arsa23");
    if (!(rowY > hintBottom + 20)) throw new Error(`the back row at ${rowY}, the hint to ${hintBottom}`);
  }],
  ["the parcel bought and the farm's panel opened", async () => {
    await tapObject(page, "buy1");
    await waitForValue(page, "Parsel", "1");
    await tapObject(page, "farm1");
    await waitForValue(page, "Ogretici", "1");
  }],
  ["while the tutorial holds the panel, its X is drawn disabled", async () => {
    const look = await closeLook();
    if (look !== "grey") throw new Error(`the X is ${look}`);
  }],
  ["the panel says what the building is beneath its name", async () => {
    const kind = await caption("binaIsmi");
    if (kind !== "Farm") throw new Error(`beneath the name: "${kind}"`);
  }],
  ["the farm stands in view above the panel", async () => {
    const farm = await restingPoint(page, "farm1");
    const top = await panelTop();
    // The whole farm, not only its middle: its centre well above the panel.
    if (!(farm[1] < top - 60)) throw new Error(`the farm at ${farm}, the panel's top at ${top}`);
  }],
  ["opened with power and upgraded with coins, the X is red and closes the panel", async () => {
    await tapObject(page, "upgradeButton");
    await waitForValue(page, "Bina1", "1");
    await page.waitForFunction(() => Number(window.spinville.get("Coins")) >= 1e-8,  // the 10 coins of its upgrade
                               {timeout: 30000});
    await tapObject(page, "upgradeButton");
    await waitForValue(page, "Ogretici", "2");
    const look = await closeLook();
    if (look !== "red") throw new Error(`the X is ${look}`);
  }],
  ["under the settings the panel's X is quiet, and red again once they close", async () => {
    const gear = await page.evaluate(() => window.spinville.controlPoint("gear"));
    await page.touchscreen.tap(gear[0], gear[1]);
    const close = await controlAtRest("settings-close");
    // Its right edge, which stands out beside the settings panel.
    const under = await closeLook(18);
    if (under !== "grey") throw new Error(`under the settings the panel's X is ${under}`);
    await page.touchscreen.tap(close[0], close[1]);
    await page.waitForFunction(() => window.spinville.controlPoint("gear") !== null);
    const look = await closeLook();
    if (look !== "red") throw new Error(`the X is ${look}`);
    await tapObject(page, "xButton");
    await page.waitForFunction(() => !window.spinville.screenPoint("binaUpgrade"));
  }],
  ["the rewards buttons say what they give", async () => {
    await tapObject(page, "reklamButtonu");
    await restingPoint(page, "reklamKatlaButton");
    const bonus = await caption("rewardAdButton");
    // The farm makes coins now: five minutes of its income.
    if (!/^\+[1-9][0-9.,]*K? coins  \+[0-9.,]+K? power$/.test(bonus))
      throw new Error(`Bonus says "${bonus}"`);
    const doubling = await caption("reklamKatlaButton");
    if (doubling !== "Coins x2 for 15 min") throw new Error(`2x Income says "${doubling}"`);
  }],
  ["while the doubling runs, its badge and button show the time left", async () => {
    await tapObject(page, "reklamKatlaButton");
    await page.waitForFunction(() => window.spinville.controlPoint("advert-close") !== null,
                               {timeout: 30000});
    const close = await page.evaluate(() => window.spinville.controlPoint("advert-close"));
    await page.touchscreen.tap(close[0], close[1]);
    await page.waitForFunction(() => /^1[45]:[0-5][0-9]$/.test(window.spinville.caption("text2x")),
                               {timeout: 20000});
    await restingPoint(page, "text2x");
    const button = await caption("reklamKatlaButton");
    if (!/^x2 for 1[45]:[0-5][0-9]$/.test(button)) throw new Error(`2x Income says "${button}"`);
  }],
  ["with three parcels bought, an arrow points to the next sign off the screen", async () => {
    await page.close();  // its last save is written before the next page sets the store
    page = await phonePage(browser, watch);
    // The tutorial is over, and the player has been in the hamster room.
    await page.evaluateOnNewDocument(presetSave, {
      once: "preset", values: {ogretici: "i:7", Parsel: "i:3", First: "i:1"},
    });
    await openGame(page, server.url);
    // Back after the tutorial's page was closed: the offline box says how long it was away.
    await restingPoint(page, "collectbutonu");
    const away = await caption("collectbutonu");
    if (!/^You were away [0-9]+ s$/.test(away)) throw new Error(`the offline box says "${away}"`);
    await tapObject(page, "collectbutonu");
    const arrow = await restingControl(page, "sign-arrow");
    if (await pointOf(page, "buy4")) throw new Error("the fourth parcel's sign is on the screen");
    const width = await page.evaluate(() => innerWidth);
    if (arrow[0] < width / 2) throw new Error(`the arrow at ${arrow} points away from the sign`);
  }],
  ["a tap on the arrow brings the sign into view, and the arrow goes", async () => {
    const arrow = await page.evaluate(() => window.spinville.controlPoint("sign-arrow"));
    await page.touchscreen.tap(arrow[0], arrow[1]);
    const sign = await restingPoint(page, "buy4");
    const width = await page.evaluate(() => innerWidth);
    if (Math.abs(sign[0] - width / 2) > width / 4) throw new Error(`the sign at ${sign}`);
    if (await page.evaluate(() => window.spinville.controlPoint("sign-arrow")))
      throw new Error("the arrow stays with the sign in view");
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
