// What every browser test shares: a static server over build-web/ and one headless
// Chromium for the whole file (useBrowser), the page's address for a command line, and
// reading the game's state (the reflection dump) out of a page.
'use strict';
const { before, after } = require('node:test');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');

const SOURCE = path.resolve(process.env.SOURCE_DIR || path.join(__dirname, '..', '..'));
const BUILD = path.resolve(process.env.BUILD_WEB || path.join(SOURCE, 'build-web'));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server;
let browser;

// A headless Chromium, muted, drawing WebGL in software, with these further arguments.
function launchBrowser(more) {
  const args = ['--headless=new', '--mute-audio', '--use-gl=angle', '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader', ...more];
  // Chromium refuses to start its sandbox as root (CI runs as root); a user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: CHROMIUM, args, headless: true });
}

// Starts the server and the browser before the file's tests and stops them after.
function useBrowser() {
  before(async () => {
    server = await serve(BUILD);
    browser = await launchBrowser([
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-default-apps', '--no-first-run', '--no-default-browser-check',
      '--disable-extensions', '--autoplay-policy=no-user-gesture-required',
      '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
      '--disable-backgrounding-occluded-windows',
    ]);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
  });
}

function theBrowser() {
  return browser;
}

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

module.exports = {
  SOURCE, BUILD, PHONE, launchBrowser, useBrowser, theBrowser, address, newPage,
  waitForFirstFrame, state, walk, fieldsOf, objectAt, findByName, centre,
};
