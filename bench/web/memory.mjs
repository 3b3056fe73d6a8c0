// The web part of `make bench`'s memory over many games: the game's test page in headless
// Chromium plays --games hard games back to back through the menu (the page's own series of
// presses and taps, Module.twinpathPlayGames, run faster than the clock: a few hundred frames of
// 1/60 s at once, and the page's own animation frame, which draws what the game then shows,
// between every two calls). After every game: the WebAssembly memory and the bytes its heap has
// handed out and not taken back. The yardstick: the WebAssembly memory of the yardstick page
// (the smallest emscripten WebGL2 page, built with the game's link flags) after a second, and
// the game's own figures after its first game, in the same run.
// node memory.mjs --test-page DIR --yardstick DIR --modules DIR [--chromium PATH] [--games 100]
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';
import {option} from './options.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const testPage = path.resolve(option('--test-page', 'site-test'));
const yardstickSite = path.resolve(option('--yardstick', 'yardstick'));
const modules = path.resolve(option('--modules', here));
const chromiumPath = option('--chromium', '/usr/bin/chromium');
const games = Number(option('--games', '100'));
const {chromium} = createRequire(path.join(modules, 'x.js'))('playwright-core');
const {startServer} = await import(path.join(here, '..', '..', 'web', 'serve.mjs'));

const PHONE = {width: 390, height: 844};
const HARD = 1;
// Frames of a call: a call also ends half a second after the screen changed (a new scene, the
// final panel), so that the page draws every screen of every game at least once.
const FRAMES_PER_CALL = 300, FRAME_SECONDS = 1 / 60;
// The games after which the figures are shown; every game's are kept.
const SHOWN = [1, 10, 50, 100].filter((n) => n <= games);

async function withPage(browser, url, fn) {
  const context = await browser.newContext({viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
  const server = await startServer(url, '127.0.0.1', 0);
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    return await fn(page);
  } finally {
    await context.close();
    server.close();
  }
}

// The yardstick page's WebAssembly memory a second after its first frame.
async function yardstickMemory(browser) {
  return withPage(browser, yardstickSite, async (page) => {
    await page.waitForFunction(() => window.twinpathFirstFrameMs !== undefined, null, {timeout: 60000, polling: 50});
    await page.waitForTimeout(1000);
    return page.evaluate(() => (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : Module.HEAPU8.length));
  });
}

// Every game's figures, from the menu shown whole to the last game's final panel.
async function playGames(browser) {
  return withPage(browser, testPage, async (page) => {
    await page.waitForFunction(() => window.twinpathMenuShownMs !== undefined, null, {timeout: 60000, polling: 50});
    const started = Date.now();
    const after = await page.evaluate(async ({games, mode, frames, seconds}) => {
      const out = [];
      let last = 0;
      for (let calls = 0; out.length < games; ++calls) {
        if (calls > 200000) throw new Error(`the page finished ${out.length} games of ${games}`);
        const r = Module.twinpathPlayGames(mode, frames, seconds);
        if (r.games > last) {
          last = r.games;
          out.push({game: r.games, heap: r.heap, memory: r.memory});
        }
        // The page's loop runs its frame and draws.
        await new Promise((resolve) => requestAnimationFrame(() => resolve()));
      }
      return out;
    }, {games, mode: HARD, frames: FRAMES_PER_CALL, seconds: FRAME_SECONDS});
    return {after, seconds: Math.round((Date.now() - started) / 100) / 10};
  });
}

// Growth per game, in kilobytes, of the least figure of the first ten games to the least of the
// last ten: the least of ten takes out what a moment of a game holds (an ad's cover, a buffer in
// use), and leaves what stays.
const windowOf = (n) => Math.min(10, Math.floor(n / 2));
function growthKb(after, key) {
  const least = (games) => Math.min(...games.map((g) => g[key]));
  const n = after.length, ten = windowOf(n);
  if (ten < 1) return 0;
  return Math.round((least(after.slice(n - ten)) - least(after.slice(0, ten))) / (n - ten) / 1024 * 100) / 100;
}

const mb = (bytes) => (Math.round(bytes / 1048576 * 10) / 10).toFixed(1);
const kb = (bytes) => Math.round(bytes / 1024).toLocaleString('en');

const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic'];
const browser = await chromium.launch({executablePath: chromiumPath, headless: true, args});
try {
  const yardstick = await yardstickMemory(browser);
  const run = await playGames(browser);
  const at = (n) => run.after[n - 1];
  const first = at(1), last = at(games);
  console.log(`web memory over ${games} games: hard, the test page in headless Chromium, ${FRAMES_PER_CALL} frames of ` +
    `1/60 s a call, one page, ${run.seconds} s; yardstick: the yardstick page, and the game after its first game`);
  console.log('figure'.padEnd(86) + 'game'.padStart(12) + 'yardstick'.padStart(12) + 'ratio'.padStart(8) + 'target'.padStart(10));
  const row = (name, g, y, r = '', t = '') =>
    console.log(name.padEnd(86) + String(g).padStart(12) + String(y).padStart(12) + String(r).padStart(8) + String(t).padStart(10));
  for (const n of SHOWN)
    row(`WebAssembly memory after game ${n}, MB (yardstick: the yardstick page)`, mb(at(n).memory), mb(yardstick),
      `${(at(n).memory / yardstick).toFixed(2)}x`);
  for (const n of SHOWN)
    row(`heap in use after game ${n}, KB (yardstick: after game 1)`, kb(at(n).heap), kb(first.heap),
      `${(at(n).heap / first.heap).toFixed(2)}x`);
  const memoryGrowth = growthKb(run.after, 'memory'), heapGrowth = growthKb(run.after, 'heap');
  const ten = windowOf(games);
  row(`WebAssembly memory growth per game, least of games 1-${ten} to least of the last ${ten}, KB`, memoryGrowth, '', '', '0');
  row(`heap growth per game, least of games 1-${ten} to least of the last ${ten}, KB`, heapGrowth, '', '', '<= 1');
  const flat = last.memory === first.memory && memoryGrowth <= 0 && heapGrowth <= 1;
  console.log(`web memory target: flat over ${games} games (the same WebAssembly memory, the heap growing ` +
    `at most 1 KB a game): ${flat ? 'met' : 'NOT MET'}`);
  console.log('web memory figures: ' + JSON.stringify({games, yardstick, seconds: run.seconds, memoryGrowth, heapGrowth,
    after: SHOWN.map(at)}));
} finally {
  await browser.close();
}
