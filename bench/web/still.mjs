// Frames and CPU of the game's page on still screens at a phone's own pixel density, beside
// yardsticks measured in the same browser: a page drawing the same number of textured quads into
// a drawing buffer of the game's size every animation frame; a page that draws the same steps
// of the same ornaments (the areas the game drew, as often) with the least a page can do, from a
// timer into a canvas that keeps its pixels; and a page that shows a static picture (a
// screenshot of the same screen) and does nothing else.
//
// On the still menu and on a still board (the hard board in play, nobody touching it), with the
// game's decorative motion on and with it stilled (the browser's reduced-motion wish): the
// game's frames per second (the game runs every display frame's worth, whether the page's loop
// ran on each or after a wait), the animation frames the loop asked for and the frames it drew,
// the time between drawn frames (median and 95th percentile), and the CPU seconds per second of
// every process of the browser (its own, the page's, the GPU's and the helpers'), read from /proc
// for the browser's whole process tree over three windows together (and the range of the three).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {startServer} = await import(path.join(here, '..', '..', 'web', 'serve.mjs'));
const FRAMES_SCRIPT = path.join(here, 'frames.js');
const PHONE = {width: 390, height: 844};
const WINDOWS = 3;
// After the menu is on screen whole, its title, style picture and leaves tip in by themselves
// over about four seconds; from then on only the two ornaments turn.
const MENU_SETTLES_MS = 6000;
// The page looks for pads for 30 s after the last touch or its start (WebApp::kPadWatchSeconds):
// a screen left alone is measured once that has passed.
const PAD_WATCH_MS = 30000 + 1500;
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

const median = (values) => quantile(values, 0.5);
const round1 = (x) => Math.round(x * 10) / 10;

// What the page counted so far, with the page's clock: animation frames asked for, frames
// drawn and, on the game's test page, the game's frames and time (null elsewhere).
const snapshot = (page) => page.evaluate(() => {
  const game = typeof Module !== 'undefined' && Module.twinpathState ? Module.twinpathState() : null;
  return {at: performance.now(), asked: window.twinpathFrames.times.length, drawn: window.twinpathFrames.drawn(),
    frame: game ? game.frame : null, time: game ? game.time : null};
});

// The page's frames and the browser's CPU while `seconds` pass.
async function window_(page, seconds) {
  const before = await snapshot(page);
  const t0 = performance.now(), c0 = treeTicks(process.pid);
  await sleep(seconds * 1000);
  const c1 = treeTicks(process.pid), t1 = performance.now();
  const now = await snapshot(page);
  const after = await page.evaluate(() => ({
    drawnTimes: window.twinpathFrames.drawnTimes.slice(-20000),
    quads: window.twinpathFrames.quadsPerFrame(),
    areas: window.twinpathFrames.lastAreas(),
  }));
  // Counts over the page's own clock between the two snapshots; CPU over this process's.
  const span = (now.at - before.at) / 1000;
  const drawn = now.drawn - before.drawn;
  const times = after.drawnTimes.filter((t) => t > before.at && t <= now.at);
  const gaps = [];
  for (let i = 1; i < times.length; ++i) gaps.push(times[i] - times[i - 1]);
  return {
    gameFps: now.frame === null ? null : round1((now.frame - before.frame) / span),
    gameTimePerSecond: now.time === null ? null : Math.round((now.time - before.time) / span * 1000) / 1000,
    askedFps: round1((now.asked - before.asked) / span),
    drawnFps: round1(drawn / span),
    gapMedianMs: round1(median(gaps)),
    gapP95Ms: round1(quantile(gaps, 0.95)),
    cpu: Math.round((c1 - c0) / TICKS_PER_SECOND / ((t1 - t0) / 1000) * 1000) / 1000,
    ticks: c1 - c0,
    seconds: (t1 - t0) / 1000,
    quads: after.quads,
    areas: after.areas,
  };
}

// `WINDOWS` windows one after the other: the median of each figure (the CPU of a busy machine
// varies from window to window).
async function windows(page, seconds) {
  const all = [];
  for (let i = 0; i < WINDOWS; ++i) all.push(await window_(page, seconds));
  const out = {...all[all.length - 1]};
  for (const key of ['gameFps', 'gameTimePerSecond', 'askedFps', 'drawnFps', 'gapMedianMs', 'gapP95Ms'])
    out[key] = all[0][key] === null ? null : median(all.map((w) => w[key]));
  // The CPU over all the windows together: a still page costs a few clock ticks a window.
  const ticks = all.reduce((n, w) => n + w.ticks, 0), secs = all.reduce((n, w) => n + w.seconds, 0);
  out.cpu = Math.round(ticks / TICKS_PER_SECOND / secs * 10000) / 10000;
  out.cpuRange = [Math.min(...all.map((w) => w.cpu)), Math.max(...all.map((w) => w.cpu))];
  return out;
}

async function newPage(browser, scale, throttle, reducedMotion = false) {
  const context = await browser.newContext({viewport: PHONE, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
    reducedMotion: reducedMotion ? 'reduce' : 'no-preference'});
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
async function measureGame(browser, url, {scale, throttle = 1, seconds, shots = null, reducedMotion = false, menu = true}) {
  const {context, page} = await newPage(browser, scale, throttle, reducedMotion);
  try {
    await page.goto(url);
    await until(page, () => window.twinpathMenuShownMs !== undefined, 'the menu');
    await sleep(Math.max(MENU_SETTLES_MS, PAD_WATCH_MS));  // the page started before its menu showed
    const buffer = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      return {width: c.width, height: c.height};
    });
    const menuFigures = menu ? await windows(page, seconds) : null;
    if (shots) await page.screenshot({path: shots.menu});
    const play = await page.evaluate(() => Module.twinpathButtons().find((b) => b.operation === 'OnButtonPlay' && b.argument === 1));
    if (!play) throw new Error('still screens: no Hard button on the menu');
    await page.touchscreen.tap(play.x + play.w / 2, play.y + play.h / 2);
    let touched = performance.now();
    await until(page, () => Module.twinpathState().scene === 'MainGame', 'the play scene');
    // The simulated interstitial, when one had loaded, is closed by a tap; then the camera's tour
    // and the deal, until the tiles lie still in their cells.
    let last = '', steady = 0;
    for (let i = 0; i < 200 && steady < 4; ++i) {
      const labels = await page.evaluate(() => Module.twinpathLabels());
      if (Object.keys(labels).some((k) => k.startsWith('TestAdInterstitial'))) {
        await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
        touched = performance.now();
      }
      const tiles = await page.evaluate(() => JSON.stringify(Module.twinpathTiles().map((t) => [t.name, Math.round(t.x), Math.round(t.y)])));
      const count = labels['MenuPanel/Canvas/TextTiles'];
      steady = count && count !== '0' && tiles === last ? steady + 1 : 0;
      last = tiles;
      await sleep(250);
    }
    if (steady < 4) throw new Error('still screens: the board never lay still');
    await sleep(Math.max(2500, touched + PAD_WATCH_MS - performance.now()));  // the start sound, the clock
    const board = await windows(page, seconds);
    if (shots) await page.screenshot({path: shots.board});
    return {buffer, menu: menuFigures, board};
  } finally {
    await context.close();
  }
}

async function measureYardstick(browser, url, {scale, throttle = 1, seconds, query, repeat = false}) {
  const {context, page} = await newPage(browser, scale, throttle);
  try {
    await page.goto(`${url}?${query}`);
    await until(page, () => window.twinpathFirstFrameMs !== undefined, 'the yardstick');
    await sleep(1000);
    return repeat ? await windows(page, seconds) : await window_(page, seconds);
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
    return await windows(page, seconds);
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
    // The picture alone, and the picture on a page that reads the Gamepad API once, as a page
    // that can be played with a pad must (the browser then polls its pads for as long as the
    // page is shown).
    for (const name of ['menu', 'board'])
      for (const [file, script] of [[name, ''], [`${name}-pad`, '<script>navigator.getGamepads();</script>']])
        fs.writeFileSync(path.join(dir, `${file}.html`),
          '<!doctype html><html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">' +
          '<style>html,body{margin:0;height:100%;background:#000}img{width:100%;height:100%;display:block}</style></head>' +
          `<body><img src="${name}.png" alt="">${script}</body></html>`);
    const shots = {menu: path.join(dir, 'menu.png'), board: path.join(dir, 'board.png')};
    const at3 = await measureGame(browser, game, {scale: 3, seconds, shots});
    const still3 = await measureGame(browser, game, {scale: 3, seconds, reducedMotion: true});
    const size = `w=${at3.buffer.width}&h=${at3.buffer.height}`;
    const out = {buffer3: at3.buffer, scale3: {}, scale1: {}};
    for (const screen of ['menu', 'board']) {
      const g = at3[screen];
      const areas = (w) => w.areas.map((a) => a.join(',')).join(';');
      const st = still3[screen];
      out.scale3[screen] = {
        game: g,
        stilled: st,
        // What the stilled screen still draws by itself (the board's clock, a second at a time).
        stilledSteps: st.drawnFps > 0 && st.areas.length > 0 ? await measureYardstick(browser, yardstick,
          {scale: 3, seconds, query: `areas=${areas(st)}&rate=${st.drawnFps}&${size}`, repeat: true}) : null,
        quads: await measureYardstick(browser, yardstick, {scale: 3, seconds, query: `quads=${g.quads}&${size}`}),
        ornaments: await measureYardstick(browser, yardstick,
          {scale: 3, seconds, query: `areas=${areas(g)}&rate=${g.drawnFps}&${size}`, repeat: true}),
        picture: await measurePicture(browser, `${pictures}${screen}.html`, 3, seconds),
        padPicture: await measurePicture(browser, `${pictures}${screen}-pad.html`, 3, seconds),
      };
    }
    for (const throttle of [1, 4]) {
      const at1 = await measureGame(browser, game, {scale: 1, throttle, seconds, menu: false});
      out.scale1[`cpu${throttle}x`] = {
        game: at1.board,
        quads: await measureYardstick(browser, yardstick,
          {scale: 1, throttle, seconds, query: `quads=${at1.board.quads}&w=${at1.buffer.width}&h=${at1.buffer.height}`}),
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
  const cpu = (w) => `${w.cpu} (${w.cpuRange[0]}-${w.cpuRange[1]})`;
  for (const screen of ['menu', 'board']) {
    const {game, stilled, stilledSteps, quads, ornaments, picture, padPicture} = f.scale3[screen];
    const name = `still ${screen}, scale 3 (buffer ${b.width}x${b.height}, ${quads.quads} quads)`;
    rows.push([`${name}: game frames / frames drawn per second (yardstick: its frames, all drawn)`,
      `${game.gameFps} / ${game.drawnFps}`, `${quads.drawnFps}`, ratio(game.gameFps, quads.drawnFps), '>= 0.9x']);
    rows.push([`${screen}: game seconds per second; animation frames the loop asked for, per second`,
      `${game.gameTimePerSecond}; ${game.askedFps}`, `-; ${quads.askedFps}`, '', '']);
    rows.push([`${screen}: time between drawn frames, median / p95, ms`, `${game.gapMedianMs} / ${game.gapP95Ms}`,
      `${quads.gapMedianMs} / ${quads.gapP95Ms}`, '', '']);
    rows.push([`${screen}: CPU s per s, all browser processes (yardstick: a static picture)`, cpu(game), cpu(picture),
      ratio(game.cpu, picture.cpu), '<= 1.5x']);
    rows.push([`${screen}: the same, yardstick: a page drawing the same ornament steps (${game.areas.length} areas, ${game.drawnFps}/s)`,
      cpu(game), cpu(ornaments), ratio(game.cpu, ornaments.cpu), '']);
    rows.push([`${screen}: the same, yardstick: the page drawing the quads every frame`, cpu(game), `${quads.cpu}`,
      ratio(game.cpu, quads.cpu), '']);
    rows.push([`${screen}, motion stilled: frames drawn per second; CPU s per s (yardstick: a static picture)`,
      `${stilled.drawnFps}; ${cpu(stilled)}`, cpu(picture), ratio(stilled.cpu, picture.cpu), '<= 1.5x']);
    if (stilledSteps)
      rows.push([`${screen}, motion stilled: the same, yardstick: a page drawing the same steps (${stilled.areas.length} area, ${stilled.drawnFps}/s)`,
        cpu(stilled), cpu(stilledSteps), ratio(stilled.cpu, stilledSteps.cpu), '']);
    rows.push([`${screen}, motion stilled: the same, yardstick: a static picture on a page that reads the Gamepad API`,
      cpu(stilled), cpu(padPicture), ratio(stilled.cpu, padPicture.cpu), '']);
  }
  for (const [key, v] of Object.entries(f.scale1)) {
    rows.push([`still board, scale 1, CPU ${key.slice(3)}: game frames / drawn per second`,
      `${v.game.gameFps} / ${v.game.drawnFps}`, `${v.quads.drawnFps}`, ratio(v.game.gameFps, v.quads.drawnFps), '>= 0.9x']);
  }
  return rows;
}

function ratio(a, b) {
  if (!(b > 0)) return a > 0 ? 'inf' : '-';
  return `${(a / b).toFixed(2)}x`;
}
