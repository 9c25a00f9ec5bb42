// Every end-to-end script of tests/e2e, run inside the web build's page by the game's own
// script driver (the command line from the address), as tests/e2e/run-play.sh runs them.
//
//   node --test web/tests/        (BUILD_WEB, SOURCE_DIR and CHROMIUM may be set)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { SOURCE, useBrowser, theBrowser, address, newPage } = require('./support');

const E2E = path.join(SOURCE, 'tests', 'e2e');
useBrowser();


// The comment block at the top of a script: "# args:", "# exit:", "# stderr:" lines.
function header(text) {
  const out = { args: [], exit: 0, wantErr: '' };
  for (const line of text.split('\n')) {
    if (line.trim() === '') continue;
    if (!line.startsWith('#')) break;
    let m;
    if ((m = /^#\s*args:\s*(.*)$/.exec(line))) out.args.push(...m[1].split(/\s+/).filter(Boolean));
    else if ((m = /^#\s*exit:\s*(\d+)/.exec(line))) out.exit = Number(m[1]);
    else if ((m = /^#\s*stderr:\s*(.*)$/.exec(line)) && !out.wantErr) out.wantErr = m[1];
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
  const context = await theBrowser().createBrowserContext();
  const page = await newPage({ width: 540, height: 960 }, context);
  try {
    await page.evaluateOnNewDocument((f) => {
      window.ptTestFiles = f;
      window.ptTestCwd = '/run/work';
    }, files);
    // The run's error output (the page's printErr writes it to the console as errors), to
    // look for "# stderr:" in it alone, as run-play.sh does.
    const stderr = [];
    page.on('console', (m) => { if (m.type() === 'error') stderr.push(m.text()); });
    await page.goto(address(args));
    let timedOut = false;
    await page.waitForFunction(() => window.Module && Module.ptExitCode !== null,
                               { timeout: 120000, polling: 100 })
      .catch(() => { timedOut = true; });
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
    return { ...h, ...result, stderr: stderr.join('\n'), timedOut };
  } finally {
    await context.close();
  }
}

const scripts = fs.readdirSync(E2E).filter((f) => f.endsWith('.play')).map((f) => f.slice(0, -5)).sort();

// Why a finished run fails as run-play.sh judges it (exit code, error text, the check of
// the files it wrote), or '' when it passes.
function judge(name, r) {
  if (r.code !== r.exit) return `ended with exit code ${r.code}, expected ${r.exit}`;
  if (r.wantErr && !r.stderr.includes(r.wantErr)) return `its error output lacks: ${r.wantErr}`;
  const check = path.join(E2E, `${name}.check.cmake`);
  if (!fs.existsSync(check)) return '';
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'pt-web-e2e-'));
  try {
    for (const [rel, bytes] of Object.entries(r.files)) {
      fs.mkdirSync(path.dirname(path.join(out, rel)), { recursive: true });
      fs.writeFileSync(path.join(out, rel), Buffer.from(bytes));
    }
    execFileSync('cmake', [`-DOUT=${out}`, '-P', check], { stdio: 'pipe' });
    return '';
  } catch (e) {
    return `${name}.check.cmake: ${e.stderr || e.message}`;
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
}

test('every end-to-end script passes in the page', { concurrency: 4 }, async (t) => {
  assert.ok(scripts.length > 20, 'the e2e scripts were found');
  // A few pages at once: each script runs at the browser's pace, mostly idle.
  await Promise.all(scripts.map((name) => t.test(name, { timeout: 180000 }, async () => {
    const r = await runScript(name);
    const why = r.timedOut ? 'did not finish in the page' : judge(name, r);
    assert.equal(why, '', `${name}: ${why}\n${r.log.split('\n').slice(-15).join('\n')}`);
  })));
});
