// The screen at every phone size: each control at least a fingertip wide and tall, and a phone
// held sideways asked to be turned upright. Usage: node framing.test.mjs BUILD_WEB_DIR
import {closeAll, ErrorWatch, launch, openGame, presetSave, restingPoint, scratchDir, serve, steps,
        tapObject} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node framing.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);

const SIZES = ["390x844", "360x780", "412x915", "320x568", "820x1180", "844x390"];
const phone = (size) => {
  const [width, height] = size.split("x").map(Number);
  return {width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
};

// A game past its tutorial with three open buildings and two wheels, stored as the page keeps it.
const GROWN = {Parsel: 3, Bina1: 1, Bina2: 1, Bina3: 1, Platform: 1, Platform1: 1, Platform2: 2, Cark: 2,
               Cark1: 3, Cark2: 2, Carksatildi: 3, Hamsterlimit: 6, HamsterSayisi: 5, ogretici: 7,
               First: 1};

async function grownGame(viewport) {
  const page = watch.watch(await browser.newPage());
  await page.setViewport(viewport);
  // Stored before the game's first load (once: a later load plays on from it).
  const values = Object.fromEntries(Object.entries(GROWN).map(([key, n]) => [key, `i:${n}`]));
  await page.evaluateOnNewDocument(presetSave, {once: "seeded", clear: true, values});
  await openGame(page, server.url);
  return page;
}

const controls = (page) => page.evaluate(() => window.spinville.controls());

// The controls once the screen has settled (panels slid in, the camera at rest).
async function settledControls(page, anchor) {
  await restingPoint(page, anchor);
  return controls(page);
}

function tooSmall(list, where) {
  return list.filter((c) => c.width < 47.5 || c.height < 47.5)
      .map((c) => `${where}: "${c.name}" ${c.width.toFixed(1)}x${c.height.toFixed(1)}`);
}

await steps([
  ["every control is at least 48 CSS px each way at every size", async () => {
    const faults = [];
    for (const size of SIZES) {
      const page = await grownGame(phone(size));
      const city = await settledControls(page, "reklamButtonu");
      if (!city.some((c) => c.name === "gear")) throw new Error(`${size}: no gear among ${JSON.stringify(city)}`);
      faults.push(...tooSmall(city, `${size} city`));
      // Sideways, the turn screen lies over the game: nothing further can be opened.
      if (await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none")) {
        await page.close();
        continue;
      }
      await tapObject(page, "farm1");
      faults.push(...tooSmall(await settledControls(page, "upgradeButton"), `${size} building panel`));
      await openGame(page, server.url);
      const gear = (await settledControls(page, "reklamButtonu")).find((c) => c.name === "gear");
      await page.touchscreen.tap(gear.x + gear.width / 2, gear.y + gear.height / 2);
      let settings = [];
      for (let i = 0; i < 50 && !settings.some((c) => c.name === "X"); ++i) {
        await new Promise((r) => setTimeout(r, 100));
        settings = await controls(page);
      }
      if (!settings.some((c) => c.name === "X")) throw new Error(`${size}: the settings did not open`);
      faults.push(...tooSmall(settings, `${size} settings`));
      await page.close();
    }
    if (faults.length) throw new Error(faults.join("\n"));
  }],
  ["the upright hamster room shows two whole wheels in the middle of the free area", async () => {
    const faults = [];
    for (const size of ["390x844", "360x780", "412x915", "320x568"]) {
      const [width] = size.split("x").map(Number);
      const page = await grownGame(phone(size));
      await tapObject(page, "hamsterBuilding");
      await restingPoint(page, "sehirButton");
      const room = await page.evaluate(() => {
        const wheels = [];
        for (let slot = 1; slot <= 2; ++slot)
          for (let tier = 1; tier <= 3; ++tier) {
            const bounds = window.spinville.screenBounds(`cark${tier}${slot}`);
            if (bounds) wheels.push(bounds);
          }
        const controls = window.spinville.controls();
        const gear = controls.find((c) => c.name === "gear");
        const city = controls.find((c) => c.name === "sehirButton");
        return {wheels, top: gear.y + gear.height, bottom: city.y};
      });
      await page.close();
      if (room.wheels.length !== 2) {
        faults.push(`${size}: ${room.wheels.length} wheels drawn`);
        continue;
      }
      for (const w of room.wheels)
        if (w.x < 0 || w.x + w.width > width || w.y < room.top || w.y + w.height > room.bottom)
          faults.push(`${size}: a wheel at ${JSON.stringify(w)} is not whole between ` +
                      `${room.top} and ${room.bottom}`);
      const top = Math.min(...room.wheels.map((w) => w.y));
      const bottom = Math.max(...room.wheels.map((w) => w.y + w.height));
      const middle = (room.top + room.bottom) / 2;
      if (Math.abs((top + bottom) / 2 - middle) > (room.bottom - room.top) * 0.1)
        faults.push(`${size}: the wheels span ${top.toFixed(0)}..${bottom.toFixed(0)}, the ` +
                    `free area's middle is ${middle.toFixed(0)}`);
    }
    if (faults.length) throw new Error(faults.join("\n"));
  }],
  ["a phone held sideways asks to be turned; upright, and in a desktop window, it plays", async () => {
    const turnShown = (page) => page.evaluate(() => {
      const turn = document.getElementById("turn");
      const box = turn.getBoundingClientRect();
      return getComputedStyle(turn).display !== "none" && box.width >= innerWidth &&
             box.height >= innerHeight && /turn your phone/i.test(turn.textContent);
    });
    const cases = [
      [phone("844x390"), true],
      [phone("915x412"), true],
      [phone("390x844"), false],
      [phone("1180x820"), false],  // a tablet on its side has room for the game
      [{width: 1280, height: 720, deviceScaleFactor: 1}, false],
    ];
    for (const [viewport, shown] of cases) {
      const page = watch.watch(await browser.newPage());
      await page.setViewport(viewport);
      await openGame(page, server.url);
      if (await turnShown(page) !== shown)
        throw new Error(`${viewport.width}x${viewport.height}: the turn screen is ${shown ? "not " : ""}shown`);
      await page.close();
    }
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
