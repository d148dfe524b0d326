// What the browser tests share: the build served on a free port of 127.0.0.1, the system's
// Chromium started headless with software WebGL, a phone-sized page, and the page's console
// watched for errors.
import {spawnSync} from "node:child_process";
import {createReadStream, existsSync, mkdtempSync, rmSync, statSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {extname, join, normalize} from "node:path";
import puppeteer from "puppeteer-core";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".json": "application/json",
};

// A page of the game's site that does not run the game, where a test reads or sets up what the
// site stores.
const BLANK_PAGE = "/blank-for-tests.html";
export const siteFile = (server) => `${server.url}${BLANK_PAGE.slice(1)}`;

// Serves the files of `root` (and the blank page); stop() closes it (the page is then offline).
export async function serve(root) {
  const server = createServer((req, res) => {
    let path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (path === BLANK_PAGE) {
      res.writeHead(200, {"Content-Type": TYPES[".html"]}).end(
          '<!doctype html><link rel="icon" href="data:,"><title>blank</title>');
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (!file.startsWith(normalize(root)) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {"Content-Type": TYPES[extname(file)] || "application/octet-stream",
                        "Cache-Control": "no-cache"});
    createReadStream(file).pipe(res);
  });
  const sockets = new Set();
  server.on("connection", (s) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((resolve) => {
      for (const s of sockets) s.destroy();
      server.close(resolve);
    }),
  };
}

export function chromiumPath() {
  const chosen = process.env.SPINVILLE_CHROMIUM;
  if (chosen && !chosen.endsWith("-NOTFOUND")) return chosen;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"});
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error("no Chromium found: install the chromium package or set SPINVILLE_CHROMIUM");
}

// Headless Chromium on the profile folder `profile` (kept across launches).
export function launch(profile, extraArgs = []) {
  const args = [
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--no-first-run", "--no-default-browser-check",
    "--disable-features=Translate,MediaRouter", "--password-store=basic", "--mute-audio",
    ...extraArgs,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profile, args,
    protocolTimeout: 120000,
  });
}

export const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                      hasTouch: true};

// Errors the pages of a test log (console errors, uncaught exceptions, failed requests).
export class ErrorWatch {
  constructor() { this.errors = []; }
  watch(page) {
    page.on("console", (m) => {
      if (m.type() === "error") this.errors.push(`console: ${m.text()}`);
    });
    page.on("pageerror", (e) => this.errors.push(`uncaught: ${e.message}`));
    return page;
  }
  // The last step of every test: the pages it watched logged no error.
  step() {
    return ["no page logged an error", async () => {
      if (this.errors.length) throw new Error(this.errors.join("\n"));
    }];
  }
}

// The end of a test: the browser closed, the server stopped, its scratch folders removed.
export async function closeAll(browser, server, ...dirs) {
  await browser.close().catch(() => {});
  await server.stop().catch(() => {});
  for (const dir of dirs) removeDir(dir);
}

export async function phonePage(browser, watch) {
  const page = watch.watch(await browser.newPage());
  await page.setViewport(PHONE);
  return page;
}

// Opens the game with the test interface and waits for its first frame.
export async function openGame(page, url, query = "testapi") {
  await page.goto(`${url}?${query}`, {waitUntil: "load"});
  await page.waitForFunction(() => window.spinville, {timeout: 60000});
  await page.evaluate(() => window.spinville.ready);
}

export const get = (page, name) => page.evaluate((n) => window.spinville.get(n), name);
export const pointOf = (page, name) => page.evaluate((n) => window.spinville.screenPoint(n), name);

// Waits until `name` reads `want`; fails with what it read last.
export async function waitForValue(page, name, want, timeout = 20000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await get(page, name);
    if (last === want) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${name} is "${last}", not "${want}"`);
}

// Where the named object is drawn once it is on the screen and has come to rest (panels
// slide in, cameras glide): the same point twice, 150 ms apart.
export async function restingPoint(page, name, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    const point = await pointOf(page, name);
    if (point && last && point[0] === last[0] && point[1] === last[1]) return point;
    last = point;
    await new Promise((r) => setTimeout(r, 150));
  }
  throw new Error(last ? `${name} does not come to rest (${last})` : `${name} is not on the screen`);
}

// Where the runtime's control `name` (an arrow, a panel's button) is once it is shown and stands
// still: the same point in four frames of the browser in a row (a panel slides in, an arrow
// moves aside for a box that closes, and a tap while it moves lands where it was).
export async function restingControl(page, name, timeout = 20000) {
  await page.waitForFunction((n) => {
    const at = JSON.stringify(window.spinville.controlPoint(n));
    const seen = (window.spinvilleRestSeen = window.spinvilleRestSeen || {});
    if (seen[n]?.at === at) ++seen[n].frames;
    else seen[n] = {at, frames: 1};
    return at !== "null" && seen[n].frames >= 4;
  }, {timeout, polling: "raf"}, name);
  return page.evaluate((n) => window.spinville.controlPoint(n), name);
}

// Taps the named object with a finger where the game draws it.
export async function tapObject(page, name, timeout = 20000) {
  const [x, y] = await restingPoint(page, name, timeout);
  await page.touchscreen.tap(x, y);
}

// Clicks the named object with the mouse where the game draws it.
export async function clickObject(page, name, timeout = 20000) {
  const [x, y] = await restingPoint(page, name, timeout);
  await page.mouse.click(x, y);
}

export function scratchDir(name) {
  return mkdtempSync(join(tmpdir(), `spinville-${name}-`));
}

export function removeDir(dir) {
  rmSync(dir, {recursive: true, force: true});
}

// Runs the named steps in order, printing each; the process fails at the first that throws.
export async function steps(list, cleanup) {
  let failed = false;
  for (const [name, run] of list) {
    const started = Date.now();
    try {
      await run();
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (e) {
      console.log(`FAIL ${name}: ${e.stack || e}`);
      failed = true;
      break;
    }
  }
  await cleanup();
  process.exit(failed ? 1 : 0);
}

// The colour [r, g, b] of the page's pixel at CSS point (x, y), as a screenshot shows it.
export async function pixelAt(page, x, y) {
  const shot = await page.screenshot({encoding: "base64",
                                      clip: {x: Math.round(x), y: Math.round(y), width: 1, height: 1}});
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(1, 1);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0, 1, 1);
    return Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, shot);
}

// The saved game as the page's database holds it: {key: stored text}.
export function savedRecords(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open("spinville");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains("values")) {
        db.close();
        resolve({});
        return;
      }
      const t = db.transaction("values", "readonly");
      const keys = t.objectStore("values").getAllKeys();
      const values = t.objectStore("values").getAll();
      t.oncomplete = () => {
        db.close();
        resolve(Object.fromEntries(keys.result.map((k, i) => [k, values.result[i]])));
      };
      t.onerror = () => reject(t.error);
    };
  }));
}

// Kills every process of the browser at once, as a crash or a power cut of the browser would,
// and waits until they are gone.
export async function killBrowser(browser) {
  const child = browser.process();
  const exited = new Promise((resolve) => child.once("exit", resolve));
  process.kill(-child.pid, "SIGKILL");
  await exited;
  browser.disconnect().catch(() => {});
}

// Waits for a console line of the page that includes `text`; resolves with the line.
export function consoleLine(page, text, timeout = 30000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no console line with "${text}"`)), timeout);
    const listen = (m) => {
      if (!m.text().includes(text)) return;
      clearTimeout(timer);
      page.off("console", listen);
      resolve(m.text());
    };
    page.on("console", listen);
  });
}

// Sets values of the saved game in the page's database before the game reads it: pass to
// page.evaluateOnNewDocument with {values: {key: stored text}, clear: erase the rest first,
// once: a sessionStorage key that makes it happen on the first load only}. The game's read
// comes after this transaction (the database takes them in the order they were made).
export function presetSave({values, clear = false, once = null}) {
  if (once) {
    if (sessionStorage.getItem(once)) return;
    sessionStorage.setItem(once, "1");
  }
  const open = indexedDB.open("spinville");
  open.onupgradeneeded = () => open.result.createObjectStore("values");
  open.onsuccess = () => {
    const db = open.result;
    const t = db.transaction("values", "readwrite");
    const store = t.objectStore("values");
    if (clear) store.clear();
    for (const key of Object.keys(values)) store.put(values[key], key);
    t.oncomplete = () => db.close();
  };
}
