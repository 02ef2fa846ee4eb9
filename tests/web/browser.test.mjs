// The browser build in a real headless Chromium, as a phone would show it: the page comes from
// the title server, which also answers its backend calls; a new player accepts the consent
// question, opens level 1, plays it by touch along its stored solution, sees the win popup, reloads
// the page and finds level 2 open. The title, the board and the win popup are compared with
// pictures in tests/web/reference (EXITROW_UPDATE_REFERENCE=1 rewrites them). Any console error
// fails the test.
//
// Needs: EXITROW_WEB_SITE (the built page), EXITROW_SERVER (exitrow-server), EXITROW_WEB_NPM (the
// folder whose node_modules holds puppeteer-core); Chromium from EXITROW_CHROMIUM or PATH.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = process.env.EXITROW_WEB_SITE ?? path.join(root, 'build/web/game/site');
const serverProgram = process.env.EXITROW_SERVER ?? path.join(root, 'build/dev/server/exitrow-server');
const npm = process.env.EXITROW_WEB_NPM ?? path.join(root, 'build/web/npm');
const referenceDir = path.join(here, 'reference');
const updateReference = process.env.EXITROW_UPDATE_REFERENCE === '1';
// Wednesday 2026-01-07 12:00 UTC, the day the gallery's pictures stand on.
const pageDate = Date.UTC(2026, 0, 7, 12);
const shotDir = process.env.EXITROW_WEB_SHOTS ?? fs.mkdtempSync(path.join(os.tmpdir(), 'exitrow-web-shots-'));
fs.mkdirSync(shotDir, { recursive: true });
// A phone's screen: 412 x 915 CSS pixels at 2.625 device pixels each.
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
// Pictures are compared at a third of their size, blind to sub-pixel differences in text.
const shrink = 3;

const puppeteer = createRequire(path.join(npm, 'package.json'))('puppeteer-core');

function findChromium() {
  if (process.env.EXITROW_CHROMIUM) return process.env.EXITROW_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH: install it, or name it in EXITROW_CHROMIUM');
}

// The title server on a port the system picks, serving the page from the same origin.
async function startServer(dataDir, titleFile = path.join(root, 'content/title.json')) {
  const server = spawn(serverProgram, ['--data', dataDir, '--title', titleFile,
    '--port', '0', '--web', site], { stdio: ['ignore', 'pipe', 'ignore'] });
  const url = await new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = seen.match(/listening on (http:\/\/\S+)/);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`exitrow-server ended (${code}) before listening`)));
  });
  return { server, url };
}

async function launchChromium(userDataDir) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  // Chromium refuses to start as root with its sandbox; nobody else needs it off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir,
    args,
  });
}

// Polls the game's state (automation_probe.h) once per animation frame until `done` holds.
async function until(page, what, done, seconds = 60) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const probe = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
      // Before the program has run, its exports are not there yet.
      const running = typeof Module !== 'undefined' && Module.calledRun;
      resolve(running ? JSON.parse(UTF8ToString(Module._exitrow_probe())) : {});
    })));
    if (done(probe)) return probe;
    if (Date.now() > deadline) throw new Error(`${what}: not seen in ${seconds} s; the game shows ${JSON.stringify(probe)}`);
  }
}

async function tap(page, [x, y]) {
  await page.touchscreen.tap(x, y);
}

// A finger pressed on one point, moved to another over several frames, and lifted there.
async function drag(page, from, to, steps = 12) {
  await page.touchscreen.touchStart(from[0], from[1]);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await page.touchscreen.touchMove(from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
  await page.touchscreen.touchEnd();
}

// A browser with the title server, and tabs shaped like a phone whose console errors and page
// errors are collected; both end with the test.
async function startSession(t, titleFile) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'exitrow-web-server-'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'exitrow-chromium-'));
  const { server, url } = await startServer(dataDir, titleFile);
  const browser = await launchChromium(profile);
  t.after(async () => {
    await browser.close();
    server.kill('SIGTERM');
    await new Promise((resolve) => (server.exitCode !== null ? resolve() : server.once('exit', resolve)));
    for (const dir of [dataDir, profile]) fs.rmSync(dir, { recursive: true, force: true });
  });
  const errors = [];
  const warnings = [];
  const openTab = async () => {
    const tab = await browser.newPage();
    await tab.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
    // The page's calendar stands on the gallery's day, so the title's daily board looks the same on
    // every day the test runs; the clock still runs from there.
    await tab.emulateTimezone('UTC');
    await tab.evaluateOnNewDocument((fixed) => {
      const RealDate = Date;
      const start = RealDate.now();
      const now = () => fixed + (RealDate.now() - start);
      globalThis.Date = class extends RealDate {
        constructor(...args) {
          if (args.length === 0) super(now());
          else super(...args);
        }
        static now() {
          return now();
        }
      };
    }, pageDate);
    tab.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
      if (message.type() === 'warn') warnings.push(message.text());
    });
    tab.on('pageerror', (error) => errors.push(String(error)));
    return tab;
  };
  return { url, errors, warnings, openTab };
}

// Plays the open board along the level's stored solution with touch drags; `afterMove` runs after
// every move but the last.
async function solve(page, board, afterMove = async () => {}) {
  for (const [move, step] of board.solution.entries()) {
    const now = await until(page, 'the board open for the next move', (p) => p.inputOpen);
    const block = now.blocks[step.blockIndex];
    const to = block.horizontal ? [block.x + step.numberMove, block.y] : [block.x, block.y + step.numberMove];
    await drag(page, cell(now, block.x, block.y), cell(now, to[0], to[1]));
    if (move + 1 < board.solution.length) await afterMove(move + 1);
  }
  return until(page, 'the win popup with its stars', (p) => p.popups.includes('win') && p.winStarsShown === p.winStars);
}

function cell(probe, x, y) {
  const { origin, unit } = probe.cells;
  return [origin[0] + x * unit[0], origin[1] + y * unit[1]];
}

// The page's picture once it has stopped moving (two frames alike), shrunk for comparison.
async function settledShot(page, name) {
  let last = null;
  for (let i = 0; i < 120; ++i) {
    const shot = await page.screenshot({ encoding: 'base64' });
    if (shot === last) {
      fs.writeFileSync(path.join(shotDir, `${name}.png`), Buffer.from(shot, 'base64'));
      return shot;
    }
    last = shot;
  }
  throw new Error(`${name}: the picture never stopped moving`);
}

// Compares a screenshot with its reference inside the page's own canvas: both shrunk alike, then
// the share of pixels that differ by more than a small step on any channel.
async function expectLikeReference(page, name) {
  const shot = await settledShot(page, name);
  const file = path.join(referenceDir, `${name}.png`);
  const shrunk = await page.evaluate(async (png, factor) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(Math.round(image.width / factor), Math.round(image.height / factor));
    canvas.getContext('2d').drawImage(image, 0, 0, canvas.width, canvas.height);
    const blob = await canvas.convertToBlob({ type: 'image/png' });
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  }, shot, shrink);
  if (updateReference || !fs.existsSync(file)) {
    assert.ok(updateReference, `${name}: no reference ${file}; EXITROW_UPDATE_REFERENCE=1 writes it`);
    fs.writeFileSync(file, Buffer.from(shrunk, 'base64'));
    return;
  }
  const reference = fs.readFileSync(file).toString('base64');
  const result = await page.evaluate(async (a, b) => {
    const pixels = async (png) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return { width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.width !== y.width || x.height !== y.height) return { size: `${x.width}x${x.height} against ${y.width}x${y.height}` };
    let differing = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const step = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
        Math.abs(x.data[i + 2] - y.data[i + 2]));
      if (step > 40) ++differing;
    }
    return { share: differing / (x.width * x.height) };
  }, shrunk, reference);
  assert.equal(result.size, undefined, `${name}: the picture's size changed: ${result.size}`);
  assert.ok(result.share < 0.005,
    `${name}: ${(result.share * 100).toFixed(2)}% of the picture differs from ${file} (see ${shotDir}/${name}.png)`);
}

test('a new player plays level 1 by touch, and level 2 is open after a reload', async (t) => {
  const { url, errors, openTab } = await startSession(t);
  const page = await openTab();

  const start = Date.now();
  await page.goto(url);
  await until(page, 'the title screen', (p) => p.screen === 'main');
  const titleMs = Date.now() - start;
  const consent = await until(page, 'the consent question', (p) => p.popups?.includes('gdpr') && p.buttons?.AcceptButton);
  // A link goes to a new tab, with no handle back on the game's page (the tab itself is not opened
  // here: the address is a placeholder outside this machine).
  await page.evaluate(() => {
    window.opened = [];
    window.open = (...args) => { window.opened.push(args); return null; };
  });
  await tap(page, consent.buttons.PrivacyButton);
  await page.waitForFunction(() => window.opened.length > 0);
  assert.deepEqual(await page.evaluate(() => window.opened),
    [[JSON.parse(fs.readFileSync(path.join(root, 'content/settings.json'), 'utf8')).PRIVACY_POLICY_URL, '_blank', 'noopener']]);
  await tap(page, consent.buttons.AcceptButton);
  const title = await until(page, 'the title after consent', (p) => !p.popups.includes('gdpr') && p.buttons.PlayButton);
  await expectLikeReference(page, 'title');

  await tap(page, title.buttons.PlayButton);
  const list = await until(page, 'level 1 on the list', (p) => p.levels?.some((l) => l.stage === 1 && !l.locked));
  const tapped = Date.now();
  await tap(page, list.levels.find((l) => l.stage === 1).at);
  const board = await until(page, 'the board of level 1', (p) => p.inputOpen && p.level === 1);
  const boardMs = Date.now() - start;
  const openMs = Date.now() - tapped;
  await expectLikeReference(page, 'board');

  // Each move is kept as a picture too: the sequence shows the level played by touch.
  const won = await solve(page, board, (move) => settledShot(page, `move-${move}`));
  assert.equal(won.winStars, 3, 'the stored solution earns three stars');
  await expectLikeReference(page, 'win');
  // The level counter has moved on at the server, and the page's storage holds everything saved.
  await until(page, 'the level counter past level 1', (p) => p.levelCounter >= 2);
  await page.waitForFunction(() => Module.exitrowStored());

  await page.reload();
  const again = await until(page, 'the title after the reload', (p) => p.screen === 'main' && p.buttons?.PlayButton);
  assert.ok(!again.popups.includes('gdpr'), 'the consent answer is kept across the reload');
  await tap(page, again.buttons.PlayButton);
  const after = await until(page, 'level 2 on the list', (p) => p.levels?.some((l) => l.stage === 2));
  assert.equal(after.levels.find((l) => l.stage === 2).locked, false, 'level 2 is open after the reload');
  await settledShot(page, 'levels-after-reload');

  // The page turned to another phone's shape: the game follows its size and pixel ratio.
  assert.deepEqual(after.pixels, [Math.floor(412 * 2.625), Math.floor(915 * 2.625)]);
  await page.setViewport({ ...phone, width: 360, height: 640, deviceScaleFactor: 3 });
  await until(page, 'the game at the new size', (p) => p.pixels[0] === 1080 && p.pixels[1] === 1920);
  // The browser's back is the game's back key: from the level list to the title.
  await page.goBack();
  await until(page, 'the title after going back', (p) => p.screen === 'main');

  // A closed tab loses nothing either: a new one opens on the same progress.
  await page.close();
  const tab = await openTab();
  await tab.goto(url);
  const title2 = await until(tab, 'the title in a new tab', (p) => p.screen === 'main' && p.buttons?.PlayButton);
  await tap(tab, title2.buttons.PlayButton);
  const list2 = await until(tab, 'level 2 in a new tab', (p) => p.levels?.some((l) => l.stage === 2));
  assert.equal(list2.levels.find((l) => l.stage === 2).locked, false, 'level 2 is open in a new tab');

  assert.deepEqual(errors, [], 'the page logged errors');
  console.log(`page load to title screen: ${titleMs} ms; to a playable board: ${boardMs} ms (the consent, a ` +
    `screenshot and two taps included; level tapped to board playable: ${openMs} ms); screenshots in ${shotDir}`);
});

test('a session that expires while the page is open: the page logs in again and the win reaches the server',
  async (t) => {
    // Tickets that last two seconds: the level's moves outlive the first one.
    const title = JSON.parse(fs.readFileSync(path.join(root, 'content/title.json'), 'utf8'));
    title.SessionTicketLifetimeSeconds = 2;
    const titleDir = fs.mkdtempSync(path.join(os.tmpdir(), 'exitrow-web-title-'));
    t.after(() => fs.rmSync(titleDir, { recursive: true, force: true }));
    const titleFile = path.join(titleDir, 'title.json');
    fs.writeFileSync(titleFile, JSON.stringify(title));
    const { url, errors, warnings, openTab } = await startSession(t, titleFile);
    const page = await openTab();
    await page.goto(url);
    const consent = await until(page, 'the consent question', (p) => p.popups?.includes('gdpr') && p.buttons?.AcceptButton);
    await tap(page, consent.buttons.AcceptButton);
    const title1 = await until(page, 'the title', (p) => !p.popups.includes('gdpr') && p.buttons.PlayButton);
    await tap(page, title1.buttons.PlayButton);
    const list = await until(page, 'level 1 on the list', (p) => p.levels?.some((l) => l.stage === 1 && !l.locked));
    await tap(page, list.levels.find((l) => l.stage === 1).at);
    const board = await until(page, 'the board of level 1', (p) => p.inputOpen && p.level === 1);
    // A ticket of the test's own, issued after the page's: once the server refuses it, the page's
    // has expired too.
    const call = async (name, body, ticket) => (await fetch(`${url}/Client/${name}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...(ticket ? { 'X-Authorization': ticket } : {}) },
      body: JSON.stringify(body),
    })).json();
    const login = await call('LoginWithAndroidDeviceID', { TitleId: title.TitleId, AndroidDeviceId: 'expiry-probe',
      CreateAccount: true });
    const ticket = login.data.SessionTicket;
    const deadline = Date.now() + 30000;
    while ((await call('GetUserInventory', {}, ticket)).code === 200) {
      assert.ok(Date.now() < deadline, 'the server never let a ticket expire');
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));  // one ask a frame
    }
    await solve(page, board);
    await until(page, 'the level counter past level 1', (p) => p.levelCounter >= 2);
    assert.ok(warnings.some((w) => w.includes('the session has expired; logging in again')),
      `the page logged in again: ${JSON.stringify(warnings)}`);
    assert.deepEqual(errors, [], 'the page logged errors');
  });
