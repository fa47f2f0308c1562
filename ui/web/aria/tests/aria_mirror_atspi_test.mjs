// The mirror as a screen reader on Linux reads it: Chromium and Firefox, one after the other on
// a virtual X server, hand their accessibility trees to AT-SPI2 (a private bus: run under
// dbus-run-session and window/tests/a11y/with-a11y-bus.sh), and atspi_probe.py reads the roles,
// names, states and values there, and the live regions' additions that Orca presents unasked.
import assert from 'node:assert/strict';
import {execFile, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';

import {chromium} from 'playwright-core';
import puppeteer from 'puppeteer-core';

import * as mirror from './mirror_page.mjs';

const probe = path.join(path.dirname(fileURLToPath(import.meta.url)), 'atspi_probe.py');

// Each browser with a window on display, its tree handed to AT-SPI2: {page, close}.
const browsers = {
  async chromium(profile, display) {
    // Chromium hands its tree over only when asked to.
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: '/usr/bin/chromium', headless: false, env: {...process.env, DISPLAY: display},
      args: ['--force-renderer-accessibility', ...mirror.noSandbox]});
    return {page: await context.newPage(), close: () => context.close()};
  },
  async firefox(profile, display) {
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: false,
      userDataDir: profile, env: {...process.env, DISPLAY: display, GNOME_ACCESSIBILITY: '1'}});
    return {page: await browser.newPage(), close: () => browser.close()};
  },
};

let xvfb, display;
before(async () => { [xvfb, display] = await mirror.startXvfb(); });
after(() => xvfb?.kill());

// The tree in AT-SPI2 once it holds what was published (it follows the page a moment later).
async function readTree(until) {
  for (let tries = 0; ; ++tries) {
    const {stdout} = await promisify(execFile)('/usr/bin/python3', [probe, 'tree']);
    const tree = JSON.parse(stdout);
    if ((tree && until(tree)) || tries === 50) return tree;
    await mirror.sleep(200);
  }
}
const flatten = (node) => [node, ...node.children.flatMap(flatten)];

for (const [name, launch] of Object.entries(browsers)) {
  describe(name, () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'veltrum-atspi-profile-'));
    let browser, page;
    const publish = (...steps) => mirror.publish(page, ...steps);
    before(async () => {
      browser = await launch(profile, display);
      page = browser.page;
      await mirror.openMirror(page);
    });
    after(async () => {
      await browser?.close();
      fs.rmSync(profile, {recursive: true, force: true});
    });

    test('roles, names, states and values as Orca reads them', async () => {
      const square = [16, 3, 2, 13, 5, 10, 11, 8, 9, 6, 7, 12, 4, 15, 14, 1];
      await publish(...square.map((v, i) => ['harness_cell', i % 4, Math.floor(i / 4), String(v)]),
                    ['harness_value', 4], ['harness_focus', 1],
                    ['harness_lines', 'N= 5', 'Found 880 magic squares', 'Elapsed time  0.021 sec']);
      const tree = await readTree((t) => flatten(t).some((n) => n.role === 'push button' &&
                                                             n.states.includes('focused')));
      const nodes = flatten(tree);
      const one = (role) => nodes.filter((n) => n.role === role);
      assert.deepEqual(one('push button').map((n) => [n.name, n.states]),
                       [['Start', ['focusable', 'focused']]]);
      const [table] = one('table');
      assert.equal(table.name, 'N= 5');
      assert.deepEqual(table.children.map((row) => row.role), Array(4).fill('table row'));
      assert.deepEqual(table.children.flatMap((row) => row.children.map((cell) => flatten(cell).map((n) => n.text ?? '').join(''))),
                       square.map(String));
      const [spin] = one('spin button');
      assert.deepEqual([spin.name, spin.value, spin.valuetext], ['Square', [0, 4, 879], '5']);
      const [bar] = one('status bar');
      assert.match(flatten(bar).map((n) => n.text ?? '').join(' '), /Found 880 magic squares.*Elapsed time  0\.021 sec/);
      assert.equal(bar.live, 'off');
    });

    test('each message is added to a live region once; the status bar\'s changes are not', async () => {
      const listener = spawn('/usr/bin/python3', [probe, 'live', '4'], {stdio: ['ignore', 'pipe', 'inherit']});
      let output = '';
      listener.stdout.on('data', (data) => { output += data; });
      const ended = new Promise((resolve) => listener.on('exit', resolve));
      while (!output.includes('ready')) await mirror.sleep(50);
      const result = 'Found 880 magic squares, Elapsed time  0.021 sec';
      await publish(['harness_lines', 'N= 1', 'Found 1 magic squares', 'Elapsed time']);
      await publish(['harness_message', 1, result]);
      await publish(['harness_value', 1], ['harness_message', 0, 'Square 2: 1 2 15 16']);
      await publish(['harness_message', 1, result]);
      await ended;
      assert.deepEqual(JSON.parse(output.slice(output.indexOf('\n') + 1)),
                       [result, 'Square 2: 1 2 15 16', result]);
    });
  });
}
