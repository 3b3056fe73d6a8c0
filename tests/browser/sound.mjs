// The browser test's look at the game's sound: the page's AudioContext is replaced by a stand-in
// (the browser's own, installed with addInitScript before the game loads, noting each buffer
// source started with its buffer and gain, and each suspend and resume asked for; and, as a
// phone's browser does, holding the output until the player has touched the page or pressed a
// key, which a headless browser does not), so the test
// sees from the page what the player would hear: a pair's sound started at its volume, nothing
// with the sound off, the output suspended after a silence, while the page is hidden, and
// running again at the next touch or when the page is shown.

// Runs in the page before anything else.
export function soundStandIn() {
  const Real = window.AudioContext;
  const log = {contexts: [], starts: [], switches: []};
  window.twinpathSoundLog = log;
  const now = () => performance.now();
  // Whether the player has touched the page (a touch's end), clicked or pressed a key.
  const activated = () => navigator.userActivation.hasBeenActive;
  class Observed extends Real {
    constructor(...options) {
      super(...options);
      log.contexts.push(this);
      if (!activated()) super.suspend();
    }
    createBufferSource() {
      const node = super.createBufferSource();
      const context = this;
      let to = null;
      const connect = node.connect.bind(node);
      node.connect = (target, ...rest) => {
        to = target;
        return connect(target, ...rest);
      };
      const start = node.start.bind(node);
      node.start = (...args) => {
        const b = node.buffer;
        log.starts.push({t: now(), seconds: b ? b.duration : 0, channels: b ? b.numberOfChannels : 0,
          gain: to && to.gain ? to.gain.value : 1, state: context.state});
        return start(...args);
      };
      return node;
    }
    suspend() {
      log.switches.push({what: 'suspend', t: now()});
      return super.suspend();
    }
    resume() {
      log.switches.push({what: 'resume', t: now()});
      if (!activated()) return new Promise(() => {});  // kept waiting, as a browser does
      return super.resume();
    }
  }
  window.AudioContext = Observed;
}

// The page's sound as the stand-in saw it: contexts made, the state of the last one, the sources
// started and the switches asked for since `since` (an earlier soundNow's `at`).
export async function soundNow(page, since = 0) {
  return page.evaluate((t) => {
    const log = window.twinpathSoundLog;
    const context = log.contexts[log.contexts.length - 1];
    return {at: performance.now(), contexts: log.contexts.length, state: context ? context.state : 'none',
      starts: log.starts.filter((s) => s.t >= t), switches: log.switches.filter((s) => s.t >= t)};
  }, since);
}

// Taps pairs of the board in play until one is removed; returns the page's clock before each of
// its two taps.
async function removeAPair(page, h) {
  const refused = new Set();
  for (let attempt = 0; attempt < 100; ++attempt) {
    const pairs = h.candidatePairs(await h.liveTiles(page), refused);
    if (pairs.length === 0) {
      refused.clear();
      await h.passGameTime(page, 0.5);
      continue;
    }
    const [a, b] = pairs[0];
    const first = await page.evaluate(() => performance.now());
    await h.tap(page, a.x, a.y);
    await h.passGameTime(page, 0.16);
    const second = await page.evaluate(() => performance.now());
    await h.tap(page, b.x, b.y);
    const gone = await h.withinFrames(page, ([sa, sb]) => {
      const slots = Module.twinpathTiles().filter((t) => t.name.startsWith('M')).map((t) => t.name.split(':')[1]);
      return !slots.includes(sa) && !slots.includes(sb);
    }, [a.slot, b.slot], {frames: 6, seconds: 0.25}, 'the answer to a pair\'s taps');
    if (gone) {
      await h.passGameTime(page, 0.3);  // the sound is played at the start of the next frame
      return {first, second};
    }
    refused.add(a.name + '|' + b.name);
  }
  throw new Error('sound: no pair could be removed');
}

// Whether the page is hidden, as a browser tells it.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
  Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// An easy game with the sound on, then off: a removed pair starts its sound, with the sound off
// nothing starts; after five seconds without a sound the output rests, the next touch starts it;
// a hidden page holds it suspended until it is shown.
export async function checkSound(browser, url, h) {
  const context = await browser.newContext({viewport: h.PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
  await context.addInitScript(soundStandIn);
  const page = await context.newPage();
  page.on('pageerror', (e) => h.check(false, `sound: page error: ${e.message}`));
  try {
    await h.openPage(page, url);
    await h.until(page, () => window.twinpathSoundLog.contexts.length > 0, null, 'sound: the page\'s audio context');
    await h.tapButton(page, 'OnButtonPlay', 0);
    await h.until(page, () => Module.twinpathState().scene === 'MainGame' && Module.twinpathState().started, null,
      'sound: the play scene');
    const started = (await h.state(page)).time;
    h.check(await h.eventually(page, () => window.twinpathSoundLog.contexts[0].state === 'running'),
      `sound: the first touch starts the output (${(await soundNow(page)).state})`);
    await h.closeInterstitial(page);
    await h.waitBoardInPlay(page, 0);

    const on = await removeAPair(page, h);
    // The second tap of a pair plays the pair's sound alone (the first, a click).
    const pair = (await soundNow(page, on.second)).starts;
    h.check(pair.length === 1 && pair[0].seconds > 0.3 && pair[0].channels === 1 && pair[0].state === 'running',
      `sound: a removed pair starts its sound once, on a running output (${JSON.stringify(pair)})`);
    // Its volume, 0.5, at most: an equal-power pan to the middle lowers a mono clip further.
    h.check(pair.length === 1 && pair[0].gain > 0.3 && pair[0].gain <= 0.5 + 1e-6,
      `sound: the pair's sound at its volume (${pair.length && pair[0].gain})`);
    h.check((await soundNow(page)).contexts === 1, 'sound: one audio context for the whole game');

    // The sound off (its button waits out the play screen's start-up lock).
    await h.until(page, (t) => Module.twinpathState().time >= t, started + 3.5, 'sound: the end of the start-up lock');
    const shown = () => page.evaluate(() => Module.twinpathButtons().filter((b) => b.operation === 'OnButtonSound').map((b) => b.path).join());
    const was = await shown();
    await h.tapButton(page, 'OnButtonSound');
    await h.until(page, (w) => Module.twinpathButtons().filter((b) => b.operation === 'OnButtonSound').map((b) => b.path).join() !== w,
      was, 'sound: the sound switched off');
    const off = await removeAPair(page, h);
    await h.passGameTime(page, 0.5);
    const silent = await soundNow(page, off.first);
    h.check(silent.starts.length === 0, `sound: with the sound off nothing plays (${JSON.stringify(silent.starts)})`);

    // Left alone: the output rests five seconds after the last touch, not before.
    const touched = off.second;
    const rested = await h.eventually(page, () => window.twinpathSoundLog.contexts[0].state === 'suspended', null, 20000);
    const rest = (await soundNow(page, touched)).switches;
    h.check(rested && rest.length === 1 && rest[0].what === 'suspend' && rest[0].t - touched >= 4950,
      `sound: the output rests after five seconds of silence (${JSON.stringify(rest.map((s) => [s.what, Math.round(s.t - touched)]))})`);
    // The next touch starts it again.
    const tiles = await h.liveTiles(page);
    const woken = (await soundNow(page)).at;
    await h.tap(page, tiles[0].x, tiles[0].y);
    h.check(await h.eventually(page, () => window.twinpathSoundLog.contexts[0].state === 'running', null, 10000) &&
      (await soundNow(page, woken)).switches.some((s) => s.what === 'resume'),
    `sound: a touch starts the resting output (${(await soundNow(page)).state})`);

    // Hidden: suspended, and no touch of the page starts it; shown: running.
    await setHidden(page, true);
    const hiddenAt = (await soundNow(page)).at;
    h.check(await h.eventually(page, () => window.twinpathSoundLog.contexts[0].state === 'suspended', null, 10000),
      `sound: a hidden page's output is suspended (${(await soundNow(page)).state})`);
    await page.keyboard.press('Shift');
    await h.sleep(300);
    const whileHidden = await soundNow(page, hiddenAt);
    h.check(whileHidden.state === 'suspended' && !whileHidden.switches.some((s) => s.what === 'resume'),
      `sound: a key pressed on a hidden page leaves its output suspended (${whileHidden.state})`);
    await setHidden(page, false);
    h.check(await h.eventually(page, () => window.twinpathSoundLog.contexts[0].state === 'running', null, 10000),
      `sound: shown again, the output runs (${(await soundNow(page)).state})`);
  } finally {
    await context.close();
  }
}
