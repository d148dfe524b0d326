// Each gain has its moment on a phone: Bonus's coins fly to the counter, which counts up to the
// new balance while "+30M" rises and fades; back after a while, the counter shows the balance
// before the time away's credit until Collect, then counts up; a tap on the hamster room's
// floor bursts coins under the finger and the boost shows in the top bar while it lasts; and the
// advert that comes every 70 s takes no touch that began before it, nor any in its first
// moment. Usage: node rewards.test.mjs BUILD_WEB_DIR
import {closeAll, ErrorWatch, launch, openGame, phonePage, presetSave, restingPoint, scratchDir,
        serve, steps, tapObject, waitForValue} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node rewards.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);
let page;

// Past the tutorial, earning 100K coins a second, with a wheel in the room.
const GAME = {ogretici: "i:7", First: "i:1", Parsel: "i:3", Bina1: "i:4", Bina2: "i:1",
              Coins: "f:0.001", Power: "f:0", Coinartis: "f:0.0001", Carksatildi: "i:1",
              Platform1: "i:1", Cark1: "i:1", Hamsterlimit: "i:1", Hamstersayisi: "i:1"};

async function openPage(preset) {
  page = await phonePage(browser, watch);
  if (preset) {
    await page.evaluateOnNewDocument(presetSave, {values: preset, clear: true, once: "preset"});
  }
  await openGame(page, server.url);
}

const marks = () => page.evaluate(() => window.spinville.marks());
// Waits until the screen draws a mark of `kind` that `test` accepts; returns it.
async function waitForMark(kind, test = () => true, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const found = (await marks()).find((m) => m.kind === kind && test(m));
    if (found) return found;
    await new Promise((r) => setTimeout(r, 30));
  }
  throw new Error(`no ${kind} mark drawn; the marks: ${JSON.stringify(await marks())}`);
}
async function waitForNoMark(kind, timeout = 20000) {
  await page.waitForFunction((k) => !window.spinville.marks().some((m) => m.kind === k),
                             {timeout}, kind);
}
async function closeAdvert() {
  await page.waitForFunction(() => window.spinville.controlPoint("advert-close") !== null,
                             {timeout: 30000});
  const close = await page.evaluate(() => window.spinville.controlPoint("advert-close"));
  await page.touchscreen.tap(close[0], close[1]);
}

await steps([
  ["Bonus's coins fly to the counter, which counts up while its amount rises", async () => {
    await openPage(GAME);
    await restingPoint(page, "farm1");
    await tapObject(page, "reklamButtonu");
    await tapObject(page, "rewardAdButton");
    await closeAdvert();
    const gain = await waitForMark("gain");
    if (gain.text !== "+30M") throw new Error(`the gain rises as "${gain.text}"`);
    const counter = await waitForMark("counter");
    // The count stands below the new balance, then reaches it and lets the game's text show.
    const label = await page.evaluate(() => window.spinville.get("Coins"));
    if (!(Number(label) > 0.03)) throw new Error(`the bonus gave coins ${label}`);
    await waitForNoMark("counter");
    if (!/M$/.test(counter.text)) throw new Error(`the count showed "${counter.text}"`);
  }],
  ["back after a while, the counter holds the credit back until Collect, then counts up", async () => {
    await page.close();  // writes the time of leaving
    await new Promise((r) => setTimeout(r, 1500));  // away for over a second: a credit
    await openPage();
    await restingPoint(page, "collectbutonu");
    const held = await waitForMark("counter");
    const away = await page.evaluate(() => Number(window.spinville.get("Offlinegelir")));
    if (!(away > 0)) throw new Error(`the time away credited ${away}`);
    await tapObject(page, "collectbutonu");
    const gain = await waitForMark("gain");
    if (!gain.text.startsWith("+")) throw new Error(`the credit rises as "${gain.text}"`);
    await waitForNoMark("counter");
    if (!held.text) throw new Error("the held count has no text");
  }],
  ["a tap on the room's floor bursts coins under the finger, and the boost shows while it lasts", async () => {
    await tapObject(page, "hamsterBuilding");
    await waitForValue(page, "Sehirgecis", "1");
    await restingPoint(page, "sehirButton");
    const [x, y] = await page.evaluate(() => [innerWidth / 2, innerHeight * 0.66]);
    await page.touchscreen.tap(x, y);
    const burst = await waitForMark("burst");
    const middle = [burst.x + burst.width / 2, burst.y + burst.height / 2];
    if (Math.hypot(middle[0] - x, middle[1] - y) > 2)
      throw new Error(`the burst at ${middle}, the finger at ${[x, y]}`);
    const factor = await waitForMark("boost", (m) => m.name === "factor");
    if (factor.text !== "x1.5") throw new Error(`the boost shows "${factor.text}"`);
    await waitForNoMark("boost");  // over after its second
    await tapObject(page, "sehirButton");
    await waitForValue(page, "Sehirgecis", "0");
  }],
  ["a touch held from before the interstitial comes up does nothing to it", async () => {
    // Held where the advert's Skip will be (over the gear) until the advert shows.
    const skipAt = await page.evaluate(() => window.spinville.controlPoint("gear"));
    await page.touchscreen.touchStart(skipAt[0], skipAt[1]);
    await waitForMark("advert", () => true, 120000);  // it comes every 70 s of play
    await new Promise((r) => setTimeout(r, 700));  // past its first half second, still held
    const skip = await page.evaluate(() => window.spinville.controlPoint("advert-skip"));
    if (Math.hypot(skip[0] - skipAt[0], skip[1] - skipAt[1]) > 40)
      throw new Error(`Skip at ${skip}, the held touch at ${skipAt}`);
    await page.touchscreen.touchEnd();
    const after = await waitForMark("advert");
    if (after.text !== "waiting") throw new Error(`after the held touch the advert is ${after.text}`);
    // A touch begun on it now skips it.
    await page.touchscreen.tap(skip[0], skip[1]);
    await waitForNoMark("advert");
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
