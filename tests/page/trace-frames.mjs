// Where the page's main thread spends a benchmark frame: records Chromium's trace while the
// city's frames run and prints the longest-running trace events of the page's main thread
// (the time each name spends in total, its own time without the events it encloses).
// Usage: node trace-frames.mjs BUILD_WEB_DIR [RATIO] [CPU_SLOWDOWN] [OUT.json]
import {writeFileSync} from "node:fs";
import {launch, removeDir, scratchDir, serve} from "./harness.mjs";

const root = process.argv[2];
const ratio = Number(process.argv[3] || 1);
const slowdown = Number(process.argv[4] || 1);
const out = process.argv[5] || "";
if (!root) throw new Error("usage: node trace-frames.mjs BUILD_WEB_DIR [RATIO] [CPU_SLOWDOWN]");

const server = await serve(root);
const profile = scratchDir("trace");
const browser = await launch(profile);
try {
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true,
                          hasTouch: true});
  if (slowdown > 1) {
    const session = await page.createCDPSession();
    await session.send("Emulation.setCPUThrottlingRate", {rate: slowdown});
  }
  let inCity;
  const cityStarted = new Promise((resolve) => { inCity = resolve; });
  let frames = 0;
  page.on("console", () => {});
  await page.exposeFunction("spinvilleTraceFrame", () => { if (++frames === 40) inCity(); });
  await page.evaluateOnNewDocument(() => {
    const tick = () => { window.spinvilleTraceFrame(); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await page.goto(`${server.url}?benchmark=400`, {waitUntil: "load"});
  await cityStarted;
  await page.tracing.start({categories: ["devtools.timeline", "disabled-by-default-devtools.timeline",
                                         "gpu", "cc", "toplevel", "v8", "blink", "disabled-by-default-gpu.service"]});
  await new Promise((r) => setTimeout(r, 2000));
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  if (out) writeFileSync(out, JSON.stringify(trace));
  const events = trace.traceEvents;
  const threadNames = {};
  for (const e of events)
    if (e.name === "thread_name") threadNames[`${e.pid}:${e.tid}`] = e.args.name;
  const byThread = {};
  for (const e of events) if (e.ph === "X" && e.dur) {
    const key = `${e.pid}:${e.tid}`;
    (byThread[key] = byThread[key] || []).push(e);
  }
  for (const [key, list] of Object.entries(byThread)) {
    const name = threadNames[key] || key;
    if (!/CrRendererMain|CrGpuMain|VizCompositor/.test(name)) continue;
    list.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const total = {}, own = {};
    const stack = [];
    for (const e of list) {
      while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
      if (stack.length) own[stack[stack.length - 1].name] -= e.dur;
      total[e.name] = (total[e.name] || 0) + e.dur;
      own[e.name] = (own[e.name] || 0) + e.dur;
      stack.push(e);
    }
    console.log(`-- ${name} (2 s)`);
    const top = Object.keys(total).sort((a, b) => own[b] - own[a]).slice(0, 14);
    for (const n of top)
      console.log(`  ${n}: own ${(own[n] / 1000).toFixed(1)} ms, total ${(total[n] / 1000).toFixed(1)} ms`);
  }
} finally {
  await browser.close();
  await server.stop();
  removeDir(profile);
}
