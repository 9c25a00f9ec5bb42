// The web build (build-web/) in headless Chromium at phone sizes with touch:
//   - a rotate game and a swap game solved by real browser touch events;
//   - "Music OFF" kept across a reload; the page reloaded offline reaching the menu;
//   - the figures docs/web.md quotes (first menu frame, transfer, wasm size) and its
//     screenshots (390x844 and 412x915 at devicePixelRatio 3) when PT_WEB_SHOTS is set.
// The end-to-end scripts run in the page in e2e_scripts_test.js.
//
//   node --test web/tests/        (BUILD_WEB, SOURCE_DIR and CHROMIUM may be set)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {
  BUILD, PHONE, useBrowser, theBrowser, address, newPage, waitForFirstFrame, state, walk,
  fieldsOf, objectAt, findByName, centre,
} = require('./support');

useBrowser();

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
  const context = await theBrowser().createBrowserContext();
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
