// Tidetail's page glue. Before the game: checks for WebGL 2, takes the one-game lock (a second
// tab of the game says so and starts nothing), caps the rendering scale, asks the browser to
// keep the storage, registers the service worker, reads the data folder in from IndexedDB and
// shows the loading bar. While it runs: unlocks sound on the first touch and copies the data
// folder to IndexedDB soon after each commit and when the page is hidden or closed.
// The browser tests set window.TIDETAIL_TEST = { args: [...], files: { path: text } } before
// the page runs: the game's command line and files to write before it starts.
(function () {
  'use strict';

  const kDataFolder = '/data';      // the game's data folder, mounted on IndexedDB
  const kLockName = 'tidetail-data'; // one game per data folder, across the browser's tabs
  const kMaxPixelRatio = 2;         // a 3x phone draws at 2x: a third fewer pixels to fill
  const kFlushDelayMs = 100;        // commits in a row within this time make one copy

  const cover = document.getElementById('cover');
  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  const test = window.TIDETAIL_TEST || null;
  // What the page shows of itself to the tests and the benchmark; `marks` are ms since the request.
  const page = (window.tidetailPage = { state: 'loading', flushes: 0, exitCode: null, firstFrameMs: null, marks: {} });
  const mark = (name) => { page.marks[name] = Math.round(performance.now()); };

  function stop(state, text) {
    page.state = state;
    document.getElementById('bar').style.display = 'none';
    message.textContent = text;
  }

  const probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    stop('no-webgl2', 'Tidetail needs WebGL 2, which this browser does not offer. ' +
      'Try a current Chrome, Firefox or Safari, with hardware acceleration on.');
    return;
  }

  // SDL sizes the canvas's drawing buffer by the pixel ratio it reads here.
  const realRatio = window.devicePixelRatio || 1;
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get: () => Math.min(realRatio, kMaxPixelRatio),
  });

  // Browsers start audio only after a gesture: every audio context the game makes is resumed on
  // the first touch, click or key (and again after one, should the browser suspend it).
  const audioContexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = function (...args) {
      const context = new Original(...args);
      audioContexts.push(context);
      return context;
    };
    window[name].prototype = Original.prototype;
  }
  function unlockAudio() {
    if (document.visibilityState !== 'visible') return;
    for (const context of audioContexts) if (context.state === 'suspended') context.resume();
  }
  for (const type of ['touchend', 'pointerup', 'keydown']) window.addEventListener(type, unlockAudio, true);

  if ('serviceWorker' in navigator && !test) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('service worker:', error));
  }
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then((kept) => { page.persisted = kept; });
  }

  // The data folder reaches IndexedDB as one transaction per copy, so a tab closed at any moment
  // leaves the last copy whole. A copy starts soon after a commit; one asked for while another
  // runs follows it.
  let flushing = false;
  let flushAgain = false;
  let flushTimer = 0;
  function flush() {
    clearTimeout(flushTimer);
    flushTimer = 0;
    if (typeof FS === 'undefined' || page.state === 'loading') return;
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, (error) => {
      flushing = false;
      if (error) console.error('saving to IndexedDB failed:', error);
      else page.flushes += 1;
      if (flushAgain) {
        flushAgain = false;
        flush();
      }
    });
  }
  // A hidden page gets no animation frames, so the game learns of it only when it is back; its
  // sound stops here at once (and its data folder is copied).
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      for (const context of audioContexts) if (context.state === 'running') context.suspend();
      flush();
    } else {
      unlockAudio();
    }
  });
  window.addEventListener('pagehide', flush);

  function setProgress(done, total) {
    fill.style.width = (total > 0 ? Math.round((100 * done) / total) : 0) + '%';
  }

  function writeTestFiles() {
    for (const [path, text] of Object.entries((test && test.files) || {})) {
      const parts = path.split('/').filter(Boolean);
      let folder = '';
      for (const part of parts.slice(0, -1)) {
        folder += '/' + part;
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      }
      FS.writeFile(path, text);
    }
  }

  function startGame() {
    page.state = 'starting';
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: (test && test.args) || [],
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      preRun: [() => {
        mark('preRun');
        FS.mkdir(kDataFolder);
        FS.mount(IDBFS, {}, kDataFolder);
        writeTestFiles();
        addRunDependency('tidetail-data');
        FS.syncfs(true, (error) => {
          if (error) console.error('reading the saves from IndexedDB failed:', error);
          removeRunDependency('tidetail-data');
        });
      }],
      // Emscripten reports the data package's download as "Downloading data... (done/total)".
      setStatus: (text) => {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
        if (m) setProgress(Number(m[1]), Number(m[2]));
      },
      onRuntimeInitialized: () => mark('runtime'),
      tidetailStarted: () => {
        mark('started');
        page.state = 'running';
        // The first frame is drawn in the next animation frame; it is on screen in the one after.
        requestAnimationFrame(() => requestAnimationFrame(() => {
          page.firstFrameMs = performance.now();
          cover.classList.add('gone');
        }));
      },
      tidetailCommitted: () => {
        if (!flushTimer) flushTimer = setTimeout(flush, kFlushDelayMs);
      },
      tidetailFinished: (code) => {
        mark('finished');
        page.exitCode = code;
        page.state = 'finished';
        flush();
      },
    };
    mark('load');
    const script = document.createElement('script');
    script.src = 'tidetail.js';
    script.onerror = () => stop('failed', 'The game could not be loaded. Check the connection and reload.');
    document.body.appendChild(script);
  }

  // The lock is held as long as the page lives; a second tab of the game does not get it.
  if (navigator.locks) {
    navigator.locks.request(kLockName, { ifAvailable: true }, (lock) => {
      if (!lock) {
        stop('second-tab', 'Tidetail is already open in another tab or window. Play there, or close it and reload this page.');
        return undefined;
      }
      startGame();
      return new Promise(() => {});
    });
  } else {
    startGame();
  }
})();
