// The web measurement of `make bench`: cold loads of the game's page and of the yardstick (the
// smallest emscripten WebGL2 page), each served by web/serve.mjs on 127.0.0.1 (brotli, as
// Chromium accepts it) and opened in Debian's Chromium in a fresh profile. For each page, the
// median of --loads loads:
//   bytes as served until the first frame (response bodies and headers, compressed),
//   navigation to the first frame, as is and with the CPU slowed 4x (a mid-range phone), at a
//     phone's 390x844,
//   navigation to the game's menu on screen with every picture, both ways (the start-up scene
//     shows nothing for its 0.75 s; the yardstick has no menu),
//   the same two times on a phone's network, Chromium's Slow 4G (150 ms round trip, 1.6 Mbit/s
//     down, 750 kbit/s up) with the CPU slowed 4x, against the targets: the first frame at most
//     1.6 times the yardstick's, the menu whole within 2,500 ms, and at most 200,000 bytes served
//     by the first frame,
//   WebAssembly memory once the page has run for a second.
// Then the still screens at a phone's density (still.mjs): frames and CPU of the still menu and a
// still board, with the game's motion on and stilled, beside a page drawing the same quads, a
// page drawing the same ornament steps and a page showing a static picture.
// node measure.mjs --game DIR --test-page DIR --yardstick DIR --modules DIR [--chromium PATH]
//   [--loads 5] [--still-seconds 5]
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';
import {option} from './options.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const gameSite = path.resolve(option('--game', 'site'));
const yardstickSite = path.resolve(option('--yardstick', 'yardstick'));
const modules = path.resolve(option('--modules', here));
const chromiumPath = option('--chromium', '/usr/bin/chromium');
const loads = Number(option('--loads', '5'));
const testPage = option('--test-page', '');
const stillSeconds = Number(option('--still-seconds', '5'));
const {chromium} = createRequire(path.join(modules, 'x.js'))('playwright-core');
const {startServer} = await import(path.join(here, '..', '..', 'web', 'serve.mjs'));

const PHONE = {width: 390, height: 844};

// Bytes of every response that had ended by the first frame, as the server sent them: the
// server counts each response's body and headers; the page tells which ended in time.
const SLOW_4G = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8};

async function coldLoad(browser, url, server, throttle, hasMenu, network = null) {
  const context = await browser.newContext({viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  if (throttle) await cdp.send('Emulation.setCPUThrottlingRate', {rate: throttle});
  const sent = [];
  server.onResponse = (url, bytes) => sent.push({url, bytes});
  await page.goto(url);
  await page.waitForFunction(() => window.twinpathFirstFrameMs !== undefined, null, {timeout: 60000, polling: 20});
  const firstFrameMs = await page.evaluate(() => window.twinpathFirstFrameMs);
  const inTime = new Set(await page.evaluate((t) => {
    const nav = performance.getEntriesByType('navigation').map((e) => e.name);
    const res = performance.getEntriesByType('resource').filter((e) => e.responseEnd <= t).map((e) => e.name);
    return nav.concat(res).map((u) => new URL(u).pathname + new URL(u).search);
  }, firstFrameMs));
  const bytes = sent.filter((s) => inTime.has(s.url)).reduce((a, s) => a + s.bytes, 0);
  // The game's menu, shown whole after the start-up scene's pause (a page of the yardstick
  // has none).
  let menuMs = null;
  if (hasMenu) {
    await page.waitForFunction(() => window.twinpathMenuShownMs !== undefined, null, {timeout: 60000, polling: 20});
    menuMs = await page.evaluate(() => window.twinpathMenuShownMs);
  }
  await page.waitForTimeout(1000);
  const memory = await page.evaluate(() => (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength
    : Module.HEAPU8 ? Module.HEAPU8.length : 0));
  await context.close();
  server.onResponse = null;
  return {bytes, firstFrameMs, menuMs, memory};
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

async function measure(browser, site, hasMenu) {
  const server = await startServer(site, '127.0.0.1', 0);
  await server.compressed;
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const plain = [], slow = [], phone = [];
    for (let i = 0; i < loads; ++i) {
      plain.push(await coldLoad(browser, url, server, 0, hasMenu));
      slow.push(await coldLoad(browser, url, server, 4, hasMenu));
      phone.push(await coldLoad(browser, url, server, 4, hasMenu, SLOW_4G));
    }
    return {
      bytes: median(plain.map((r) => r.bytes)),
      firstFrameMs: Math.round(median(plain.map((r) => r.firstFrameMs))),
      firstFrameMs4x: Math.round(median(slow.map((r) => r.firstFrameMs))),
      menuMs: hasMenu ? Math.round(median(plain.map((r) => r.menuMs))) : '-',
      menuMs4x: hasMenu ? Math.round(median(slow.map((r) => r.menuMs))) : '-',
      firstFrameMsPhone: Math.round(median(phone.map((r) => r.firstFrameMs))),
      menuMsPhone: hasMenu ? Math.round(median(phone.map((r) => r.menuMs))) : '-',
      memoryMb: Math.round(median(plain.map((r) => r.memory)) / 1048576 * 10) / 10,
    };
  } finally {
    server.close();
  }
}

const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic'];
const browser = await chromium.launch({executablePath: chromiumPath, headless: true, args});
try {
  const game = await measure(browser, gameSite, true);
  const yardstick = await measure(browser, yardstickSite, false);
  const rows = [
    ['first visit, bytes as served (compressed) at first frame', game.bytes, yardstick.bytes],
    ['navigation to first frame, ms', game.firstFrameMs, yardstick.firstFrameMs],
    ['navigation to first frame, CPU slowed 4x, 390x844, ms', game.firstFrameMs4x, yardstick.firstFrameMs4x],
    ['navigation to the menu drawn whole, ms', game.menuMs, yardstick.menuMs],
    ['navigation to the menu drawn whole, CPU slowed 4x, ms', game.menuMs4x, yardstick.menuMs4x],
    ['Slow 4G + CPU 4x: navigation to first frame, ms', game.firstFrameMsPhone, yardstick.firstFrameMsPhone],
    ['Slow 4G + CPU 4x: navigation to the menu drawn whole, ms', game.menuMsPhone, yardstick.menuMsPhone],
    ['WebAssembly memory after start, MB', game.memoryMb, yardstick.memoryMb],
  ];
  console.log(`web measurement: medians of ${loads} cold loads, headless Chromium`);
  console.log('figure'.padEnd(56) + 'game'.padStart(12) + 'yardstick'.padStart(12));
  for (const [name, g, y] of rows) console.log(name.padEnd(56) + String(g).padStart(12) + String(y).padStart(12));
  // A phone's network: the targets, each beside what this run measured.
  const ratio = game.firstFrameMsPhone / yardstick.firstFrameMsPhone;
  const targets = [
    [`first frame ${ratio.toFixed(2)}x the yardstick's`, ratio <= 1.6, 'at most 1.6x'],
    [`menu whole at ${game.menuMsPhone} ms`, game.menuMsPhone <= 2500, 'at most 2,500 ms'],
    [`${game.bytes} bytes by the first frame`, game.bytes <= 200000, 'at most 200,000'],
  ];
  for (const [what, met, target] of targets)
    console.log(`Slow 4G + CPU 4x target: ${what} (${target}): ${met ? 'met' : 'NOT MET'}`);
  let still = null;
  if (testPage) {
    const {measureStillScreens, stillRows} = await import(path.join(here, 'still.mjs'));
    still = await measureStillScreens(browser, path.resolve(testPage), yardstickSite, stillSeconds);
    console.log(`still screens: 390x844, headless Chromium with its software GL; CPU: over 3 windows together (the range of the windows) ` +
      `of ${stillSeconds} s; yardsticks: a page drawing the same quads into a buffer of the same size every frame, a page ` +
      'drawing the same ornament steps from a timer, a page showing a static picture of the screen');
    console.log('figure'.padEnd(100) + 'game'.padStart(26) + 'yardstick'.padStart(22) + 'ratio'.padStart(9) + 'target'.padStart(9));
    for (const [name, g, y, r, t] of stillRows(still))
      console.log(name.padEnd(100) + String(g).padStart(26) + String(y).padStart(22) + String(r).padStart(9) + String(t).padStart(9));
  }
  console.log('web figures: ' + JSON.stringify({game, yardstick, still}));
} finally {
  await browser.close();
}
