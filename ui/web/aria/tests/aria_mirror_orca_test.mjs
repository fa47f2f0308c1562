// Debian's screen reader, Orca 43, reading the mirror in Chromium on a virtual X server (run
// under dbus-run-session and window/tests/a11y/with-a11y-bus.sh): it presents Start when the
// program focuses it, and says a run's result and a step once each, unasked, and nothing of the
// status bar's changes. Orca speaks to nothing and writes each utterance to its debug log.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

import * as mirror from './mirror_page.mjs';

const source = path.dirname(fileURLToPath(import.meta.url));
// Orca beside any other Orca of the user (window/tests/a11y/orca_among_others.py).
const orcaLauncher = path.resolve(source, '../../../../window/tests/a11y/orca_among_others.py');
const home = fs.mkdtempSync(path.join(os.tmpdir(), 'veltrum-orca-'));
const processes = [];
let context, page, log = '';

const utterances = () => [...log.matchAll(/SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\{/g)].map((m) => m[1]);
async function poll(condition, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await mirror.sleep(100))
    if (condition()) return true;
  return condition();
}
// What Orca said after the first start utterances, once it has been quiet for two seconds.
async function saidAfter(start) {
  let count = -1, since = Date.now();
  for (const end = Date.now() + 30000; Date.now() < end; await mirror.sleep(100)) {
    const said = utterances().slice(start);
    if (said.length !== count) [count, since] = [said.length, Date.now()];
    else if (Date.now() - since >= 2000) break;
  }
  return utterances().slice(start);
}

before(async () => {
  const [xvfb, display] = await mirror.startXvfb();
  processes.push(xvfb);
  const env = {...process.env, DISPLAY: display, HOME: home, GSETTINGS_BACKEND: 'memory',
               XDG_CONFIG_HOME: `${home}/config`, XDG_DATA_HOME: `${home}/data`,
               XDG_CACHE_HOME: `${home}/cache`};
  processes.push(spawn('openbox', ['--sm-disable'], {env, stdio: 'ignore'}));
  fs.mkdirSync(`${home}/orca`);
  // No speech server (Orca would wait long for one that cannot start); the log has it all.
  fs.writeFileSync(`${home}/orca/user-settings.conf`, JSON.stringify({
    general: {speechServerFactory: '', speechFactoryModules: []},
    profiles: {default: {profile: ['Default', 'default'], pronunciations: {}, keybindings: {}}},
    pronunciations: {}, keybindings: {}}));
  // On a terminal of its own (script), which Orca writes its log to line by line.
  const orca = spawn('script', ['-qfec', `/usr/bin/python3 ${orcaLauncher} --user-prefs ${home}/orca ` +
                                '--debug-file /dev/stdout', '/dev/null'],
                     {env, stdio: ['ignore', 'pipe', 'ignore'], detached: true});
  processes.push(orca);
  orca.stdout.on('data', (data) => { log += data; });
  assert.ok(await poll(() => log.includes('SPEECH: Initialized'), 120000), 'Orca did not start');
  context = await chromium.launchPersistentContext(`${home}/profile`, {
    executablePath: '/usr/bin/chromium', headless: false, env,
    args: ['--force-renderer-accessibility', ...mirror.noSandbox]});
  page = context.pages()[0] ?? await context.newPage();
  await mirror.openMirror(page);
  // The keyboard in the page rather than in the address bar, as after a click into it, once
  // Orca has presented the page.
  assert.ok(await poll(() => utterances().some((u) => u.startsWith('Finished loading')), 60000));
  await page.mouse.click(400, 400);
  await page.waitForFunction(() => document.hasFocus());
  await saidAfter(utterances().length);
});
after(async () => {
  await context?.close();
  for (const child of processes.reverse()) {
    try { process.kill(child.spawnargs[0] === 'script' ? -child.pid : child.pid); } catch {}
  }
  fs.rmSync(home, {recursive: true, force: true});
});
const publish = (...steps) => mirror.publish(page, ...steps);

test('Orca presents Start, then says the result and a step once each, unasked', async () => {
  let start = utterances().length;
  await publish(['harness_focus', 1]);
  assert.ok((await saidAfter(start)).includes('Start push button.'), utterances().slice(start).join('\n'));

  const result = 'Found 880 magic squares, Elapsed time  0.021 sec';
  start = utterances().length;
  await publish(['harness_lines', 'N= 880', 'Found 880 magic squares', 'Elapsed time  0.021 sec'],
                ['harness_message', true, result]);
  assert.deepEqual(await saidAfter(start), [result]);

  const step = 'Square 2: 1 2 15 16, 13 14 3 4, 12 7 10 5, 8 11 6 9';
  start = utterances().length;
  await publish(['harness_lines', 'N= 2', 'Found 880 magic squares', 'Elapsed time  0.021 sec'],
                ['harness_value', 1], ['harness_message', false, step]);
  assert.deepEqual(await saidAfter(start), [step]);
});
