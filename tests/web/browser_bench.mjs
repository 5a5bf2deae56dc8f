// The web build's figures in headless Chromium as a landscape phone (docs/web.md):
// bytes sent on a first and a later visit, the first drawn frame and the gameplay
// scene's first frame after navigation, and the frame figures while the level bot
// drives mode 1 level 1. Run by browser_test.mjs --bench.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// A server of its own that reports every body it sends.
function countingServer(root) {
  const server = spawn(process.execPath,
                       [path.join(repo, 'scripts', 'web_serve.mjs'), '--root', root, '--port', '0', '--log', 'yes'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const sent = { bytes: 0, answers: [] };
  let address = null;
  let buffered = '';
  const ready = new Promise((resolve) => {
    server.stdout.on('data', (d) => {
      buffered += d.toString();
      let nl;
      while ((nl = buffered.indexOf('\n')) >= 0) {
        const line = buffered.slice(0, nl);
        buffered = buffered.slice(nl + 1);
        if (!address) {
          address = line.trim();
          resolve(address);
          continue;
        }
        const [status, bytes, name] = line.split(' ');
        sent.bytes += Number(bytes);
        sent.answers.push({ status, bytes: Number(bytes), name });
      }
    });
  });
  return { server, sent, ready };
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : 0;
}
function percentile(values, p) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.min(v.length - 1, Math.floor(v.length * p))] : 0;
}

export async function bench({ launch, profile, Game, root }) {
  const { server, sent, ready } = countingServer(root);
  const url = await ready;
  try {
    // A first visit, then a later one once the service worker holds the build.
    const dir = profile();
    let context = await launch(dir);
    let page = context.pages()[0] || (await context.newPage());
    let game = new Game(page);
    await page.goto(url);
    await game.waitForScene('Profile', 40);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await game.waitFor('the service worker', () => page.evaluate(() => !!navigator.serviceWorker.controller), 20);
    await page.waitForTimeout(1000);
    const first = { bytes: sent.bytes, answers: sent.answers.length };
    const firstFrame = await page.evaluate(() => window.furrowPage.firstFrameAt);
    await context.close();
    sent.bytes = 0;
    sent.answers = [];
    context = await launch(dir);
    page = context.pages()[0] || (await context.newPage());
    game = new Game(page);
    await page.goto(url);
    await game.waitForScene('Profile', 40);
    await page.waitForTimeout(1000);
    const later = { bytes: sent.bytes, answers: sent.answers.map((a) => `${a.status} ${a.name}`) };
    const laterFirstFrame = await page.evaluate(() => window.furrowPage.firstFrameAt);
    await context.close();

    // The gameplay scene straight from the address, and 1500 timed frames of the bot driving.
    context = await launch(profile());
    page = context.pages()[0] || (await context.newPage());
    game = new Game(page);
    await page.goto(url + '?no-offline&autoplay=1-1&frames=1500');
    await game.waitForLog(/first frame drawn/, 40);
    const gameplayFirstFrame = await page.evaluate(() => window.furrowPage.firstFrameAt);
    // The page's own pace while the bot drives: the browser's animation frames.
    const intervals = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const tick = (t) => {
        times.push(t);
        if (times.length < 601) requestAnimationFrame(tick);
        else resolve(times.slice(1).map((x, i) => x - times[i]));
      };
      requestAnimationFrame(tick);
    }));
    const report = await game.waitForLog(/report: engine frame[^\n]*/, 120);
    const log = await game.log();
    await context.close();

    const mb = (b) => (b / 1e6).toFixed(2);
    console.log(`first visit: ${mb(first.bytes)} MB of bodies in ${first.answers} answers (page, script, wasm, content, icons; the service worker's fill revalidated)`);
    console.log(`later visit: ${later.bytes} bytes of bodies; answers: ${later.answers.join(', ') || 'none'}`);
    console.log(`first drawn frame: ${firstFrame.toFixed(0)} ms after navigation (first visit), ${laterFirstFrame.toFixed(0)} ms (later visit)`);
    console.log(`gameplay scene's first frame (loaded from the address): ${gameplayFirstFrame.toFixed(0)} ms after navigation`);
    for (const line of log.split('\n').filter((l) => /^report: /.test(l))) console.log(line);
    console.log(`animation frames while driving: median ${median(intervals).toFixed(2)} ms, 95th percentile ` +
                `${percentile(intervals, 0.95).toFixed(2)} ms, ${intervals.filter((i) => i > 20).length} of ${intervals.length} over 20 ms`);
    if (!report) throw new Error('no frame report');
  } finally {
    server.kill();
  }
}
