// One game per browser. Of all the tabs and windows (the installed app among them) that have the
// game open on one browser profile, one plays; the others show "Spinville is open in another
// tab" with a "Play here" button that moves the game to them. Two tabs playing one save would
// each write their own game over the other's.
//
// The playing tab holds the Web Lock "spinville-game" for as long as it plays, and the game
// starts (and reads its save) only once the lock is this tab's: window.spinvilleTurn resolves
// then. "Play here" asks the playing tab on a BroadcastChannel to hand the game over: it pauses
// the game (its pause writes what it holds), waits until its store has committed everything,
// stops the store and the game's frames, shows the screen and only then frees the lock, so the
// taker starts from exactly the game the other left. A tab that does not answer in time (frozen
// or discarded in the background) has the lock stolen from it: it stops its store the moment it
// learns of that, before it could write again.
"use strict";

(function oneGamePerBrowser() {
  const LOCK = "spinville-game";
  const CHANNEL = "spinville-game";
  // localStorage: which tab took the game last. A tab that was frozen while another stole the
  // lock reads it when it comes back, before its game could run a frame or a pause handler.
  const HOLDER_KEY = "spinville-playing-tab";
  // sessionStorage: "Play here" in a tab whose game was stopped reloads it to take over.
  const TAKE_KEY = "spinville-play-here";
  // How long "Play here" waits for the playing tab to answer, and then for it to hand over.
  const ANSWER_MS = 2000;
  const HANDOVER_MS = 10000;

  const tabId = (crypto.randomUUID ? crypto.randomUUID() : String(Math.random()).slice(2));
  const channel = "BroadcastChannel" in window ? new BroadcastChannel(CHANNEL) : null;
  let state = "starting";  // playing, handing-over, waiting, taking, left
  let releaseLock = null;
  let grantTurn;
  window.spinvilleTurn = new Promise((resolve) => { grantTurn = resolve; });

  const texts = {
    waiting: "Only one tab or window plays at a time, so that your save stays whole.",
    taking: "Moving the game here…",
    left: "The game moved to another tab or window, with all your progress.",
  };

  function screen() {
    return document.getElementById("elsewhere");
  }

  function showScreen(which) {
    const shown = screen();
    if (!shown) return;
    document.getElementById("elsewhere-text").textContent = texts[which];
    const button = document.getElementById("play-here");
    button.disabled = which === "taking";
    button.textContent = which === "taking" ? "Please wait…" : "Play here";
    shown.hidden = false;
  }

  function hideScreen() {
    const shown = screen();
    if (shown) shown.hidden = true;
  }

  function game() {
    return typeof Module === "object" && Module.calledRun && Module._spinville_leave ? Module : null;
  }

  function save() {
    return window.spinvilleSave;
  }

  function readHolder() {
    try {
      return localStorage.getItem(HOLDER_KEY);
    } catch (e) {
      return null;  // storage blocked: the lock alone keeps the game to one tab
    }
  }

  function play() {
    state = "playing";
    try {
      localStorage.setItem(HOLDER_KEY, tabId);
    } catch (e) {
    }
    hideScreen();
    grantTurn();
  }

  // The game is no longer this tab's: nothing more is written from it, its frames stop. A
  // game that has not started yet never does.
  function stopHere() {
    if (save()) save().stop();
    if (game()) {
      game()._spinville_leave();
    } else if (typeof Module === "object" && Module.addRunDependency) {
      Module.addRunDependency("spinville-left");  // never removed
    } else if (typeof Module === "object") {
      Module.noInitialRun = true;  // spinville.js has not run yet
    }
  }

  // The lock was taken from this tab without a hand-over (it did not answer in time).
  function lost() {
    if (state !== "playing" && state !== "handing-over") return;
    state = "left";
    stopHere();
    releaseLock = null;
    showScreen("left");
  }

  // Another tab asked for the game: hand it over whole, then free the lock.
  async function handOver() {
    if (state !== "playing") return;
    state = "handing-over";
    if (game()) game()._spinville_on_hidden(1);  // the game's pause writes what it holds
    try {
      if (save()) await save().commitNow();
    } catch (e) {
      console.warn("the save could not be completed before the game moved: " + e.message);
    }
    if (state !== "handing-over") return;  // the lock was stolen meanwhile
    state = "left";
    stopHere();
    showScreen("left");
    const release = releaseLock;
    releaseLock = null;
    if (release) release();
  }

  // Asks for the lock; resolves true once this tab holds it, false when it is busy and
  // `options.ifAvailable` was given. Losing the lock once held (stolen) stops the game here.
  function requestLock(options) {
    return new Promise((resolve, reject) => {
      let held = false;
      navigator.locks.request(LOCK, options, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        held = true;
        resolve(true);
        return new Promise((release) => { releaseLock = release; });
      }).catch((e) => {
        if (held) lost();
        else reject(e);
      });
    });
  }

  // "Play here": the playing tab is asked to hand over; one that does not answer within
  // ANSWER_MS, or does not free the lock within HANDOVER_MS, loses it anyway.
  async function takeOver() {
    if (state === "left") {
      // The game of this page was stopped: a fresh page takes over and reads the save anew.
      sessionStorage.setItem(TAKE_KEY, "1");
      location.reload();
      return;
    }
    if (state !== "waiting" && state !== "starting") return;
    state = "taking";
    showScreen("taking");
    const queued = new AbortController();
    let answered = false;
    const answer = (e) => {
      if (e.data && e.data.handingOver && e.data.to === tabId) answered = true;
    };
    if (channel) channel.addEventListener("message", answer);
    const timers = [];
    const steal = () => {
      if (state !== "taking") return;
      queued.abort();
      requestLock({steal: true}).then(play);
    };
    timers.push(setTimeout(() => { if (!answered) steal(); }, ANSWER_MS));
    timers.push(setTimeout(steal, HANDOVER_MS));
    if (channel) channel.postMessage({take: tabId});
    try {
      await requestLock({signal: queued.signal});
      if (state === "taking") play();
    } catch (e) {
      if (e.name !== "AbortError") throw e;  // aborted: the steal takes it from here
    } finally {
      timers.forEach(clearTimeout);
      if (channel) channel.removeEventListener("message", answer);
    }
  }

  if (channel) {
    channel.addEventListener("message", (e) => {
      if (!e.data || !e.data.take || e.data.take === tabId || state !== "playing") return;
      channel.postMessage({handingOver: tabId, to: e.data.take});
      handOver();
    });
  }

  // Back from the background, the game runs nothing before this tab has made sure it still
  // holds it: these listeners come before the game's own.
  const checkHolder = () => {
    const holder = readHolder();
    if (state === "playing" && holder && holder !== tabId) lost();
  };
  document.addEventListener("visibilitychange", checkHolder);
  document.addEventListener("resume", checkHolder);
  window.addEventListener("pageshow", checkHolder);
  window.addEventListener("focus", checkHolder);

  document.getElementById("play-here").addEventListener("click", takeOver);

  if (!navigator.locks) {
    // No Web Locks (an old browser, or a page reached over plain http from another machine):
    // nothing can keep a second tab out, so this one plays as the game always did.
    console.warn("this browser cannot keep the game to one tab (no Web Locks): " +
                 "play it in one tab at a time");
    play();
    return;
  }
  if (sessionStorage.getItem(TAKE_KEY)) {
    sessionStorage.removeItem(TAKE_KEY);
    takeOver();
    return;
  }
  requestLock({ifAvailable: true}).then((held) => {
    if (held) {
      play();
    } else {
      state = "waiting";
      showScreen("waiting");
    }
  });
})();
