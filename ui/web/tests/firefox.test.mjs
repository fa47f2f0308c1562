// The page in headless Firefox, driven over WebDriver BiDi: the run by click, Enter and Space,
// browsing, the keyboard that the page gets back at both ends, and the window crisp and as on
// the desktop at 1× and 2×; and the cases that Chromium is tested for alike.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import puppeteer from 'puppeteer-core';

import {
  canvasPixels, desktopAfterRun, differencesFromDesktop, focusBeforeTheWindow, pagePixels, sameImage, serveSite,
} from './PageFixture.mjs';
import {pageCases} from './PageCases.mjs';

let site;
let browser;
let profile;

before(async () => {
  site = await serveSite();
  profile = mkdtempSync(join(tmpdir(), 'veltrum-firefox-'));
  browser = await puppeteer.launch({browser: 'firefox', headless: true, userDataDir: profile,
                                    executablePath: process.env.VELTRUM_FIREFOX || '/usr/bin/firefox-esr'});
});

after(async () => {
  await browser?.close();
  site?.server.close();
  if (profile) rmSync(profile, {recursive: true, force: true});
});

async function openPage(deviceScaleFactor = 1, {touch = false, address = site.address} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width: 480, height: 480, deviceScaleFactor, hasTouch: touch});
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  await page.waitForFunction(() => document.querySelector('#veltrum-window [data-node]') !== null);
  page.errors = errors;
  return page;
}

const frame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

pageCases('Firefox', {
  open: openPage,
  close: (page) => page.close(),
  // As the browser's zoom does, the page is resized as its density changes.
  setDensity: (page, scale) => page.setViewport({width: 240, height: 240, deviceScaleFactor: scale}),
  screenshot: (page, clip) => page.screenshot({clip, encoding: 'base64'}),
  touch: async (page, x, y, ms) => {
    await page.touchscreen.touchStart(x, y);
    await sleep(ms);
    await page.touchscreen.touchEnd();
  },
});

describe('the page in Firefox', () => {
  for (const [how, start] of [
    ['a click', (page) => page.mouse.click(44, 17)],
    ['Enter', (page) => page.keyboard.press('Enter')],
    ['Space', (page) => page.keyboard.press(' ')],
  ]) {
    test(`runs by ${how} and ends on the last square, drawn as on the desktop`, async () => {
      const page = await openPage();
      await page.focus('#veltrum');
      const before = await canvasPixels(page);
      await start(page);
      await frame(page);
      const afterRun = await canvasPixels(page);
      assert.ok(!sameImage(before, afterRun), 'the run drew');
      assert.deepEqual(differencesFromDesktop(afterRun, await page.evaluate(pagePixels.png, desktopAfterRun(1)), 1), []);
      assert.equal(await page.title(), 'Veltrum');
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('browses by Alt+Home, Alt+Right, Alt+Left and Alt+End, and by a click on an arrow', async () => {
    const page = await openPage();
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    const last = await canvasPixels(page);
    const shown = async (...keys) => {
      await page.keyboard.down('Alt');
      for (const key of keys) await page.keyboard.press(key);
      await page.keyboard.up('Alt');
      await frame(page);
      return canvasPixels(page);
    };
    const first = await shown('Home');
    assert.ok(!sameImage(first, last), 'square 1 in place of square 880');
    const second = await shown('ArrowRight');
    assert.ok(!sameImage(second, first));
    assert.ok(sameImage(await shown('ArrowLeft'), first));
    // The keys have shown the focus rectangle, which the run by Enter did not.
    const end = await shown('End');
    assert.ok(!sameImage(end, first));
    assert.deepEqual(differencesFromDesktop(end, await page.evaluate(pagePixels.png, desktopAfterRun(1)), 1), []);
    await shown('Home');
    await page.mouse.click(88, 141);
    await frame(page);
    assert.ok(sameImage(await canvasPixels(page), second), 'the right arrow steps to square 2');
    await page.close();
  });

  test('Tab leaves the program after the last stop and Shift+Tab before the first', async () => {
    const page = await openPage();
    await page.evaluate(focusBeforeTheWindow);
    // The program's focus is on an element of the window's mirror, the page's elsewhere.
    const focused = () => page.evaluate(() =>
      document.getElementById('veltrum-window').contains(document.activeElement) ? 'veltrum' : document.activeElement.id);
    const tab = async (shift) => {
      if (shift) await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      if (shift) await page.keyboard.up('Shift');
      return focused();
    };
    assert.equal(await tab(false), 'veltrum');  // Start
    assert.equal(await tab(false), 'veltrum');  // the grid
    assert.equal(await tab(false), 'after');
    assert.equal(await tab(true), 'veltrum');   // the grid
    assert.equal(await tab(true), 'veltrum');   // Start
    assert.equal(await tab(true), 'before');
    await page.close();
  });
});
