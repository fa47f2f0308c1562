// The page's figures in headless Chromium and Firefox: the Start command from the click to the
// frame that shows the last square (beside the run's own elapsed time), the first visit's
// transfer, compressed as served, and its first painted frame locally and over a slow link
// (Chromium), the wasm memory over many runs and steps, and Lighthouse's scores (its default
// mobile emulation, in Chromium).
// Usage: node bench/page_bench.mjs [SITE_DIR] [RUNS]   (build-web/site, 10)
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import {chromium} from 'playwright-core';
import puppeteer from 'puppeteer-core';

import {serve} from '../scripts/web-server.mjs';

const [siteDir = 'build-web/site', runsArgument = '10'] = process.argv.slice(2);
const runs = Number(runsArgument);
const {server, address} = await serve(siteDir, 0);

// In the page: one Start by a click on the button, timed from the click to the next animation
// frame after the run, which shows its last square; and the run's own elapsed seconds.
async function timedStart() {
  const canvas = document.getElementById('veltrum');
  const box = canvas.getBoundingClientRect();
  const at = {clientX: box.left + 44, clientY: box.top + 17, button: 0, bubbles: true, pointerId: 1};
  const start = performance.now();
  canvas.dispatchEvent(new PointerEvent('pointerdown', at));
  canvas.dispatchEvent(new PointerEvent('pointerup', at));
  await new Promise((frame) => requestAnimationFrame(frame));
  const shown = performance.now() - start;
  const status = [...document.querySelectorAll('#veltrum-window [role="status"] *')]
    .map((e) => e.textContent).join(' ');
  const elapsed = Number((/Elapsed time\s+([\d.,]+)/.exec(status) || [])[1]?.replace(',', '.'));
  return {shown, elapsed};
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function startCommand(page, name) {
  await page.waitForFunction(() => document.querySelector('#veltrum-window [data-node]') !== null);
  const results = [];
  for (let i = 0; i < runs; ++i) results.push(await page.evaluate(timedStart));
  console.log(`${name}: Start to the frame with the last square, median of ${runs}: ` +
              `${median(results.map((r) => r.shown)).toFixed(1)} ms ` +
              `(the run's own elapsed time ${(1000 * median(results.map((r) => r.elapsed))).toFixed(0)} ms)`);
}

// In the page: how many runs and steps, and the wasm memory's size before and after.
async function memoryOver({steps, starts}) {
  const canvas = document.getElementById('veltrum');
  const box = canvas.getBoundingClientRect();
  const click = (x, y) => {
    const at = {clientX: box.left + x, clientY: box.top + y, button: 0, bubbles: true, pointerId: 1};
    canvas.dispatchEvent(new PointerEvent('pointerdown', at));
    canvas.dispatchEvent(new PointerEvent('pointerup', at));
  };
  const before = Module.HEAPU8.buffer.byteLength;
  for (let i = 0; i < starts; ++i) click(44, 17);
  for (let i = 0; i < steps; ++i) click(i % 2 ? 88 : 68, 141);
  return {before, after: Module.HEAPU8.buffer.byteLength};
}

const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({executablePath: '/usr/bin/chromium', args});

// The first visit with a cold cache: what went over the network and when the window's first
// frame was painted, from the browser's own log.
async function firstVisit(throttle) {
  const context = await browser.newContext({viewport: {width: 480, height: 480}});
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', {cacheDisabled: true});
  if (throttle) {
    await session.send('Network.emulateNetworkConditions', {offline: false, latency: 150,
      downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8});
  }
  let bytes = 0;
  const files = new Map();
  session.on('Network.responseReceived', (e) => files.set(e.requestId, e.response.url));
  session.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  // The window's first frame: the first pixels the program puts into its canvas, then painted.
  await page.addInitScript(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...a) {
      if (this.canvas.id === 'veltrum' && window.firstFrame === undefined) {
        window.firstFrame = null;
        requestAnimationFrame(() => { window.firstFrame = performance.now(); });
      }
      return put.apply(this, a);
    };
  });
  await page.goto(address);
  await page.waitForFunction(() => window.firstFrame > 0, null, {timeout: 60000});
  const firstFrame = await page.evaluate(() => window.firstFrame);
  await page.waitForLoadState('networkidle');
  const names = [...new Set([...files.values()].map((url) => url.replace(address, '')))].sort();
  await context.close();
  return {firstFrame, bytes, names};
}

const local = await firstVisit(false);
console.log(`Chromium first visit: ${(local.bytes / 1024).toFixed(1)} KB over the network ` +
            `(${local.names.join(', ')}); first frame ${local.firstFrame.toFixed(0)} ms after navigation`);
const slow = await firstVisit(true);
console.log(`Chromium over 1.6 Mbit/s with 150 ms round trips: first frame ${slow.firstFrame.toFixed(0)} ms ` +
            `after navigation (${(slow.bytes / 1024).toFixed(1)} KB)`);

const chromiumPage = await (await browser.newContext({viewport: {width: 480, height: 480}})).newPage();
await chromiumPage.goto(address);
await startCommand(chromiumPage, 'Chromium');
const memory = await chromiumPage.evaluate(memoryOver, {steps: 10000, starts: 1000});
console.log(`Chromium wasm memory over 1,000 runs and 10,000 steps: ${memory.before} bytes before, ${memory.after} after`);
await browser.close();

const profile = mkdtempSync(join(tmpdir(), 'veltrum-bench-firefox-'));
const firefox = await puppeteer.launch({browser: 'firefox', headless: true, userDataDir: profile,
                                        executablePath: '/usr/bin/firefox-esr'});
const firefoxPage = await firefox.newPage();
await firefoxPage.goto(address);
await startCommand(firefoxPage, 'Firefox');
await firefox.close();
rmSync(profile, {recursive: true, force: true});

const lighthouseProfile = mkdtempSync(join(tmpdir(), 'veltrum-bench-lighthouse-'));
const lighthouseChrome = await chromeLauncher.launch({
  chromePath: '/usr/bin/chromium', userDataDir: lighthouseProfile,
  chromeFlags: ['--headless=new', ...args]});
const report = await lighthouse(address, {port: lighthouseChrome.port, logLevel: 'error',
  onlyCategories: ['performance', 'accessibility', 'best-practices']});
console.log('Lighthouse: ' + Object.values(report.lhr.categories)
  .map((category) => `${category.title} ${Math.round(category.score * 100)}`).join(', '));
await lighthouseChrome.kill();
rmSync(lighthouseProfile, {recursive: true, force: true});
server.close();
