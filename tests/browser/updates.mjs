// New versions of the game reaching a player who has it, in one browser profile (the installed
// player): version 1 is visited and played; version 2 is then deployed (the served folder written
// over in place), first half (the page and the worker, not yet the changed program script), then
// whole; later the site goes back to version 1. At every start, online or offline with the
// browser's HTTP cache cleared, the page runs one version whole: its own build and every file at
// the address its own list names, and the file's bytes those of that version. The worker keeps
// a version only whole, downloads only the files that changed, and lets an old version go only
// once no open page runs it. Version 2 differs from version 1 by its program's script (a file
// the start needs), so a page of one version with the other's files would not start offline.
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export async function checkUpdates(browser, h) {
  const {check, sleep, site, source, figures} = h;
  const dirs = fs.mkdtempSync(path.join(os.tmpdir(), 'twinpath-versions-'));
  const served = path.join(dirs, 'served');
  const versions = {1: path.join(dirs, 'v1'), 2: path.join(dirs, 'v2')};
  fs.cpSync(site, versions[1], {recursive: true});
  fs.cpSync(site, versions[2], {recursive: true});
  fs.appendFileSync(path.join(versions[2], 'twinpath.js'), '\n// version 2\n');
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  execFileSync('cmake', [`-DSITE=${versions[2]}`, `-DWEB_SRC=${path.join(source, 'web')}`,
    `-DAPP_ID=${manifest.id}`, `-DSCREENSHOTS=${versions[1]}`, '-P',
    path.join(source, 'app', 'web', 'write_site.cmake')]);
  const idOf = (v) => fs.readFileSync(path.join(versions[v], 'build-id.txt'), 'utf8').trim();
  const id = {1: idOf(1), 2: idOf(2)};
  const versionOf = (build) => (build === id[1] ? 1 : build === id[2] ? 2 : `unknown (${build})`);
  check(id[1] !== id[2], `version 2 has a build id of its own (${id[1]}, ${id[2]})`);

  // A deployment writes the files over those served, in the order of their names (as a copy of
  // the folder does); `upTo` stops before the first file not to be written yet.
  const deploy = (v, upTo) => {
    for (const name of fs.readdirSync(versions[v]).sort()) {
      if (upTo && name >= upTo) break;
      fs.copyFileSync(path.join(versions[v], name), path.join(served, name));
    }
  };
  fs.cpSync(versions[1], served, {recursive: true});
  const server = await h.startServer(served, '127.0.0.1', 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  let downloads = [];
  server.onResponse = (u) => downloads.push(new URL(u, url));
  // The server can be made to hold the answers to one address (a slow download) until let go.
  const [serve] = server.listeners('request');
  server.removeAllListeners('request');
  let held = null;
  server.on('request', (req, res) => {
    if (held && req.url === held.address) held.waiting.push(() => serve(req, res));
    else serve(req, res);
  });
  const hold = (address) => { held = {address, waiting: []}; };
  const letGo = () => {
    const waiting = held ? held.waiting : [];
    held = null;
    waiting.forEach((answer) => answer());
  };

  const context = await browser.newContext({viewport: h.PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  let asked = [];
  page.on('request', (r) => asked.push(new URL(r.url())));
  const cdp = await context.newCDPSession(page);

  // Polls `fn` in the page (which may be between two loads) until it holds.
  const waitFor = async (fn, arg, what, timeout = 60000) => {
    const end = Date.now() + timeout;
    for (;;) {
      try {
        if (await page.evaluate(fn, arg)) return;
      } catch (e) {
        // the page was loading
      }
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await sleep(100);
    }
  };
  // The versions the worker keeps, and whether one is being installed.
  const worker = () => page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return {
      kept: (await caches.keys()).filter((k) => /^twinpath-[0-9a-f]{12}$/.test(k)).map((k) => k.slice(9)),
      installing: !!(reg && (reg.installing || reg.waiting)),
      active: !!(reg && reg.active && reg.active.state === 'activated'),
    };
  });
  const settled = (what) => waitFor(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return reg && reg.active && reg.active.state === 'activated' && !reg.installing && !reg.waiting &&
      !!navigator.serviceWorker.controller;
  }, null, what);
  // A start: the page loaded afresh, to its menu. Returns the version it runs; every file it
  // asked for is at the address its own list gives, and the program's script it runs is that
  // version's (version 2's ends with its mark).
  const start = async (label, {offline = false} = {}) => {
    if (offline) {
      await context.setOffline(true);
      await cdp.send('Network.clearBrowserCache');
    }
    asked = [];
    await page.goto(url).catch(() => {});
    try {
      await waitFor(() => window.twinpathMenuShownMs !== undefined, null, `the menu ${label}`);
    } catch (e) {
      await page.screenshot({path: path.join(h.out, 'update-stuck.png')});
      check(false, `${label}: ${e.message} (${await page.evaluate(() => document.body.innerText).catch(() => '')})`);
      if (offline) await context.setOffline(false);
      return null;
    }
    const running = await page.evaluate(async () => ({
      build: twinpathBuild, files: twinpathFiles,
      script: (await (await fetch(twinpathUrl('twinpath.js'))).text()).trimEnd().endsWith('// version 2'),
    }));
    const v = versionOf(running.build);
    const mixed = asked.filter((u) => {
      const name = u.pathname.slice(1);
      return u.searchParams.has('v') && (!(name in running.files) || u.searchParams.get('v') !== running.files[name]);
    }).map((u) => u.pathname + u.search);
    check(mixed.length === 0 && running.script === (v === 2),
      `${label}: version ${v} whole (files of another version: ${mixed.join(' ') || 'none'}; ` +
      `the script of version ${running.script ? 2 : 1})`);
    if (offline) await context.setOffline(false);
    console.log(`${label}: version ${v}`);
    return v;
  };
  // An easy game started from the menu, to its first board in play.
  const play = async (what) => {
    await h.until(page, () => Module.twinpathButtons().some((b) => b.operation === 'OnButtonPlay'), null,
      `the menu's Play button before ${what}`, 60000);
    await h.tapButton(page, 'OnButtonPlay', 0);
    await h.until(page, () => Module.twinpathState().scene === 'MainGame' && Module.twinpathState().started, null,
      what, 60000);
    await h.closeInterstitial(page);
    await h.waitBoardInPlay(page, 0);
  };
  const expect = (got, want, what) => check(got === want, `${what}: version ${want} (ran ${got})`);

  try {
    // A first visit keeps version 1; a game is played.
    expect(await start('a first visit'), 1, 'a first visit');
    await settled('version 1 kept');
    check(JSON.stringify((await worker()).kept) === JSON.stringify([id[1]]), 'the worker keeps version 1');
    await play('a game of version 1');
    await h.tapButton(page, 'OnButtonHome');
    await h.until(page, () => Module.twinpathState().scene === 'Menu', null, 'the menu after the game');

    // Version 2 half deployed: its page and worker are out, its program's script not yet (the
    // old one is served at the new address). A start runs version 1, and the new worker, finding
    // a file that is not what its address says, keeps nothing of version 2.
    deploy(2, 'twinpath.js');
    expect(await start('the first start with version 2 half deployed'), 1, 'version 2 half deployed');
    await waitFor(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !reg.installing && !reg.waiting;
    }, null, 'the look for version 2 to end');
    let seen = await worker();
    check(seen.active && JSON.stringify(seen.kept) === JSON.stringify([id[1]]),
      `a version half deployed is not kept (${seen.kept})`);
    expect(await start('offline with version 2 half deployed', {offline: true}), 1, 'offline, version 2 half deployed');

    // Version 2 whole on the server. The next start still runs version 1, whole (the version
    // this player keeps); once the game is on screen the page looks for the new version, which
    // the worker downloads (the changed file only) while the game goes on.
    deploy(2);
    downloads = [];
    const out = Date.now();
    expect(await start('the first start after version 2 is out'), 1, 'the first start after version 2 is out');
    await page.evaluate(() => { window.twinpathSameLoad = true; });
    await waitFor((v2) => caches.has('twinpath-' + v2).then(async (has) => {
      const reg = await navigator.serviceWorker.getRegistration();
      return has && !reg.installing && !reg.waiting;
    }), id[2], 'version 2 kept');
    figures.updateKeptMs = Date.now() - out;
    console.log(`version 2 kept ${figures.updateKeptMs} ms after the start that looked for it`);
    const fetched = [...new Set(downloads.filter((u) => u.searchParams.has('v')).map((u) => u.pathname))];
    check(fetched.length === 1 && fetched[0] === '/twinpath.js',
      `only the file version 2 changed was downloaded for it (${fetched.join(' ')})`);
    // The page running version 1 goes on as it was, and is still given version 1's files: the
    // worker lets version 1 go only once no page runs it.
    check(await page.evaluate(() => window.twinpathSameLoad === true), 'the game on screen was not loaded again');
    seen = await worker();
    check(seen.kept.includes(id[1]) && seen.kept.includes(id[2]),
      `both versions kept while a page runs version 1 (${seen.kept})`);
    const running1 = await page.evaluate(async () => (await (await fetch(twinpathUrl('twinpath.js'))).text()));
    check(running1 === fs.readFileSync(path.join(versions[1], 'twinpath.js'), 'utf8'),
      'the page of version 1 is still given version 1\'s script');

    // The next start runs version 2, whole, online and offline, and version 1 is let go.
    expect(await start('the next start'), 2, 'the next start after version 2 was kept');
    await waitFor((v1) => caches.has('twinpath-' + v1).then((has) => !has), id[1],
      'version 1 let go once no page runs it');
    expect(await start('offline after version 2 was kept', {offline: true}), 2, 'offline, version 2 kept');
    await context.setOffline(true);
    await play('a game of version 2 offline');
    await context.setOffline(false);

    // Version 1 deployed again (a change taken back), its changed file slow to come: a start
    // in the window (version 1 out, not yet kept) runs version 2 whole, offline too; the network
    // lost in the middle of that download leaves one version whole; the next start once the
    // download could end runs version 1.
    deploy(1);
    const script1 = crypto.createHash('sha256').update(fs.readFileSync(path.join(versions[1], 'twinpath.js')));
    hold('/twinpath.js?v=' + script1.digest('hex').slice(0, 12));
    expect(await start('the first start after version 1 is back'), 2, 'the first start after version 1 is back');
    await waitFor(async () => !!(await navigator.serviceWorker.getRegistration()).installing, null,
      'version 1 being downloaded again');
    expect(await start('offline while version 1 is being downloaded', {offline: true}), 2,
      'offline while version 1 is being downloaded');
    letGo();
    await settled('the worker after the network came back');
    const online = await start('back online');
    check(online === 1 || online === 2, `back online: one version whole (${online})`);
    await waitFor((v1) => caches.has('twinpath-' + v1), id[1], 'version 1 kept again');
    await settled('version 1 kept again');
    expect(await start('the start after version 1 was kept again'), 1, 'the start after version 1 was kept again');
    await page.screenshot({path: path.join(h.out, 'update-menu.png')});
  } finally {
    letGo();
    await context.close();
    server.close();
    fs.rmSync(dirs, {recursive: true, force: true});
  }
}
