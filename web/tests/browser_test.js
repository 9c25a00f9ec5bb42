// The web build (build-web/) in headless Chromium at phone sizes with touch:
//   - a rotate game and a swap game solved by real browser touch events;
//   - "Music OFF" kept across a reload (and no window geometry stored); the page reloaded
//     offline reaching the menu;
//   - what a page may do only from the player's gesture: sound starts at the first tap, a
//     link opens its tab from the tap itself; the screenshot key saves a download; no Exit;
//   - the figures docs/web.md quotes (first menu frame, transfer, wasm size) and its
//     screenshots (390x844 and 412x915 at devicePixelRatio 3) when PT_WEB_SHOTS is set.
// The end-to-end scripts run in the page in e2e_scripts_test.js.
//
//   node --test web/tests/        (BUILD_WEB, SOURCE_DIR and CHROMIUM may be set)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  BUILD, PHONE, launchBrowser, useBrowser, theBrowser, address, newPage, waitForFirstFrame, state, walk,
  fieldsOf, objectAt, findByName, centre,
} = require('./support');

useBrowser();

// The dump counts pixels of the render output (what a screenshot shows); a touch lands in
// CSS pixels of the page, devicePixelRatio of those to each one on a phone.
const CANVAS_PLACE = `(() => {
  const r = Module.canvas.getBoundingClientRect();
  return { left: r.left, top: r.top, scale: r.width / Module.canvas.width };
})()`;
const canvasPlace = (page) => page.evaluate(CANVAS_PLACE);

// The page point of the centre of a dump rect.
function onPage(place, rect) {
  const c = centre(rect);
  return { x: place.left + c.x * place.scale, y: place.top + c.y * place.scale };
}

// ---- touches as a phone's browser sends them ------------------------------------------

test('a rotate game is solved by tapping the screen', { timeout: 120000 }, async () => {
  const page = await newPage(PHONE);
  try {
    await page.goto(address(['--seed', '1', '--scene', 'GameRotateTiles']));
    await waitForFirstFrame(page);
    const place = await canvasPlace(page);
    assert.equal(place.scale, 1 / PHONE.deviceScaleFactor, 'the canvas draws at the device pixel ratio');
    const first = await state(page);
    const tiles = [...walk(first.objects)].filter((o) => o.components.some((c) => c.class === 'Tile'));
    assert.ok(tiles.length >= 4, 'the board has its tiles');
    for (const tile of tiles) {
      const facing = tile.components.find((c) => c.class === 'Tile').fields.facing;
      const turns = (4 - Number(facing.split('_')[1]) / 90) % 4;
      // The tile's picture piece is what shows on the screen (and carries the rect).
      const piece = (tile.children || []).find((c) => c.screenRect && c.name.startsWith('TilePiece'));
      const at = onPage(place, (piece || tile).screenRect);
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
    const place = await canvasPlace(page);
    const pieceNumber = (p) => Number(/Tile\(Clone\)\[(\d+)\]/.exec(p)[1]);
    for (let t = 0; ; ++t) {
      const d = await state(page);
      const game = fieldsOf(d, 'GameSwapTiles');
      if (t >= game.curPlacement.length) break;
      // [bucket, piece] pairs: the piece that lies in bucket t, and where piece t lies.
      const inBucketT = game.curPlacement.find(([b]) => pieceNumber(b) === t);
      if (pieceNumber(inBucketT[1]) === t) continue;
      const from = onPage(place, objectAt(d, `Main Camera/Tile(Clone)[${t}]/TilePiece(Clone)`).screenRect);
      const to = onPage(place, objectAt(d, inBucketT[1].replace('#SpriteRenderer', '')).screenRect);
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

test('"Music OFF" is kept across a reload, and no window geometry with it', { timeout: 120000 }, async () => {
  const context = await theBrowser().createBrowserContext();
  const page = await newPage(PHONE, context);
  try {
    await page.goto(address([]));
    await waitForFirstFrame(page);
    // The phone turned and back: a desktop window would store its new size.
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    await page.setViewport(PHONE);
    await new Promise((r) => setTimeout(r, 200));
    const before = musicLabel(await state(page));
    assert.equal(before.text, 'Music ON');
    const at = onPage(await canvasPlace(page), before.rect);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction(() => {
      const d = JSON.parse(Module.UTF8ToString(Module._pt_state_json()));
      const stack = [...d.objects];
      while (stack.length) {
        const o = stack.pop();
        if (o.name === 'BtnMusic') {
          return JSON.stringify(o).includes('"Music OFF"');
        }
        stack.push(...(o.children || []));
      }
      return false;
    }, { polling: 50, timeout: 10000 });
    const prefs = await page.evaluate(() => new TextDecoder().decode(
      FS.readFile('/home/web_user/.local/share/picture-tiles/preferences.json')));
    assert.doesNotMatch(prefs, /window_/, 'a page stores no window geometry');
    // Reloaded at once: the preferences reached IndexedDB when they were saved.
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(musicLabel(await state(page)).text, 'Music OFF', 'the switch survived the reload');
  } finally {
    await context.close();
  }
});

test('the page reloaded with the network cut reaches the menu', { timeout: 120000 }, async () => {
  const context = await theBrowser().createBrowserContext();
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

// ---- what only the player's own gesture may do ----------------------------------------

// Evaluates in the page as no gesture of the player's: puppeteer's own evaluate counts as
// one (it would wake the sound and allow pop-ups by itself).
async function quietly(cdp, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}

test('the sound starts at the first tap, not before', { timeout: 120000 }, async () => {
  // A browser of its own: the shared one lets pages play sound without a gesture.
  const browser = await launchBrowser([]);
  try {
    const page = await newPage(PHONE, browser);
    const cdp = await page.createCDPSession();
    await page.goto(address([]));
    const audio = 'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state';
    for (let t = 0; !(await quietly(cdp, 'window.Module && Module.ptFirstFrameAt !== null')); ++t) {
      assert.ok(t < 600, 'the menu came up');
      await new Promise((r) => setTimeout(r, 100));
    }
    assert.equal(await quietly(cdp, audio), 'suspended', 'the browser keeps the sound off until a gesture');
    // The title: a tap that does nothing else.
    const place = await quietly(cdp, CANVAS_PLACE);
    const dump = JSON.parse(await quietly(cdp, 'Module.UTF8ToString(Module._pt_state_json())'));
    const title = onPage(place, findByName(dump, 'Title').screenRect);
    await page.touchscreen.tap(title.x, title.y);
    for (let t = 0; (await quietly(cdp, audio)) !== 'running'; ++t) {
      assert.ok(t < 50, `the sound runs after the first tap (${await quietly(cdp, audio)})`);
      await new Promise((r) => setTimeout(r, 100));
    }
  } finally {
    await browser.close();
  }
});

test('the menu: a link opens its tab from the tap itself, and there is no Exit', { timeout: 120000 }, async () => {
  const context = await theBrowser().createBrowserContext();
  const page = await newPage(PHONE, context);
  try {
    // Which event the page was handling when the game opened a tab.
    await page.evaluateOnNewDocument(() => {
      const open = window.open;
      window.ptOpened = [];
      window.open = function (...a) {
        window.ptOpened.push({ url: String(a[0]), during: window.event ? window.event.type : null });
        return open.apply(this, a);
      };
    });
    await page.goto(address([]));
    await waitForFirstFrame(page);
    const d = await state(page);
    const exit = findByName(d, 'BtnExit');
    assert.ok(!exit || !exit.active, 'no Exit button on a page');
    const place = await canvasPlace(page);
    // A phone's finger and a desktop's mouse: each opens its tab inside the handler of the
    // finger or button lifted.
    const cases = [
      { button: 'BtnPatreon', press: (at) => page.touchscreen.tap(at.x, at.y), during: 'touchend' },
      { button: 'BtnPrivacyPolicy', press: (at) => page.mouse.click(at.x, at.y), during: 'mouseup' },
    ];
    for (const [i, c] of cases.entries()) {
      const at = onPage(place, findByName(d, c.button).screenRect);
      const opened = context.waitForTarget((t) => t.type() === 'page' && t !== page.target() &&
                                           t.url().startsWith('http') && !t.url().startsWith(address([])),
                                           { timeout: 10000 });
      await c.press(at);
      const tab = await opened;
      await (await tab.page())?.close();
      const calls = await page.evaluate(() => window.ptOpened);
      assert.equal(calls.length, i + 1, `${c.button}: one tab opened (${JSON.stringify(calls)})`);
      assert.equal(calls[i].during, c.during, `${c.button}: opened inside the ${c.during} handler`);
      assert.equal(tab.url(), calls[i].url);
    }
  } finally {
    await context.close();
  }
});

test('the screenshot key saves a download', { timeout: 120000 }, async () => {
  const context = await theBrowser().createBrowserContext();
  const page = await newPage(PHONE, context);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pt-web-download-'));
  const cdp = await theBrowser().target().createCDPSession();
  try {
    await cdp.send('Browser.setDownloadBehavior', {
      behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true, browserContextId: context.id,
    });
    const names = new Map();
    cdp.on('Browser.downloadWillBegin', (e) => names.set(e.guid, e.suggestedFilename));
    const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed') resolve(e.guid);
    }));
    await page.goto(address([]));
    await waitForFirstFrame(page);
    // Keys go to the focused page (another test's new tab may have kept the focus), as a
    // player's tap on the game gives it back.
    await page.focus('#canvas');
    await page.keyboard.press('p');
    await page.waitForFunction(() => Module.ptLog.some((l) => l.includes('download offered')),
                               { polling: 50, timeout: 10000 });
    const guid = await done;
    assert.match(names.get(guid), /^1170_2532_\d{14}\.png$/, 'named by the screen size and the time');
    const png = fs.readFileSync(path.join(folder, guid));
    assert.deepEqual([...png.subarray(1, 4)], [...Buffer.from('PNG')]);
    assert.equal(png.readUInt32BE(16), 1170, 'the picture is as wide as the drawing');
    const kept = await page.evaluate(() => FS.readdir('/home/web_user/.local/share/picture-tiles'));
    assert.ok(!kept.some((f) => f.endsWith('.png')), `the page's storage keeps no copy (${kept})`);
  } finally {
    await cdp.detach();
    await context.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// ---- figures and screenshots for docs/web.md ------------------------------------------

test('first visit: time to the first menu frame, transfer and wasm size', { timeout: 120000 }, async () => {
  const context = await theBrowser().createBrowserContext();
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
