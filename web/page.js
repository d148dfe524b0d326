// The page around the game: the canvas, the console, the device pixel ratio, touch behaviour,
// the game's start held until this tab holds the game, and the service worker that lets the
// game start offline.
"use strict";

(function capPixelRatio() {
  // Drawn at the screen's pixel ratio for sharpness, but at most 3 pixels per CSS pixel.
  const own = Object.getOwnPropertyDescriptor(window, "devicePixelRatio");
  if (!own || !own.get) return;
  const read = own.get.bind(window);
  Object.defineProperty(window, "devicePixelRatio", {
    configurable: true,
    get: () => Math.min(3, read() || 1),
  });
})();

const canvas = document.getElementById("canvas");
// No long-press menu and no page gestures on the game.
canvas.addEventListener("contextmenu", (e) => e.preventDefault());
document.addEventListener("touchmove", (e) => e.preventDefault(), {passive: false});
document.addEventListener("gesturestart", (e) => e.preventDefault());

// A phone keeps the game upright where the browser lets a page lock the orientation (an
// installed app, a page in full screen); elsewhere a sideways phone shows the "turn your
// phone" screen of index.html.
(function lockPortrait() {
  const orientation = screen.orientation;
  if (orientation && orientation.lock) orientation.lock("portrait").catch(() => {});
})();

function showStatus(text) {
  document.documentElement.classList.remove("spinville-running");
  document.getElementById("status-text").textContent = text;
}

var Module = {
  canvas,
  // The game's log: plain lines and its warnings ("warning: ...") are no errors.
  print: (line) => console.log(line),
  printErr: (line) => (line.startsWith("warning:") ? console.warn(line) : console.error(line)),
  onAbort: () => showStatus("Spinville stopped unexpectedly. Reload the page to play on."),
  // The game starts, and reads its save, only once this tab holds it (tabs.js).
  preRun: [() => {
    Module.addRunDependency("spinville-turn");
    window.spinvilleTurn.then(() => Module.removeRunDependency("spinville-turn"));
  }],
};

window.addEventListener("error", () => {
  if (!document.documentElement.classList.contains("spinville-running"))
    showStatus("Spinville could not start in this browser.");
});

if ("serviceWorker" in navigator && window.isSecureContext) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("service-worker.js").catch((e) =>
      console.warn("offline start is not available: " + e.message));
  });
}
