// One game per browser. Of all the tabs and windows (the installed app among them) that have the
// game open on one browser profile, one plays; the others show "Spinville is open in another
// tab" with a "Play here" button that moves the game to them. Two tabs playing one save would
// each write their own game over the other's.
//
// The playing tab holds the Web Lock "spinville-game" for as long as it plays, and the game
// starts (and reads its save) only once the lock is this tab's: window.spinvilleTurn resolves
// then; a tab that finds the game taken waits in the lock's queue behind the screen, and plays
// once the other tab is closed. "Play here" asks the playing tab on a BroadcastChannel to hand
// the game over: it pauses the game (its pause writes what it holds), waits until its store has
// committed everything, stops the store and the game's frames and shows the screen; only then
// does the taker take the lock from it, so it starts from exactly the game the other left. A
// tab that does not answer in time (frozen or discarded in the background) has the lock stolen
// from it all the same: it stops its store the moment it learns of that, before it could write
// again.
"use strict";

(function oneGamePerBrowser() {
  const LOCK = "spinville-game";
  const CHANNEL = "spinville-game";
  // localStorage: written last by a tab that handed the game over. Another tab's localStorage
  // catches up with this tab's writes a little later, in the order they were written: the
  // taker starts once it sees this mark, and so sees every value written before it.
  const HANDED_OVER_KEY = "spinville-handed-over";
  // sessionStorage: "Play here" in a tab whose game was stopped reloads it to take over.
  const TAKE_KEY = "spinville-play-here";
  // How long "Play here" waits for the playing tab to answer, and then for it to hand over.
  const ANSWER_MS = 2000;
  const HANDOVER_MS = 10000;
  // How long a page without Web Locks says that it cannot keep the game to one tab.
  const NOTE_MS = 8000;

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

  // Which client of the lock manager this tab is, read once it holds the lock (null when it
  // plays without one).
  let ownClient = null;

  function play() {
    state = "playing";
    ownClient = releaseLock && navigator.locks.query().then(({held}) => {
      const lock = held.find((l) => l.name === LOCK);
      return lock ? lock.clientId : null;
    });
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
    showScreen("left");
  }

  // Another tab asked for the game: hand it over whole. The lock stays this tab's until the
  // taker steals it, so that no tab waiting in the lock's queue slips in between; a taker that
  // went away meanwhile leaves it to the queue after HANDOVER_MS.
  async function handOver(taker) {
    if (state !== "playing") return;
    state = "handing-over";
    if (channel) channel.postMessage({handingOver: tabId, to: taker});
    if (game()) {
      game()._spinville_hold(0);  // a check of the lock may be under way
      game()._spinville_on_hidden(1);  // the game's pause writes what it holds
    }
    try {
      if (save()) await save().commitNow();
    } catch (e) {
      console.warn("the save could not be completed before the game moved: " + e.message);
    }
    if (state !== "handing-over") return;  // the lock was stolen meanwhile
    state = "left";
    stopHere();
    showScreen("left");
    const mark = tabId + " to " + taker;
    try {
      localStorage.setItem(HANDED_OVER_KEY, mark);
    } catch (e) {
    }
    if (channel) channel.postMessage({handedOver: tabId, to: taker, mark});
    setTimeout(() => {
      if (releaseLock) releaseLock();
    }, HANDOVER_MS);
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
        if (!held) {
          reject(e);
          return;
        }
        releaseLock = null;
        lost();
      });
    });
  }

  // Resolves once this tab's localStorage shows the mark the tab that handed over wrote last
  // (at once for none, or after HANDOVER_MS when it never comes: storage blocked there).
  function markSeen(mark) {
    const seen = () => {
      try {
        return localStorage.getItem(HANDED_OVER_KEY) === mark;
      } catch (e) {
        return true;
      }
    };
    if (!mark || seen()) return Promise.resolve();
    return new Promise((resolve) => {
      const done = () => {
        window.removeEventListener("storage", check);
        clearTimeout(timer);
        resolve();
      };
      const check = () => { if (seen()) done(); };
      const timer = setTimeout(done, HANDOVER_MS);
      window.addEventListener("storage", check);
    });
  }

  // Waits in the lock's queue: the game starts here once the tab that plays is closed.
  const queue = new AbortController();
  function waitInQueue() {
    state = "waiting";
    showScreen("waiting");
    requestLock({signal: queue.signal}).then(() => {
      if (state === "waiting" || state === "taking") play();
    }, (e) => {
      if (e.name !== "AbortError") console.warn("waiting for the game failed: " + e.message);
    });
  }

  // "Play here": the playing tab is asked to hand the game over and says when it has; then this
  // tab takes the lock. One that does not answer within ANSWER_MS, or has not handed over
  // within HANDOVER_MS, loses it anyway.
  function takeOver() {
    if (state === "left") {
      // This page's game was stopped: a fresh page takes over and reads the save anew.
      try {
        sessionStorage.setItem(TAKE_KEY, "1");
      } catch (e) {
        // Storage blocked for the site: the fresh page waits its turn instead.
      }
      location.reload();
      return;
    }
    if (state !== "waiting" && state !== "starting") return;
    state = "taking";
    showScreen("taking");
    let answered = false;
    const timers = [];
    const take = (mark) => {
      timers.forEach(clearTimeout);
      if (channel) channel.removeEventListener("message", answer);
      if (state !== "taking") return;  // the queue gave it already
      queue.abort();
      requestLock({steal: true}).then(() => markSeen(mark)).then(play);
    };
    const answer = (e) => {
      if (!e.data || e.data.to !== tabId) return;
      if (e.data.handingOver) answered = true;
      if (e.data.handedOver) take(e.data.mark);
    };
    if (channel) channel.addEventListener("message", answer);
    timers.push(setTimeout(() => { if (!answered) take(null); }, ANSWER_MS));
    timers.push(setTimeout(() => take(null), HANDOVER_MS));
    if (channel) channel.postMessage({take: tabId});
  }

  if (channel) {
    channel.addEventListener("message", (e) => {
      if (e.data && e.data.take && e.data.take !== tabId) handOver(e.data.take);
    });
  }

  // A tab frozen in the background learns that the lock was taken from it only some time after
  // it runs again, and may draw frames before that. So whenever it comes back (unfrozen, shown
  // again), its game is held, with no frame and no write, until the lock manager says whether
  // this tab still holds the lock. These listeners come before the game's own.
  let checking = false;
  function checkTurn() {
    if (state !== "playing" || checking || !ownClient) return;
    checking = true;
    if (game()) game()._spinville_hold(1);
    Promise.all([ownClient, navigator.locks.query()]).then(([own, {held}]) => {
      checking = false;
      if (state !== "playing") return;
      const holder = held.find((l) => l.name === LOCK);
      if (!holder || (own && holder.clientId !== own)) {
        lost();
        return;
      }
      if (game()) {
        game()._spinville_hold(0);
        game()._spinville_on_hidden(document.visibilityState === "hidden" ? 1 : 0);
      }
    });
  }
  document.addEventListener("resume", checkTurn);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible") checkTurn();
  });
  window.addEventListener("pageshow", checkTurn);

  document.getElementById("play-here").addEventListener("click", takeOver);

  // No Web Locks (an old browser, or a page reached over plain http from another machine), or
  // locks refused to the page: nothing can keep a second tab out, so this one plays as the game
  // always did, and says so for a while.
  function playUnguarded(why) {
    console.warn("this browser cannot keep the game to one tab: " + why);
    const note = document.getElementById("one-tab-note");
    note.hidden = false;
    setTimeout(() => { note.hidden = true; }, NOTE_MS);
    play();
  }

  if (!navigator.locks) {
    playUnguarded("it has no Web Locks");
    return;
  }
  // A page whose storage is blocked for the site cannot read sessionStorage either.
  let takeHere = false;
  try {
    takeHere = Boolean(sessionStorage.getItem(TAKE_KEY));
    if (takeHere) sessionStorage.removeItem(TAKE_KEY);
  } catch (e) {
  }
  if (takeHere) {
    waitInQueue();
    takeOver();
    return;
  }
  requestLock({ifAvailable: true}).then((held) => (held ? play() : waitInQueue()),
                                        (e) => playUnguarded(e.message));
})();
