// The browser build's figures: the download before the first frame, the time from navigation to
// the first frame, and the frame benchmark (?benchmark=N) at 390x844 with device pixel ratio 1
// and 3, in headless Chromium with SwiftShader.
// Usage: node benchmark.mjs BUILD_WEB_DIR [FRAMES] [QUERY] [CPU_SLOWDOWN] [ROUNDS] [LINK_MBIT]
//                          [RATIOS]
// QUERY is added to the address (resolution=1 fixes the 3D view at the full resolution;
// several, comma-separated, are played by turns: ",resolution=1" compares with and without);
// CPU_SLOWDOWN runs the page on a CPU that many times slower (4: a mid-range phone); several,
// comma-separated ("1,4"), are played by turns as the queries are. RATIOS lists the device pixel
// ratios (default "1,3"). ROUNDS plays every ratio, query and slowdown by turns that many times
// and ends with the median of each one's figures and their quotients (a shared machine's load
// drifts within a run). Each view's line also gives the median time a frame spent in the
// game's own code (the frame callback up to handing the frame over), the page's main-thread
// work that a phone's CPU must do whatever its GPU.
// The frames run back to back; a QUERY with presented=1 has each wait for the browser's
// next frame, with the browser's frame-rate limit lifted, so that every frame is also put on
// the screen (back to back, a frame that the browser does not show costs less than one it does).
// LINK_MBIT loads the two visits over a link of that many Mbit/s with a 40 ms round trip (10: a
// fair mobile connection) rather than straight from this machine.
import {spawnSync} from "node:child_process";
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {launch, removeDir, scratchDir, serve} from "./harness.mjs";

const root = process.argv[2];
const frames = Number(process.argv[3] || 600);
const queries = (process.argv[4] || "").split(",").map((q) => (q ? `&${q}` : ""));
const slowdowns = (process.argv[5] || "1").split(",").map(Number);
const rounds = Math.max(1, Number(process.argv[6] || 1));
const linkMbit = Number(process.argv[7] || 0);
const ratios = (process.argv[8] || "1,3").split(",").map(Number);
if (slowdowns.some((x) => !(x >= 1)) || ratios.some((x) => !(x > 0)))
  throw new Error("CPU_SLOWDOWN and RATIOS are comma-separated numbers (slowdowns 1 or more)");
if (!root) throw new Error("usage: node benchmark.mjs BUILD_WEB_DIR [FRAMES] [QUERY] [CPU_SLOWDOWN]");

// What the page downloads before its first frame, as `gzip -9` packs it (node's own zlib packs
// a few per cent larger): the three files, and the preloaded files that make up the .data (as
// its loader lists them).
function printDownload() {
  const gzipped = (bytes) =>
    spawnSync("gzip", ["-9c"], {input: bytes, maxBuffer: 1 << 28}).stdout.length;
  const kb = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
  const file = (ext) => readFileSync(join(root, `spinville.${ext}`));
  const [wasm, data, js] = ["wasm", "data", "js"].map(file);
  const [w, d, j] = [wasm, data, js].map(gzipped);
  console.log(`download before the first frame, gzip -9: wasm ${kb(w)}, data ${kb(d)}, ` +
              `js ${kb(j)}, total ${kb(w + d + j)}`);
  const listing = /loadPackage\((\{"files":.*?\})\)/.exec(js.toString());
  if (!listing) return;
  const parts = JSON.parse(listing[1]).files.map(
    (f) => `${f.filename.split("/").pop()} ${kb(gzipped(data.subarray(f.start, f.end)))}`);
  console.log(`  in the data: ${parts.join(", ")}`);
}
printDownload();

const server = await serve(root);
const profile = scratchDir("bench");
const presented = queries.some((q) => /presented=1/.test(q));
const browser = await launch(
    profile, presented ? ["--disable-gpu-vsync", "--disable-frame-rate-limit"] : []);
const viewport = (ratio) => ({width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true,
                              hasTouch: true});
try {
  // A first visit fills the browser's caches as a player's earlier visit would.
  for (const visit of ["first visit", "second visit"]) {
    const page = await browser.newPage();
    await page.setViewport(viewport(3));
    if (linkMbit > 0) {
      const session = await page.createCDPSession();
      const bytesPerSecond = (linkMbit * 1e6) / 8;
      await session.send("Network.enable");
      await session.send("Network.emulateNetworkConditions", {
        offline: false, latency: 40, downloadThroughput: bytesPerSecond,
        uploadThroughput: bytesPerSecond});
    }
    await page.goto(server.url, {waitUntil: "load"});
    const ms = await page.evaluate(() => new Promise((resolve) => {
      const look = () => {
        const mark = performance.getEntriesByName("spinville-first-frame")[0];
        if (mark) resolve(mark.startTime);
        else setTimeout(look, 20);
      };
      look();
    }));
    const link = linkMbit > 0 ? `, ${linkMbit} Mbit/s link` : "";
    console.log(`first frame after navigation (${visit}${link}): ${ms.toFixed(0)} ms`);
    await page.close();
  }
  // Per ratio, query and slowdown: the figures of each round.
  const figures = {};
  const keep = (key, what, value) => {
    const entry = (figures[key] = figures[key] || {});
    (entry[what] = entry[what] || []).push(value);
  };
  const cpu = (slowdown) => (slowdown > 1 ? `, CPU ${slowdown}x slower` : "");
  for (let round = 0; round < rounds; ++round)
  for (const slowdown of slowdowns) for (const query of queries) for (const ratio of ratios) {
    const page = await browser.newPage();
    await page.setViewport(viewport(ratio));
    if (slowdown > 1) {
      const session = await page.createCDPSession();
      await session.send("Emulation.setCPUThrottlingRate", {rate: slowdown});
    }
    const lines = [];
    let done;
    const finished = new Promise((resolve) => { done = resolve; });
    page.on("console", (m) => {
      lines.push(m.text());
      if (m.text().startsWith("peak memory") || m.text().startsWith("start to first frame"))
        if (lines.some((l) => l.startsWith("peak memory"))) done();
    });
    await page.goto(`${server.url}?benchmark=${frames}${query}`, {waitUntil: "load"});
    // At most ten minutes; the timer is cleared so that the program ends with the last run.
    let timer;
    await Promise.race([finished, new Promise((r) => { timer = setTimeout(r, 600000); })]);
    clearTimeout(timer);
    console.log(`-- device pixel ratio ${ratio}${query}${cpu(slowdown)}`);
    for (const l of lines) if (!l.startsWith("Test adverts")) console.log(l);
    const key = `${ratio}|${query}|${slowdown}`;
    for (const l of lines) {
      const m = /^([a-z ]+): +median ([0-9.]+) ms.*?game code median ([0-9.]+) ms/.exec(l);
      if (!m) continue;
      keep(key, `${m[1]} frame`, Number(m[2]));
      keep(key, `${m[1]} code`, Number(m[3]));
    }
    await page.close();
  }
  const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  const shown = (v) => `${median(v)} ms${v.length > 1 ? ` (${v.join(", ")})` : ""}`;
  const several = rounds > 1 || queries.length > 1 || slowdowns.length > 1;
  if (several) {
    console.log(`-- medians of ${rounds} round(s)`);
    for (const [key, entry] of Object.entries(figures)) {
      const [ratio, query, slowdown] = key.split("|");
      const parts = Object.entries(entry).map(([what, v]) => `${what} ${shown(v)}`);
      console.log(`ratio ${ratio}, ${query || "(default)"}${cpu(Number(slowdown))}: ` +
                  parts.join(", "));
    }
    const quotient = (a, b, what) => {
      const [x, y] = [figures[a]?.[what], figures[b]?.[what]];
      return x && y ? (median(x) / median(y)).toFixed(2) : null;
    };
    for (const query of queries) for (const slowdown of slowdowns) {
      const q = quotient(`3|${query}|${slowdown}`, `1|${query}|${slowdown}`, "all frames frame");
      if (q) console.log(`${query || "(default)"}${cpu(slowdown)}: ratio 3 / ratio 1 = ${q}`);
    }
    for (const query of queries) for (const ratio of ratios) for (const slowdown of slowdowns.slice(1)) {
      const base = `${ratio}|${query}|${slowdowns[0]}`, key = `${ratio}|${query}|${slowdown}`;
      const frame = quotient(key, base, "city frame"), code = quotient(key, base, "city code");
      if (frame)
        console.log(`ratio ${ratio}, ${query || "(default)"}: city at CPU ${slowdown}x / ` +
                    `${slowdowns[0]}x = ${frame} (game code ${code})`);
    }
    for (const query of queries.slice(1)) for (const ratio of ratios) for (const slowdown of slowdowns) {
      const q = quotient(`${ratio}|${queries[0]}|${slowdown}`, `${ratio}|${query}|${slowdown}`,
                         "city frame");
      if (q)
        console.log(`ratio ${ratio}${cpu(slowdown)}: city ${queries[0] || "(default)"} / ` +
                    `${query} = ${q}`);
    }
  }
} finally {
  await browser.close();
  await server.stop();
  removeDir(profile);
}
