// The page around the game: checks the browser can run it, keeps the save folder in
// IndexedDB, starts sound and full screen on the first touch, and registers the
// service worker that keeps the game for offline play.
'use strict';
(function () {
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const progress = document.getElementById('progress');
  const params = new URLSearchParams(location.search);
  // What the page did, for whoever tests it.
  // copiedWrites: how many of the game's writes the last completed copy to IndexedDB holds.
  const state = (window.furrowPage = { log: [], persisted: 0, copiedWrites: 0, storageProblem: '', started: false, ended: null });

  function show(text, keepBar) {
    status.classList.remove('hidden');
    message.textContent = text;
    if (!keepBar) status.querySelector('.bar').style.display = 'none';
  }

  // --- what the browser must have -------------------------------------------------
  const missing = [];
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    missing.push('WebAssembly');
  } else {
    // A function holding an empty try block: browsers without WebAssembly exceptions
    // (before 2022) refuse it.
    const tryBlock = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
                                     0x0a, 7, 1, 5, 0, 6, 0x40, 0x0b, 0x0b]);
    if (!WebAssembly.validate(tryBlock)) missing.push('WebAssembly exceptions (a browser from 2022 or later)');
  }
  let probe = null;
  try {
    probe = document.createElement('canvas').getContext('webgl2');
  } catch (e) {
    probe = null;
  }
  if (!probe) missing.push('WebGL 2');
  else if (probe.getExtension('WEBGL_lose_context')) probe.getExtension('WEBGL_lose_context').loseContext();
  if (missing.length) {
    state.missing = missing;
    show('furrow cannot run in this browser: it has no ' + missing.join(' and ') +
         '. Open this page in a recent Chrome, Firefox, Safari or Edge' +
         (missing.includes('WebGL 2') ? ', with hardware acceleration switched on.' : '.'));
    return;
  }

  // --- the game's command line, from the address -------------------------------
  const args = ['--content', '/content', '--data-dir', '/data'];
  const auto = /^(\d+)[-_.](\d+|all)$/.exec(params.get('autoplay') || '');
  if (auto) args.push('--autoplay', auto[1], auto[2]);
  if (params.has('from-splash')) args.push('--from-splash');
  const frames = /^\d+$/.exec(params.get('frames') || '');
  if (frames) args.push('--frames', frames[0], '--report');
  if (params.has('quiet')) args.push('--quiet');

  // --- the save folder in IndexedDB ----------------------------------------------
  const NO_LASTING_SAVES = 'Progress cannot be kept in this browser (a private window, or no space left): ' +
                           'you can play, but what you win is lost when the page closes';
  // One tab at a time owns the saves, as one copy of the game owns a data folder on a
  // desktop. Another tab of this site plays from the saves as they are and never copies
  // its own over them.
  const SECOND_TAB = "The game is already running on this save: progress made here won't be saved";
  const saves = { mounted: false, busy: false, again: false, attached: false, writes: 0, owner: true };

  function reportStorage(problem) {
    if (!saves.owner || problem === state.storageProblem) return;
    state.storageProblem = problem;
    if (saves.attached) Module.ccall('furrow_storage_result', null, ['string'], [problem]);
  }

  // Copies the save folder to IndexedDB: one transaction, so a page closed half-way
  // leaves the copy there as it was before.
  function persistSaves(writes) {
    if (typeof writes === 'number') saves.writes = Math.max(saves.writes, writes);
    if (!saves.mounted || !saves.owner) return;
    if (saves.busy) {
      saves.again = true;
      return;
    }
    saves.busy = true;
    const covering = saves.writes;
    FS.syncfs(false, function (err) {
      saves.busy = false;
      if (!err) {
        state.persisted++;
        state.copiedWrites = Math.max(state.copiedWrites, covering);
      }
      reportStorage(err ? NO_LASTING_SAVES : '');
      if (saves.again) {
        saves.again = false;
        persistSaves();
      }
    });
  }

  function mountSaves() {
    FS.mkdir('/data');
    if (typeof indexedDB === 'undefined') {
      state.storageProblem = NO_LASTING_SAVES;
      return;
    }
    try {
      FS.mount(IDBFS, {}, '/data');
    } catch (e) {
      state.storageProblem = NO_LASTING_SAVES;
      return;
    }
    addRunDependency('saves');
    let settled = false;
    const settle = function (err) {
      if (settled) return;
      settled = true;
      if (err && saves.owner) state.storageProblem = NO_LASTING_SAVES;
      else if (!err) saves.mounted = true;
      removeRunDependency('saves');
    };
    // A browser that never answers must not keep the game from starting.
    setTimeout(function () { settle(new Error('IndexedDB did not answer')); }, 8000);
    const load = function () { FS.syncfs(true, settle); };
    if (!navigator.locks || !navigator.locks.request) {
      load();  // a browser without Web Locks (before 2022): each tab as its own owner
      return;
    }
    // The lock is held while this page lives; the browser lets it go with the tab.
    navigator.locks.request('furrow-saves', { ifAvailable: true }, function (lock) {
      if (!lock) {
        saves.owner = false;
        state.storageProblem = SECOND_TAB;
        line('page: another tab owns the saves; this one plays without saving');
      }
      load();
      return lock ? new Promise(function () {}) : null;
    }).catch(function (e) {
      line('page: no lock on the saves (' + e + ')');
      load();
    });
  }

  // --- the safe area -----------------------------------------------------------
  const safe = document.getElementById('safe');
  function safeInset(side) {
    const css = getComputedStyle(safe);
    const value = [css.paddingLeft, css.paddingTop, css.paddingRight, css.paddingBottom][side];
    return parseFloat(value) || 0;
  }

  // --- the first touch: sound, full screen, landscape ----------------------------
  function firstTouch() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume().catch(function () {});
    if (saves.wentFull || params.has('windowed')) return;
    saves.wentFull = true;
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(function () {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        })
        .catch(function () {});
    }
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    addEventListener(type, firstTouch, { capture: true, passive: true });
  });
  // A phone may end a hidden page without warning: the game pauses (and saves) itself
  // when the page hides; this covers pages closed straight away.
  addEventListener('pagehide', persistSaves);

  // --- the game ------------------------------------------------------------------
  function line(text) {
    if (!state.firstFrameAt && /first frame drawn/.test(text)) state.firstFrameAt = performance.now();
    state.log.push(text);
    if (state.log.length > 2000) state.log.shift();
  }
  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    preRun: [
      function () {
        // The page's canvas is the game's display.
        ENV.SDL_VIDEODRIVER = 'emscripten';
      },
      mountSaves,
    ],
    print: function (text) { line(text); console.log(text); },
    printErr: function (text) { line(text); console.warn(text); },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(0) + '%';
    },
    onRuntimeInitialized: function () {
      state.started = true;
      status.classList.add('hidden');
      document.body.classList.add('playing');
    },
    onAbort: function (what) {
      show('furrow stopped with an error (' + what + '). Reload the page to play on; your progress is kept.');
    },
    furrowPersistSaves: persistSaves,
    furrowSafeInset: safeInset,
    furrowGameAttached: function () {
      saves.attached = true;
      if (state.storageProblem) Module.ccall('furrow_storage_result', null, ['string'], [state.storageProblem]);
    },
    furrowGameEnded: function (code) {
      state.ended = code;
      persistSaves();
      document.body.classList.remove('playing');
      show('Thanks for playing furrow. Reload the page to play again.');
    },
  };

  const script = document.createElement('script');
  script.src = 'furrow.js';
  script.onerror = function () {
    show('The game could not be loaded. Check the connection and reload the page.');
  };
  document.body.appendChild(script);

  if ('serviceWorker' in navigator && !params.has('no-offline')) {
    addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { line('service worker: ' + e); });
    });
  }
})();
