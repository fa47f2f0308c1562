// The page in headless Chromium: the run by click, Enter and Space, browsing, the keyboard that
// the page gets back at both ends, Ctrl+C, and the window crisp and as on the desktop at every
// density.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {after, before, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {
  canvasPixels, desktopAfterRun, differencesFromDesktop, focusBeforeTheWindow, pagePixels, sameImage, serveSite, square1,
  square2, square880,
} from './PageFixture.mjs';

const require = createRequire(import.meta.url);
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
async function openPage(deviceScaleFactor = 1, options = {}) {
  const context = await browser.newContext({deviceScaleFactor, viewport: {width: 480, height: 480}, ...options});
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: site.address});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(site.address);
  // The program has made its window and mirrored it for screen readers.
  await page.waitForFunction(() => document.querySelector('#veltrum-window [data-node]') !== null);
  page.errors = errors;
  return page;
}

// What Ctrl+C puts on the clipboard from where the focus is.
async function copied(page) {
  await page.evaluate(() => navigator.clipboard.writeText('(nothing copied)'));
  await page.keyboard.press('Control+c');
  return page.evaluate(() => navigator.clipboard.readText());
}


// The screenshot of the canvas's box at device pixels, decoded in the page.
async function screenshotPixels(page) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('veltrum').getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  });
  const png = await page.screenshot({clip: box, scale: 'device'});
  return page.evaluate(pagePixels.png, png.toString('base64'));
}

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
  test('press Start by its role, hear the result once, and read the window as its roles and values', async () => {
    const page = await openPage();
    // As a screen reader activates it: a click on the element, not at its place on the canvas.
    await page.getByRole('button', {name: 'Start'}).evaluate((element) => element.click());
    await page.waitForFunction(() => document.querySelector('[aria-live="polite"]').textContent.includes('880'));
    const said = await page.evaluate(() => [...document.querySelector('[aria-live="polite"]').children].map((e) => e.textContent));
    assert.equal(said.length, 1, `said once: ${said}`);
    assert.match(said[0], /Found 880 magic squares/);
    const tree = await page.locator('#veltrum-window').ariaSnapshot();
    for (const expected of ['button "Start"', 'grid', 'gridcell "7"', 'gridcell "8"', 'spinbutton', 'status', 'Found 880 magic squares'])
      assert.ok(tree.includes(expected), `${expected} in\n${tree}`);
    const spin = page.getByRole('spinbutton');
    assert.equal(await spin.getAttribute('aria-valuemax'), '879');
    assert.equal(await spin.getAttribute('aria-valuenow'), '879');
    assert.equal(await spin.getAttribute('aria-valuetext'), '880');
    await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
    const result = await page.evaluate(() => axe.run(document));
    assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.help}`), []);
    await page.focus('#veltrum');
    assert.equal(await copied(page), square880);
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

  test('after the first visit the page opens and runs offline', async () => {
    const page = await openPage();
    // The worker has cached the page once it is active; it controls the page from a reload on.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.context().setOffline(true);
    await page.reload();
    await page.waitForFunction(() => document.querySelector('#veltrum-window [data-node]') !== null);
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    assert.equal(await copied(page), square880);
    await page.context().close();
  });
});

describe('errors', () => {
  test('an exception shows the error box, modal in the page, and Enter dismisses it', async () => {
    const page = await openPage();
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    // The form's font at the new density fails to open once, as a font that did not load would.
    await page.evaluate(() => {
      const check = document.fonts.check.bind(document.fonts);
      let calls = 0;
      document.fonts.check = (...request) => calls++ === 0 ? false : check(...request);
    });
    const session = await page.context().newCDPSession(page);
    await session.send('Emulation.setDeviceMetricsOverride', {width: 240, height: 240, deviceScaleFactor: 2, mobile: false});
    const box = page.getByRole('alertdialog', {name: 'veltrum'});
    await box.waitFor();
    assert.equal(await page.evaluate(() => document.getElementById('veltrum-window').inert), true, 'the window under it takes no input');
    const text = await page.evaluate(() => {
      const canvas = document.querySelector('.veltrum-modal canvas');
      return {focused: document.activeElement === canvas, width: canvas.width};
    });
    assert.equal(text.focused, true);
    assert.ok(text.width > 0);
    await page.keyboard.press('Alt+ArrowLeft');  // not for the window while the box is up
    await page.keyboard.press('Enter');
    await box.waitFor({state: 'detached'});
    assert.equal(await page.evaluate(() => document.getElementById('veltrum-window').inert), false);
    await page.focus('#veltrum');
    assert.equal(await copied(page), square880, 'the program goes on where it was');
    assert.deepEqual(page.errors, []);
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

  test('a held Alt+Right steps once for each of the key\'s repeats', async () => {
    const page = await openPage();
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Alt+Home');
    const session = await page.context().newCDPSession(page);
    const key = {key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39, modifiers: 1};
    await session.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
    for (let i = 0; i < 4; ++i) await session.send('Input.dispatchKeyEvent', {type: 'keyDown', autoRepeat: true, ...key});
    await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
    await page.waitForFunction(() => document.querySelector('[role="spinbutton"]').getAttribute('aria-valuenow') === '5');
    assert.equal(await page.getByRole('spinbutton').getAttribute('aria-valuetext'), '6');
    await page.context().close();
  });

  test('steps on while the arrow is held, with the pointer captured, and stops at its release', async () => {
    const page = await openPage();
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Alt+Home');
    await page.mouse.move(88, 141);
    await page.mouse.down();
    await page.waitForTimeout(1500);
    await page.mouse.move(300, 300);  // off the window: the capture takes the release there
    await page.mouse.up();
    const stopped = await copied(page);
    assert.notEqual(stopped, square1);
    assert.notEqual(stopped, square2, 'a held arrow steps on');
    await page.mouse.move(88, 141);
    await page.waitForTimeout(300);
    assert.equal(await copied(page), stopped, 'the stepping stops at the release');
    await page.context().close();
  });

  test('by taps on the arrows, with no context menu on a long touch', async () => {
    const page = await openPage(1, {hasTouch: true});
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Alt+Home');
    await page.touchscreen.tap(88, 141);
    assert.equal(await copied(page), square2);
    const menus = await page.evaluate(() => {
      const canvas = document.getElementById('veltrum');
      const event = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      return canvas.dispatchEvent(event);
    });
    assert.equal(menus, false, 'the canvas cancels the context menu');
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

describe('density', () => {
  for (const scale of [1, 1.25, 1.5, 2]) {
    test(`at devicePixelRatio ${scale} the canvas is crisp, at whole CSS pixels, laid out at ${96 * scale} dpi`, async () => {
      const page = await openPage(scale);
      await page.focus('#veltrum');
      await page.keyboard.press('Enter');
      await page.waitForTimeout(100);
      const box = await page.evaluate(() => {
        const canvas = document.getElementById('veltrum');
        const r = canvas.getBoundingClientRect();
        return {x: r.x, y: r.y, width: r.width, height: r.height, pixels: [canvas.width, canvas.height]};
      });
      for (const length of [box.x, box.y, box.width, box.height]) assert.ok(Number.isInteger(length), `${length} CSS pixels`);
      assert.deepEqual(box.pixels, [box.width * scale, box.height * scale]);
      // The client area at the density, 158 × 193 designed, padded to the next CSS length that
      // comes to whole device pixels (4 CSS pixels at 1.25, 2 at 1.5).
      const step = {1: 1, 1.25: 4, 1.5: 2, 2: 1}[scale];
      [158, 193].forEach((designed, i) => {
        const client = Math.round(designed * scale);
        assert.ok(box.pixels[i] >= client && box.pixels[i] < client + step * scale, `${box.pixels[i]} for ${client}`);
      });
      assert.ok(sameImage(await canvasPixels(page), await screenshotPixels(page)), 'the screenshot shows the canvas pixel for pixel');
      if (scale === 1 || scale === 2) {
        const problems = differencesFromDesktop(await canvasPixels(page),
                                                await page.evaluate(pagePixels.png, desktopAfterRun(scale)), scale);
        assert.deepEqual(problems, []);
      }
      await page.context().close();
    });
  }

  test('a change of devicePixelRatio lays the window out again at once, crisp', async () => {
    const page = await openPage(1);
    await page.focus('#veltrum');
    await page.keyboard.press('Enter');
    const session = await page.context().newCDPSession(page);
    // As the browser's zoom does, the page is resized as its density changes.
    await session.send('Emulation.setDeviceMetricsOverride', {width: 240, height: 240, deviceScaleFactor: 2, mobile: false});
    await page.waitForFunction(() => document.getElementById('veltrum').width === 316);
    await page.waitForTimeout(100);
    assert.equal(await copied(page), square880, 'the program goes on where it was');
    const problems = differencesFromDesktop(await canvasPixels(page),
                                            await page.evaluate(pagePixels.png, desktopAfterRun(2)), 2);
    assert.deepEqual(problems, []);
    // Playwright's screenshots keep the density they know of: this one is Chromium's own.
    const shot = await session.send('Page.captureScreenshot',
                                    {format: 'png', clip: {x: 0, y: 0, width: 158, height: 193, scale: 1}});
    assert.ok(sameImage(await canvasPixels(page), await page.evaluate(pagePixels.png, shot.data)));
    await page.context().close();
  });
});
