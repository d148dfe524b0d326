// A browser killed during play (every Chromium process at once, SIGKILL) and started again on
// the same profile: with the tab visible the save is at most about a second behind the play;
// killed after its tab was hidden (once the page's pause has been saved) nothing is lost, the
// time of leaving included. The play is one building upgrade a second, as a player going fast;
// each run prints the play it lost. Usage: node crash.test.mjs BUILD_WEB_DIR
import {closeAll, consoleLine, ErrorWatch, get, killBrowser, launch, openGame, phonePage,
        savedRecords, scratchDir, serve, siteFile, steps, tapObject, waitForValue} from
    "./harness.mjs";

const root = process.argv[2];
if (!root) throw new Error("usage: node crash.test.mjs BUILD_WEB_DIR");

// The most play a kill may cost with the tab visible.
const MOST_LOST_MS = 1200;
// CRASH_UPGRADES=N plays longer sessions (for measuring).
const UPGRADES = Number(process.env.CRASH_UPGRADES || 6);

const server = await serve(root);
const profile = scratchDir("profile");
const watch = new ErrorWatch();
let browser = await launch(profile);
let page;

// A game with coins to spend, parcel 1 bought and the farm's panel open.
async function startPlaying() {
  page = await phonePage(browser, watch);
  await page.goto(siteFile(server));
  await page.evaluate(() => {
    localStorage.clear();
    localStorage.setItem("spinville:Coins", "f:1000000");
    localStorage.setItem("spinville:Power", "f:1000");
  });
  await openGame(page, server.url);
  await waitForValue(page, "Coins", "1e+06");
  await tapObject(page, "buy1");
  await waitForValue(page, "Parsel", "1");
  await tapObject(page, "farm1");
}

// UPGRADES upgrades, one a second; when each was seen done.
async function upgradeOncePerSecond(first) {
  const done = [];
  for (let level = first; level < first + UPGRADES; ++level) {
    const tapped = Date.now();
    await tapObject(page, "upgradeButton");
    await waitForValue(page, "Bina1", String(level + 1));
    done.push(Date.now());
    const rest = 1000 - (Date.now() - tapped);
    if (rest > 0) await new Promise((r) => setTimeout(r, rest));
  }
  return done;
}

// The play lost: from the first upgrade the save does not hold to the kill.
function playLost(done, first, kept, killedAt) {
  const keptUpgrades = kept - first;
  if (keptUpgrades >= done.length) return 0;
  return killedAt - done[Math.max(0, keptUpgrades)];
}

async function relaunchAndRead() {
  browser = await launch(profile);
  page = await phonePage(browser, watch);
  await page.goto(siteFile(server));
  return savedRecords(page);
}

await steps([
  ["killed during play with the tab visible, the save is at most about a second behind", async () => {
    await startPlaying();
    const first = Number(await get(page, "Bina1"));
    const done = await upgradeOncePerSecond(first);
    // A moment within the second after the last upgrade.
    await new Promise((r) => setTimeout(r, Math.floor(Math.random() * 1000)));
    const killedAt = Date.now();
    await killBrowser(browser);
    const records = await relaunchAndRead();
    const kept = Number((records.Bina1 || "i:0").slice(2));
    const lost = playLost(done, first, kept, killedAt);
    console.log(`tab visible: level ${kept} of ${first + UPGRADES} kept, play lost ${lost} ms`);
    if (lost > MOST_LOST_MS) throw new Error(`${lost} ms of play lost`);
    await openGame(page, server.url);
    await waitForValue(page, "Bina1", String(kept));
  }],
  ["killed after its tab was hidden, nothing is lost", async () => {
    const level = Number(await get(page, "Bina1"));
    await tapObject(page, "farm1");
    const done = await upgradeOncePerSecond(level);
    const paused = consoleLine(page, "spinville: saved for the pause");
    const other = await phonePage(browser, watch);
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden");
    const hiddenAt = new Date();
    await paused;
    const killedAt = Date.now();
    await killBrowser(browser);
    const records = await relaunchAndRead();
    const kept = Number((records.Bina1 || "i:0").slice(2));
    const lost = playLost(done, level, kept, killedAt);
    console.log(`tab hidden: level ${kept} of ${level + UPGRADES} kept, play lost ${lost} ms, ` +
                `LAST_LOGIN ${records.LAST_LOGIN}`);
    if (kept !== level + UPGRADES) throw new Error(`level ${kept} kept, not ${level + UPGRADES}`);
    // The time of leaving, to the second, in the game's own form.
    const login = records.LAST_LOGIN || "";
    const stamp = new Date(login.slice(2));
    if (!login.startsWith("t:") || Number.isNaN(stamp.getTime()) ||
        Math.abs(stamp.getTime() - hiddenAt.getTime()) > 5000)
      throw new Error(`LAST_LOGIN is ${login}, the tab was hidden at ${hiddenAt}`);
  }],
  watch.step(),
], () => closeAll(browser, server, profile));
