// The web build (build-web/) in headless Chromium at phone sizes with touch:
//   - every end-to-end script of tests/e2e, run inside the page by the game's own script
//     driver (the command line from the address), as tests/e2e/run-play.sh runs them;
//   - a rotate game and a swap game solved by real browser touch events;
//   - "Music OFF" kept across a reload; the page reloaded offline reaching the menu;
//   - the figures docs/web.md quotes (first menu frame, transfer, wasm size) and its
//     screenshots (390x844 and 412x915 at devicePixelRatio 3) when PT_WEB_SHOTS is set.
//
//   node --test web/tests/        (BUILD_WEB, SOURCE_DIR and CHROMIUM may be set)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');

const SOURCE = path.resolve(process.env.SOURCE_DIR || path.join(__dirname, '..', '..'));
const BUILD = path.resolve(process.env.BUILD_WEB || path.join(SOURCE, 'build-web'));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const E2E = path.join(SOURCE, 'tests', 'e2e');
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server;
let browser;

before(async () => {
  server = await serve(BUILD);
  const args = [
    '--headless=new', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-default-apps', '--no-first-run', '--no-default-browser-check',
    '--disable-extensions', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
    '--disable-backgrounding-occluded-windows',
  ];
  // Chromium refuses to start its sandbox as root (CI runs as root); a user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: CHROMIUM, args, headless: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// The address of the page with these command-line arguments.
function address(args) {
  const q = new URLSearchParams();
  for (const a of args) q.append('arg', a);
  return `${server.url}index.html${args.length ? '?' + q : ''}`;
}

async function newPage(viewport, context) {
  const page = await (context || browser).newPage();
  await page.setViewport(viewport);
  return page;
}

async function waitForFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.Module && Module.ptFirstFrameAt !== null,
                             { timeout, polling: 50 });
}

async function state(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._pt_state_json())));
}

function* walk(objects) {
  for (const o of objects || []) {
    yield o;
    yield* walk(o.children);
  }
}

function fieldsOf(dump, cls) {
  for (const o of walk(dump.objects)) {
    for (const c of o.components) if (c.class === cls) return c.fields;
  }
  return null;
}

function objectAt(dump, objectPath) {
  for (const o of walk([...(dump.objects || []), ...(dump.kept || [])])) {
    if (o.path === objectPath) return o;
  }
  return null;
}

function findByName(dump, name) {
  for (const o of walk([...(dump.objects || []), ...(dump.kept || [])])) {
    if (o.name === name) return o;
  }
  return null;
}

function centre(rect) {
  return { x: rect[0] + rect[2] / 2, y: rect[1] + rect[3] / 2 };
}

// ---- every end-to-end script, in the page -------------------------------------------

// The comment block at the top of a script: "# args:", "# exit:", "# stderr:" lines.
function header(text) {
  const out = { args: [], exit: 0, stderr: '' };
  for (const line of text.split('\n')) {
    if (line.trim() === '') continue;
    if (!line.startsWith('#')) break;
    let m;
    if ((m = /^#\s*args:\s*(.*)$/.exec(line))) out.args.push(...m[1].split(/\s+/).filter(Boolean));
    else if ((m = /^#\s*exit:\s*(\d+)/.exec(line))) out.exit = Number(m[1]);
    else if ((m = /^#\s*stderr:\s*(.*)$/.exec(line)) && !out.stderr) out.stderr = m[1];
  }
  return out;
}

function filesUnder(folder, prefix) {
  const out = {};
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) Object.assign(out, filesUnder(full, `${prefix}/${entry.name}`));
    else out[`${prefix}/${entry.name}`] = fs.readFileSync(full, 'utf8');
  }
  return out;
}

// Runs one script as run-play.sh does: --headless --seed 1 --script S --data-dir D
// --cache-dir C ARGS, in a fresh page; its files, and the run's output files afterwards
// for SCRIPT.check.cmake.
async function runScript(name) {
  const text = fs.readFileSync(path.join(E2E, `${name}.play`), 'utf8');
  const h = header(text);
  const args = ['--headless', '--seed', '1', '--script', `/e2e/${name}.play`,
                '--data-dir', '/run/data', '--cache-dir', '/run/cache'];
  for (let i = 0; i < h.args.length; ++i) {
    let a = h.args[i];
    if (h.args[i - 1] === '--assets' && !a.startsWith('/')) a = `/src/${a}`;
    args.push(a);
  }
  const files = { [`/e2e/${name}.play`]: text, ...filesUnder(path.join(E2E, 'assets'), '/src/tests/e2e/assets') };
  const context = await browser.createBrowserContext();
  const page = await newPage({ width: 540, height: 960 }, context);
  try {
    await page.evaluateOnNewDocument((f) => {
      window.ptTestFiles = f;
      window.ptTestCwd = '/run/work';
    }, files);
    await page.goto(address(args));
    await page.waitForFunction(() => window.Module && Module.ptExitCode !== null,
                               { timeout: 150000, polling: 100 });
    const result = await page.evaluate(() => {
      const out = {};
      const grab = (dir, rel) => {
        for (const n of FS.readdir(dir)) {
          if (n === '.' || n === '..') continue;
          const full = `${dir}/${n}`;
          if (FS.isDir(FS.stat(full).mode)) grab(full, `${rel}${n}/`);
          else out[`${rel}${n}`] = Array.from(FS.readFile(full));
        }
      };
      grab('/run/work', '');
      return { code: Module.ptExitCode, log: Module.ptLog.join('\n'), files: out };
    });
    return { ...h, ...result };
  } finally {
    await context.close();
  }
}

const scripts = fs.readdirSync(E2E).filter((f) => f.endsWith('.play')).map((f) => f.slice(0, -5)).sort();

test('every end-to-end script passes in the page', { timeout: 900000 }, async () => {
  const failures = [];
  let next = 0;
  // A few pages at once: each script runs at the browser's pace, mostly idle.
  const workers = Array.from({ length: 4 }, async () => {
    while (next < scripts.length) {
      const name = scripts[next++];
      const r = await runScript(name);
      let why = '';
      if (r.code !== r.exit) why = `ended with exit code ${r.code}, expected ${r.exit}`;
      else if (r.stderr && !r.log.includes(r.stderr)) why = `its output lacks: ${r.stderr}`;
      else {
        const check = path.join(E2E, `${name}.check.cmake`);
        if (fs.existsSync(check)) {
          const out = fs.mkdtempSync(path.join(os.tmpdir(), 'pt-web-e2e-'));
          try {
            for (const [rel, bytes] of Object.entries(r.files)) {
              fs.mkdirSync(path.dirname(path.join(out, rel)), { recursive: true });
              fs.writeFileSync(path.join(out, rel), Buffer.from(bytes));
            }
            execFileSync('cmake', [`-DOUT=${out}`, '-P', check], { stdio: 'pipe' });
          } catch (e) {
            why = `${name}.check.cmake: ${e.stderr || e.message}`;
          } finally {
            fs.rmSync(out, { recursive: true, force: true });
          }
        }
      }
      if (why) failures.push(`${name}: ${why}\n${r.log.split('\n').slice(-15).join('\n')}`);
    }
  });
  await Promise.all(workers);
  assert.equal(scripts.length > 20, true, 'the e2e scripts were found');
  assert.deepEqual(failures, [], failures.join('\n\n'));
});

// ---- touches as a phone's browser sends them ------------------------------------------

test('a rotate game is solved by tapping the screen', { timeout: 120000 }, async () => {
  const page = await newPage(PHONE);
  try {
    await page.goto(address(['--seed', '1', '--scene', 'GameRotateTiles']));
    await waitForFirstFrame(page);
    const first = await state(page);
    const tiles = [...walk(first.objects)].filter((o) => o.components.some((c) => c.class === 'Tile'));
    assert.ok(tiles.length >= 4, 'the board has its tiles');
    for (const tile of tiles) {
      const facing = tile.components.find((c) => c.class === 'Tile').fields.facing;
      const turns = (4 - Number(facing.split('_')[1]) / 90) % 4;
      // The tile's picture piece is what shows on the screen (and carries the rect).
      const piece = (tile.children || []).find((c) => c.screenRect && c.name.startsWith('TilePiece'));
      const at = centre((piece || tile).screenRect);
      for (let i = 0; i < turns; ++i) {
        await page.touchscreen.tap(at.x, at.y);
        // A tap during a turn is dropped: wait for the turn to end.
        await page.waitForFunction(() => {
          const d = JSON.parse(Module.UTF8ToString(Module._pt_state_json()));
          const stack = [...d.objects];
          while (stack.length) {
            const o = stack.pop();
            for (const c of o.components) if (c.class === 'GameRotateTiles') return !c.fields.isRotating;
            stack.push(...(o.children || []));
          }
          return false;
        }, { polling: 30 });
        await new Promise((r) => setTimeout(r, 30));
      }
    }
    const end = await state(page);
    assert.equal(fieldsOf(end, 'GameRotateTiles').isRoundWon, true, 'every tile faces straight: won');
  } finally {
    await page.close();
  }
});

test('a swap game is solved by dragging pieces with a finger', { timeout: 120000 }, async () => {
  const page = await newPage(PHONE);
  const cdp = await page.createCDPSession();
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
  try {
    await page.goto(address(['--seed', '1', '--scene', 'GameSwapTiles']));
    await waitForFirstFrame(page);
    const pieceNumber = (p) => Number(/Tile\(Clone\)\[(\d+)\]/.exec(p)[1]);
    for (let t = 0; ; ++t) {
      const d = await state(page);
      const game = fieldsOf(d, 'GameSwapTiles');
      if (t >= game.curPlacement.length) break;
      // [bucket, piece] pairs: the piece that lies in bucket t, and where piece t lies.
      const inBucketT = game.curPlacement.find(([b]) => pieceNumber(b) === t);
      if (pieceNumber(inBucketT[1]) === t) continue;
      const from = centre(objectAt(d, `Main Camera/Tile(Clone)[${t}]/TilePiece(Clone)`).screenRect);
      const to = centre(objectAt(d, inBucketT[1].replace('#SpriteRenderer', '')).screenRect);
      await touch('touchStart', from.x, from.y);
      for (let i = 1; i <= 12; ++i) {
        await touch('touchMove', from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
        await new Promise((r) => setTimeout(r, 16));
      }
      await touch('touchEnd', to.x, to.y);
      await new Promise((r) => setTimeout(r, 150));
    }
    const end = await state(page);
    assert.equal(fieldsOf(end, 'GameSwapTiles').isRoundWon, true, 'every piece in its bucket: won');
  } finally {
    await page.close();
  }
});

// ---- the page people keep --------------------------------------------------------------

function musicLabel(d) {
  const button = findByName(d, 'BtnMusic');
  assert.ok(button, 'the menu has its music button');
  for (const o of walk([button])) {
    for (const c of o.components) if (c.class === 'Text') return { text: c.fields.text, rect: button.screenRect };
  }
  return { text: null, rect: button.screenRect };
}

test('"Music OFF" is kept across a reload', { timeout: 120000 }, async () => {
  const context = await browser.createBrowserContext();
  const page = await newPage(PHONE, context);
  try {
    await page.goto(address([]));
    await waitForFirstFrame(page);
    const before = musicLabel(await state(page));
    assert.equal(before.text, 'Music ON');
    const at = centre(before.rect);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._pt_state_json())) &&
                               Module.ptLog.some((l) => l.includes('audio: stop Music')), { polling: 50 })
      .catch(() => {});
    assert.equal(musicLabel(await state(page)).text, 'Music OFF');
    // The preferences went to IndexedDB at the save; give the write a moment.
    await new Promise((r) => setTimeout(r, 500));
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(musicLabel(await state(page)).text, 'Music OFF', 'the switch survived the reload');
  } finally {
    await context.close();
  }
});

test('the page reloaded with the network cut reaches the menu', { timeout: 120000 }, async () => {
  const context = await browser.createBrowserContext();
  const page = await newPage(PHONE, context);
  try {
    await page.goto(address([]));
    await waitForFirstFrame(page);
    // The service worker has cached every file once it controls the page.
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
      }
    });
    await page.setOfflineMode(true);
    await page.reload();
    await waitForFirstFrame(page);
    const d = await state(page);
    assert.equal(d.scene, 'Menu');
  } finally {
    await context.close();
  }
});

// ---- figures and screenshots for docs/web.md ------------------------------------------

test('first visit: time to the first menu frame, transfer and wasm size', { timeout: 120000 }, async () => {
  const context = await browser.createBrowserContext();
  const page = await newPage(PHONE, context);
  try {
    await page.goto(address([]));
    await waitForFirstFrame(page);
    const figures = await page.evaluate(() => {
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      const bytes = entries.reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0);
      return { firstFrameMs: Module.ptFirstFrameAt, transferBytes: bytes };
    });
    const wasm = fs.statSync(path.join(BUILD, 'picture-tiles.wasm')).size;
    const line = `web figures: first menu frame ${figures.firstFrameMs.toFixed(0)} ms after navigation start, ` +
                 `transfer ${(figures.transferBytes / 1048576).toFixed(2)} MiB, wasm ${(wasm / 1048576).toFixed(2)} MiB`;
    console.log(line);
    assert.ok(figures.transferBytes <= 12 * 1048576, line);
    if (process.env.PT_WEB_SHOTS) {
      for (const [w, h] of [[390, 844], [412, 915]]) {
        const shot = await newPage({ width: w, height: h, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, context);
        await shot.goto(address([]));
        await waitForFirstFrame(shot);
        await new Promise((r) => setTimeout(r, 500));
        await shot.screenshot({ path: path.join(process.env.PT_WEB_SHOTS, `web-${w}x${h}.png`) });
        await shot.close();
      }
    }
  } finally {
    await context.close();
  }
});
