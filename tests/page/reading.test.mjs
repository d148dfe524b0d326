// What a thumb's owner reads and taps on a phone: every text at a reader's size on every screen
// (14 CSS px from 360 wide up, 12 at 320), the building panel's X clear of its ">", the arrow to
// the next sign clear of everything that takes a tap and carrying the sign's price, the hamster
// building tappable in one go when the tutorial asks for it, the hamster room's slot for sale
// reached by an arrow while it stands off the screen, and a sign or the power pole drawn smaller
// than a fingertip taking a tap just beside it. Usage: node reading.test.mjs BUILD_WEB_DIR
import {closeAll, ErrorWatch, launch, openGame, restingPoint, scratchDir, serve, steps,
        tapObject, waitForValue} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node reading.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);

const phone = (size) => {
  const [width, height] = size.split("x").map(Number);
  return {width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
};
const smallest = (width) => (width >= 360 ? 14 : 12);

// A game past its tutorial with three open buildings and two wheels, the next parcel's sign off a
// phone's screen; each page in a browser context of its own, so that each starts from it.
const GROWN = {Parsel: 3, Bina1: 1, Bina2: 1, Bina3: 1, Platform: 1, Platform1: 1, Platform2: 2,
               Cark: 2, Cark1: 3, Cark2: 2, Carksatildi: 3, Hamsterlimit: 6, HamsterSayisi: 5,
               ogretici: 7, First: 1};

async function newPage(context, size, seed) {
  const page = watch.watch(await context.newPage());
  await page.setViewport(phone(size));
  if (seed)
    await page.evaluateOnNewDocument((values) => {
      if (localStorage.getItem("spinville:Parsel")) return;  // seeded once per context
      for (const [key, n] of Object.entries(values)) localStorage.setItem(`spinville:${key}`, `i:${n}`);
    }, seed);
  await openGame(page, server.url);
  return page;
}

const texts = (page) => page.evaluate(() => window.spinville.texts());
const controls = (page) => page.evaluate(() => window.spinville.controls());
const control = async (page, name) => (await controls(page)).find((c) => c.name === name);
const wait = (ms) => new Promise((r) => setTimeout(r, ms));

// The texts once `anchor` has come to rest, each below the smallest size named.
async function smallTexts(page, anchor, width, where) {
  await restingPoint(page, anchor);
  await wait(300);  // a panel's slide is over
  const list = await texts(page);
  if (!list.length) throw new Error(`${where}: no texts listed`);
  return list.filter((t) => t.size < smallest(width) - 0.05)
      .map((t) => `${where}: "${t.text}" at ${t.size.toFixed(1)} px`);
}

const overlap = (a, b) => Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x) > 0.5 &&
                          Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y) > 0.5;

await steps([
  ["every text is at least 14 px from 360 wide up and 12 at 320, on every screen", async () => {
    const faults = [];
    for (const size of ["390x844", "360x780", "320x568", "412x915", "820x1180"]) {
      const [width] = size.split("x").map(Number);
      const context = await browser.createBrowserContext();
      // The first visit records when the game was left; the second meets the offline box.
      await (await newPage(context, size, GROWN)).close();
      const page = await newPage(context, size, GROWN);
      faults.push(...await smallTexts(page, "collectbutonu", width, `${size} offline box`));
      await tapObject(page, "collectbutonu");
      await page.waitForFunction(() => !window.spinville.screenPoint("collectbutonu"));
      faults.push(...await smallTexts(page, "reklamButtonu", width, `${size} city`));
      await tapObject(page, "farm1");
      faults.push(...await smallTexts(page, "upgradeButton", width, `${size} building panel`));
      await tapObject(page, "xButton");
      await page.waitForFunction(() => !window.spinville.screenPoint("binaUpgrade"));
      await tapObject(page, "reklamButtonu");
      faults.push(...await smallTexts(page, "reklamKatlaButton", width, `${size} rewards`));
      await tapObject(page, "reklamlarsxButton");
      await page.waitForFunction(() => !window.spinville.screenPoint("reklamlars"));
      const gear = await page.evaluate(() => window.spinville.controlPoint("gear"));
      await page.touchscreen.tap(gear[0], gear[1]);
      await page.waitForFunction(() => window.spinville.controlPoint("settings-close") !== null);
      faults.push(...await smallTexts(page, "reklamButtonu", width, `${size} settings`));
      const close = await page.evaluate(() => window.spinville.controlPoint("settings-close"));
      await page.touchscreen.tap(close[0], close[1]);
      await page.waitForFunction(() => window.spinville.controlPoint("settings-close") === null);
      await tapObject(page, "hamsterBuilding");
      faults.push(...await smallTexts(page, "sehirButton", width, `${size} hamster room`));
      await tapObject(page, "cark11");
      faults.push(...await smallTexts(page, "carkGelistir", width, `${size} a wheel chosen`));
      await context.close();
    }
    if (faults.length) throw new Error(faults.join("\n"));
  }],
  ["the building panel's X never overlaps its \">\"", async () => {
    const faults = [];
    for (const size of ["320x568", "360x780", "390x844", "412x915", "820x1180"]) {
      const context = await browser.createBrowserContext();
      const page = await newPage(context, size, GROWN);
      await tapObject(page, "farm1");
      await restingPoint(page, "upgradeButton");
      const x = await control(page, "xButton"), next = await control(page, "sagOk");
      if (!x || !next) throw new Error(`${size}: no X or ">" among the controls`);
      if (overlap(x, next)) faults.push(`${size}: the X ${JSON.stringify(x)} over ">" ${JSON.stringify(next)}`);
      await context.close();
    }
    if (faults.length) throw new Error(faults.join("\n"));
  }],
  ["the arrow to the next sign covers no building, sign or control, and shows its price", async () => {
    const faults = [];
    for (const size of ["390x844", "360x780", "320x568", "412x915"]) {
      const context = await browser.createBrowserContext();
      const page = await newPage(context, size, GROWN);
      await restingPoint(page, "farm1");
      await page.waitForFunction(() => window.spinville.controlPoint("sign-arrow") !== null);
      const found = await page.evaluate(() => {
        const s = window.spinville;
        const names = ["farm1", "farm2", "bina3", "buy4", "hamsterBuilding", "direk"];
        const shapes = names.map((name) => ({name, box: s.screenBounds(name)})).filter((o) => o.box);
        const all = s.controls();
        return {shapes, arrow: all.find((c) => c.name === "sign-arrow"),
                others: all.filter((c) => c.name !== "sign-arrow"), texts: s.texts()};
      });
      for (const {name, box} of found.shapes)
        if (overlap(found.arrow, box)) faults.push(`${size}: the arrow covers ${name}`);
      for (const c of found.others)
        if (overlap(found.arrow, c)) faults.push(`${size}: the arrow covers the control ${c.name}`);
      const a = found.arrow;
      const price = found.texts.find((t) => t.x >= a.x && t.x < a.x + a.width && t.y >= a.y &&
                                           t.y < a.y + a.height);
      if (!price || !/^[0-9]/.test(price.text)) faults.push(`${size}: the arrow shows no price`);
      await context.close();
    }
    if (faults.length) throw new Error(faults.join("\n"));
  }],
  ["when the tutorial asks for the hamster building, one tap on it enters the room", async () => {
    for (const size of ["390x844", "320x568"]) {
      const context = await browser.createBrowserContext();
      const page = await newPage(context, size, null);
      await tapObject(page, "buy1");
      await waitForValue(page, "Parsel", "1");
      await tapObject(page, "farm1");
      await tapObject(page, "upgradeButton");
      await waitForValue(page, "Bina1", "1");
      await page.waitForFunction(() => Number(window.spinville.get("Coins")) >= 1e-8,
                                 {timeout: 30000});
      await tapObject(page, "upgradeButton");
      await waitForValue(page, "Ogretici", "2");
      // The panel stays open: the building stands above it, where one tap reaches it.
      const at = await restingPoint(page, "hamsterBuilding");
      await page.touchscreen.tap(at[0], at[1]);
      await waitForValue(page, "Ogretici", "3");
      await waitForValue(page, "Sehirgecis", "1");
      await context.close();
    }
  }],
  ["in the hamster room an arrow with its price reaches the slot for sale off the screen", async () => {
    for (const size of ["390x844", "320x568", "412x915"]) {
      const context = await browser.createBrowserContext();
      const page = await newPage(context, size, GROWN);
      await tapObject(page, "hamsterBuilding");
      await restingPoint(page, "sehirButton");
      if (await page.evaluate(() => window.spinville.screenPoint("platform4")))
        throw new Error(`${size}: the slot for sale is on the screen already`);
      await page.waitForFunction(() => window.spinville.controlPoint("room-arrow") !== null);
      const found = await page.evaluate(() => {
        const s = window.spinville;
        const names = ["platform1", "platform2", "platform4", "cark11", "cark22", "tapSurface"];
        const all = s.controls();
        return {shapes: names.map((name) => ({name, box: s.screenBounds(name)})).filter((o) => o.box),
                arrow: all.find((c) => c.name === "room-arrow"),
                others: all.filter((c) => c.name !== "room-arrow"), texts: s.texts()};
      });
      const a = found.arrow;
      // The floor takes taps everywhere (a boost); the wheels and platforms are what it must leave.
      for (const {name, box} of found.shapes)
        if (name !== "tapSurface" && overlap(a, box)) throw new Error(`${size}: the arrow covers ${name}`);
      for (const c of found.others)
        if (overlap(a, c)) throw new Error(`${size}: the arrow covers the control ${c.name}`);
      if (!found.texts.some((t) => t.x >= a.x && t.x < a.x + a.width && t.y >= a.y &&
                                   t.y < a.y + a.height && /^[0-9]/.test(t.text)))
        throw new Error(`${size}: the room's arrow shows no price`);
      await page.touchscreen.tap(a.x + a.width / 2, a.y + a.width / 2);
      // The slot's purchase is offered, and the view goes over to it.
      await page.waitForFunction(() => window.spinville.screenPoint("CarkBuy") !== null,
                                 {timeout: 10000});
      await restingPoint(page, "platform4");
      await context.close();
    }
  }],
  ["a sign or the pole drawn smaller than a fingertip takes a tap just beside it", async () => {
    const context = await browser.createBrowserContext();
    const page = await newPage(context, "320x568", null);
    await restingPoint(page, "buy1");
    const sign = await page.evaluate(() => window.spinville.screenBounds("buy1"));
    if (!(sign.height < 40)) throw new Error(`the sign is ${sign.height} px tall`);
    // Above the board, inside the fingertip's square around its middle.
    await page.touchscreen.tap(sign.x + sign.width / 2, sign.y - (48 - sign.height) / 2 + 3);
    await waitForValue(page, "Parsel", "1");
    await context.close();
    // The power pole, beside its right edge.
    const grown = await browser.createBrowserContext();
    const city = await newPage(grown, "390x844", GROWN);
    await restingPoint(city, "direk");
    const pole = await city.evaluate(() => window.spinville.screenBounds("direk"));
    if (!(pole.width < 40)) throw new Error(`the pole is ${pole.width} px wide`);
    await city.touchscreen.tap(pole.x + pole.width + (48 - pole.width) / 2 - 3, pole.y + pole.height / 2);
    await city.waitForFunction(() => window.spinville.screenPoint("direkUpgrade") !== null,
                               {timeout: 10000});
    await grown.close();
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
