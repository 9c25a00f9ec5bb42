// The page's side of the game: the command line from the address, the loading screen, the
// persistent folders in IndexedDB, the gesture step for links, and the service worker.
(function () {
  'use strict';
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');

  // The command line: every "arg" of the query, in order, e.g.
  //   index.html?arg=--script&arg=/e2e/menu_loop.play
  const args = new URLSearchParams(location.search).getAll('arg');

  // The player's preferences, records and saves live under HOME (the game's default data
  // folder is $HOME/.local/share/picture-tiles): that folder is IndexedDB-backed.
  const persistent = '/home/web_user/.local/share';
  let syncing = false;
  let again = false;
  function syncFiles() {
    if (typeof FS === 'undefined' || !Module.ptMounted) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('picture-tiles: cannot save to the browser storage:', err);
      if (again) { again = false; syncFiles(); }
    });
  }

  const lines = [];
  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    ptLog: lines,
    ptMounted: false,
    ptSyncFiles: syncFiles,
    ptFirstFrameAt: null,
    ptExitCode: null,
    print: (text) => { lines.push(text); console.log(text); },
    printErr: (text) => { lines.push(text); console.error(text); },
    setStatus: (text) => {
      // emscripten reports "Downloading data... (done/total)".
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '').replace('...', '…');
    },
    preRun: [() => {
      // Files a test harness hands the game before it starts (scripts and their assets),
      // and the folder the run works in (where a script's screenshots and dumps land).
      for (const [path, text] of Object.entries(window.ptTestFiles || {})) {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
        FS.writeFile(path, text);
      }
      if (window.ptTestCwd) {
        FS.mkdirTree(window.ptTestCwd);
        FS.chdir(window.ptTestCwd);
      }
      FS.mkdirTree(persistent);
      FS.mount(FS.filesystems.IDBFS, {}, persistent);
      Module.addRunDependency('persistent-folders');
      FS.syncfs(true, (err) => {
        if (err) console.error('picture-tiles: cannot read the browser storage:', err);
        Module.ptMounted = true;
        Module.removeRunDependency('persistent-folders');
      });
    }],
    postRun: [() => {
      fill.style.width = '100%';
      // The loop's first frame (the first scene drawn) runs in this animation frame,
      // before this callback: the loading screen goes when there is something to see.
      requestAnimationFrame(() => {
        Module.ptFirstFrameAt = performance.now();
        loading.classList.add('done');
      });
    }],
    onGameExit: (code) => { Module.ptExitCode = code; },
    onAbort: (what) => {
      loading.classList.remove('done');
      status.textContent = 'The game stopped: ' + what;
    },
  };

  // Browsers start a page's sound only from an event that counts as the player's own
  // gesture: a finger lifted (not put down), a click, a key. SDL resumes its AudioContext
  // once, at the first touchstart, which a phone's browser refuses: the page asks again at
  // every such gesture until the sound runs.
  function wakeAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running' && context.state !== 'closed') {
      context.resume().catch(() => {});
    }
  }

  // Browsers open a new tab only inside the handler of the player's own touch or click:
  // the game takes the frame that handles the release right here (SDL has queued the
  // event). The press takes a frame of its own too: a press and a release in the same
  // frame would leave the release, and the button's click, to the next animation frame.
  function pressStep() {
    if (Module._pt_gesture_step) Module._pt_gesture_step();
  }
  function releaseStep() {
    wakeAudio();
    if (Module._pt_gesture_step) Module._pt_gesture_step();
  }
  window.addEventListener('touchstart', pressStep);
  window.addEventListener('mousedown', pressStep);
  window.addEventListener('touchend', releaseStep);
  window.addEventListener('mouseup', releaseStep);
  window.addEventListener('keydown', wakeAudio);

  // Written through whenever the page may go away.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncFiles();
  });
  window.addEventListener('pagehide', syncFiles);

  // Offline after the first visit.
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('sw.js').catch((err) => {
      console.error('picture-tiles: no service worker:', err);
    });
  }
})();
