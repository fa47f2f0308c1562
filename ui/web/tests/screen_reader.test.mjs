// The program's page as a screen reader on Linux reads it, served as it is, on one virtual X
// server and one accessibility bus (run under dbus-run-session and
// window/tests/a11y/with-a11y-bus.sh): what Orca 43 says of it in Chromium, keys typed on the X
// server as on a keyboard, and its tree through AT-SPI2 in Chromium and in Firefox, so that the
// page's wiring of the screen-reader mirror is read end to end.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {after, before, describe, test} from 'node:test';

import {Desktop, flatten, listenToLiveRegions, readTree, textOf} from '../aria/tests/linux_desktop.mjs';
import {serveSite, square1, square2} from './PageFixture.mjs';

let site, desktop;
before(async () => {
  site = await serveSite();
  desktop = await Desktop.start({orca: true});
});
after(async () => {
  await desktop?.close();
  site?.server.close();
});

// A square as the program says it after a step: "Square 2: 1 14 15 4, 7 12 9 6, ...".
const spoken = (number, copied) =>
  `Square ${number}: ${copied.trim().split('\n').map((row) => row.split('\t').join(' ')).join(', ')}`;
const cellsOf = (copied) => copied.trim().split(/\s+/);
const result = /^Found 880 magic squares, Elapsed time {2}\d+\.\d{3} sec$/;

// The program's page in a browser on the desktop, loaded and mirrored for screen readers:
// {page, close}, the only browser on the desktop until closed.
async function openPage(name) {
  const browser = await desktop.launch(name);
  await browser.page.goto(site.address);
  await browser.page.waitForFunction(() => document.querySelector('#veltrum-window [data-node]') !== null);
  return browser;
}

// What the mirror's subtree in AT-SPI2 must hold once the square shown is number of the 880.
function assertTree(tree, number, copied) {
  const nodes = flatten(tree);
  const one = (role) => nodes.filter((n) => n.role === role);
  assert.deepEqual(one('push button').map((n) => [n.name, n.states]), [['Start', ['focusable', 'focused']]]);
  const [table] = one('table');
  assert.equal(table.name, `N= ${number}`);
  assert.deepEqual(table.children.map((row) => row.role), Array(4).fill('table row'));
  assert.deepEqual(table.children.flatMap((row) => row.children.map(textOf)), cellsOf(copied));
  assert.deepEqual(one('table cell').filter((n) => n.states.includes('selected')).map(textOf),
                   [cellsOf(copied)[0]], 'the current cell alone is selected');
  const [spin] = one('spin button');
  assert.deepEqual([spin.name, spin.value, spin.valuetext], ['Square', [0, number - 1, 879], String(number)]);
  const [bar] = one('status bar');
  assert.match(textOf(bar), /^Found 880 magic squares Elapsed time {2}\d+\.\d{3} sec$/);
  assert.equal(bar.live, 'off');
}
const showing = (number) => (tree) =>
  flatten(tree).some((n) => n.role === 'spin button' && n.valuetext === String(number));

describe('Chromium with Orca', () => {
  let browser, page;
  // A key as the keyboard sends it, which reaches Orca before the page.
  const key = (name) => execFileSync('xdotool', ['key', name], {env: desktop.env});
  before(async () => {
    browser = await openPage('chromium');
    page = browser.page;
    await desktop.enterPage(page);
  });
  after(() => browser?.close());

  test('Orca presents Start, says the result once, unasked, and a step once, none of the status bar\'s changes', async () => {
    // A click on the window where it has no control gives the program the focus, on Start.
    const focused = await desktop.saidOf(() => page.mouse.click(140, 150));
    assert.equal(focused.at(-1), 'Start push button.', focused.join('\n'));
    const run = await desktop.saidOf(() => key('Return'));
    assert.equal(run.length, 1, run.join('\n'));
    assert.match(run[0], result);
    assert.deepEqual(await desktop.saidOf(() => key('alt+Home')), [spoken(1, square1)]);
    assert.deepEqual(await desktop.saidOf(() => key('alt+Right')), [spoken(2, square2)]);
  });

  test('the tree in AT-SPI2: roles, names, states, values and the status bar', async () => {
    assertTree(await readTree(showing(2)), 2, square2);
  });
});

describe('Firefox', () => {
  test('the tree in AT-SPI2, and the run\'s result and a step each added to the live region once', async () => {
    const {page} = await openPage('firefox');
    await page.focus('#veltrum');
    const listening = await listenToLiveRegions(page, 5);
    await page.keyboard.press('Enter');
    await page.keyboard.down('Alt');
    await page.keyboard.press('Home');
    await page.keyboard.up('Alt');
    const [said, tree] = await Promise.all([listening.said, readTree(showing(1))]);
    assert.equal(said.length, 2, said.join('\n'));
    assert.match(said[0], result);
    assert.equal(said[1], spoken(1, square1));
    assertTree(tree, 1, square1);
  });
});
