// The web build played in Debian's Chromium, headless, as a landscape phone with touch:
//   1. a new player taps through consent, the profile, the menu and the store to
//      mode 1 level 1; the level bot wins it; after a reload and after a browser
//      restart the progress is still there;
//   2. the browser killed while the save is copied to IndexedDB: it opens as it was
//      before or after that copy, never damaged;
//   3. without IndexedDB the game plays from memory with its save warning; without
//      WebGL 2 or WebAssembly the page says what is missing;
//   4. two tabs on one save: the second says so and never copies its saves over the first's;
//   5. after one visit the connection goes (and the server with it): the game still
//      starts, from the service worker's copy, with no byte from the network.
// --dpr N sets the phone's device pixel ratio (2 unless given); --case N runs that case alone. With --shots DIR it
// also writes the phone view's screenshots there; with --bench it
// measures download, start-up and frame figures instead (docs/web.md).
//   node tests/web/browser_test.mjs [--root build/web] [--shots DIR] [--bench]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const args = { root: path.join(repo, 'build', 'web'), shots: '', bench: false, dpr: 2, only: 0 };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === '--bench') args.bench = true;
  else if (a === '--root' || a === '--shots') args[a.slice(2)] = path.resolve(process.argv[++i] || '');
  else if (a === '--dpr') args.dpr = Number(process.argv[++i]);
  else if (a === '--case') args.only = Number(process.argv[++i]);
  else {
    console.error(`browser_test: unknown option ${a}`);
    process.exit(2);
  }
}

// A phone held in landscape (915x412 CSS pixels, as a large Android phone).
const PHONE = { viewport: { width: 915, height: 412 }, isMobile: true, hasTouch: true };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (Debian package chromium), or set CHROMIUM');
}

function startServer(root) {
  const server = spawn(process.execPath, [path.join(repo, 'scripts', 'web_serve.mjs'), '--root', root, '--port', '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.stdout.once('data', (d) => resolve({ server, url: d.toString().trim() }));
  });
}

async function launch(profile) {
  return chromium.launchPersistentContext(profile, {
    ...PHONE,
    deviceScaleFactor: args.dpr,
    executablePath: findChromium(),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--no-first-run', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// What the page and the game say.
class Game {
  constructor(page) {
    this.page = page;
    page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  }
  log() { return this.page.evaluate(() => window.furrowPage.log.join('\n')); }
  call(name, type, types, values) {
    return this.page.evaluate(([n, t, ts, vs]) => (window.Module && Module.calledRun ? Module.ccall(n, t, ts, vs) : null),
                              [name, type, types, values]);
  }
  scene() { return this.call('furrow_scene', 'string', [], []); }
  savedInt(key) { return this.call('furrow_saved_int', 'number', ['string'], [key]); }
  async box(objectPath) {
    const text = await this.call('furrow_element_box', 'string', ['string'], [objectPath]);
    if (!text) return null;
    const [x, y, width, height] = text.split(' ').map(Number);
    return { x, y, width, height };
  }
  async waitFor(what, test, seconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > until) {
        if (args.shots) await shot(this.page, 'failed');
        throw new Error(`waited ${seconds} s for ${what}; the game said:\n${(await this.log()).slice(-3000)}`);
      }
      await this.page.waitForTimeout(100);
    }
  }
  async waitForScene(name, seconds = 30) {
    await this.waitFor(`the ${name} scene`, async () => (await this.scene()) === name, seconds);
  }
  // The advert network's consent form, or a full-screen advert, may come up between
  // screens: a player agrees to the one and closes the other.
  async closeAdvert() {
    const close = (await this.box('AdOverlay/ConsentForm/Consent')) || (await this.box('AdOverlay/FullScreenAd/Close'));
    if (!close) return false;
    await this.page.waitForTimeout(400);
    await this.page.touchscreen.tap(close.x + close.width / 2, close.y + close.height / 2);
    await this.page.waitForTimeout(400);
    return true;
  }
  // A finger on the element, where the player sees it.
  async tap(objectPath, seconds = 20) {
    const box = await this.waitFor(`${objectPath} on screen`, async () => {
      if (await this.closeAdvert()) return null;
      return this.box(objectPath);
    }, seconds);
    // A moment to look, as a player would (and as the buttons' press animations expect).
    await this.page.waitForTimeout(400);
    if (await this.closeAdvert()) return this.tap(objectPath, seconds);
    await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }
  async type(objectPath, text) {
    await this.tap(objectPath);
    await this.page.waitForTimeout(200);
    await this.page.keyboard.type(text, { delay: 30 });
    await this.page.keyboard.press('Enter');
  }
  async waitForLog(pattern, seconds) {
    return this.waitFor(`"${pattern}" in the game's output`, async () => pattern.exec(await this.log()), seconds);
  }
  async persisted() { return this.page.evaluate(() => window.furrowPage.persisted); }
}

// The phone's screen as the player sees it, once any advert in the way is closed.
async function shot(page, name, game) {
  if (!args.shots) return;
  if (game) {
    for (let i = 0; i < 20 && (await game.closeAdvert()); i++) await page.waitForTimeout(300);
    await page.waitForTimeout(600);
  }
  mkdirSync(args.shots, { recursive: true });
  await page.screenshot({ path: path.join(args.shots, `${name}.png`) });
  console.log(`  screenshot ${name}.png`);
}

const UNLOCKED = 'TotalLevelsUnlockedMode1';

// A returning player is asked for consent at every start, then goes straight to the menu.
async function backToTheMenu(game) {
  await game.waitForScene('Profile', 40);
  await game.tap('Canvas/ConsentPanel/Card/AcceptButton');
  await game.waitForScene('MainMenu', 40);
}

// A phone's browser keeps sound off until the first touch; headless Chromium does not,
// so the page is given audio contexts that start suspended, as a phone's do.
function soundBlockedUntilTouch() {
  const Plain = window.AudioContext;
  window.AudioContext = function (...a) {
    const ctx = new Plain(...a);
    ctx.suspend();
    return ctx;
  };
  window.AudioContext.prototype = Plain.prototype;
}

async function newPlayerWinsLevelOne(url, profile) {
  let context = await launch(profile);
  await context.addInitScript(soundBlockedUntilTouch);
  let page = context.pages()[0] || (await context.newPage());
  let game = new Game(page);
  await page.goto(url);
  await game.waitFor('the splash', async () => (await game.scene()) === 'Splash' || (await game.scene()) === 'Profile', 30);
  await page.waitForTimeout(700);
  await shot(page, 'web_splash', game);

  console.log('  consent and profile, by taps');
  await game.waitForScene('Profile');
  // Sound waits for the first touch, as phones require; the game plays on silently till then.
  const audioBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(audioBefore === 'suspended', `before any touch the sound is ${audioBefore}, not suspended`);
  await game.tap('Canvas/ConsentPanel/Card/AcceptButton');
  await game.waitFor('sound after the first touch',
                     () => page.evaluate(() => Module.SDL2.audioContext.state === 'running'), 10);
  await game.type('Canvas/ProfilePanel/Card/NameField', 'Ada');
  await game.type('Canvas/ProfilePanel/Card/AgeField', '30');
  await game.tap('Canvas/ProfilePanel/Card/MaleButton');
  await game.waitFor('the gender ticked', () => game.box('Canvas/ProfilePanel/Card/GenderTick'), 10);
  await game.tap('Canvas/ProfilePanel/Card/NextButton');
  await game.tap('Canvas/CountryPanel/Card/Grid/Country 1');
  await game.tap('Canvas/CountryPanel/Card/OkButton');

  console.log('  the menu, mode 1, level 1, the store');
  await game.waitForScene('MainMenu');
  await page.waitForTimeout(1500);
  await shot(page, 'web_menu', game);
  await game.tap('Canvas/PlayButton');
  await game.waitForScene('Selection');
  await game.tap('Canvas/ModeSelectionPanel/Cards/Mode1Button');
  await game.tap('Canvas/Mode1Levels/Grid/Content/Level 1');
  await game.waitForScene('TractorStore');
  await game.tap('Canvas/StorePanel/Side/SelectButton');
  await game.waitForScene('Gameplay', 40);

  console.log('  the bot plays mode 1 level 1');
  const before = await game.savedInt(UNLOCKED);
  await game.waitFor('the bot to take the level', async () => {
    const why = await game.call('furrow_bot_takes_over', 'string', ['number', 'number'], [1, 1]);
    return why === '';
  }, 30);
  await page.waitForTimeout(12000);
  await shot(page, 'web_driving', game);
  const won = await game.waitForLog(/won 1 1 in ([0-9.]+) s/, 240);
  console.log(`  ${won[0]}`);
  const writesAtWin = await game.call('furrow_write_count', 'number', [], []);
  await page.waitForTimeout(2500);
  await shot(page, 'web_completion', game);
  const after = await game.savedInt(UNLOCKED);
  check(after > before, `winning level 1 did not unlock level 2 (${UNLOCKED} ${before} -> ${after})`);
  // The win's keys reach IndexedDB on their own within a second or two.
  await game.waitFor('the win copied to IndexedDB',
                     () => page.evaluate((w) => window.furrowPage.copiedWrites >= w, writesAtWin), 10);

  console.log('  the page hidden and shown again: the game pauses and resumes');
  // Headless Chromium never hides a page: the page is told so as a phone's browser would.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const count = async (re) => ((await game.log()).match(re) || []).length;
  const copiesBeforeHiding = await game.persisted();
  const pausedBefore = await count(/application paused/g), resumedBefore = await count(/application resumed/g);
  await setHidden(true);
  await game.waitFor('the game to pause', async () => (await count(/application paused/g)) > pausedBefore, 5);
  await game.waitFor('a copy when the page hides', async () => (await game.persisted()) > copiesBeforeHiding, 5);
  await setHidden(false);
  await game.waitFor('the game to resume', async () => (await count(/application resumed/g)) > resumedBefore, 5);

  console.log('  reload: the progress is kept');
  await page.reload();
  await backToTheMenu(game);
  check((await game.savedInt(UNLOCKED)) === after, `after a reload ${UNLOCKED} is ${await game.savedInt(UNLOCKED)}, not ${after}`);
  const log = await game.log();
  check(!/Progress cannot be kept/.test(log), 'the page reported the save as not lasting');

  console.log('  browser restart: the progress is kept');
  await context.close();
  context = await launch(profile);
  page = context.pages()[0] || (await context.newPage());
  game = new Game(page);
  await page.goto(url);
  await backToTheMenu(game);
  check((await game.savedInt(UNLOCKED)) === after, `after a restart ${UNLOCKED} is ${await game.savedInt(UNLOCKED)}, not ${after}`);
  await context.close();
}

async function startsOffline(url, server, profile) {
  const context = await launch(profile);
  const page = context.pages()[0] || (await context.newPage());
  const game = new Game(page);
  await page.goto(url);
  await game.waitForScene('Profile', 40);
  // The service worker has every file once it controls the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await game.waitFor('the service worker to control the page', () => page.evaluate(() => !!navigator.serviceWorker.controller), 20);

  console.log('  offline, and the server gone');
  server.kill();
  await context.setOffline(true);
  let fromNetwork = 0;
  page.on('response', (r) => {
    if (!r.fromServiceWorker()) fromNetwork++;
  });
  await page.reload();
  await game.waitForScene('Profile', 40);
  check(fromNetwork === 0, `${fromNetwork} responses came from the network while offline`);
  await context.close();
}

// The browser killed while the save is being copied to IndexedDB: at the next start the
// save opens as it was before that copy or after it, never damaged.
async function killedWhileSaving(url, profile, trials) {
  const dir = profile();
  let expected = -1;
  const kept = { before: 0, after: 0 };
  for (let trial = 0; trial <= trials; trial++) {
    const context = await launch(dir);
    const page = context.pages()[0] || (await context.newPage());
    const game = new Game(page);
    await page.goto(url + '?no-offline');
    await game.waitFor('the game to start', async () => (await game.scene()) !== null && (await game.scene()) !== '', 40);
    const counter = await game.savedInt('CrashTrial');
    const text = await game.call('furrow_saved_text', 'string', ['string'], ['CrashTrial.text']);
    const log = await game.log();
    check(!/corrupt|damaged|could not be read|moved aside/i.test(log), `trial ${trial}: the save was set aside:\n${log}`);
    if (trial > 0) {
      check(counter === expected || counter === expected + 1,
            `trial ${trial}: the save holds ${counter}, neither the value before the copy (${expected}) nor after it`);
      check(text === (counter < 0 ? '' : `${counter}:`.repeat(300000)), `trial ${trial}: the text key does not match its number ${counter}`);
      kept[counter === expected ? 'before' : 'after']++;
    }
    if (trial === trials) {
      console.log(`  ${kept.after} restarts found the copy made, ${kept.before} the save as before it; none damaged`);
      await context.close();
      break;
    }
    expected = counter;
    // A write of about 1 MB, copied at once, and the browser killed a few milliseconds
    // into the copy (the later trials later).
    const next = counter + 1;
    const write = game.call('furrow_set_saved', null, ['string', 'number', 'string'],
                            ['CrashTrial', next, `${next}:`.repeat(300000)])
      .then(() => page.evaluate(() => Module.furrowPersistSaves()));
    await new Promise((r) => setTimeout(r, 5 + trial * 4));
    await new Promise((r) => spawn('pkill', ['-KILL', '-f', `user-data-dir=${dir}`]).on('exit', r));
    await write.catch(() => {});
    await context.close().catch(() => {});
  }
}

// Two tabs of the site on one save: the first owns it; the second says so on screen,
// plays, and never copies its saves over the first tab's, even after the first has gone.
const SECOND_TAB = "The game is already running on this save: progress made here won't be saved";
async function twoTabs(url, profile) {
  const context = await launch(profile);
  const setCoins = (game, n) => game.call('furrow_set_saved', null, ['string', 'number', 'string'], ['TabCoins', n, null]);
  const copied = async (game, page) => {
    const writes = await game.call('furrow_write_count', 'number', [], []);
    await page.evaluate(() => Module.furrowPersistSaves());
    await game.waitFor('the copy to IndexedDB', () => page.evaluate((w) => window.furrowPage.copiedWrites >= w, writes), 10);
  };
  const firstPage = context.pages()[0] || (await context.newPage());
  const first = new Game(firstPage);
  await firstPage.goto(url + '?no-offline');
  await first.waitForScene('Profile', 40);
  await setCoins(first, 1200);
  await copied(first, firstPage);

  const secondPage = await context.newPage();
  const second = new Game(secondPage);
  await secondPage.goto(url + '?no-offline');
  await second.waitForScene('Profile', 40);
  await second.waitFor('the second tab\'s warning', () => second.box('SaveWarning/Panel/Message'), 10);
  check((await secondPage.evaluate(() => window.furrowPage.storageProblem)) === SECOND_TAB, 'the second tab says something else');
  check(/store: The game is already running on this save/.test(await second.log()), 'no log line in the second tab');
  check((await first.box('SaveWarning/Panel/Message')) === null, 'the first tab shows a warning');
  check((await second.savedInt('TabCoins')) === 1200, 'the second tab did not read the save');

  // Both pay a reward of 200 from what they read; the first quits, then the second.
  await setCoins(first, 1400);
  await copied(first, firstPage);
  await firstPage.close();
  await setCoins(second, 1400 - 200);
  await secondPage.evaluate(() => Module.furrowPersistSaves());
  await secondPage.waitForTimeout(1500);
  check((await secondPage.evaluate(() => window.furrowPage.persisted)) === 0, 'the second tab copied its saves');
  await secondPage.close();

  const thirdPage = await context.newPage();
  const third = new Game(thirdPage);
  await thirdPage.goto(url + '?no-offline');
  await third.waitForScene('Profile', 40);
  check((await third.savedInt('TabCoins')) === 1400, `the save holds ${await third.savedInt('TabCoins')} coins, not 1400`);
  check((await thirdPage.evaluate(() => window.furrowPage.storageProblem)) === '', 'a tab opened alone is warned');
  console.log('  the second tab warned and saved nothing; the first tab\'s 1400 coins kept');
  await context.close();
}

// Without IndexedDB the game plays from memory and says so on screen; without WebGL 2
// or WebAssembly the page says what is missing.
async function browserLacks(url, profile) {
  const cases = [
    { what: 'IndexedDB', script: () => Object.defineProperty(window, 'indexedDB', { value: undefined }) },
    { what: 'WebGL 2', script: () => {
      const plain = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : plain.call(this, kind, ...rest);
      };
    } },
    { what: 'WebAssembly', script: () => { delete window.WebAssembly; } },
  ];
  for (const c of cases) {
    const context = await launch(profile());
    await context.addInitScript(c.script);
    const page = context.pages()[0] || (await context.newPage());
    const game = new Game(page);
    await page.goto(url + '?no-offline');
    if (c.what === 'IndexedDB') {
      await game.waitForScene('Profile', 40);
      await game.waitFor('the save warning', () => game.box('SaveWarning/Panel/Message'), 10);
      check(/store: Progress cannot be kept in this browser/.test(await game.log()), 'no log line for the lost saves');
    } else {
      const text = await game.waitFor('the page to say what is missing',
                                      () => page.evaluate(() => document.getElementById('message').textContent), 20);
      check(text.includes(c.what) && text.includes('cannot run'), `the page says "${text}"`);
      check(await page.evaluate(() => !window.Module), 'the game was started anyway');
    }
    console.log(`  without ${c.what}: ok`);
    await context.close();
  }
}

async function main() {
  const { server, url } = await startServer(args.root);
  const profiles = [];
  const profile = () => {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'furrow-browser-'));
    profiles.push(dir);
    return dir;
  };
  try {
    if (args.bench) {
      const { bench } = await import('./browser_bench.mjs');
      await bench({ launch, profile, Game, root: args.root });
      return;
    }
    const cases = [
      ['a new player, by taps, to a won level 1 that is still won after a reload', () => newPlayerWinsLevelOne(url, profile())],
      ['the browser killed while the save is copied, 12 times', () => killedWhileSaving(url, profile, 12)],
      ['a browser without IndexedDB, WebGL 2 or WebAssembly', () => browserLacks(url, profile)],
      ['two tabs on one save', () => twoTabs(url, profile())],
      // Last: it stops the server.
      ['the game starts offline after one visit (the server goes with it)', () => startsOffline(url, server, profile())],
    ];
    for (let n = 1; n <= cases.length; n++) {
      if (args.only && args.only !== n) continue;
      console.log(`case ${n}: ${cases[n - 1][0]}`);
      await cases[n - 1][1]();
    }
    console.log('browser test passed');
  } finally {
    server.kill();
    for (const dir of profiles) rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`browser test FAILED: ${e.message}`);
  process.exit(1);
});
