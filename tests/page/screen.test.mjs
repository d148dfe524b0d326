// The page as a phone's screen and as a desktop browser's window: the drawing's pixel ratio
// (at most 3), the UI clear of a notch's safe-area insets, no page gestures or long-press menu,
// and a mouse playing as a finger does. Usage: node screen.test.mjs BUILD_WEB_DIR
import {clickObject, closeAll, ErrorWatch, launch, openGame, PHONE, restingPoint, scratchDir,
        serve, steps, waitForValue} from "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node screen.test.mjs BUILD_WEB_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
const browser = await launch(profile);

async function freshPage(viewport) {
  const page = watch.watch(await browser.newPage());
  await page.setViewport(viewport);
  return page;
}

const canvasSize = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas");
  return [c.width, c.height];
});

await steps([
  ["a screen of pixel ratio 4 is drawn at 3", async () => {
    const page = await freshPage({...PHONE, deviceScaleFactor: 4});
    await openGame(page, server.url);
    const size = await canvasSize(page);
    if (size.join() !== "1170,2532") throw new Error(`canvas ${size}`);
    await page.close();
  }],
  ["the UI keeps clear of the safe-area insets", async () => {
    const plain = await freshPage(PHONE);
    await openGame(plain, server.url);
    const before = await restingPoint(plain, "reklamButtonu");
    await plain.close();
    const notched = await freshPage(PHONE);
    const session = await notched.createCDPSession();
    await session.send("Emulation.setSafeAreaInsetsOverride",
                       {insets: {top: 100, left: 0, bottom: 0, right: 0}});
    await openGame(notched, server.url);
    const after = await restingPoint(notched, "reklamButtonu");
    // The button keeps to the top of the screen: below the notch, 100 pixels lower.
    if (Math.abs(after[1] - before[1] - 100) > 1 || Math.abs(after[0] - before[0]) > 1)
      throw new Error(`Rewards button at ${before}, with the notch at ${after}`);
    await notched.close();
  }],
  ["a drag does not scroll or zoom the page and a long press opens no menu", async () => {
    const page = await freshPage(PHONE);
    await openGame(page, server.url);
    const client = await page.createCDPSession();
    const touch = (type, y) => client.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{x: 200, y}]});
    await touch("touchStart", 700);
    for (let y = 690; y >= 300; y -= 30) await touch("touchMove", y);
    await touch("touchEnd");
    const state = await page.evaluate(() => {
      const menu = new MouseEvent("contextmenu", {bubbles: true, cancelable: true});
      const opened = document.getElementById("canvas").dispatchEvent(menu);
      return {x: scrollX, y: scrollY, zoom: visualViewport.scale, menu: opened};
    });
    if (state.x || state.y || state.zoom !== 1 || state.menu)
      throw new Error(JSON.stringify(state));
    await page.close();
  }],
  ["a mouse in a desktop browser's window plays as a finger does", async () => {
    const page = await freshPage({width: 1280, height: 800, deviceScaleFactor: 1});
    await openGame(page, server.url);
    await page.evaluate(() => localStorage.clear());
    await openGame(page, server.url);
    await clickObject(page, "buy1");
    await waitForValue(page, "Parsel", "1");
    await clickObject(page, "farm1");
    await clickObject(page, "upgradeButton");
    await waitForValue(page, "Bina1", "1");
    await page.close();
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
