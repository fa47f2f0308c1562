// Debian's screen reader, Orca 43, reading the mirror in Chromium on a virtual X server (run
// under dbus-run-session and window/tests/a11y/with-a11y-bus.sh): it presents Start when the
// program focuses it, and says a run's result and a step once each, unasked, and nothing of the
// status bar's changes. Orca speaks to nothing and writes each utterance to its debug log.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {Desktop} from './linux_desktop.mjs';
import * as mirror from './mirror_page.mjs';

let desktop, page;

before(async () => {
  desktop = await Desktop.start({orca: true});
  ({page} = await desktop.launch('chromium'));
  await mirror.openMirror(page);
  await desktop.enterPage(page);
});
after(() => desktop?.close());
const said = (...steps) => desktop.saidOf(() => mirror.publish(page, ...steps));

test('Orca presents Start, then says the result and a step once each, unasked', async () => {
  const focused = await said(['harness_focus', 1]);
  assert.ok(focused.includes('Start push button.'), focused.join('\n'));

  const result = 'Found 880 magic squares, Elapsed time  0.021 sec';
  assert.deepEqual(await said(['harness_lines', 'N= 880', 'Found 880 magic squares', 'Elapsed time  0.021 sec'],
                              ['harness_message', true, result]), [result]);

  const step = 'Square 2: 1 2 15 16, 13 14 3 4, 12 7 10 5, 8 11 6 9';
  assert.deepEqual(await said(['harness_lines', 'N= 2', 'Found 880 magic squares', 'Elapsed time  0.021 sec'],
                              ['harness_value', 1], ['harness_message', false, step]), [step]);
});
