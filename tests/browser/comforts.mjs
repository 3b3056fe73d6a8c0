// The browser test's checks of what the game asks of the device and of the menu's panels: the
// page's navigator.vibrate, navigator.wakeLock and matchMedia are replaced by stand-ins that
// note every call (installed with addInitScript before the game loads), so the test sees from
// the page what the game asked for: vibrations, wake locks taken and let go, and the question
// about reduced motion. The panels are opened by touch and photographed on three phones.
import path from 'node:path';

// Runs in the page before anything else. `reduce` answers prefers-reduced-motion.
export function deviceStandIns(reduce) {
  const log = [];
  window.twinpathDevice = {log, locks: []};
  const now = () => performance.now();
  navigator.vibrate = (ms) => {
    log.push({what: 'vibrate', ms, t: now()});
    return true;
  };
  const wakeLock = {
    request(type) {
      // A browser refuses a wake lock to a hidden page.
      if (document.hidden) {
        log.push({what: 'refused', t: now()});
        return Promise.reject(new DOMException('the page is hidden', 'NotAllowedError'));
      }
      const listeners = [];
      const lock = {
        type, released: false,
        addEventListener(name, fn) { if (name === 'release') listeners.push(fn); },
        release() {
          if (!lock.released) {
            lock.released = true;
            log.push({what: 'release', t: now()});
            listeners.forEach((fn) => fn());
          }
          return Promise.resolve();
        },
      };
      window.twinpathDevice.locks.push(lock);
      log.push({what: 'request', type, t: now()});
      return Promise.resolve(lock);
    },
  };
  Object.defineProperty(navigator, 'wakeLock', {configurable: true, get: () => wakeLock});
  const realMatch = window.matchMedia.bind(window);
  window.twinpathDevice.asked = [];
  window.matchMedia = (query) => {
    window.twinpathDevice.asked.push(query);
    if (!/prefers-reduced-motion/.test(query)) return realMatch(query);
    return {matches: reduce && /reduce/.test(query), media: query, addEventListener() {},
      removeEventListener() {}, addListener() {}, removeListener() {}};
  };
}

// What the stand-ins noted: vibrations (their lengths), lock requests, and whether a lock is
// held now.
export async function deviceLog(page) {
  return page.evaluate(() => {
    const d = window.twinpathDevice;
    return {
      vibrations: d.log.filter((e) => e.what === 'vibrate').map((e) => e.ms),
      requests: d.log.filter((e) => e.what === 'request').length,
      releases: d.log.filter((e) => e.what === 'release').length,
      held: d.locks.some((l) => !l.released),
      asked: d.asked,
    };
  });
}

// Holds the download of the rest of the game (twinpath-more.data) until the function returned
// is called: what the first screens show must be there without it.
export async function holdTheRest(page) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/twinpath-more.data*', async (route) => {
    await held;
    await route.continue();
  });
  return release;
}

// Taps a setting's button until it reads each of `choices` in turn.
async function choose(h, page, operation, row, choices) {
  for (const want of choices) {
    await h.tapButton(page, operation);
    await h.until(page, ([r, w]) => Module.twinpathLabels()[`SettingsPanel/Canvas/${r}/PbValue/Text`] === w, [row, want],
      `${row} reads ${want}`);
  }
}

const PANEL_SHAPES = [{width: 390, height: 844}, {width: 360, height: 740}, {width: 844, height: 390}];

// Every control of a panel at least 44 x 44 CSS pixels upright and 32 x 32 held sideways.
function checkSizes(h, all, prefix, where) {
  const sideways = where.width > where.height;
  const least = sideways ? 32 : 44;
  const shown = all.filter((b) => b.path.startsWith(prefix));
  h.check(shown.length > 0, `${where.name}: ${prefix} has controls`);
  for (const b of shown)
    h.check(b.w >= least && b.h >= least,
      `${where.name}: ${b.path} is ${b.w.toFixed(1)}x${b.h.toFixed(1)}, at least ${least}x${least}`);
  return shown;
}

// The settings (and, where the game has it, the statistics) panel on three phones, opened and
// closed by touch, photographed into `out`.
export async function checkPanels(browser, url, h) {
  for (const shape of PANEL_SHAPES) {
    const name = `${shape.width}x${shape.height}`;
    const context = await browser.newContext({viewport: shape, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
    await context.addInitScript(deviceStandIns, false);
    const page = await context.newPage();
    page.on('pageerror', (e) => h.check(false, `${name}: page error: ${e.message}`));
    try {
      await h.openPage(page, url);
      const where = {...shape, name};
      await h.tapButton(page, 'OnButtonSettings');
      await h.until(page, () => Module.twinpathButtons().some((b) => b.operation === 'OnButtonMotion'), null,
        `${name}: the settings panel`);
      await h.passGameTime(page, 0.3);
      await page.screenshot({path: path.join(h.out, `settings-${name}.png`)});
      const shown = checkSizes(h, await h.buttons(page), 'SettingsPanel', where);
      h.check(shown.some((b) => b.operation === 'OnButtonVibration'),
        `${name}: vibration is offered where the browser has navigator.vibrate`);
      h.check(!(await h.buttons(page)).some((b) => b.operation === 'OnButtonPlay'),
        `${name}: the menu's buttons are not under the panel`);
      await h.tapButton(page, 'OnButtonBack');
      await h.until(page, () => Module.twinpathButtons().some((b) => b.operation === 'OnButtonPlay'), null,
        `${name}: the menu after the settings`);
      if ((await h.buttons(page)).some((b) => b.operation === 'OnButtonStats')) {
        await h.passGameTime(page, 0.9);  // the menu's lock after a panel closes
        await h.tapButton(page, 'OnButtonStats');
        await h.until(page, () => Module.twinpathButtons().some((b) => b.operation === 'OnButtonReset'), null,
          `${name}: the statistics panel`);
        await h.passGameTime(page, 0.3);
        await page.screenshot({path: path.join(h.out, `statistics-${name}.png`)});
        checkSizes(h, await h.buttons(page), 'StatsPanel', where);
        await h.tapButton(page, 'OnButtonReset');
        await h.until(page, () => Module.twinpathButtons().some((b) => b.operation === 'OnButtonClear'), null,
          `${name}: the question before a reset`);
        await h.passGameTime(page, 0.2);
        await page.screenshot({path: path.join(h.out, `statistics-reset-${name}.png`)});
        checkSizes(h, await h.buttons(page), 'StatsPanel', where);
        await h.tapButton(page, 'OnButtonKeep');
        await h.until(page, () => !Module.twinpathButtons().some((b) => b.operation === 'OnButtonClear'), null,
          `${name}: the question gone`);
        await h.passGameTime(page, 0.2);
        await h.tapButton(page, 'OnButtonBack');
      }
    } finally {
      await context.close();
    }
  }
}

// A browser that asks for reduced motion: the game asked matchMedia, the menu's title and ring
// stand still; switched to full motion in the settings, the ring turns. Then Chinese chosen in
// the settings of an English browser: the next visit starts with the Chinese first screens.
export async function checkReducedMotion(browser, url, h) {
  // No service worker: each fetch of the page is seen (and held) by the test.
  const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 2, hasTouch: true,
    isMobile: true, locale: 'en-US', serviceWorkers: 'block'});
  await context.addInitScript(deviceStandIns, true);
  const page = await context.newPage();
  page.on('pageerror', (e) => h.check(false, `reduced motion: page error: ${e.message}`));
  try {
    await h.openPage(page, url);
    const asked = (await deviceLog(page)).asked;
    h.check(asked.includes('(prefers-reduced-motion: reduce)'), `the game asks for prefers-reduced-motion (${asked})`);
    const board0 = await page.evaluate(() => Module.twinpathBoard());
    const boxes = ['TitleLogo', 'DecorRing'].map((n) => [n, h.picture(board0, n)]);
    const t0 = (await h.state(page)).time;
    const before = await page.screenshot();
    await h.until(page, (t) => Module.twinpathState().time >= t + 4.6, t0, 'the menu\'s first seconds');
    const after = await page.screenshot({path: path.join(h.out, 'menu-reduced-motion.png')});
    for (const [name, box] of boxes) {
      h.check(box, `reduced motion: ${name} is on screen`);
      if (!box) continue;
      const seen = await h.comparePictures(page, before, after, box);
      h.check(seen.change < 1, `reduced motion: ${name} stands still (${seen.change.toFixed(2)})`);
    }
    // Motion: System -> Reduced -> Full.
    await h.tapButton(page, 'OnButtonSettings');
    await h.until(page, () => Module.twinpathButtons().some((b) => b.operation === 'OnButtonMotion'), null, 'the settings');
    await choose(h, page, 'OnButtonMotion', 'RowMotion', ['Reduced', 'Full']);
    await h.tapButton(page, 'OnButtonBack');
    await h.until(page, () => Module.twinpathButtons().some((b) => b.operation === 'OnButtonPlay'), null,
      'the menu after the settings');
    await h.passGameTime(page, 0.3);
    const ring = boxes[1][1];
    // 1.5 s of the game's time from the end of the first picture: a loaded machine may take
    // most of that over the picture itself.
    // The ring turns 15 degrees in that time. A loaded machine has shown it unmoved over one such
    // span, so up to four are looked at; a ring that never turns fails all four.
    if (ring) {
      // The angle the game holds beside the pixels: a failure then tells a ring that did not
      // turn from one that turned but was not drawn.
      const ringTurn = () => page.evaluate(() => {
        const p = Module.twinpathBoard().pictures.find((q) => q.name === 'DecorRing');
        return p ? p.turn : null;
      });
      const firstTurn = await ringTurn();
      const first = await page.screenshot();
      let change = 0;
      for (let span = 1; span <= 4 && change <= 3; span++) {
        const t1 = (await h.state(page)).time;
        await h.until(page, (t) => Module.twinpathState().time >= t + 1.5, t1, 'the menu in full motion');
        change = (await h.comparePictures(page, first, await page.screenshot(), ring)).change;
      }
      h.check(change > 3, `full motion chosen: the ring turns (${change.toFixed(1)}; the game holds it at ` +
        `${firstTurn} degrees, then ${await ringTurn()})`);
    }
    h.check(await h.eventually(page, () => /(^|\n)i 2 SelMotion\n/.test(localStorage.getItem('twinpath.prefs') || '')),
      'the motion chosen is in browser storage');

    // Chinese chosen in an English browser: the next visit fetches the Chinese first screens
    // and draws the menu whole with them before the rest of the game arrives.
    await h.passGameTime(page, 0.9);  // the menu's lock after the panel closed
    await h.tapButton(page, 'OnButtonSettings');
    await h.until(page, () => Module.twinpathButtons().some((b) => b.operation === 'OnButtonLanguage'), null, 'the settings');
    await choose(h, page, 'OnButtonLanguage', 'RowLanguage', ['English', 'Chinese']);
    await h.tapButton(page, 'OnButtonBack');
    // The next visit reads the language from the store: written once the panel closes.
    await h.until(page, () => /(^|\n)i 2 SelLanguage\n/.test(localStorage.getItem('twinpath.prefs') || ''), null,
      'the language chosen in browser storage');
    const fetched = [];
    page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
    const release = await holdTheRest(page);
    try {
      await page.goto(url + '?log');
      await h.until(page, () => window.twinpathMenuShownMs !== undefined, null,
        'the menu in the language chosen, drawn whole before the rest of the game');
      h.check(fetched.includes('/twinpath-Chinese.data') && !fetched.includes('/twinpath-English.data'),
        `the language chosen picks the first screens' package (${fetched.filter((p) => /twinpath-/.test(p)).join(' ')})`);
      await page.screenshot({path: path.join(h.out, 'menu-chosen-Chinese.png')});
    } finally {
      release();
    }
  } finally {
    await context.close();
  }
}
