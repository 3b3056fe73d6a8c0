// Plays the web build in Debian's Chromium with phone emulation, by touch: the menu, an easy
// game of three boards cleared tap by tap on a phone with a notch, the records after a reload, a
// second tab that keeps the first one's records, a game ending with a new best while another tab
// holds the storage lock, storage that cannot be read, is damaged or is far too large, the
// pause while the page is hidden (its cover shown when the page comes back), a gamepad that
// pauses and resumes, and a start without network from the service worker's copy; new versions
// deployed to a player who has the game (updates.mjs: one version whole at every start); the
// first screens drawn whole in English and in Chinese before the rest of the game arrives; the
// sound a removed pair starts, none with the sound off, the output resting in silence and while
// the page is hidden (sound.mjs).
// Then, on every screen shape a player holds (phones upright from 9:16 to 9:20, a tablet either
// way, a phone held sideways, a desktop browser), in both modes: the game covers the whole page
// with nothing black along its edges, every tile's corners and the margin ring lie in the free
// part of the screen, the smallest tile is measured and held to its target, the ornaments stand
// whole on screen, every button is large enough for a finger and every label for an eye, the
// help picture (and the final panel of the game above) lies whole above the ad banner, and the
// menu's title and the play screen's ring are seen to move. All of that on the test page (--site), which answers the test's queries; the page
// players get (--players-site) is held to answering none: no test query in its scripts, none of
// their JSON in its program, nothing of them on the running page, and its first visit measured.
//
// node play_test.mjs --site DIR --players-site DIR --out DIR [--chromium PATH] [--modules DIR]
// Writes menu.png, play.png, paused.png, final.png and a menu, help and play picture of every
// shape into --out,
// and figures.json with the measurements.
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const site = path.resolve(option('--site', 'site-test'));
const playersSite = path.resolve(option('--players-site', 'site'));
const out = path.resolve(option('--out', '.'));
const chromiumPath = option('--chromium', '/usr/bin/chromium');
const modules = option('--modules', here);
const screensDir = option('--screens', '');
const appId = option('--app-id', '');
const {chromium} = createRequire(path.join(path.resolve(modules), 'x.js'))('playwright-core');
const {startServer} = await import(path.join(here, '..', '..', 'web', 'serve.mjs'));
const {deviceStandIns, deviceLog, checkPanels, checkReducedMotion, holdTheRest} =
  await import(path.join(here, 'comforts.mjs'));
const {checkUpdates} = await import(path.join(here, 'updates.mjs'));
const {soundStandIn, soundNow, checkSound} = await import(path.join(here, 'sound.mjs'));

const PHONE = {width: 390, height: 844};
// The notch and the home indicator of the phone of the main game, in CSS pixels.
const NOTCH = {top: 47, bottom: 34};
// Shapes and, where they were measured before, the smallest tap targets wanted (CSS pixels);
// elsewhere at least the 24 x 24 of WCAG 2.2 (success criterion 2.5.8). (The other phone measured
// before, 360 x 740, is held to its targets by the framing test of the same engine.) The phone
// held sideways has its notch at a side and its home indicator at the foot.
const SHAPES = [
  {name: '9:19.5', width: 390, height: 844, easy: [38, 34], hard: [32, 27]},
  {name: '9:18.5', width: 360, height: 740},
  {name: '9:20', width: 360, height: 800},
  {name: '9:20 large', width: 412, height: 915},
  {name: '9:16', width: 360, height: 640},
  {name: '3:4', width: 768, height: 1024},
  {name: '4:3 tablet held sideways', width: 1024, height: 768},
  // Its board has the whole height, some 369 px for a hard board's twelve rows and the margin
  // ring: a little under 24 px a row (the framing test holds the same).
  {name: '19.5:9 phone held sideways', width: 844, height: 390, notch: {top: 0, right: 47, bottom: 21, left: 47},
    easy: [40, 30], hard: [32, 23.5]},
  {name: '16:9 desktop browser', width: 1280, height: 720},
];
// The smallest button a finger is sure to hit (CSS pixels): 44 on a phone held upright; held
// sideways the screen's height is short, and 32 is what is asked there (the 24 of WCAG 2.2's
// success criterion 2.5.8 is the floor). Letters at least 11 CSS pixels, as drawn.
const leastButton = (view) => (view.width > view.height ? 32 : 44);
const LEAST_TEXT = 11;
const failures = [];
const figures = {};

function check(ok, what) {
  if (!ok) {
    failures.push(what);
    console.log('FAILED: ' + what);
  }
  return ok;
}

function fail(what) {
  throw new Error(what);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits for `fn` (run on the page with `arg`) to give a truthy value, and returns it. The time
// limit is the machine's and only ends a test that went wrong: what the game takes its time
// over is waited for in the game's own time and frames (passGameTime, withinFrames), of which a
// loaded machine runs fewer in a second.
async function until(page, fn, arg, what, timeout = 60000) {
  let handle;
  try {
    handle = await page.waitForFunction(fn, arg, {timeout, polling: 50});
  } catch (e) {
    fail('timed out waiting for ' + what);
  }
  return handle.jsonValue();
}

// Whether `fn` comes true within the time limit (a check's own question, not a step to wait for).
async function eventually(page, fn, arg, timeout = 60000) {
  try {
    await page.waitForFunction(fn, arg, {timeout, polling: 50});
    return true;
  } catch (e) {
    return false;
  }
}

// Node's side of the same: `fn` polled here until it is true or the time limit passes.
async function settled(fn, timeout = 60000) {
  for (const end = Date.now() + timeout; !fn() && Date.now() < end;) await sleep(50);
  return fn();
}

const state = (page) => page.evaluate(() => Module.twinpathState());

// Waits until the game has run `seconds` more of its own time and at least `frames` more frames
// (its locks and animations count in that time). Not while it is paused: its time stands still.
async function passGameTime(page, seconds, frames = 2) {
  const s = await state(page);
  await until(page, ([f, t]) => {
    const now = Module.twinpathState();
    return now.frame >= f && now.time >= t;
  }, [s.frame + frames, s.time + seconds], `${seconds} s of the game's time`, 180000);
}

// What `fn` (run on the page with `arg`) gives once it is truthy, or false when the game has run
// `frames` more frames and `seconds` more of its own time without it: for something the game
// does within a few frames or not at all.
async function withinFrames(page, fn, arg, {frames = 2, seconds = 0} = {}, what = 'the game') {
  const start = await state(page);
  for (const end = Date.now() + 180000; Date.now() < end;) {
    const s = await state(page);  // read first: `fn` below sees this frame or a later one
    const v = await page.evaluate(fn, arg);
    if (v) return v;
    if (s.frame >= start.frame + frames && s.time >= start.time + seconds) return false;
    await sleep(30);
  }
  fail('timed out waiting for ' + what);
}
const labels = (page) => page.evaluate(() => Module.twinpathLabels());
const buttons = (page) => page.evaluate(() => Module.twinpathButtons());
const storedPrefs = (page, key = 'twinpath.prefs') =>
  page.evaluate((k) => localStorage.getItem(k) || '', key);
// Every stored key of the game with its text.
const storedKeys = (page) => page.evaluate(() => {
  const out = {};
  for (let i = 0; i < localStorage.length; ++i) {
    const k = localStorage.key(i);
    if (k.startsWith('twinpath.prefs')) out[k] = localStorage.getItem(k);
  }
  return out;
});

// Tiles on the board ("MJ:slot:x:y"; a removed one is renamed "D..."), with their cells and
// slots decoded (a re-deal moves a tile to another cell and names it after that cell; its slot
// stays); only those a tap would reach when `pickableOnly`.
function boardTiles(tiles, pickableOnly = true) {
  return tiles
    .filter((t) => t.name.startsWith('M') && (t.pickable || !pickableOnly))
    .map((t) => {
      const parts = t.name.split(':');
      return {...t, slot: parts[1], cx: Number(parts[2]), cy: Number(parts[3])};
    });
}

async function liveTiles(page, pickableOnly = true) {
  return boardTiles(await page.evaluate(() => Module.twinpathTiles()), pickableOnly);
}

// The tiles, the labels and the game's clock as one frame left them (read in one go: a frame
// between two reads would make them disagree).
async function boardNow(page) {
  const now = await page.evaluate(() => ({tiles: Module.twinpathTiles(), labels: Module.twinpathLabels(),
    state: Module.twinpathState()}));
  return {...now, all: boardTiles(now.tiles, false), pickable: boardTiles(now.tiles, true)};
}

let tileTaps = 0;
async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
}
async function tapTile(page, tile) {
  ++tileTaps;
  await tap(page, tile.x, tile.y);
}

async function tapButton(page, operation, argument) {
  const all = await buttons(page);
  const b = all.find((b) => b.operation === operation && (argument === undefined || b.argument === argument));
  if (!b) fail(`no button ${operation} ${argument ?? ''} on screen`);
  await tap(page, b.x + b.w / 2, b.y + b.h / 2);
}

// Returns the game's time when the menu was first seen.
async function openPage(page, url) {
  await page.goto(url);
  await until(page, () => window.twinpathFirstFrameMs !== undefined, null, 'the first frame');
  return (await until(page, () => {
    const s = Module.twinpathState();
    return s.scene === 'Menu' && Module.twinpathButtons().some((b) => b.operation === 'OnButtonPlay') && {time: s.time};
  }, null, 'the menu')).time;
}

// The simulated interstitial covers the screen a few frames after a game starts (when one has
// loaded); a tap closes it.
async function closeInterstitial(page) {
  const view = page.viewportSize();
  const shown = () => Object.keys(Module.twinpathLabels()).some((k) => k.startsWith('TestAdInterstitial'));
  if (!(await withinFrames(page, shown, null, {frames: 10, seconds: 0.5}, 'the interstitial'))) return;  // none had loaded
  for (let i = 0; i < 100; ++i) {
    await tap(page, view.width / 2, view.height / 2);
    // Its answer before the next tap, which would reach the board beneath once it is gone.
    if (await withinFrames(page, () => !Object.keys(Module.twinpathLabels()).some((k) => k.startsWith('TestAdInterstitial')),
      null, {frames: 6, seconds: 0.3}, 'the interstitial to close')) return;
  }
  fail('the interstitial did not close');
}

// Whether a straight run of cells between two cells (exclusive) is free of tiles.
function clearRun(occupied, x0, y0, x1, y1) {
  const dx = Math.sign(x1 - x0), dy = Math.sign(y1 - y0);
  for (let x = x0 + dx, y = y0 + dy; x !== x1 || y !== y1; x += dx, y += dy)
    if (occupied.has(`${x},${y}`)) return false;
  return true;
}

// The connection rule as far as the tiles tell it (obstacles are not known here, so a pair this
// accepts may still be refused by the game): at most two turns through cells without tiles,
// the one-cell margin around the tiles included.
function looksConnectable(a, b, tiles) {
  const occupied = new Set(tiles.map((t) => `${t.cx},${t.cy}`));
  occupied.delete(`${a.cx},${a.cy}`);
  occupied.delete(`${b.cx},${b.cy}`);
  const xs = tiles.map((t) => t.cx), ys = tiles.map((t) => t.cy);
  const minX = Math.min(...xs) - 1, maxX = Math.max(...xs) + 1;
  const minY = Math.min(...ys) - 1, maxY = Math.max(...ys) + 1;
  const free = (x, y) => !occupied.has(`${x},${y}`);
  const straight = (x0, y0, x1, y1) => (x0 === x1 || y0 === y1) && clearRun(occupied, x0, y0, x1, y1);
  if (straight(a.cx, a.cy, b.cx, b.cy)) return true;
  // one turn
  if (free(a.cx, b.cy) && straight(a.cx, a.cy, a.cx, b.cy) && straight(a.cx, b.cy, b.cx, b.cy)) return true;
  if (free(b.cx, a.cy) && straight(a.cx, a.cy, b.cx, a.cy) && straight(b.cx, a.cy, b.cx, b.cy)) return true;
  // two turns: leave along a row or a column to a free corner, then one turn to b
  for (let x = minX; x <= maxX; ++x) {
    if (x === a.cx || !free(x, a.cy) || !free(x, b.cy)) continue;
    if (straight(a.cx, a.cy, x, a.cy) && clearRun(occupied, x, a.cy, x, b.cy) && straight(x, b.cy, b.cx, b.cy))
      return true;
  }
  for (let y = minY; y <= maxY; ++y) {
    if (y === a.cy || !free(a.cx, y) || !free(b.cx, y)) continue;
    if (straight(a.cx, a.cy, a.cx, y) && clearRun(occupied, a.cx, y, b.cx, y) && straight(b.cx, y, b.cx, b.cy))
      return true;
  }
  return false;
}

function candidatePairs(tiles, refused) {
  const likely = [], others = [];
  for (let i = 0; i < tiles.length; ++i)
    for (let j = i + 1; j < tiles.length; ++j) {
      const a = tiles[i], b = tiles[j];
      if (a.face !== b.face || refused.has(a.name + '|' + b.name)) continue;
      (looksConnectable(a, b, tiles) ? likely : others).push([a, b]);
    }
  return likely.concat(others);
}

const tileCount = (l) => l['MenuPanel/Canvas/TextTiles'];
const pairCount = (l) => l['MenuPanel/Canvas/TextPair'];

// Clears the board in play by tapping pairs; checks the tile and pair labels as they change.
async function clearBoard(page, board, onFirstPair) {
  const refused = new Set();
  let removed = 0;
  for (let attempt = 0; attempt < 400; ++attempt) {
    const before = await boardNow(page);
    const onBoard = before.all.length;
    if (onBoard === 0) {
      if (removed === 0) {
        console.log(`board ${board}: nothing to tap; label ${tileCount(before.labels)}; ${before.tiles.length} cards, e.g. ${JSON.stringify(before.tiles.slice(0, 3))}`);
        await page.screenshot({path: path.join(out, `board${board}-empty.png`)});
      }
      break;
    }
    check(Number(tileCount(before.labels)) === onBoard,
      `board ${board}: tile label ${tileCount(before.labels)} shows the ${onBoard} tiles on the board`);
    const pairs = candidatePairs(before.pickable, refused);
    if (pairs.length === 0) {
      // Nothing left to try (or the tiles of a re-deal still growing in): the board re-deals by
      // itself when no pair remains; wait for it.
      refused.clear();
      await passGameTime(page, 0.5);
      continue;
    }
    const [a, b] = pairs[0];
    await tapTile(page, a);
    await passGameTime(page, 0.16);  // the first tap taken before the second comes
    await tapTile(page, b);
    // The game takes a tap in its next frame. Its answer: the pair gone (the tiles' slots, as a
    // re-deal renames the tiles it moves), or the pair still there some frames later (refused,
    // or tapped while the board took no taps).
    const goneAt = await withinFrames(page, ([sa, sb]) => {
      const slots = Module.twinpathTiles().filter((t) => t.name.startsWith('M')).map((t) => t.name.split(':')[1]);
      return !slots.includes(sa) && !slots.includes(sb) && Module.twinpathState().frame;
    }, [a.slot, b.slot], {frames: 6, seconds: 0.25}, `board ${board}: the answer to a pair's taps`);
    if (!goneAt) {
      refused.add(a.name + '|' + b.name);
      continue;
    }
    ++removed;
    refused.clear();
    const left = onBoard - 2;
    if (left > 0) {
      // The tile label of the frame that removed the pair against that frame's tiles; the pair
      // count is published a frame after the removal.
      const {label, tiles, pair} = await until(page, (f) => {
        const s = Module.twinpathState(), l = Module.twinpathLabels();
        const tiles = Module.twinpathTiles().filter((t) => t.name.startsWith('M')).length;
        const label = l['MenuPanel/Canvas/TextTiles'];
        return s.frame >= f && label === String(tiles) && {label, tiles, pair: l['MenuPanel/Canvas/TextPair']};
      }, goneAt + 2, `board ${board}: the tile label to show the ${left} tiles left`);
      check(tiles === left, `board ${board}: a pair removed leaves ${left} tiles (${tiles}, label ${label})`);
      check(/^\d+$/.test(pair), `board ${board}: pair label is a count (${pair})`);
    }
    await passGameTime(page, 0.15);  // the board takes no tap for a moment after a pair goes
    if (removed === 1 && onFirstPair) await onFirstPair();
  }
  check(removed > 0, `board ${board}: pairs were removed by taps`);
  return removed;
}

// A board is in play when its tiles are laid out: every tile the label counts can be tapped and
// none of them moves any more (a new board's tiles fly in to their cells), over a stretch of the
// game's time and frames.
async function waitBoardInPlay(page, board) {
  let last = '', since = null;
  for (const end = Date.now() + 180000; Date.now() < end;) {
    const {labels, pickable, state} = await boardNow(page);
    const l = tileCount(labels);
    const now = pickable.map((t) => `${t.name}@${Math.round(t.x)},${Math.round(t.y)}`).sort().join(' ');
    const ready = l && l !== '0' && Number(l) === pickable.length && now === last;
    since = ready ? since || state : null;
    last = now;
    if (since && state.frame >= since.frame + 6 && state.time >= since.time + 0.3) return;
    await sleep(100);
  }
  await page.screenshot({path: path.join(out, `board${board}-not-ready.png`)});
  fail(`board ${board} never came into play`);
}

const coverShown = async (page) => Object.keys(await labels(page)).some((k) => k.startsWith('PauseCover/'));

// Hidden page: no game time passes; shown again, the game waits behind its pause cover with its
// clock stopped, until the cover's button is tapped; then it goes on.
async function checkPauseWhileHidden(page) {
  // Returns the page's clock (ms) at the change.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
    return performance.now();
  }, hidden);
  await setHidden(true);
  const t0 = (await state(page)).time;
  await sleep(1200);
  const t1 = (await state(page)).time;
  const shownAt = await setHidden(false);
  // The first frame the page is seen again shows the cover: that frame's time is the only play
  // time there is, and it is no longer than the page has been seen.
  const covered = await eventually(page, () => Object.keys(Module.twinpathLabels()).some((k) => k.startsWith('PauseCover/')));
  const {time: tc, seen} = await page.evaluate((at) => ({time: Module.twinpathState().time, seen: (performance.now() - at) / 1000}), shownAt);
  await passGameTime(page, 0, 10);
  await sleep(600);
  const t2 = (await state(page)).time;
  check(t1 - t0 < 0.05, `game time stands still while hidden (${t0} -> ${t1})`);
  check(covered && await coverShown(page), 'the pause cover shows when the page is seen again');
  check(tc - t1 <= seen + 0.02, `no more game time passes than the page has been seen (${t1} -> ${tc} in ${seen.toFixed(3)} s)`);
  check(t2 - tc < 0.02, `game time stands still behind the cover (${tc} -> ${t2})`);
  await page.screenshot({path: path.join(out, 'paused.png')});
  const resumedAt = await page.evaluate(() => performance.now());
  await tapButton(page, 'OnButtonResume');
  const uncovered = await eventually(page, () => !Object.keys(Module.twinpathLabels()).some((k) => k.startsWith('PauseCover/')));
  const goesOn = await eventually(page, (t) => Module.twinpathState().time >= t + 0.3, t2);
  const {time: t3, real} = await page.evaluate((at) => ({time: Module.twinpathState().time, real: (performance.now() - at) / 1000}), resumedAt);
  check(uncovered, 'the cover goes with a tap of its button');
  // The time behind the cover is not made up at once: the game's time runs no faster than the
  // page's clock, give or take the one frame in which it went on.
  check(goesOn && t3 - t2 <= real + 0.27, `game time goes on once resumed (${t2} -> ${t3} in ${real.toFixed(3)} s)`);
}

// A gamepad through the page's Gamepad API (a pad of the standard layout, made up on the page,
// announced as a browser announces a pad at its first press): Start pauses, A presses the cover's
// button in focus and resumes.
async function checkGamepad(page) {
  await page.evaluate(() => {
    const pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
      buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
    window.twinpathPad = pad;
    navigator.getGamepads = () => [pad];
    const connected = new Event('gamepadconnected');
    connected.gamepad = pad;
    window.dispatchEvent(connected);
  });
  // The game reads the pad once a frame: a button is held for a few of its frames, then let go
  // for a few.
  const press = async (i) => {
    const set = (down) => page.evaluate(([b, d]) => {
      const pad = window.twinpathPad;
      pad.buttons[b] = {pressed: d, touched: d, value: d ? 1 : 0};
      pad.timestamp += 1;
    }, [i, down]);
    await set(true);
    await passGameTime(page, 0, 3);
    await sleep(200);
    await set(false);
    await passGameTime(page, 0, 3);
    await sleep(200);
  };
  await press(9);  // Start
  check(await coverShown(page), 'the pad\'s Start pauses the game');
  const t0 = (await state(page)).time;
  await sleep(400);
  check((await state(page)).time - t0 < 0.05, 'no game time passes while paused by the pad');
  await press(0);  // A, on the cover's Resume
  check(!(await coverShown(page)), 'the pad\'s A on the cover resumes the game');
}

// Frames the game ran in a second of the page's time.
async function measureFps(page) {
  await sleep(200);
  const sample = () => page.evaluate(() => [performance.now(), Module.twinpathState().frame]);
  const [t0, f0] = await sample();
  await sleep(1000);
  const [t1, f1] = await sample();
  return (f1 - f0) * 1000 / (t1 - t0);
}

// From the menu: a game started, the sound switched once its start-up lock is over, Home.
async function switchSoundAndLeave(page) {
  await tapButton(page, 'OnButtonPlay', 0);
  await until(page, () => Module.twinpathState().scene === 'MainGame' && Module.twinpathState().started, null, 'the play scene');
  const started = (await state(page)).time;
  await closeInterstitial(page);
  // The hint and sound buttons wait out their start-up lock, in the game's time.
  await until(page, (t) => Module.twinpathState().time >= t, started + 3.5, 'the end of the start-up lock');
  const sound = () => page.evaluate(() => Module.twinpathButtons().filter((b) => b.operation === 'OnButtonSound').map((b) => b.path).join());
  const shown = await sound();
  await tapButton(page, 'OnButtonSound');  // whichever of on and off is shown
  await until(page, (was) => Module.twinpathButtons().filter((b) => b.operation === 'OnButtonSound').map((b) => b.path).join() !== was,
    shown, 'the other sound button');
  await passGameTime(page, 0.3);
  await tapButton(page, 'OnButtonHome');
  await until(page, () => Module.twinpathState().scene === 'Menu', null, 'the menu after Home');
  await sleep(300);  // the write waits for the lock between tabs
}

// Two screenshots compared in the page itself: the mean colour change inside a box (CSS pixels),
// and the share of black pixels along each edge of the second one.
async function comparePictures(page, before, after, box) {
  return page.evaluate(async ({a, b, box, ratio}) => {
    async function load(data) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    }
    const p = await load(a), q = await load(b);
    const x0 = Math.max(0, Math.floor(box[0] * ratio)), y0 = Math.max(0, Math.floor(box[1] * ratio));
    const x1 = Math.min(p.width, Math.ceil(box[2] * ratio)), y1 = Math.min(p.height, Math.ceil(box[3] * ratio));
    let sum = 0, n = 0;
    for (let y = y0; y < y1; ++y)
      for (let x = x0; x < x1; ++x) {
        const i = (y * p.width + x) * 4;
        sum += Math.abs(p.data[i] - q.data[i]) + Math.abs(p.data[i + 1] - q.data[i + 1]) +
               Math.abs(p.data[i + 2] - q.data[i + 2]);
        n += 3;
      }
    const black = (x, y) => {
      const i = (y * q.width + x) * 4;
      return Math.max(q.data[i], q.data[i + 1], q.data[i + 2]) < 16;
    };
    const edge = (count, at) => {
      let k = 0;
      for (let i = 0; i < count; ++i) k += at(i) ? 1 : 0;
      return k / count;
    };
    const edges = {
      top: edge(q.width, (x) => black(x, 0)), bottom: edge(q.width, (x) => black(x, q.height - 1)),
      left: edge(q.height, (y) => black(0, y)), right: edge(q.height, (y) => black(q.width - 1, y)),
    };
    return {change: n ? sum / n : 0, black: Math.max(...Object.values(edges)), edges};
  }, {a: before.toString('base64'), b: after.toString('base64'), box, ratio: await page.evaluate(() => devicePixelRatio)});
}

const picture = (board, name) => (board.pictures.find((p) => p.name === name) || {}).box;
const union = (a, b) => [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];

// The board in play: its tiles' corners and the margin ring inside the free area, which lies
// on the page, inside the safe area, below the top panel. Returns the smallest tap target.
async function checkBoardFrame(page, where) {
  const board = await page.evaluate(() => Module.twinpathBoard());
  const view = page.viewportSize();
  const [l, t, r, b] = board.area || [];
  check(board.area && l >= 0 && t >= 0 && r <= view.width + 0.5 && b <= view.height + 0.5,
    `${where}: the free area ${JSON.stringify(board.area)} lies on the page`);
  check(board.tiles.length >= 10 && board.margin.length >= 20,
    `${where}: ${board.tiles.length} tiles and ${board.margin.length} margin cells measured`);
  const within = ([x, y]) => x >= l - 1 && x <= r + 1 && y >= t - 1 && y <= b + 1;
  const outside = board.tiles.filter((tile) => !tile.corners.every(within)).map((tile) => tile.name);
  check(outside.length === 0, `${where}: every tile's four corners in the free area (outside: ${outside})`);
  const marginOut = board.margin.filter((p) => !within(p));
  check(marginOut.length === 0, `${where}: the margin ring in the free area (outside: ${JSON.stringify(marginOut)})`);
  const w = Math.min(...board.tiles.map((tile) => tile.tapW));
  const h = Math.min(...board.tiles.map((tile) => tile.tapH));
  return {w: Math.round(w * 10) / 10, h: Math.round(h * 10) / 10, board};
}

// A phone's notch and home indicator: the page measures them as env(safe-area-inset-*), which the
// emulation does not give, so they are set on the page's probe.
async function setNotch(context, notch) {
  await context.addInitScript((n) => {
    document.addEventListener('DOMContentLoaded', () => {
      const s = document.createElement('style');
      s.textContent = `#safe-area { padding: ${n.top || 0}px ${n.right || 0}px ${n.bottom || 0}px ${n.left || 0}px !important; }`;
      document.head.appendChild(s);
    });
  }, notch);
}

const within = (b, [l, t, r, bottom]) => b.x >= l - 0.5 && b.y >= t - 0.5 && b.x + b.w <= r + 0.5 && b.y + b.h <= bottom + 0.5;
const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

// Every button a finger can hit and every label an eye can read, all on the safe area. The
// letters are measured with the game's own font, as the renderer draws a label that would spill
// out of its box smaller.
async function checkControls(page, where) {
  const view = page.viewportSize();
  const layout = await page.evaluate(async () => {
    if (!window.twinpathUiFont) {
      const face = new FontFace('TwinpathUi', Module.pageFiles['/assets/fonts/ui.ttf']);
      await face.load();
      document.fonts.add(face);
      window.twinpathUiFont = true;
    }
    const ctx = document.createElement('canvas').getContext('2d');
    const layout = Module.twinpathLayout();
    for (const t of layout.texts) {
      ctx.font = `${t.px}px TwinpathUi`;
      const widest = Math.max(...t.text.split('\n').map((l) => ctx.measureText(l).width));
      t.drawn = widest > t.w ? t.px * t.w / widest : t.px;
    }
    return layout;
  });
  const least = leastButton(view);
  const all = await buttons(page);
  check(all.length >= 2, `${where}: ${all.length} buttons on screen`);
  const small = all.filter((b) => Math.min(b.w, b.h) < least || !within(b, layout.safe));
  check(small.length === 0, `${where}: every button at least ${least}x${least} CSS px and on the safe area (${small.map((b) => `${b.path} ${b.w}x${b.h} at ${b.x},${b.y}`).join('; ')})`);
  const texts = layout.texts.filter((t) => !t.path.startsWith('TestAd'));  // the ad network's own
  const unread = texts.filter((t) => t.drawn < LEAST_TEXT - 0.05 || !within(t, layout.safe));
  check(unread.length === 0, `${where}: every label drawn at least ${LEAST_TEXT} CSS px high on the safe area (${unread.map((t) => `"${t.text}" ${t.drawn.toFixed(1)} px`).join('; ')})`);
  const smallest = Math.min(...all.map((b) => Math.min(b.w, b.h)));
  const letters = Math.min(...texts.map((t) => t.drawn));
  figures.controls = figures.controls || {};
  figures.controls[where] = {button: Math.round(smallest * 10) / 10, letters: Math.round(letters * 10) / 10};
  return layout;
}

// A picture of the interface (`name`, its shape kept where it is drawn so) whole within the safe
// area above the ad banner's strip, while the banner shows and covers none of it.
async function checkAboveBanner(page, where, name) {
  await until(page, () => Module.twinpathLayout().images.some((i) => i.path.startsWith('TestAdBanner')), null,
    `${where}: the banner`);
  const layout = await page.evaluate(() => Module.twinpathLayout());
  const image = layout.images.find((i) => i.path.endsWith('/' + name));
  const banner = layout.images.find((i) => i.path.startsWith('TestAdBanner'));
  if (!check(image, `${where}: ${name} is shown`)) return;
  let box = {x: image.x, y: image.y, w: image.w, h: image.h};
  if (image.keepsShape && image.pictureW > 0 && image.pictureH > 0) {
    const aspect = image.pictureW / image.pictureH;
    box = box.w / box.h > aspect
      ? {x: box.x + (box.w - box.h * aspect) / 2, y: box.y, w: box.h * aspect, h: box.h}
      : {x: box.x, y: box.y + (box.h - box.w / aspect) / 2, w: box.w, h: box.w / aspect};
  }
  const [l, t, r, b] = layout.safe;
  const free = [l, t, r, b - layout.banner];
  check(within(box, free) && !overlaps(box, banner),
    `${where}: ${name} ${JSON.stringify(box)} lies whole in the safe area above the banner (${JSON.stringify(free)}, banner at ${banner.y})`);
}

// The help picture, opened from the menu and closed by a tap away from the buttons.
async function checkHelp(page, where, file) {
  await tapButton(page, 'OnButtonHelp');
  await until(page, () => Module.twinpathLayout().images.some((i) => i.path.endsWith('/HelpImage')), null,
    `${where}: the help picture`);
  const opened = (await state(page)).time;
  await passGameTime(page, 0.3);
  await checkAboveBanner(page, `${where} help`, 'HelpImage');
  await page.screenshot({path: path.join(out, `help-${file}.png`)});
  // The menu takes no tap for a moment after help opens.
  await until(page, (t) => Module.twinpathState().time >= t, opened + 0.9, `${where}: the help picture's lock`);
  const [, top] = (await page.evaluate(() => Module.twinpathLayout())).safe;
  await tap(page, page.viewportSize().width / 2, top + 4);
  await until(page, () => !Module.twinpathLayout().images.some((i) => i.path.endsWith('/HelpImage')), null,
    `${where}: the help picture closed`);
  await passGameTime(page, 0.9);  // and again after it closes
}

// The settings panel, opened from the menu and closed with its Back button: its buttons and
// labels as every other screen's.
async function checkSettings(page, where, file) {
  await tapButton(page, 'OnButtonSettings');
  await until(page, () => Module.twinpathButtons().some((b) => b.operation === 'OnButtonBack'), null,
    `${where}: the settings panel`);
  await passGameTime(page, 0.3);
  await checkControls(page, `${where} settings`);
  await page.screenshot({path: path.join(out, `settings-${file}.png`)});
  await tapButton(page, 'OnButtonBack');
  await until(page, () => !Module.twinpathButtons().some((b) => b.operation === 'OnButtonBack'), null,
    `${where}: the settings panel closed`);
  await passGameTime(page, 0.9);  // the menu's lock after a panel closes
}

// The ornaments around the board whole on the safe area.
function checkOrnaments(board, where) {
  const [l, t, r, b] = board.safe;
  for (const name of ['DecorRing', 'DecorStar', 'DecorLeafL', 'DecorLeafR']) {
    const box = picture(board, name);
    check(box && box[0] >= l - 1 && box[1] >= t - 1 && box[2] <= r + 1 && box[3] <= b + 1,
      `${where}: the ${name} ${JSON.stringify(box)} lies whole on the safe area ${JSON.stringify(board.safe)}`);
  }
}

// One shape: the menu and its help picture, then a game of each mode up to its first board in
// play.
async function checkShape(browser, url, shape) {
  const context = await browser.newContext({
    viewport: {width: shape.width, height: shape.height}, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  if (shape.notch) await setNotch(context, shape.notch);
  const page = await context.newPage();
  const where = `${shape.name} ${shape.width}x${shape.height}`;
  const file = `${shape.width}x${shape.height}`;
  try {
    let menuSeen = await openPage(page, url);
    const canvas = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    check(canvas.left === 0 && canvas.top === 0 && canvas.width === shape.width && canvas.height === shape.height,
      `${where}: the canvas covers the whole page (${JSON.stringify(canvas)})`);
    // The title lies tipped back for two seconds of the game's time at least, then tips forward
    // within four seconds. The first picture is taken before it moves (the page loaded again
    // where a slow machine took it too late), the second once it is over, timed from the end of
    // the first.
    let menu0, title0, t0;
    for (let attempt = 0; ; ++attempt) {
      menu0 = await page.screenshot();
      title0 = picture(await page.evaluate(() => Module.twinpathBoard()), 'TitleLogo');
      t0 = (await state(page)).time;
      if (t0 - menuSeen < 1.8 || attempt === 2) break;
      menuSeen = await openPage(page, url);
    }
    await until(page, (t) => Module.twinpathState().time >= t + 4.6, t0, `${where}: the menu's animations`);
    const menu1 = await page.screenshot({path: path.join(out, `menu-${file}.png`)});
    const title1 = picture(await page.evaluate(() => Module.twinpathBoard()), 'TitleLogo');
    check(title0 && title1, `${where}: the menu's title is on screen`);
    if (title0 && title1) {
      const seen = await comparePictures(page, menu0, menu1, union(title0, title1));
      check(seen.change > 8, `${where}: the menu's title is seen to move (${seen.change.toFixed(1)})`);
      check(seen.black <= 0.02, `${where}: no black along the menu's edges (${JSON.stringify(seen.edges)})`);
    }
    await checkControls(page, `${where} menu`);
    await checkHelp(page, where, file);
    await checkSettings(page, where, file);
    figures.shapes = figures.shapes || {};
    for (const [mode, label] of [[0, 'easy'], [1, 'hard']]) {
      if (mode === 1) {
        await tapButton(page, 'OnButtonHome');
        await until(page, () => Module.twinpathState().scene === 'Menu', null, `${where}: back to the menu`);
        await passGameTime(page, 0.9);  // the menu's lock after it opens
      }
      await tapButton(page, 'OnButtonPlay', mode);
      await until(page, () => Module.twinpathState().scene === 'MainGame' && Module.twinpathState().started, null, `${where}: the play scene`);
      await closeInterstitial(page);
      await waitBoardInPlay(page, `${shape.width}x${shape.height}-${label}`);
      const {w, h, board} = await checkBoardFrame(page, `${where} ${label}`);
      checkOrnaments(board, `${where} ${label}`);
      await checkControls(page, `${where} ${label}`);
      const want = shape[label] || [24, 24];
      console.log(`smallest tile ${label} ${where}: ${w}x${h} CSS px (wanted at least ${want[0]}x${want[1]})`);
      figures.shapes[`${file} ${label}`] = [w, h];
      check(w >= want[0] && h >= want[1], `${where} ${label}: the smallest tile ${w}x${h} is at least ${want[0]}x${want[1]}`);
      // The ring turns while the player looks at the board: 1.5 s of the game's time from the end
      // of the first picture (a loaded machine may take a good part of that over a picture).
      const play0 = await page.screenshot({path: path.join(out, `play-${file}-${label}.png`)});
      const t1 = (await state(page)).time;
      const ring0 = picture(board, 'DecorRing');
      await until(page, (t) => Module.twinpathState().time >= t + 1.5, t1, `${where} ${label}: 1.5 s of play`);
      const play1 = await page.screenshot();
      const ring1 = picture(await page.evaluate(() => Module.twinpathBoard()), 'DecorRing');
      check(ring0 && ring1, `${where} ${label}: the ring is on screen`);
      if (ring0 && ring1) {
        const seen = await comparePictures(page, play0, play1, union(ring0, ring1));
        check(seen.change > 3, `${where} ${label}: the ring is seen to turn (${seen.change.toFixed(1)})`);
        check(seen.black <= 0.02, `${where} ${label}: no black along the play screen's edges (${JSON.stringify(seen.edges)})`);
      }
    }
  } finally {
    await context.close();
  }
}

// A first visit in a language: the menu is drawn whole, its logo included, while the rest of the
// game is held back, and only that language's package of the first screens was fetched.
async function checkFirstScreensIn(browser, url, locale, language) {
  const context = await browser.newContext({
    viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true, locale,
  });
  const page = await context.newPage();
  const asked = [];
  const logs = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  page.on('console', (m) => logs.push(m.text()));
  const release = await holdTheRest(page);
  try {
    await page.goto(url + '?log');
    await until(page, () => window.twinpathMenuShownMs !== undefined, null,
      `the ${language} menu drawn whole before the rest of the game`);
    check(logs.includes(`Lang = ${language}`), `the page read the browser's ${locale} as ${language}`);
    const other = language === 'Chinese' ? 'English' : 'Chinese';
    check(asked.includes(`/twinpath-${language}.data`) && !asked.includes(`/twinpath-${other}.data`),
      `a ${language} first visit fetches its own pictures only (${asked.filter((p) => /twinpath-/.test(p)).join(' ')})`);
    await page.screenshot({path: path.join(out, `menu-${language}.png`)});
  } finally {
    release();
    await context.close();
  }
}

// What the test page has and the player's page must not: the queries' names in the scripts, the
// JSON keys of their answers in the program.
const QUERY_NAMES = /tp_query_|tp_play_games|twinpath(Tiles|Buttons|Labels|Layout|State|Board|PlayGames)\b/;
const QUERY_KEYS = ['"pickable":', '"operation":', '"tapW":', '"corners":', '"started":'];

function testQueriesIn(folder) {
  const found = [];
  for (const name of fs.readdirSync(folder)) {
    const file = path.join(folder, name);
    if (name.endsWith('.js')) {
      const m = QUERY_NAMES.exec(fs.readFileSync(file, 'utf8'));
      if (m) found.push(`${name}: ${m[0]}`);
    } else if (name.endsWith('.wasm')) {
      const program = fs.readFileSync(file);
      for (const key of QUERY_KEYS) if (program.includes(key)) found.push(`${name}: ${key}`);
    }
  }
  return found;
}

// The page players get: none of the test page's queries, in its files or on the running page;
// it starts and shows the menu whole. Its first visit gives the figures of what a player's
// first visit downloads.
async function checkPlayersPage(browser) {
  check(testQueriesIn(site).length === QUERY_KEYS.length + 1, `the test page's files have the queries (${testQueriesIn(site).join(', ')})`);
  const left = testQueriesIn(playersSite);
  check(left.length === 0, `the player's page has no test query (${left.join(', ')})`);
  const server = await startServer(playersSite, '127.0.0.1', 0);
  const context = await browser.newContext({viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
  try {
    const page = await context.newPage();
    // What the server was asked for (the browser fetches a tab's icon on its own, unseen by the
    // page's requests).
    const asked = [];
    server.on('request', (request) => asked.push(new URL(request.url, 'http://server').pathname));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await until(page, () => window.twinpathFirstFrameMs !== undefined, null, "the player's page's first frame");
    figures.firstFrameMs = Math.round(await page.evaluate(() => window.twinpathFirstFrameMs));
    figures.firstVisitBytesAtFirstFrame = server.bytesSent;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(500);
    figures.firstVisitBytes = server.bytesSent;
    await until(page, () => window.twinpathMenuShownMs !== undefined, null, "the player's page's menu");
    await page.screenshot({path: path.join(out, 'menu-players-page.png')});
    // The page makes the canvas' context before the program comes, and the game draws with it:
    // it has the attributes the game asks for, above all a drawing buffer kept from frame to
    // frame (the game's partial frames draw into what the last frame left).
    const attributes = await page.evaluate(() => document.getElementById('canvas').getContext('webgl2').getContextAttributes());
    const wanted = {alpha: false, depth: true, stencil: false, antialias: false, premultipliedAlpha: false,
      preserveDrawingBuffer: true, powerPreference: 'low-power'};
    const differing = Object.keys(wanted).filter((k) => attributes[k] !== wanted[k]);
    check(differing.length === 0, `the game's WebGL context has the attributes it asks for (${differing.map((k) => `${k} ${attributes[k]}`).join(', ')})`);
    // The tab's icon is there once the game runs, asked for only after the first frame (before
    // it, it would share the network with the program), and the browser asks for no
    // /favicon.ico in its place.
    await until(page, () => performance.getEntriesByType('resource').some((e) => new URL(e.name).pathname === '/icon-tab.png'),
      null, "the tab's icon");
    const icon = await page.evaluate(() => {
      const link = document.querySelector('link[rel="icon"]');
      const asked = performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname === '/icon-tab.png');
      return {href: link && new URL(link.href).pathname, askedAt: asked ? asked.startTime : null, firstFrame: window.twinpathFirstFrameMs};
    });
    check(icon.href === '/icon-tab.png' && asked.includes('/icon-tab.png'), `the tab's icon is icon-tab.png and was asked for (${icon.href}; asked: ${asked.join(' ')})`);
    check(icon.askedAt !== null && icon.askedAt > icon.firstFrame,
      `the tab's icon is asked for after the first frame (at ${icon.askedAt && Math.round(icon.askedAt)} ms, first frame at ${Math.round(icon.firstFrame)} ms)`);
    check(!asked.includes('/favicon.ico'), `no request for /favicon.ico (${asked.join(' ')})`);
    // As served, the page names no icon file the browser would fetch at once.
    const served = await (await fetch(`http://127.0.0.1:${server.address().port}/`)).text();
    const iconLinks = served.match(/<link[^>]*rel="(shortcut )?icon"[^>]*>/g) || [];
    check(iconLinks.length === 1 && /href="data:,"/.test(iconLinks[0]),
      `the page as served names no icon file to fetch before it starts (${iconLinks.join(' ')})`);
    const exported = await page.evaluate(() => Object.keys(window).concat(Object.keys(Module))
      .filter((k) => /tp_query_|tp_play_games|^twinpath(Tiles|Buttons|Labels|Layout|State|Board|PlayGames)$/.test(k)));
    check(exported.length === 0, `the running player's page offers no test query (${exported.join(', ')})`);
  } finally {
    await context.close();
    server.close();
  }
}

// A page that cannot start says what failed, in the language the game reads, with a button
// that tries again; a browser without WebGL 2 is told it cannot run the game. The player's page,
// each case in a fresh browser profile.
async function checkFailures(browser) {
  const server = await startServer(playersSite, '127.0.0.1', 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const cases = [
    {what: 'the program', block: '**/twinpath.wasm*', locale: 'en-US', words: /could not start\..*program could not be downloaded/s},
    {what: 'the first pictures', block: '**/twinpath.data*', locale: 'en-US', words: /could not start\..*pictures could not be downloaded/s},
    {what: 'the script', block: '**/twinpath.js*', locale: 'en-US', words: /could not start\..*script could not be downloaded/s},
    {what: 'the program, in Chinese', block: '**/twinpath.wasm*', locale: 'zh-CN', words: /游戏无法启动。.*无法下载或启动游戏程序。/s},
  ];
  const failure = (page) => page.evaluate(() => {
    const box = document.getElementById('failure');
    const retry = document.getElementById('failure-retry');
    const r = retry.getBoundingClientRect();
    return {shown: !box.hidden, text: box.innerText, spinner: !!document.querySelector('.spinner'),
      retry: !retry.hidden && r.width > 0 ? {x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width, h: r.height, label: retry.innerText} : null};
  });
  try {
    for (const c of cases) {
      const context = await browser.newContext({viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true, locale: c.locale});
      context.twinpathExpectsErrors = true;
      try {
        const page = await context.newPage();
        await page.route(c.block, (route) => route.abort());
        await page.goto(url);
        await until(page, () => !document.getElementById('failure').hidden, null, `a page that lost ${c.what} to say so`);
        const f = await failure(page);
        check(c.words.test(f.text) && !f.spinner, `a page without ${c.what} says what failed, without a spinner ("${f.text.replace(/\n/g, ' / ')}")`);
        check(f.retry && f.retry.w >= 44 && f.retry.h >= 44, `its button to try again is there and large enough (${JSON.stringify(f.retry)})`);
        await page.screenshot({path: path.join(out, `failure-${c.block.replace(/\W/g, '')}-${c.locale}.png`)});
        await page.unroute(c.block);
        await page.touchscreen.tap(f.retry.x, f.retry.y);
        await until(page, () => window.twinpathMenuShownMs !== undefined, null, `the menu after trying again without ${c.what}`);
      } finally {
        await context.close();
      }
    }
    // No WebGL 2: said at once, nothing to try again, no spinner.
    const context = await browser.newContext({viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
    context.twinpathExpectsErrors = true;
    try {
      await context.addInitScript(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          return /webgl2/i.test(type) ? null : get.call(this, type, ...rest);
        };
      });
      const page = await context.newPage();
      await page.goto(url);
      await until(page, () => !document.getElementById('failure').hidden, null, 'a browser without WebGL 2 to be told');
      await sleep(1500);  // the game's own start finds no WebGL 2 either
      const f = await failure(page);
      check(/cannot run the game: it has no WebGL 2/.test(f.text) && !f.retry && !f.spinner,
        `a browser without WebGL 2 is told it cannot run the game ("${f.text.replace(/\n/g, ' / ')}")`);
      check(await page.evaluate(() => window.twinpathFirstFrameMs === undefined), 'nothing of the game was drawn without WebGL 2');
    } finally {
      await context.close();
    }
    // What fails after the first frame (the rest of the pictures and the sounds) stops nothing.
    const late = await browser.newContext({viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
    late.twinpathExpectsErrors = true;
    try {
      const page = await late.newPage();
      await page.route('**/twinpath-more.data*', (route) => route.abort());
      await page.goto(url);
      await until(page, () => window.twinpathMenuShownMs !== undefined, null, 'the menu with the rest of the game lost');
      await sleep(1500);
      const f = await failure(page);
      check(!f.shown, `the rest of the game lost after the first frame shows no failure ("${f.text}")`);
    } finally {
      await late.close();
    }
  } finally {
    server.close();
  }
}

// A page error or a console error fails the test, in every scenario and every tab, except the
// scenarios that break the page's downloads on purpose (their contexts say so).
function watchPage(page) {
  const expected = () => page.context().twinpathExpectsErrors;
  page.on('pageerror', (e) => expected() || check(false, `page error at ${page.url()}: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' && !expected()) check(false, `console error at ${page.url()}: ${m.text()}`);
  });
}

function watchEveryPage(browser) {
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.on('page', watchPage);
    return context;
  };
}

// A store as the game writes it: one line a value, sorted by key, then the count and checksum.
const storeText = (page, values) => page.evaluate((values) => {
  const keys = Object.keys(values).sort();
  const body = 'twinpath-prefs 1\n' + keys.map((k) => `${values[k][0]} ${values[k][1]} ${k}\n`).join('');
  let h = 2166136261;
  for (const c of new TextEncoder().encode(body)) h = Math.imul(h ^ c, 16777619) >>> 0;
  return body + `end ${keys.length} ${h.toString(16).padStart(8, '0')}\n`;
}, values);

// The web app as the browser installs it: the application id of the desktop package; free to
// turn with the phone; an icon shown as it is and a separate maskable one whose picture lies in
// the safe zone every mask keeps; the narrow and the wide screenshots the screen tests made.
async function checkManifest(browser) {
  const server = await startServer(playersSite, '127.0.0.1', 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.newContext({viewport: PHONE});
  try {
    const page = await context.newPage();
    await page.goto(url);
    const m = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    check(m.id === appId && /^[a-z][a-z0-9-]*(\.[a-z0-9-]+){2,}$/.test(m.id),
      `the manifest's id is the game's application id (${m.id}, wanted ${appId})`);
    check(!m.orientation || m.orientation === 'any', `the installed game turns with the phone (orientation ${m.orientation})`);
    const any = (m.icons || []).filter((i) => i.purpose === 'any');
    const maskable = (m.icons || []).filter((i) => i.purpose === 'maskable');
    check(any.length >= 1 && maskable.length >= 1 && any.length + maskable.length === m.icons.length,
      `separate "any" and "maskable" icons (${JSON.stringify(m.icons.map((i) => i.purpose))})`);
    for (const icon of m.icons) {
      // Its size as listed; a maskable icon's picture within the circle of 80 % of its side
      // (the safe zone every launcher's mask keeps); one shown as it is has clear corners.
      const seen = await page.evaluate(async (src) => {
        const picture = await createImageBitmap(await (await fetch(src)).blob());
        const c = new OffscreenCanvas(picture.width, picture.height);
        const g = c.getContext('2d');
        g.drawImage(picture, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        const at = (x, y) => Array.from(d.slice((y * c.width + x) * 4, (y * c.width + x) * 4 + 4));
        const back = at(1, 1);
        let reach = 0;
        for (let y = 0; y < c.height; ++y)
          for (let x = 0; x < c.width; ++x) {
            const p = at(x, y);
            if (Math.abs(p[0] - back[0]) + Math.abs(p[1] - back[1]) + Math.abs(p[2] - back[2]) + Math.abs(p[3] - back[3]) > 40)
              reach = Math.max(reach, Math.hypot(x + 0.5 - c.width / 2, y + 0.5 - c.height / 2));
          }
        return {size: `${c.width}x${c.height}`, corner: back, reach: reach / c.width};
      }, icon.src);
      check(seen.size === icon.sizes, `${icon.src} is ${seen.size}, listed ${icon.sizes}`);
      if (icon.purpose === 'maskable')
        check(seen.corner[3] === 255 && seen.reach <= 0.4, `${icon.src} fills its square and keeps its picture in the safe zone (reach ${seen.reach.toFixed(3)} of the side)`);
      else
        check(seen.corner[3] === 0, `${icon.src} is shown as it is, with clear corners`);
    }
    const shots = m.screenshots || [];
    const made = ['narrow', 'wide'].filter((f) => screensDir && fs.existsSync(path.join(screensDir, `screenshot-${f}.png`)));
    check(made.length === 0 || made.length === 2, `the screen tests made both screenshots or none (${made})`);
    for (const form of made) {
      const shot = shots.find((x) => x.form_factor === form);
      if (!check(shot, `the manifest lists the ${form} screenshot (${JSON.stringify(shots)})`)) continue;
      const bytes = await page.evaluate(async (src) => Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer())), shot.src);
      const file = fs.readFileSync(path.join(screensDir, `screenshot-${form}.png`));
      check(Buffer.from(bytes).equals(file), `the ${form} screenshot served is the screen tests' own`);
      const [w, h] = shot.sizes.split('x').map(Number);
      check(file.readUInt32BE(16) === w && file.readUInt32BE(20) === h && (form === 'narrow' ? w < h : w > h),
        `the ${form} screenshot is ${shot.sizes}`);
    }
    figures.screenshots = shots.map((x) => `${x.form_factor} ${x.sizes}`);
  } finally {
    await context.close();
    server.close();
  }
}

function prefsValue(text, key) {
  const m = new RegExp(`(^|\\n)[^\\n]*\\b${key}\\b[^\\n]*`).exec(text);
  return m ? m[0].trim() : null;
}

async function main() {
  fs.mkdirSync(out, {recursive: true});
  const server = await startServer(site, '127.0.0.1', 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic'],
  });
  watchEveryPage(browser);
  try {
    const context = await browser.newContext({
      viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    });
    // A phone with a notch and a home indicator.
    await setNotch(context, NOTCH);
    // Vibration, the wake lock and the sound as the page sees them asked for.
    await context.addInitScript(deviceStandIns, false);
    await context.addInitScript(soundStandIn);
    const page = await context.newPage();
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));

    await checkPlayersPage(browser);
    await checkFailures(browser);
    await checkManifest(browser);
    await checkUpdates(browser, {check, until, sleep, tapButton, closeInterstitial, waitBoardInPlay, startServer,
      site, source: path.join(here, '..', '..'), out, figures, PHONE});

    // First visit.
    await openPage(page, url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(500);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return {w: c.width, h: c.height, cssW: r.width, cssH: r.height, left: r.left, top: r.top};
    });
    check(canvas.left === 0 && canvas.top === 0 && canvas.cssW === PHONE.width && canvas.cssH === PHONE.height,
      `the canvas covers the whole page (${JSON.stringify(canvas)})`);
    check(canvas.w === Math.round(canvas.cssW * 2), `drawing buffer has one pixel per device pixel (${canvas.w})`);
    await page.screenshot({path: path.join(out, 'menu.png')});
    // A player's console holds no diagnostic lines; the page shows them when asked ("?log"). An
    // empty store on a first visit is no warning.
    check(!logs.some((l) => l.startsWith('Lang = ')), 'diagnostic lines stay out of the console');
    check(!logs.some((l) => l.startsWith('Preferences: ')),
      `a first visit's empty store is no warning (${logs.filter((l) => l.startsWith('Pref')).join(' | ')})`);
    // A player who has finished games before, with a slow best time: the game played here sets a
    // new best.
    const seeded = await storeText(page, {RecordAllCount: ['i', 4], RecordCount0_0: ['i', 2], RecordTime0_0: ['f', 3600]});
    await page.evaluate((t) => localStorage.setItem('twinpath.prefs', t), seeded);
    await openPage(page, url + '?log');
    check(await settled(() => logs.some((l) => l === 'Lang = English')), 'the browser language reached the menu');

    // A second tab of the game, open before the first one finishes its game. It has no Web Locks
    // API, so its writes take the path of browsers without it.
    const other = await context.newPage();
    const otherLogs = [];
    other.on('console', (m) => otherLogs.push(m.text()));
    await other.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, 'locks', {configurable: true, get: () => undefined});
    });
    await openPage(other, url);
    // A third tab of the game holds the storage lock from before the game ends until after it:
    // the game's write waits for it.
    const holder = await context.newPage();
    await openPage(holder, url);
    await holder.evaluate(() => new Promise((granted) => {
      navigator.locks.request('twinpath.prefs', () => {
        granted();
        return new Promise((release) => { window.twinpathReleaseLock = release; });
      });
    }));
    await page.bringToFront();

    // Escape in the menu would quit the app; a page stays on the menu instead.
    await page.keyboard.press('Escape');
    await settled(() => logs.includes('Quit ignored in the browser'));
    await passGameTime(page, 0.3);
    check((await state(page)).scene === 'Menu' && logs.includes('Quit ignored in the browser'),
      'Escape in the menu leaves the menu on screen');

    // The sounds of the game, as the stand-in audio context sees them started.
    const gameStarts = (await soundNow(page)).at;

    // Easy game, board by board, by touch.
    await tapButton(page, 'OnButtonPlay', 0);
    await until(page, () => Module.twinpathState().scene === 'MainGame' && Module.twinpathState().started, null, 'the play scene');
    const audio = (await soundNow(page)).state;
    check(audio === 'running', `sound runs after the first tap (${audio})`);
    await closeInterstitial(page);
    const l0 = await labels(page);
    check(l0['MenuPanel/Canvas/TextLevel'] === 'Easy', `level label says Easy (${l0['MenuPanel/Canvas/TextLevel']})`);
    check(l0['MenuPanel/Canvas/TextTime'] === '00:00', `clock shows 00:00 during the tour (${l0['MenuPanel/Canvas/TextTime']})`);
    await waitBoardInPlay(page, 0);
    // Every pair of every board is removed by the end, by touch or by the pad: half the tiles.
    let pairsCleared = Number(tileCount(await labels(page))) / 2;
    // Below the notch and above the home indicator: the top panel's buttons and the board.
    const panelTop = Math.min(...(await buttons(page)).filter((b) => b.path.startsWith('MenuPanel')).map((b) => b.y));
    check(panelTop >= NOTCH.top, `the top panel's buttons start below the notch (${panelTop})`);
    const notched = await checkBoardFrame(page, 'notched phone easy');
    check(notched.board.area[1] >= NOTCH.top && notched.board.area[3] <= PHONE.height - NOTCH.bottom,
      `the board keeps clear of the notch and the home indicator (${JSON.stringify(notched.board.area)})`);
    check((await deviceLog(page)).held, 'the screen is kept awake while a board is in play');
    await checkPauseWhileHidden(page);
    const lock = await deviceLog(page);
    check(lock.releases >= 1 && lock.requests >= 2 && lock.held,
      `the wake lock goes while the page is hidden and is asked for again when it is shown (${JSON.stringify(lock)})`);
    await checkGamepad(page);
    figures.fpsInPlay = Math.round(await measureFps(page) * 10) / 10;
    for (let board = 0; board < 3; ++board) {
      if (board > 0) {
        await waitBoardInPlay(page, board);
        pairsCleared += Number(tileCount(await labels(page))) / 2;
      }
      const shot = board === 0 ? async () => page.screenshot({path: path.join(out, 'play.png')}) : null;
      const pairs = await clearBoard(page, board, shot);
      console.log(`board ${board}: ${pairs} pairs cleared`);
    }
    // One touch is one press: the board never hears of more selections than there were taps.
    const selections = logs.filter((l) => l.startsWith('SeledObject ')).length;
    check(selections <= tileTaps && selections >= tileTaps * 0.9,
      `each tap on a tile is one selection (${selections} for ${tileTaps} taps)`);
    await until(page, () => Object.keys(Module.twinpathLabels()).some((k) => k.startsWith('FinalPanel')), null,
      'the final panel');
    await passGameTime(page, 0.8);
    await checkControls(page, 'notched phone final panel');
    await checkAboveBanner(page, 'notched phone final panel', 'FrameImage');
    await page.screenshot({path: path.join(out, 'final.png')});
    const device = await deviceLog(page);
    check(device.vibrations.length === pairsCleared + 1 && device.vibrations.slice(0, -1).every((ms) => ms === 20) &&
      device.vibrations[device.vibrations.length - 1] === 80,
      `a short vibration for each of the ${pairsCleared} pairs and a longer one on the final panel (${device.vibrations})`);
    check(!device.held, 'the final panel lets the screen sleep');
    const finalLabels = await labels(page);
    const clock = finalLabels['MenuPanel/Canvas/TextTime'];
    check(/^\d\d+:\d\d$/.test(clock) && clock !== '00:00', `the clock counted the game (${clock})`);
    // A new best while the lock is held elsewhere: shown at once, written once the lock is free.
    const best = finalLabels['MenuPanel/Canvas/TextBest'];
    check(logs.some((l) => l.startsWith('Create new record text!')), 'the game that beat the stored best shows "New Record!"');
    check(best === clock, `the best label shows this game's time (${best}, the clock ${clock})`);
    const waiting = await storedPrefs(page);
    check(prefsValue(waiting, 'RecordAllCount') === 'i 4 RecordAllCount' && prefsValue(waiting, 'RecordTime0_0') === 'f 3600 RecordTime0_0',
      `the record waits while another tab holds the lock (${waiting.replace(/\n/g, ' | ')})`);
    await holder.evaluate(() => window.twinpathReleaseLock());
    await until(page, () => /(^|\n)i 5 RecordAllCount\n/.test(localStorage.getItem('twinpath.prefs') || ''), null,
      'the record written once the lock is free');
    await holder.close();
    const prefs = await storedPrefs(page);
    check(prefsValue(prefs, 'RecordCount0_0') === 'i 3 RecordCount0_0' && prefsValue(prefs, 'RecordTime0_0') !== 'f 3600 RecordTime0_0' &&
      prefsValue(prefs, 'RecordTime0_0') !== null,
      `the finished game and its best time are in browser storage (${prefs.replace(/\n/g, ' | ')})`);
    const played = (await soundNow(page, gameStarts)).starts;
    check(played.length > pairsCleared, `sounds played during the game (${played.length} for ${pairsCleared} pairs)`);

    // Reload: the record is still there and the game reads it.
    await openPage(page, url + '?log');
    const kept = await storedPrefs(page);
    check(prefsValue(kept, 'RecordAllCount') === prefsValue(prefs, 'RecordAllCount') && kept.length > 0,
      'the record survives a reload');
    check(logs.filter((l) => / is damaged/.test(l)).length === 0, 'the stored prefs read back whole');

    // The second tab read the store before the game was finished. A setting changed there is
    // written over the records as they are now, not over what that tab read.
    await other.bringToFront();
    await switchSoundAndLeave(other);
    await page.bringToFront();
    await eventually(page, () => /(^|\n)i 1 SelSound\n/.test(localStorage.getItem('twinpath.prefs') || ''));
    const merged = await storedPrefs(page);
    check(prefsValue(merged, 'RecordAllCount') === prefsValue(prefs, 'RecordAllCount') &&
      prefsValue(merged, 'RecordCount0_0') === prefsValue(prefs, 'RecordCount0_0'),
      `a setting changed in another tab keeps the finished game (${prefsValue(merged, 'RecordAllCount')})`);
    check(prefsValue(merged, 'SelSound') === 'i 1 SelSound', `the other tab's setting is stored (${prefsValue(merged, 'SelSound')})`);
    check(!otherLogs.some((l) => /could not write/.test(l)), 'the tab without Web Locks writes at once');
    check(prefsValue(await storedPrefs(page, 'twinpath.prefs.backup'), 'RecordAllCount') === prefsValue(prefs, 'RecordAllCount'),
      'the generation before the setting was changed is kept as the backup');
    await other.close();

    // Storage that refuses writes: one log line, and the game goes on.
    await page.evaluate(() => {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await switchSoundAndLeave(page);
    await settled(() => logs.some((l) => l.startsWith('Preferences: could not write')));
    await sleep(300);  // room for a second line, which there must not be
    const refusals = logs.filter((l) => /^Preferences: could not write twinpath\.prefs(\.backup)? \(QuotaExceededError/.test(l));
    check(refusals.length === 1, `a refused write is one log line with its reason (${refusals.join(' | ')})`);

    // Offline: the service worker's copy starts the game without a network.
    await context.setOffline(true);
    await openPage(page, url);
    check((await state(page)).scene === 'Menu', 'the game starts offline');
    await context.setOffline(false);
    check(prefsValue(await storedPrefs(page), 'RecordAllCount') === prefsValue(prefs, 'RecordAllCount'),
      'the refused write left the stored records as they were');

    // Storage that throws on reading at start-up: the game plays, says why once at the start and
    // once for the write it cannot make, and the stored records stay as they are.
    const before = await storedKeys(page);
    const blocked = await context.newPage();
    const blockedLogs = [];
    blocked.on('console', (m) => blockedLogs.push(m.text()));
    await blocked.addInitScript(() => {
      Storage.prototype.getItem = () => { throw new DOMException('reading is blocked', 'SecurityError'); };
    });
    await openPage(blocked, url);
    await switchSoundAndLeave(blocked);
    await settled(() => blockedLogs.some((l) => l.startsWith('Preferences: could not write')));
    await sleep(300);  // room for a second line, which there must not be
    check(blockedLogs.some((l) => l.startsWith('Preferences: cannot read twinpath.prefs (SecurityError: reading is blocked)')),
      `storage that cannot be read is logged with the browser's reason (${blockedLogs.filter((l) => l.startsWith('Pref')).join(' | ')})`);
    check(blockedLogs.filter((l) => l.startsWith('Preferences: could not write twinpath.prefs (it cannot be read')).length === 1,
      'the write it cannot make is one log line');
    await blocked.close();
    check(JSON.stringify(await storedKeys(page)) === JSON.stringify(before), 'storage that could not be read was not written over');

    // A damaged store is kept aside and the last good one loaded, with one log line.
    const good = await storedPrefs(page, 'twinpath.prefs.backup');
    await page.evaluate(() => localStorage.setItem('twinpath.prefs', 'not a store'));
    await openPage(page, url + '?log');
    const damagedLine = logs.filter((l) => / is damaged/.test(l));
    check(damagedLine.length === 1 && /^Preferences: twinpath\.prefs is damaged; kept it as twinpath\.prefs\.damaged-\d{8}T\d{6}Z and loaded the last good copy twinpath\.prefs\.backup$/.test(damagedLine[0]),
      `a damaged store is logged once (${damagedLine.join(' | ')})`);
    const afterDamage = await storedKeys(page);
    const keptAside = Object.keys(afterDamage).filter((k) => k.startsWith('twinpath.prefs.damaged-'));
    check(keptAside.length === 1 && afterDamage[keptAside[0]] === 'not a store', 'the damaged text is kept aside');
    check(afterDamage['twinpath.prefs'] === good && prefsValue(good, 'RecordAllCount') !== null,
      'the last good copy is the store again');
    // The same damaged text again (the kept copy put back by hand): not kept a second time.
    await page.evaluate(() => localStorage.setItem('twinpath.prefs', 'not a store'));
    await openPage(page, url + '?log');
    const againKeys = Object.keys(await storedKeys(page)).filter((k) => k.startsWith('twinpath.prefs.damaged-'));
    check(JSON.stringify(againKeys) === JSON.stringify(keptAside), `the same damaged text is kept once (${againKeys})`);

    // A store far larger than any store: never read into the game, moved aside whole, and the
    // last good copy loaded.
    const huge = 'x'.repeat(1536 * 1024);
    await page.evaluate((t) => localStorage.setItem('twinpath.prefs', t), huge);
    const beforeHuge = logs.length;
    await openPage(page, url + '?log');
    const hugeLine = logs.slice(beforeHuge).filter((l) => / is damaged/.test(l));
    check(hugeLine.length === 1 && /^Preferences: twinpath\.prefs is damaged \(larger than any store\); kept it as twinpath\.prefs\.damaged-\d{8}T\d{6}Z(-\d+)? and loaded the last good copy twinpath\.prefs\.backup$/.test(hugeLine[0]),
      `a store too large is logged once (${hugeLine.join(' | ')})`);
    const afterHuge = await page.evaluate(() => {
      const out = {};
      for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        out[k] = localStorage.getItem(k).length;
      }
      return out;
    });
    const movedHuge = Object.keys(afterHuge).filter((k) => k.startsWith('twinpath.prefs.damaged-') && afterHuge[k] === huge.length);
    check(movedHuge.length === 1 && (await storedPrefs(page)) === good,
      `the large store is kept aside whole and the last good copy is the store again (${JSON.stringify(afterHuge)})`);
    await context.close();

    for (const [locale, language] of [['en-US', 'English'], ['zh-CN', 'Chinese']])
      await checkFirstScreensIn(browser, url, locale, language);

    // The shapes in two lanes at once: most of a shape's time is the game's own waiting (the
    // menu's animations, the opening tour), which two pages spend side by side.
    const lanes = [SHAPES.filter((_, i) => i % 2 === 0), SHAPES.filter((_, i) => i % 2 === 1)];
    await Promise.all(lanes.map(async (lane) => {
      for (const shape of lane) await checkShape(browser, url, shape);
    }));

    const helpers = {check, until, eventually, sleep, passGameTime, openPage, tapButton, buttons, labels, state,
      comparePictures, picture, out};
    await checkPanels(browser, url, helpers);
    await checkReducedMotion(browser, url, helpers);
    await checkSound(browser, url, {...helpers, tap, withinFrames, liveTiles, candidatePairs, closeInterstitial,
      waitBoardInPlay, PHONE});
  } finally {
    await browser.close();
    server.close();
  }
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log('figures: ' + JSON.stringify(figures));
}

main().then(() => {
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log('browser test passed');
}, (e) => {
  console.log('FAILED: ' + e.message);
  process.exit(1);
});
