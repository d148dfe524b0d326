import {launch, serve, scratchDir, removeDir, openGame, tapObject, restingPoint} from "./harness.mjs";
const root = process.argv[2], out = process.argv[3];
const server = await serve(root); const profile = scratchDir("docshots"); const browser = await launch(profile);
const SIZES = ["390x844", "360x780", "412x915", "320x568", "820x1180", "844x390"];
const GAME = {Parsel: 3, Bina1: 1, Bina2: 1, Bina3: 1, Platform1: 1, Platform2: 2, Cark1: 3, Cark2: 3,
              Carksatildi: 2, Hamsterlimit: 6, HamsterSayisi: 6, ogretici: 7, First: 1};
const wait = (ms) => new Promise((r) => setTimeout(r, ms));
try {
  for (const size of SIZES) {
    const [width, height] = size.split("x").map(Number);
    const page = await browser.newPage();
    await page.setViewport({width, height, deviceScaleFactor: Number(process.argv[4] || 1), isMobile: true, hasTouch: true});
    await page.evaluateOnNewDocument((values) => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      localStorage.clear();
      for (const [k, n] of Object.entries(values)) localStorage.setItem(`spinville:${k}`, `i:${n}`);
    }, GAME);
    await openGame(page, server.url, "testapi&resolution=1");
    await restingPoint(page, "reklamButtonu").catch(() => {});
    await wait(500);
    await page.screenshot({path: `${out}/city-${size}.png`});
    if (size === "844x390") { await page.close(); continue; }
    await tapObject(page, "hamsterBuilding");
    await restingPoint(page, "sehirButton");
    await wait(2500);
    await page.screenshot({path: `${out}/room-${size}.png`});
    await tapObject(page, "sehirButton");
    await restingPoint(page, "reklamButtonu");
    await wait(2500);
    await tapObject(page, "farm1");
    await restingPoint(page, "upgradeButton");
    await wait(400);
    await page.screenshot({path: `${out}/panel-${size}.png`});
    await page.close();
  }
} finally { await browser.close(); await server.stop(); removeDir(profile); }
