// The mirror as a screen reader on Linux reads it: Chromium and Firefox, one after the other on
// a virtual X server, hand their accessibility trees to AT-SPI2 (a private bus: run under
// dbus-run-session and window/tests/a11y/with-a11y-bus.sh), and atspi_probe.py reads the roles,
// names, states and values there, and the live regions' additions that Orca presents unasked.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {browserNames, Desktop, flatten, listenToLiveRegions, readTree, textOf} from './linux_desktop.mjs';
import * as mirror from './mirror_page.mjs';

let desktop;
before(async () => { desktop = await Desktop.start(); });
after(() => desktop?.close());

for (const name of browserNames) {
  describe(name, () => {
    let browser, page;
    const publish = (...steps) => mirror.publish(page, ...steps);
    before(async () => {
      browser = await desktop.launch(name);
      page = browser.page;
      await mirror.openMirror(page);
    });
    after(() => browser?.close());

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
      assert.deepEqual(table.children.flatMap((row) => row.children.map(textOf)),
                       square.map(String));
      const [spin] = one('spin button');
      assert.deepEqual([spin.name, spin.value, spin.valuetext], ['Square', [0, 4, 879], '5']);
      const [bar] = one('status bar');
      assert.match(textOf(bar), /Found 880 magic squares.*Elapsed time  0\.021 sec/);
      assert.equal(bar.live, 'off');
    });

    test('each message is added to a live region once; the status bar\'s changes are not', async () => {
      const listening = await listenToLiveRegions(page, 6);
      const result = 'Found 880 magic squares, Elapsed time  0.021 sec';
      await publish(['harness_lines', 'N= 1', 'Found 1 magic squares', 'Elapsed time']);
      await publish(['harness_message', 1, result]);
      await publish(['harness_value', 1], ['harness_message', 0, 'Square 2: 1 2 15 16']);
      await publish(['harness_message', 1, result]);
      assert.deepEqual(await listening.said, [result, 'Square 2: 1 2 15 16', result]);
    });
  });
}
