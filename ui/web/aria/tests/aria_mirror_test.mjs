// The screen-reader mirror in headless Chromium, without the rest of the backend: the page
// AriaMirrorPage.cpp builds publishes snapshots shaped as the main window's, and the tests read
// the elements, Chromium's accessibility tree and axe-core's verdict, and the requests that the
// elements' clicks, focus and keys queue.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {after, before, beforeEach, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import * as mirror from './mirror_page.mjs';

const require = createRequire(import.meta.url);
// AccessibleAction's values.
const Press = 0, Increment = 1, Decrement = 2, Focus = 3;

let browser, page;

before(async () => {
  browser = await chromium.launch({executablePath: '/usr/bin/chromium', args: mirror.noSandbox});
});
after(async () => { await browser?.close(); });

async function openPage(deviceScaleFactor = 1) {
  await page?.context().close();
  const context = await browser.newContext({deviceScaleFactor});
  page = await context.newPage();
  await mirror.openMirror(page);
}
const call = (name, ...args) => mirror.call(page, name, ...args);
const publish = (...steps) => mirror.publish(page, ...steps);

async function requests() {
  const taken = [];
  for (let r; (r = await call('harness_take_request')) >= 0;) taken.push([Math.floor(r / 100), r % 100]);
  return taken;
}

// The element of a node id (the test page's ids: 1 the button, 4 the grid, 5.. its cells row by
// row, 21 the spin button, 22 the status bar).
const Button = 1, Grid = 4, FirstCell = 5, Spin = 21, StatusBar = 22;
const element = (node) => `#mirror-n${node}`;

async function axTree() {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Accessibility.enable');
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const shown = nodes.filter((n) => !n.ignored);
  const property = (n, name) => n.properties?.find((p) => p.name === name)?.value.value;
  const childrenOf = (n) => (n.childIds ?? []).map((id) => byId.get(id)).filter((c) => c);
  return {shown, property, childrenOf, find: (role, name) => shown.find(
      (n) => n.role?.value === role && (name === undefined || n.name?.value === name))};
}

async function watchMutations() {
  await page.evaluate(() => {
    window.mutations = [];
    new MutationObserver((list) => {
      for (const m of list)
        window.mutations.push({type: m.type, target: m.target.id || m.target.parentNode?.id,
                               attribute: m.attributeName, added: m.addedNodes.length});
    }).observe(document.getElementById('mirror'),
               {subtree: true, childList: true, attributes: true, characterData: true});
  });
}
const mutations = () => page.evaluate(() => window.mutations.splice(0));

describe('the snapshot in the page', () => {
  beforeEach(() => openPage());

  test('each control has its role, name, states and value in the accessibility tree', async () => {
    await publish(['harness_cell', 0, 0, '16'], ['harness_cell', 3, 3, '1'],
                  ['harness_select', 0, 0, 2, 1], ['harness_value', 4],
                  ['harness_lines', 'N= 5', 'Found 880 magic squares', 'Elapsed time  0.021 sec']);
    const ax = await axTree();
    assert.ok(ax.find('region', 'Veltrum'), 'the window is a landmark named by its title');
    assert.ok(ax.find('button', 'Start'));
    const grid = ax.find('grid', 'N= 5');
    assert.ok(grid);
    assert.equal(ax.property(grid, 'multiselectable'), true);
    const rows = ax.childrenOf(grid).filter((n) => n.role?.value === 'row');
    assert.equal(rows.length, 4);
    const cells = rows.map((row) => ax.childrenOf(row).filter((n) => n.role?.value === 'gridcell'));
    assert.deepEqual(cells.map((r) => r.length), [4, 4, 4, 4]);
    assert.equal(cells[0][0].name.value, '16');
    assert.equal(cells[3][3].name.value, '1');
    assert.deepEqual(cells[0].map((c) => ax.property(c, 'selected')), [true, true, false, false]);
    const spin = ax.find('spinbutton', 'Square');
    assert.equal(spin.value.value, 4);
    // Chromium's protocol leaves its valuetext empty whatever the page says: read the page.
    assert.equal(await page.locator(element(Spin)).getAttribute('aria-valuetext'), '5',
                 'the value as the window shows it');
    assert.equal(ax.property(spin, 'valuemax'), 879);
    const status = ax.find('status');
    assert.ok(status);
    assert.notEqual(ax.property(status, 'live'), 'polite', 'the status bar is read on request');
    const lines = await page.locator(element(StatusBar)).innerText();
    assert.match(lines, /Found 880 magic squares\s+Elapsed time  0\.021 sec/);
    const live = ax.shown.filter((n) => ax.property(n, 'live') === 'polite');
    assert.equal(live.length, 1, 'one polite live region');
  });

  test('states: a disabled button, a hidden grid', async () => {
    await publish(['harness_button_enabled', false], ['harness_grid_visible', false]);
    const ax = await axTree();
    assert.equal(ax.property(ax.find('button', 'Start'), 'disabled'), true);
    assert.equal(ax.find('grid'), undefined);
    assert.equal(ax.find('gridcell'), undefined);
    await publish(['harness_button_enabled', true], ['harness_grid_visible', true]);
    const shown = await axTree();
    assert.equal(shown.property(shown.find('button', 'Start'), 'disabled'), undefined);
    assert.ok(shown.find('grid'));
  });

  test('text from the program stays text', async () => {
    await publish(['harness_cell', 1, 0, '<img src=x onerror="window.hacked=1">'],
                  ['harness_lines', '<b>N=</b>', 'Found', 'Elapsed time']);
    assert.equal(await page.locator(element(FirstCell + 1)).textContent(),
                 '<img src=x onerror="window.hacked=1">');
    assert.equal(await page.locator('#mirror img, #mirror b').count(), 0);
    assert.equal(await page.evaluate(() => window.hacked), undefined);
  });

  test('axe-core finds no violation', async () => {
    await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
    await publish(['harness_focus', 2], ['harness_select', 0, 0, 4, 4],
                  ['harness_lines', 'N= 880', 'Found 880 magic squares', 'Elapsed time  0.021 sec']);
    const result = await page.evaluate(() => axe.run(document));
    assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), []);
    assert.ok(result.passes.some((p) => p.id === 'aria-valid-attr-value'));
  });
});

describe('the elements lie over the controls', () => {
  const design = {[Button]: [16, 8, 57, 18], [Grid]: [29, 53, 100, 68], [FirstCell]: [30, 54, 24, 16],
                  [Spin]: [58, 133, 41, 17], [StatusBar]: [7, 160, 66, 28]};
  for (const ratio of [1, 1.25, 1.5, 2]) {
    test(`at a device pixel ratio of ${ratio}, in CSS pixels`, async () => {
      await openPage(ratio);
      await publish(['harness_scale', ratio * 100]);
      for (const [node, [left, top, width, height]] of Object.entries(design)) {
        const box = await page.locator(element(node)).evaluate((e) => e.getBoundingClientRect().toJSON());
        // The layout's whole device pixels, laid out by Chromium to 1/64 of a CSS pixel.
        const scaled = (v) => Math.floor(v * ratio) / ratio;
        for (const [got, want] of [[box.x, left], [box.y, top], [box.width, width], [box.height, height]])
          assert.ok(Math.abs(got - scaled(want)) <= 1 / 64, `node ${node}: ${JSON.stringify(box)}`);
      }
    });
  }

  test('a change of density moves every element at once', async () => {
    await openPage(1);
    await publish();
    await publish(['harness_scale', 200]);
    const box = await page.locator(element(Spin)).evaluate((e) => e.getBoundingClientRect().toJSON());
    assert.deepEqual([box.x, box.y, box.width, box.height], [58, 133, 41, 17]);
    await call('harness_scale', 100);  // the layout is still the one at 200: twice the size
    const wide = await page.locator(element(Spin)).evaluate((e) => e.getBoundingClientRect().toJSON());
    assert.deepEqual([wide.x, wide.y, wide.width, wide.height], [116, 266, 82, 34]);
  });
});

describe('updates change only what changed', () => {
  beforeEach(async () => {
    await openPage();
    await publish();
    await watchMutations();
  });

  test('a snapshot the same as the last changes nothing', async () => {
    await publish();
    assert.deepEqual(await mutations(), []);
  });

  test('a cell, the value, the selection: each its own attributes or text', async () => {
    await publish(['harness_cell', 2, 1, '7']);
    assert.deepEqual(await mutations(), [{type: 'childList', target: `mirror-n${FirstCell + 6}`,
                                          attribute: null, added: 1}]);
    await publish(['harness_value', 9]);
    assert.deepEqual((await mutations()).map((m) => m.attribute).sort(), ['aria-valuenow', 'aria-valuetext']);
    await publish(['harness_select', 1, 0, 1, 1]);
    assert.deepEqual((await mutations()).map((m) => `${m.target} ${m.attribute}`).sort(),
                     [`mirror-n${FirstCell} aria-selected`, `mirror-n${FirstCell + 1} aria-selected`]);
  });

  test('new controls rebuild the mirror, which then reads as the new snapshot', async () => {
    await publish(['harness_second_button', true]);
    const ax = await axTree();
    assert.ok(ax.find('button', 'Stop'));
    assert.ok(ax.find('spinbutton', 'Square'));
    await publish(['harness_second_button', false]);
    assert.equal((await axTree()).find('button', 'Stop'), undefined);
  });
});

describe('keyboard focus', () => {
  beforeEach(() => openPage());
  const active = () => page.evaluate(() => document.activeElement.id);
  const tabStops = () => page.evaluate(
      () => [...document.querySelectorAll('#mirror [tabindex="0"]')].map((e) => e.id));

  test('follows the program, the grid\'s current cell taking it, with one tab stop', async () => {
    await publish(['harness_focus', 1]);
    assert.equal(await active(), 'mirror-n1');
    await publish(['harness_focus', 2], ['harness_current', 2, 3]);
    assert.equal(await active(), `mirror-n${FirstCell + 14}`);
    assert.deepEqual(await tabStops(), [`mirror-n${FirstCell + 14}`]);
    await publish(['harness_current', 3, 3]);
    assert.equal(await active(), `mirror-n${FirstCell + 15}`);
    await publish(['harness_focus', 3]);
    assert.equal(await active(), `mirror-n${Spin}`);
    assert.deepEqual(await requests(), [], 'the mirror\'s own moves ask for nothing');
  });

  test('the tab stop stays on the last focused control while the window is inactive', async () => {
    await publish();
    assert.deepEqual(await tabStops(), ['mirror-n1'], 'before any focus: the first control');
    await publish(['harness_focus', 3]);
    await publish(['harness_focus', 0]);
    assert.deepEqual(await tabStops(), [`mirror-n${Spin}`]);
    await publish(['harness_focus', 2], ['harness_current', 1, 1]);
    await publish(['harness_focus', 0]);
    assert.deepEqual(await tabStops(), [`mirror-n${FirstCell + 5}`], 'the grid\'s current cell');
    await publish(['harness_grid_visible', false]);
    assert.deepEqual(await tabStops(), ['mirror-n1'], 'never a hidden control, which Tab passes over');
  });

  test('is not taken from the rest of the page', async () => {
    await page.focus('#elsewhere');
    await publish(['harness_focus', 1]);
    assert.equal(await active(), 'elsewhere');
  });
});

describe('what a screen reader does comes back as requests', () => {
  beforeEach(async () => {
    await openPage();
    await publish(['harness_value', 5]);
  });

  test('a click presses the button; a click elsewhere asks nothing', async () => {
    await page.locator(element(Button)).dispatchEvent('click');
    await page.locator(element(FirstCell)).dispatchEvent('click');
    assert.deepEqual(await requests(), [[Button, Press]]);
    assert.equal(await call('harness_requested'), 1, 'the backend was told once');
  });

  test('a press waiting or running absorbs the next', async () => {
    await page.locator(element(Button)).dispatchEvent('click');
    assert.deepEqual(await call('harness_take_running'), Button * 100 + Press);
    await page.locator(element(Button)).dispatchEvent('click');
    assert.deepEqual(await requests(), []);
    await call('harness_done');
    await page.locator(element(Button)).dispatchEvent('click');
    assert.deepEqual(await requests(), [[Button, Press]]);
  });

  test('focus on an element asks the program to focus its control', async () => {
    await page.focus(element(Spin));
    await page.focus(element(FirstCell + 5));
    assert.deepEqual(await requests(), [[Spin, Focus], [FirstCell + 5, Focus]]);
  });

  test('Up and Down on the spin button step it, within its range', async () => {
    await publish(['harness_focus', 3]);
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowLeft');  // the program's own key, not the mirror's
    assert.deepEqual(await requests(), [[Spin, Increment], [Spin, Decrement]]);
    await publish(['harness_value', 879]);
    await page.keyboard.press('ArrowUp');
    assert.deepEqual(await requests(), [], 'nothing left to step to');
    const keys = await page.evaluate(() => new Promise((resolve) => {
      const seen = [];
      document.addEventListener('keydown', (e) => seen.push(e.key));
      setTimeout(() => resolve(seen), 100);
      document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowDown', bubbles: true}));
      document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}));
    }));
    assert.deepEqual(keys, ['ArrowRight'], 'a step taken stays in the mirror, other keys go on');
  });
});

describe('messages are said once each through the live region', () => {
  beforeEach(async () => {
    await openPage();
    await publish();
  });
  const liveTexts = () => page.evaluate(
      () => [...document.querySelector('#mirror [aria-live="polite"]').children].map((e) => e.textContent));

  test('a result, the same result again, then a step, each kept a while', async () => {
    await page.clock.install();
    await page.evaluate(() => {
      window.added = [];
      new MutationObserver((list) => list.forEach((m) => m.addedNodes.forEach(
          (n) => window.added.push(n.textContent)))).observe(
          document.querySelector('#mirror [aria-live="polite"]'), {childList: true});
    });
    await publish(['harness_message', true, 'Found 880 magic squares, Elapsed time  0.021 sec']);
    await publish(['harness_message', true, 'Found 880 magic squares, Elapsed time  0.021 sec']);
    await publish(['harness_message', false, 'Square 2: 1 2 15 16, 13 14 3 4, 12 7 10 5, 8 11 6 9']);
    await publish();
    assert.deepEqual(await page.evaluate(() => window.added), [
      'Found 880 magic squares, Elapsed time  0.021 sec',
      'Found 880 magic squares, Elapsed time  0.021 sec',
      'Square 2: 1 2 15 16, 13 14 3 4, 12 7 10 5, 8 11 6 9']);
    assert.equal((await liveTexts()).length, 3, 'none taken away before the browser tells of it');
    await page.clock.runFor(10000);
    assert.deepEqual(await liveTexts(), []);
  });

  test('of the steps that come together only the last, every result', async () => {
    await publish(['harness_message', false, 'Square 2'], ['harness_message', true, 'Found 880'],
                  ['harness_message', false, 'Square 3'], ['harness_message', false, 'Square 4']);
    assert.deepEqual(await liveTexts(), ['Found 880', 'Square 4']);
  });
});
