// The page in headless Chromium: the run by click, Enter and Space, browsing, the keyboard that
// the page gets back at both ends, Ctrl+C, and the window crisp and as on the desktop at every
// density; and, through Chromium's driver, the cases that Firefox is tested for alike.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {
  canvasPixels, desktopAfterRun, differencesFromDesktop, focusBeforeTheWindow, pagePixels, serveSite, square1,
  square2, square880,
} from './PageFixture.mjs';
import {copied, pageCases} from './PageCases.mjs';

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
                                                                  {width: 240, height: 240, deviceScaleFactor: scale, mobile: false}),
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

describe('the page', () => {
  test('is titled Veltrum and holds the window at its designed size at the top left, nothing to scroll', async () => {
    const page = await openPage();
    assert.equal(await page.title(), 'Veltrum');
    const layout = await page.evaluate(() => {
      const r = document.getElementById('veltrum').getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height,
              scrolls: document.documentElement.scrollHeight > innerHeight ||
                       document.documentElement.scrollWidth > innerWidth};
    });
    assert.deepEqual(layout, {x: 0, y: 0, width: 158, height: 193, scrolls: false});
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  for (const [how, start] of [
    ['a click', (page) => page.mouse.click(44, 17)],
    ['Enter', (page) => page.keyboard.press('Enter')],
    ['Space', (page) => page.keyboard.press(' ')],
  ]) {
    test(`runs by ${how} and ends on the last square, drawn as on the desktop`, async () => {
      const page = await openPage();
      await page.focus('#veltrum');
      assert.equal(await copied(page), '(nothing copied)', 'before a run there is nothing to copy');
      await start(page);
      assert.equal(await copied(page), square880);
      await page.waitForTimeout(100);  // an animation frame shows the latest painting
      const problems = differencesFromDesktop(await canvasPixels(page),
                                              await page.evaluate(pagePixels.png, desktopAfterRun(1)), 1);
      assert.deepEqual(problems, []);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }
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
  test('where the asynchronous clipboard refuses, Ctrl+C copies through the page\'s copy command', async () => {
    const page = await openPage();
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    await page.evaluate(() => {
      window.realWriteText = navigator.clipboard.writeText.bind(navigator.clipboard);
      navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
    });
    await page.evaluate(() => window.realWriteText('(nothing copied)'));
    await page.keyboard.press('Control+c');
    await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '(nothing copied)');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), square880);
    await page.context().close();
  });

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

describe('browsing', () => {
  test('by Alt+Home, Alt+End, Alt+Left and Alt+Right, and by clicks on the arrows', async () => {
    const page = await openPage();
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Alt+Home');
    assert.equal(await copied(page), square1);
    await page.keyboard.press('Alt+ArrowRight');
    assert.equal(await copied(page), square2);
    await page.keyboard.press('Alt+ArrowLeft');
    assert.equal(await copied(page), square1);
    await page.keyboard.press('Alt+End');
    assert.equal(await copied(page), square880);
    await page.keyboard.press('Alt+Home');
    await page.mouse.click(88, 141);  // the right arrow
    assert.equal(await copied(page), square2);
    await page.mouse.click(68, 141);  // the left arrow
    assert.equal(await copied(page), square1);
    await page.context().close();
  });

});

describe('the keyboard', () => {
  test('Tab enters the program at both ends and leaves it after the last stop and before the first', async () => {
    const page = await openPage();
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    await page.evaluate(focusBeforeTheWindow);
    // The program's focus is on an element of the window's mirror, the page's elsewhere.
    const focused = () => page.evaluate(() =>
      document.getElementById('veltrum-window').contains(document.activeElement) ? 'veltrum' : document.activeElement.id);
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'veltrum');
    assert.equal(await copied(page), square880, 'Start has the focus: the whole square');
    await page.keyboard.press('Tab');
    assert.equal(await copied(page), '7\n', 'the grid has the focus: its current cell');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'after', 'Tab after the last stop leaves the program');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'veltrum');
    assert.equal(await copied(page), '7\n', 'back in at the last stop');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await copied(page), square880);
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'before', 'Shift+Tab before the first stop leaves it');
    await page.context().close();
  });

  test('keys the program has no use for stay the browser\'s, and the ones it takes do not', async () => {
    const page = await openPage();
    await page.focus('#veltrum');
    const defaults = await page.evaluate(() => {
      const seen = [];
      document.addEventListener('keydown', (event) => seen.push(`${event.key}:${event.defaultPrevented}`));
      window.seen = seen;
    });
    assert.equal(defaults, undefined);
    for (const key of ['Enter', 'Alt+ArrowLeft', 'Control+a', 'F5', 'Control+Tab', 'Alt+ArrowUp'])
      await page.keyboard.press(key);
    const seen = await page.evaluate(() => window.seen.filter((s) => !/^(Alt|Control):/.test(s)));
    assert.deepEqual(seen, ['Enter:true', 'ArrowLeft:true', 'a:true', 'F5:false', 'Tab:false', 'ArrowUp:false']);
    await page.context().close();
  });
});
