// Save codes between the window game and the page: a save grown by the headless runner and
// exported by the window game's command line imports in the page with the same progress, and
// the page's code of it imports back on the command line, key for key; a bad code changes
// nothing in the page. Usage: node savecode.test.mjs BUILD_WEB_DIR NATIVE_BIN_DIR SOURCE_DIR
import {execFileSync} from "node:child_process";
import {writeFileSync} from "node:fs";
import {join} from "node:path";

import {closeAll, ErrorWatch, get, launch, openGame, phonePage, scratchDir, serve, steps,
        waitForValue} from "./harness.mjs";

const [root, bin, source] = process.argv.slice(2);
if (!root || !bin || !source)
  throw new Error("usage: node savecode.test.mjs BUILD_WEB_DIR NATIVE_BIN_DIR SOURCE_DIR");

const server = await serve(root);
const profile = scratchDir("profile");
const work = scratchDir("savecode");
const watch = new ErrorWatch();
const browser = await launch(profile);
let page;

const native = (args, input) =>
  execFileSync(join(bin, "spinville"), args, {input, encoding: "utf8"});
// What the progress is made of: the values a restart or a few frames of play do not change.
const progress = ["Parsel", "Carksatildi", "HamsterSayisi", "Hamsterlimit", "Bina1", "Bina2",
                  "Bina3", "Bina1fiyat", "Platform1", "Platform2", "Cark1", "Ogretici"];
const nativeValues = (store) => {
  const script = ["launch", ...progress.map((p) => `get ${p}`)].join("\n") + "\n";
  return execFileSync(join(bin, "spinville-sim"), ["--store", store], {input: script,
                                                                      encoding: "utf8"}).trim();
};
const pageValues = async () => {
  const lines = [];
  for (const p of progress) lines.push(`${p}=${await get(page, p)}`);
  return lines.join("\n");
};

let grownCode, grownValues;
await steps([
  ["a save grown in the headless runner is exported on the command line", async () => {
    const store = join(work, "grown");
    execFileSync(join(bin, "spinville-sim"),
                 ["--store", store, join(source, "tests/desktop/fixtures/grown-save.sim")]);
    grownCode = native(["--store", store, "--export-save", "-"]).trim();
    if (!grownCode.startsWith("SPIN1.")) throw new Error(`code ${grownCode.slice(0, 40)}`);
    grownValues = nativeValues(store);
  }],
  ["the page imports it and plays on with the same progress", async () => {
    page = await phonePage(browser, watch);
    await openGame(page, server.url);
    await waitForValue(page, "Parsel", "0");
    const said = await page.evaluate((c) => window.spinville.importSave(c), grownCode);
    if (!said.startsWith("imported: ")) throw new Error(said);
    // The player is told of the download by its name, never of a storage key.
    if (!/the download before-import-[0-9-]+\.txt, with a copy in this browser/.test(said) ||
        said.includes("spinville-before-import-") || said.includes('"'))
      throw new Error(`the copy is told as: ${said}`);
    const values = await pageValues();
    if (values !== grownValues) throw new Error(`page:\n${values}\nnative:\n${grownValues}`);
    // The copy of the replaced save is the page's own sign that the import has been kept.
    const copies = () => Object.keys(localStorage).filter(
      (k) => k.startsWith("spinville-before-import-")).length;
    await page.waitForFunction(copies, {timeout: 20000});
    const kept = await page.evaluate(copies);
    if (kept !== 1) throw new Error(`${kept} copies of the replaced save kept`);
  }],
  ["after a reload the page still has it", async () => {
    await openGame(page, server.url);
    const values = await pageValues();
    if (values !== grownValues) throw new Error(`page:\n${values}\nnative:\n${grownValues}`);
  }],
  ["the page's code imports back on the command line with the same progress", async () => {
    const code = await page.evaluate(() => window.spinville.exportSave());
    const file = join(work, "from-page.txt");
    writeFileSync(file, code + "\n");
    const store = join(work, "back");
    native(["--store", store, "--import-save", file]);
    const values = nativeValues(store);
    if (values !== grownValues) throw new Error(`native:\n${values}\nbefore:\n${grownValues}`);
  }],
  ["a bad code changes nothing in the page", async () => {
    const before = await page.evaluate(() => window.spinville.exportSave());
    const cut = grownCode.slice(0, grownCode.length - 9);
    const said = await page.evaluate((c) => window.spinville.importSave(c), cut);
    if (!said.startsWith("refused: ") || !said.includes("truncated")) throw new Error(said);
    const after = await page.evaluate(() => window.spinville.exportSave());
    const values = await pageValues();
    if (values !== grownValues) throw new Error(`page:\n${values}`);
    if (before.length !== after.length) throw new Error("the save changed");
  }],
  watch.step(),
], () => closeAll(browser, server, profile, work));
