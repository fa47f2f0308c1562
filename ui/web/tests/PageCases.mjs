// The page's behaviours tested alike in Chromium and Firefox. Each browser's test file passes a
// driver for what its automation library does its own way:
//   open(scale, {touch, address})  a fresh page of the program at the density (from the test
//                            file's site unless address says another), its errors in page.errors
//   close(page)
//   setDensity(page, scale)  a live change of devicePixelRatio, to zoomedViewport(scale)
//   screenshot(page, clip)   a PNG (base64) of the clip in CSS pixels, at the current density
//   touch(page, x, y, ms)    a touch held for ms
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {describe, test} from 'node:test';

import {
  canvasPixels, desktopAfterRun, differencesFromDesktop, focusBeforeTheWindow, pagePixels, sameImage, serveSite, square1,
  square2, square880,
} from './PageFixture.mjs';

const require = createRequire(import.meta.url);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The page's size at a density, as a zoom of a page 720 device pixels square makes it. A change
// of density alone, at the same size, is not followed in Chromium's emulation: it tells the
// page's media queries nothing.
export const zoomedViewport = (scale) => ({width: Math.round(720 / scale), height: Math.round(720 / scale), deviceScaleFactor: scale});

// Presses a key with its modifiers, written as "Alt+ArrowRight".
async function press(page, combination) {
  const keys = combination.split('+');
  const modifiers = keys.slice(0, -1);
  for (const key of modifiers) await page.keyboard.down(key);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const key of modifiers.reverse()) await page.keyboard.up(key);
}

// Waits until the function, run in the page, returns true.
async function waitFor(page, condition, what) {
  for (const deadline = Date.now() + 10000; Date.now() < deadline; await sleep(20))
    if (await page.evaluate(condition)) return;
  assert.fail(`waited 10 s for ${what}`);
}

// What Ctrl+C puts on the clipboard from where the focus is.
async function copied(page) {
  await page.evaluate(() => navigator.clipboard.writeText('(nothing copied)'));
  await press(page, 'Control+c');
  return page.evaluate(() => navigator.clipboard.readText());
}

const spinValue = (page) => page.evaluate(() => document.querySelector('#veltrum-window [role="spinbutton"]').getAttribute('aria-valuenow'));

// A page after a run by Enter, on the first square.
async function onSquare1(driver, options) {
  const page = await driver.open(1, options);
  await page.focus('#veltrum');
  await press(page, 'Enter');
  await press(page, 'Alt+Home');
  return page;
}

const errorBox = () => document.querySelector('[role="alertdialog"][aria-modal="true"][aria-label="veltrum"]') !== null;

export function pageCases(browser, driver) {
  describe(`the page in ${browser}`, () => {
    test('is titled Veltrum and holds the window at its designed size at the top left, nothing to scroll', async () => {
      const page = await driver.open();
      assert.equal(await page.title(), 'Veltrum');
      const layout = await page.evaluate(() => {
        const r = document.getElementById('veltrum').getBoundingClientRect();
        return {x: r.x, y: r.y, width: r.width, height: r.height,
                scrolls: document.documentElement.scrollHeight > innerHeight ||
                         document.documentElement.scrollWidth > innerWidth};
      });
      assert.deepEqual(layout, {x: 0, y: 0, width: 158, height: 193, scrolls: false});
      assert.deepEqual(page.errors, []);
      await driver.close(page);
    });

    for (const [how, start] of [
      ['a click', (page) => page.mouse.click(44, 17)],
      ['Enter', (page) => press(page, 'Enter')],
      ['Space', (page) => press(page, ' ')],
    ]) {
      test(`runs by ${how} and ends on the last square, drawn as on the desktop`, async () => {
        const page = await driver.open();
        await page.focus('#veltrum');
        assert.equal(await copied(page), '(nothing copied)', 'before a run there is nothing to copy');
        await start(page);
        assert.equal(await copied(page), square880);
        await sleep(100);  // an animation frame shows the latest painting
        const problems = differencesFromDesktop(await canvasPixels(page),
                                                await page.evaluate(pagePixels.png, desktopAfterRun(1)), 1);
        assert.deepEqual(problems, []);
        assert.deepEqual(page.errors, []);
        await driver.close(page);
      });
    }

    test('browses by Alt+Home, Alt+End, Alt+Left and Alt+Right, and by clicks on the arrows', async () => {
      const page = await driver.open();
      await page.focus('#veltrum');
      await press(page, 'Enter');
      await press(page, 'Alt+Home');
      assert.equal(await copied(page), square1);
      await press(page, 'Alt+ArrowRight');
      assert.equal(await copied(page), square2);
      await press(page, 'Alt+ArrowLeft');
      assert.equal(await copied(page), square1);
      await press(page, 'Alt+End');
      assert.equal(await copied(page), square880);
      await press(page, 'Alt+Home');
      await page.mouse.click(88, 141);  // the right arrow
      assert.equal(await copied(page), square2);
      await page.mouse.click(68, 141);  // the left arrow
      assert.equal(await copied(page), square1);
      await driver.close(page);
    });

    test('Tab enters the program at both ends and leaves it after the last stop and before the first', async () => {
      const page = await driver.open();
      await page.focus('#veltrum');
      await press(page, 'Enter');
      await page.evaluate(focusBeforeTheWindow);
      // The program's focus is on an element of the window's mirror, the page's elsewhere.
      const focused = () => page.evaluate(() =>
        document.getElementById('veltrum-window').contains(document.activeElement) ? 'veltrum' : document.activeElement.id);
      await press(page, 'Tab');
      assert.equal(await focused(), 'veltrum');
      assert.equal(await copied(page), square880, 'Start has the focus: the whole square');
      await press(page, 'Tab');
      assert.equal(await copied(page), '7\n', 'the grid has the focus: its current cell');
      await press(page, 'Tab');
      assert.equal(await focused(), 'after', 'Tab after the last stop leaves the program');
      await press(page, 'Shift+Tab');
      assert.equal(await focused(), 'veltrum');
      assert.equal(await copied(page), '7\n', 'back in at the last stop');
      await press(page, 'Shift+Tab');
      assert.equal(await copied(page), square880);
      await press(page, 'Shift+Tab');
      assert.equal(await focused(), 'before', 'Shift+Tab before the first stop leaves it');
      await driver.close(page);
    });

    test('keys the program has no use for stay the browser\'s, and the ones it takes do not', async () => {
      const page = await driver.open();
      await page.focus('#veltrum');
      const defaults = await page.evaluate(() => {
        const seen = [];
        document.addEventListener('keydown', (event) => seen.push(`${event.key}:${event.defaultPrevented}`));
        window.seen = seen;
      });
      assert.equal(defaults, undefined);
      for (const key of ['Enter', 'Alt+ArrowLeft', 'Control+a', 'F5', 'Control+Tab', 'Alt+ArrowUp'])
        await press(page, key);
      const seen = await page.evaluate(() => window.seen.filter((s) => !/^(Alt|Control):/.test(s)));
      assert.deepEqual(seen, ['Enter:true', 'ArrowLeft:true', 'a:true', 'F5:false', 'Tab:false', 'ArrowUp:false']);
      await driver.close(page);
    });

    test('where the asynchronous clipboard refuses, Ctrl+C copies through the page\'s copy command', async () => {
      const page = await driver.open();
      await page.focus('#veltrum');
      await press(page, 'Enter');
      await page.evaluate(() => {
        window.realWriteText = navigator.clipboard.writeText.bind(navigator.clipboard);
        navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
      });
      await page.evaluate(() => window.realWriteText('(nothing copied)'));
      await press(page, 'Control+c');
      await waitFor(page, async () => (await navigator.clipboard.readText()) !== '(nothing copied)', 'the copy');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), square880);
      await driver.close(page);
    });

    test('a screen reader presses Start by its role, hears the result once, and reads the roles, names and values', async () => {
      const page = await driver.open();
      // As a screen reader activates it: a click on the element, not at its place on the canvas.
      await page.evaluate(() => [...document.querySelectorAll('#veltrum-window [role="button"]')]
        .find((element) => element.textContent === 'Start').click());
      await waitFor(page, () => document.querySelector('[aria-live="polite"]').textContent.includes('880'), 'the result');
      await sleep(200);  // nothing more is said
      const mirror = await page.evaluate(() => {
        const window = document.getElementById('veltrum-window');
        const all = (selector) => [...window.querySelectorAll(selector)];
        const spin = window.querySelector('[role="spinbutton"]');
        return {
          said: [...document.querySelector('[aria-live="polite"]').children].map((e) => e.textContent),
          region: window.querySelector('[role="region"]').getAttribute('aria-label'),
          rows: all('[role="grid"] [role="row"]').map((row) => [...row.querySelectorAll('[role="gridcell"]')].map((cell) => cell.textContent).join(' ')),
          selected: all('[role="gridcell"][aria-selected="true"]').map((cell) => cell.textContent),
          spin: ['aria-label', 'aria-valuemin', 'aria-valuemax', 'aria-valuenow', 'aria-valuetext'].map((name) => spin.getAttribute(name)),
          status: all('[role="status"] > *').map((line) => line.getAttribute('aria-label')),
        };
      });
      assert.equal(mirror.said.length, 1, `said once: ${mirror.said}`);
      assert.match(mirror.said[0], /^Found 880 magic squares, Elapsed time {2}\d/);
      assert.equal(mirror.region, 'Veltrum');
      assert.deepEqual(mirror.rows, ['7 14 4 9', '15 6 12 1', '2 3 13 16', '10 11 5 8']);
      assert.deepEqual(mirror.selected, ['7']);
      assert.deepEqual(mirror.spin, ['Square', '0', '879', '879', '880']);
      assert.equal(mirror.status[0], 'Found 880 magic squares');
      assert.match(mirror.status[1], /^Elapsed time {2}\d/);
      await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
      const result = await page.evaluate(() => axe.run(document));
      assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.help}`), []);
      await driver.close(page);
    });

    test('a held Alt+Right steps once for each of the key\'s repeats', async () => {
      const page = await onSquare1(driver);
      await page.keyboard.down('Alt');
      // A key pressed again before its release is the browser's repeat of it.
      for (let i = 0; i < 5; ++i) await page.keyboard.down('ArrowRight');
      await page.keyboard.up('ArrowRight');
      await page.keyboard.up('Alt');
      await waitFor(page, () => document.querySelector('[role="spinbutton"]').getAttribute('aria-valuenow') === '5', 'square 6');
      await sleep(200);
      assert.equal(await spinValue(page), '5', 'no step after the release');
      await driver.close(page);
    });

    test('steps on while the arrow is held, with the pointer captured, and stops at its release', async () => {
      const page = await onSquare1(driver);
      await page.mouse.move(88, 141);
      await page.mouse.down();
      await sleep(1500);
      await page.mouse.move(300, 300);  // off the window: the capture takes the release there
      await page.mouse.up();
      const stopped = await spinValue(page);
      assert.ok(Number(stopped) > 1, `a held arrow steps on: square ${Number(stopped) + 1}`);
      await page.mouse.move(88, 141);
      await sleep(300);
      assert.equal(await spinValue(page), stopped, 'the stepping stops at the release');
      await driver.close(page);
    });

    test('browses by taps on the arrows; a long touch opens no menu, selects nothing and steps no more', async () => {
      const page = await onSquare1(driver, {touch: true});
      await page.evaluate(() => {
        window.menus = [];
        window.addEventListener('contextmenu', (event) => window.menus.push(event.defaultPrevented));
      });
      await driver.touch(page, 88, 141, 50);  // the right arrow
      assert.equal(await copied(page), square2);
      await driver.touch(page, 68, 141, 50);  // the left arrow
      assert.equal(await copied(page), square1);
      await driver.touch(page, 88, 141, 50);
      // Held on the text of the grid and of the status bar, where a browser would select words.
      await driver.touch(page, 60, 80, 1000);
      await driver.touch(page, 60, 166, 1000);
      const after = await page.evaluate(() => ({menus: window.menus.filter((prevented) => !prevented).length,
                                                selection: String(getSelection())}));
      assert.deepEqual(after, {menus: 0, selection: ''});
      assert.equal(await copied(page), square2, 'the long touches stepped no more');
      const menu = await page.evaluate(() => document.getElementById('veltrum')
        .dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true})));
      assert.equal(menu, false, 'the canvas cancels the context menu');
      await driver.close(page);
    });

    for (const scale of [1, 1.25, 1.5, 2]) {
      test(`at devicePixelRatio ${scale} the canvas is crisp, at whole CSS pixels, laid out at ${96 * scale} dpi`, async () => {
        const page = await driver.open(scale);
        await page.focus('#veltrum');
        await press(page, 'Enter');
        await sleep(100);  // an animation frame shows the latest painting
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
        const canvas = await canvasPixels(page);
        const shot = await driver.screenshot(page, {x: box.x, y: box.y, width: box.width, height: box.height});
        assert.ok(sameImage(canvas, await page.evaluate(pagePixels.png, shot)), 'the screenshot shows the canvas pixel for pixel');
        if (scale === 1 || scale === 2)
          assert.deepEqual(differencesFromDesktop(canvas, await page.evaluate(pagePixels.png, desktopAfterRun(scale)), scale), []);
        await driver.close(page);
      });
    }

    test('a change of devicePixelRatio lays the window out again at once, crisp and as on the desktop', async () => {
      const page = await driver.open(1);
      await page.focus('#veltrum');
      await press(page, 'Enter');
      await driver.setDensity(page, 2);
      await waitFor(page, () => document.getElementById('veltrum').width === 316, 'the canvas at 2×');
      await sleep(100);  // an animation frame shows the latest painting
      assert.equal(await copied(page), square880, 'the program goes on where it was');
      const canvas = await canvasPixels(page);
      assert.deepEqual(differencesFromDesktop(canvas, await page.evaluate(pagePixels.png, desktopAfterRun(2)), 2), []);
      const shot = await driver.screenshot(page, {x: 0, y: 0, width: 158, height: 193});
      assert.ok(sameImage(canvas, await page.evaluate(pagePixels.png, shot)), 'the screenshot shows the canvas pixel for pixel');
      await driver.close(page);
    });

    test('after the first visit the page opens and runs offline', async () => {
      // Its own server, which goes away: Firefox's offline emulation leaves out the service
      // worker's own fetches.
      const site = await serveSite();
      const page = await driver.open(1, {address: site.address});
      // The worker has cached the page once it is active; it controls the page from a reload on.
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await page.reload();
      await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker');
      await new Promise((done) => {
        site.server.close(done);
        site.server.closeAllConnections();
      });
      assert.equal(await page.evaluate(() => fetch('no-such-file').then(() => 'online', () => 'offline')), 'offline');
      await page.reload();
      await waitFor(page, () => document.querySelector('#veltrum-window [data-node]') !== null, 'the window');
      await page.focus('#veltrum');
      await press(page, 'Enter');
      assert.equal(await copied(page), square880);
      await driver.close(page);
    });

    test('an exception shows the error box, modal in the page, dismissed by Enter, Space, Escape, a click and a tap on OK', async () => {
      const page = await driver.open(1, {touch: true});
      await page.focus('#veltrum');
      await press(page, 'Enter');
      // The form's font at a new density fails to open once after each arming, as a font that did
      // not load would.
      await page.evaluate(() => {
        const check = document.fonts.check.bind(document.fonts);
        document.fonts.check = (...request) => window.fontFails ? (window.fontFails = false) : check(...request);
      });
      const okButton = async () => {
        const r = await page.evaluate(() => document.querySelector('.veltrum-modal canvas').getBoundingClientRect().toJSON());
        return [r.right - 62, r.bottom - 36];  // the OK button at the box's bottom right, in CSS pixels
      };
      // Each at a density of its own, whose font the program has not opened before.
      for (const [how, dismiss, scale] of [
        ['Enter', () => press(page, 'Enter'), 2],
        ['Space', () => press(page, ' '), 1.5],
        ['Escape', () => press(page, 'Escape'), 1.25],
        ['a tap', async () => driver.touch(page, ...await okButton(), 50), 1.75],
        ['a click', async () => page.mouse.click(...await okButton()), 2.5],
      ]) {
        await page.evaluate(() => { window.fontFails = true; });
        await driver.setDensity(page, scale);
        await waitFor(page, errorBox, `the error box at ${scale}×`);
        if (how === 'Enter') {
          const box = await page.evaluate(() => {
            const dialog = document.querySelector('[role="alertdialog"]');
            const canvas = dialog.querySelector('canvas');
            const description = document.getElementById(dialog.getAttribute('aria-describedby'));
            return {inert: document.getElementById('veltrum-window').inert, focused: document.activeElement === canvas,
                    drawn: canvas.width > 0, said: description?.textContent};
          });
          // The window under it takes no input; what the box says is read out with it.
          assert.deepEqual(box, {inert: true, focused: true, drawn: true, said: 'the page\'s font did not load.'});
          await press(page, 'Alt+ArrowLeft');  // not for the window while the box is up
          const [x, y] = await okButton();
          await page.mouse.click(x - 130, y - 30);  // on the stop icon
          await sleep(100);
          assert.ok(await page.evaluate(errorBox), 'a click beside OK leaves the box up');
        }
        await dismiss();
        await waitFor(page, () => !document.querySelector('[role="alertdialog"]'), `the box gone after ${how}`);
      }
      assert.equal(await page.evaluate(() => document.getElementById('veltrum-window').inert), false);
      await page.focus('#veltrum');
      assert.equal(await copied(page), square880, 'the program goes on where it was');
      assert.deepEqual(page.errors, []);
      await driver.close(page);
    });
  });
}
