// The page's cases (PageCases.mjs) in headless Chromium, driven by Playwright, and what only
// Chromium is tested for: the accessibility tree it computes, Cmd+C on a Mac and the locale's
// decimal character.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {serveSite, square880} from './PageFixture.mjs';
import {pageCases, zoomedViewport} from './PageCases.mjs';

let site;
let browser;

before(async () => {
  site = await serveSite();
  // Chromium's sandbox does not start for root; anyone else keeps it.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({executablePath: process.env.VELTRUM_CHROMIUM || '/usr/bin/chromium', args});
});

after(async () => {
  await browser?.close();
  site?.server.close();
});

// A page of the program at the density, with the clipboard readable.
async function openPage(deviceScaleFactor = 1, {touch = false, address = site.address, ...options} = {}) {
  const context = await browser.newContext({deviceScaleFactor, viewport: {width: 480, height: 480}, hasTouch: touch, ...options});
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: address});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  // The program has made its window and mirrored it for screen readers.
  await page.waitForFunction(() => document.querySelector('#veltrum-window [data-node]') !== null);
  page.errors = errors;
  return page;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// One session a page: the density it emulates holds only for its own screenshots.
const devTools = (page) => (page.devTools ??= page.context().newCDPSession(page));

pageCases('Chromium', {
  open: openPage,
  close: (page) => page.context().close(),
  // As the browser's zoom does, the page is resized as its density changes.
  setDensity: async (page, scale) => (await devTools(page)).send('Emulation.setDeviceMetricsOverride',
                                                                  {...zoomedViewport(scale), mobile: false}),
  // Playwright's screenshots keep the density it set, not the one of a live change: that takes
  // Chromium's own, in the session that changed it.
  screenshot: async (page, clip) => page.devTools
    ? (await (await page.devTools).send('Page.captureScreenshot', {format: 'png', clip: {...clip, scale: 1}})).data
    : (await page.screenshot({clip, scale: 'device'})).toString('base64'),
  touch: async (page, x, y, ms) => {
    const session = await devTools(page);
    await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
    await sleep(ms);
    await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  },
});

describe('screen readers', () => {
  test('read the window through the accessibility tree that Chromium computes from the mirror', async () => {
    const page = await openPage();
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('[aria-live="polite"]').textContent.includes('880'));
    const tree = await page.locator('#veltrum-window').ariaSnapshot();
    for (const expected of ['button "Start"', 'grid', 'gridcell "7"', 'gridcell "8"', 'spinbutton "Square"', 'status', 'Found 880 magic squares'])
      assert.ok(tree.includes(expected), `${expected} in\n${tree}`);
    await page.context().close();
  });
});

describe('the clipboard', () => {
  test('on a Mac, Cmd+C copies and Ctrl+C is the browser\'s', async () => {
    const context = await browser.newContext({viewport: {width: 480, height: 480}});
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: site.address});
    await context.addInitScript(() => Object.defineProperty(navigator, 'platform', {get: () => 'MacIntel'}));
    const page = await context.newPage();
    await page.goto(site.address);
    await page.waitForFunction(() => document.querySelector('#veltrum-window [data-node]') !== null);
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    await page.evaluate(() => navigator.clipboard.writeText('(nothing copied)'));
    await page.keyboard.press('Control+c');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '(nothing copied)');
    await page.keyboard.press('Meta+c');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), square880);
    await context.close();
  });
});

describe('the page\'s settings', () => {
  test('the elapsed time is written with the decimal character of the browser\'s locale', async () => {
    const page = await openPage(1, {locale: 'de-DE'});
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    const status = page.locator('#veltrum-window [role="status"]');
    await page.waitForFunction(() => /sec/.test(document.querySelector('#veltrum-window [role="status"]').textContent));
    assert.match(await status.textContent(), /Elapsed time {2}\d+,\d+ sec|Elapsed time {2}\d+ sec/);
    assert.doesNotMatch(await status.textContent(), /\d\.\d/);
    await page.context().close();
  });
});
