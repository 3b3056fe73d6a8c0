// Frames and CPU of the game's page on still screens at a phone's own pixel density, beside two
// yardsticks measured in the same browser: the yardstick page drawing the same number of
// textured quads every animation frame into a drawing buffer of the game's size, and a page that
// shows a static picture (a screenshot of the same screen) and does nothing else.
//
// On the still menu and on a still board (the hard board in play, nobody touching it): the frames
// the loop ran per second and those it drew, the time between the loop's frames (median and
// 95th percentile) and the frames over 16.7 ms, and the CPU seconds per second of every process
// of the browser (its own, the page's, the GPU's and the helpers'), read from /proc for the
// browser's whole process tree.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {startServer} = await import(path.join(here, '..', '..', 'web', 'serve.mjs'));
const FRAMES_SCRIPT = path.join(here, 'frames.js');
const PHONE = {width: 390, height: 844};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Clock ticks of user and system time of every descendant of a process (the process itself not
// counted: it is this measurement, which only waits meanwhile).
function treeTicks(rootPid) {
  const parent = new Map(), ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch (e) {
      continue;  // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(fields[1]));
    // utime, stime, cutime, cstime: fields 14 to 17 of the line, 12 to 15 after the name.
    ticks.set(Number(name), Number(fields[11]) + Number(fields[12]) + Number(fields[13]) + Number(fields[14]));
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    if (pid === rootPid) continue;
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
      if (p === rootPid) {
        sum += t;
        break;
      }
    }
  }
  return sum;
}

const TICKS_PER_SECOND = 100;  // USER_HZ on Linux

function quantile(values, q) {
  if (values.length === 0) return 0;
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor(v.length * q))];
}

// The page's frames and the browser's CPU while `seconds` pass.
async function window_(page, seconds) {
  const before = await page.evaluate(() => ({n: window.twinpathFrames.times.length, drawn: window.twinpathFrames.drawn()}));
  const t0 = performance.now(), c0 = treeTicks(process.pid);
  await sleep(seconds * 1000);
  const c1 = treeTicks(process.pid), t1 = performance.now();
  const after = await page.evaluate(() => ({
    times: window.twinpathFrames.times.slice(-20000),
    drawn: window.twinpathFrames.drawn(),
    quads: window.twinpathFrames.quadsPerFrame(),
  }));
  const elapsed = (t1 - t0) / 1000;
  const times = after.times.slice(Math.max(0, after.times.length - (after.times.length - before.n)));
  const gaps = [];
  for (let i = 1; i < times.length; ++i) gaps.push(times[i] - times[i - 1]);
  return {
    loopFps: round1(times.length / elapsed),
    drawnFps: round1((after.drawn - before.drawn) / elapsed),
    gapMedianMs: round1(quantile(gaps, 0.5)),
    gapP95Ms: round1(quantile(gaps, 0.95)),
    slowFrames: gaps.filter((g) => g > 1000 / 60 + 0.5).length,
    frames: gaps.length,
    cpu: Math.round((c1 - c0) / TICKS_PER_SECOND / elapsed * 1000) / 1000,
    quads: after.quads,
  };
}

const round1 = (x) => Math.round(x * 10) / 10;

async function newPage(browser, scale, throttle) {
  const context = await browser.newContext({viewport: PHONE, deviceScaleFactor: scale, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  await page.addInitScript({path: FRAMES_SCRIPT});
  if (throttle > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: throttle});
  }
  return {context, page};
}

async function until(page, fn, what, timeout = 60000) {
  try {
    await page.waitForFunction(fn, null, {timeout, polling: 100});
  } catch (e) {
    throw new Error('still screens: timed out waiting for ' + what);
  }
}

// The game's test page from its start to the still menu, then to a still hard board: the figures
// of each and a screenshot of each.
async function measureGame(browser, url, scale, throttle, seconds, shots) {
  const {context, page} = await newPage(browser, scale, throttle);
  try {
    await page.goto(url);
    await until(page, () => window.twinpathMenuShownMs !== undefined, 'the menu');
    await sleep(2000);  // the title has tilted in
    const buffer = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      return {width: c.width, height: c.height};
    });
    const menu = await window_(page, seconds);
    if (shots) await page.screenshot({path: shots.menu});
    const play = await page.evaluate(() => Module.twinpathButtons().find((b) => b.operation === 'OnButtonPlay' && b.argument === 1));
    if (!play) throw new Error('still screens: no Hard button on the menu');
    await page.touchscreen.tap(play.x + play.w / 2, play.y + play.h / 2);
    await until(page, () => Module.twinpathState().scene === 'MainGame', 'the play scene');
    // The simulated interstitial, when one had loaded, is closed by a tap; then the camera's tour
    // and the deal, until the tiles lie still in their cells.
    let last = '', steady = 0;
    for (let i = 0; i < 200 && steady < 4; ++i) {
      const labels = await page.evaluate(() => Module.twinpathLabels());
      if (Object.keys(labels).some((k) => k.startsWith('TestAdInterstitial')))
        await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
      const tiles = await page.evaluate(() => JSON.stringify(Module.twinpathTiles().map((t) => [t.name, Math.round(t.x), Math.round(t.y)])));
      const count = labels['MenuPanel/Canvas/TextTiles'];
      steady = count && count !== '0' && tiles === last ? steady + 1 : 0;
      last = tiles;
      await sleep(250);
    }
    if (steady < 4) throw new Error('still screens: the board never lay still');
    await sleep(2500);  // the start sound, the clock
    const board = await window_(page, seconds);
    if (shots) await page.screenshot({path: shots.board});
    return {buffer, menu, board};
  } finally {
    await context.close();
  }
}

async function measureYardstick(browser, url, scale, throttle, seconds, quads, buffer) {
  const {context, page} = await newPage(browser, scale, throttle);
  try {
    await page.goto(`${url}?quads=${quads}&w=${buffer.width}&h=${buffer.height}`);
    await until(page, () => window.twinpathFirstFrameMs !== undefined, 'the yardstick');
    await sleep(1000);
    return await window_(page, seconds);
  } finally {
    await context.close();
  }
}

async function measurePicture(browser, url, scale, seconds) {
  const {context, page} = await newPage(browser, scale, 1);
  try {
    await page.goto(url);
    await page.waitForFunction(() => document.images[0] && document.images[0].complete);
    await sleep(1000);
    return await window_(page, seconds);
  } finally {
    await context.close();
  }
}

// Every figure of the still screens; `gameSite` is the test page (it answers where the Hard
// button is and when the board lies still; it draws as the player's page does).
export async function measureStillScreens(browser, gameSite, yardstickSite, seconds = 5) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'twinpath-still-'));
  const servers = [];
  const serve = async (root) => {
    const s = await startServer(root, '127.0.0.1', 0);
    servers.push(s);
    return `http://127.0.0.1:${s.address().port}/`;
  };
  try {
    const game = await serve(gameSite), yardstick = await serve(yardstickSite), pictures = await serve(dir);
    for (const name of ['menu', 'board'])
      fs.writeFileSync(path.join(dir, `${name}.html`),
        '<!doctype html><html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">' +
        '<style>html,body{margin:0;height:100%;background:#000}img{width:100%;height:100%;display:block}</style></head>' +
        `<body><img src="${name}.png" alt=""></body></html>`);
    const shots = {menu: path.join(dir, 'menu.png'), board: path.join(dir, 'board.png')};
    const at3 = await measureGame(browser, game, 3, 1, seconds, shots);
    const out = {buffer3: at3.buffer, scale3: {}, scale1: {}};
    for (const screen of ['menu', 'board']) {
      out.scale3[screen] = {
        game: at3[screen],
        yardstick: await measureYardstick(browser, yardstick, 3, 1, seconds, at3[screen].quads, at3.buffer),
        picture: await measurePicture(browser, `${pictures}${screen}.html`, 3, seconds),
      };
    }
    for (const throttle of [1, 4]) {
      const at1 = await measureGame(browser, game, 1, throttle, seconds, null);
      out.scale1[`cpu${throttle}x`] = {
        game: at1.board,
        yardstick: await measureYardstick(browser, yardstick, 1, throttle, seconds, at1.board.quads, at1.buffer),
      };
    }
    return out;
  } finally {
    for (const s of servers) s.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The rows of the figures, each beside its yardstick.
export function stillRows(f) {
  const rows = [];
  const b = f.buffer3;
  for (const screen of ['menu', 'board']) {
    const {game, yardstick, picture} = f.scale3[screen];
    const name = `still ${screen}, scale 3 (buffer ${b.width}x${b.height}, ${game.quads} quads)`;
    rows.push([`${name}: frames per second run / drawn`, `${game.loopFps} / ${game.drawnFps}`, `${yardstick.drawnFps}`,
      ratio(game.loopFps, yardstick.drawnFps), '>= 0.9x']);
    rows.push([`${screen}: time between frames, median / p95, ms`, `${game.gapMedianMs} / ${game.gapP95Ms}`,
      `${yardstick.gapMedianMs} / ${yardstick.gapP95Ms}`, '', '']);
    rows.push([`${screen}: frames over 16.7 ms`, `${game.slowFrames} of ${game.frames}`,
      `${yardstick.slowFrames} of ${yardstick.frames}`, '', '']);
    rows.push([`${screen}: CPU s per s, all browser processes (yardstick: a static picture)`, `${game.cpu}`,
      `${picture.cpu}`, ratio(game.cpu, picture.cpu), '<= 1.5x']);
    rows.push([`${screen}: CPU s per s of the quads yardstick page`, '', `${yardstick.cpu}`, '', '']);
  }
  for (const [key, v] of Object.entries(f.scale1)) {
    rows.push([`still board, scale 1, CPU ${key.slice(3)}: frames per second run / drawn`,
      `${v.game.loopFps} / ${v.game.drawnFps}`, `${v.yardstick.drawnFps}`, ratio(v.game.loopFps, v.yardstick.drawnFps), '>= 0.9x']);
  }
  return rows;
}

function ratio(a, b) {
  if (!(b > 0)) return a > 0 ? 'inf' : '-';
  return `${(a / b).toFixed(2)}x`;
}
