// What the tests that read the screen-reader mirror as a screen reader on Linux does share (the
// mirror's page alone and the program's page): a virtual X server with a window manager, Chromium
// and Firefox on it with their trees handed to AT-SPI2, the tree and the live regions read there
// by atspi_probe.py, and Debian's Orca 43 speaking to nothing and writing each utterance to its
// debug log. The tests run under dbus-run-session and window/tests/a11y/with-a11y-bus.sh.
import assert from 'node:assert/strict';
import {execFile, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';

import {chromium} from 'playwright-core';
import puppeteer from 'puppeteer-core';

const source = path.dirname(fileURLToPath(import.meta.url));
const probe = path.join(source, 'atspi_probe.py');
// Orca beside any other Orca of the user.
const orcaLauncher = path.resolve(source, '../../../../window/tests/a11y/orca_among_others.py');

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export async function poll(condition, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100))
    if (await condition()) return true;
  return condition();
}

// An X server on a free display, which it names on the descriptor it is handed: [process, ":N"].
async function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const display = await new Promise((resolve, reject) => {
    server.stdio[3].once('data', (data) => resolve(`:${String(data).trim()}`));
    server.once('exit', () => reject(new Error('Xvfb did not start')));
  });
  return [server, display];
}

const noSandbox = process.getuid() === 0 ? ['--no-sandbox'] : [];

// Each browser with a window on the desktop, its tree handed to AT-SPI2: {page, close}.
const browsers = {
  async chromium(profile, env) {
    // Chromium hands its tree over only when asked to.
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: '/usr/bin/chromium', headless: false, env,
      args: ['--force-renderer-accessibility', ...noSandbox]});
    return {page: context.pages()[0] ?? await context.newPage(), close: () => context.close()};
  },
  async firefox(profile, env) {
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: false,
      userDataDir: profile, env: {...env, GNOME_ACCESSIBILITY: '1'}});
    return {page: await browser.newPage(), close: () => browser.close()};
  },
};
export const browserNames = Object.keys(browsers);

// The screen-reader mirror's subtree in AT-SPI2 once until holds for it (the tree follows the
// page a moment later), else as it is after ten seconds; null while there is none.
export async function readTree(until) {
  for (let tries = 0; ; ++tries) {
    const {stdout} = await promisify(execFile)('/usr/bin/python3', [probe, 'tree']);
    const tree = JSON.parse(stdout);
    if ((tree && until(tree)) || tries === 50) return tree;
    await sleep(200);
  }
}
export const flatten = (node) => [node, ...node.children.flatMap(flatten)];
// The text of a node and all below it, as a reader says it.
export const textOf = (node) => flatten(node).flatMap((n) => n.text ? [n.text] : []).join(' ');

// Listens for seconds to what live regions add, as Orca would present it unasked. A browser hears
// of a new listener a moment after it registers, so a first text is added to the page's live
// region until the listener hears it; resolves then, to {said}: a promise of the texts after it.
export async function listenToLiveRegions(page, seconds) {
  const listener = spawn('/usr/bin/python3', [probe, 'live', String(seconds)],
                         {stdio: ['ignore', 'pipe', 'inherit']});
  let output = '';
  listener.stdout.on('data', (data) => { output += data; });
  const ended = new Promise((resolve) => listener.on('exit', resolve));
  const heard = () => output.split('\n').slice(1).filter(Boolean).map((line) => JSON.parse(line));
  const mark = 'listening';
  await poll(() => output.includes('ready'), 30000);
  const primed = await poll(async () => {
    await page.evaluate((text) => {
      const message = document.createElement('div');
      message.textContent = text;
      document.querySelector('[aria-live="polite"]').appendChild(message);
      setTimeout(() => message.remove(), 500);
    }, mark);
    await sleep(400);
    return heard().includes(mark);
  }, 20000);
  assert.ok(primed, 'the live region\'s listener heard nothing');
  return {said: ended.then(() => heard().slice(heard().lastIndexOf(mark) + 1))};
}

// Orca's utterances as its debug log has them: "SPEECH OUTPUT: 'Start push button.' {...}".
const utterancesIn = (log) =>
  [...log.matchAll(/SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\{/g)].map((m) => m[1]);

// A desktop for the tests: an X server with openbox, Orca where asked for, and browsers on it.
export class Desktop {
  static async start({orca = false} = {}) {
    const desktop = new Desktop();
    try {
      await desktop.startUp(orca);
    } catch (error) {
      await desktop.close();
      throw error;
    }
    return desktop;
  }

  constructor() {
    this.home = fs.mkdtempSync(path.join(os.tmpdir(), 'veltrum-desktop-'));
    this.processes = [];
    this.browsers = [];
    this.log = '';
  }

  async startUp(orca) {
    const [xvfb, display] = await startXvfb();
    this.processes.push(xvfb);
    const home = this.home;
    this.env = {...process.env, DISPLAY: display, HOME: home, GSETTINGS_BACKEND: 'memory',
                XDG_CONFIG_HOME: `${home}/config`, XDG_DATA_HOME: `${home}/data`,
                XDG_CACHE_HOME: `${home}/cache`};
    this.processes.push(spawn('openbox', ['--sm-disable'], {env: this.env, stdio: 'ignore'}));
    if (orca) await this.startOrca();
  }

  async startOrca() {
    const prefs = `${this.home}/orca`;
    fs.mkdirSync(prefs);
    // No speech server (Orca would wait long for one that cannot start); the log has it all.
    // No echo of the keys typed, so that what Orca says of them is what the page makes it say.
    fs.writeFileSync(`${prefs}/user-settings.conf`, JSON.stringify({
      general: {speechServerFactory: '', speechFactoryModules: [], enableKeyEcho: false},
      profiles: {default: {profile: ['Default', 'default'], pronunciations: {}, keybindings: {}}},
      pronunciations: {}, keybindings: {}}));
    // On a terminal of its own (script), which Orca writes its log to line by line.
    const orca = spawn('script', ['-qfec', `/usr/bin/python3 ${orcaLauncher} --user-prefs ${prefs} ` +
                                  '--debug-file /dev/stdout', '/dev/null'],
                       {env: this.env, stdio: ['ignore', 'pipe', 'ignore'], detached: true});
    this.processes.push(orca);
    orca.stdout.on('data', (data) => { this.log += data; });
    assert.ok(await poll(() => this.log.includes('SPEECH: Initialized'), 120000), 'Orca did not start');
  }

  // Opens a browser on the desktop, closed with the desktop at the latest: {page, close}.
  async launch(name) {
    const browser = await browsers[name](fs.mkdtempSync(`${this.home}/profile-`), this.env);
    this.browsers.push(browser);
    return browser;
  }

  // Once Orca has presented the page, a click on it away from the window takes the keyboard from
  // the address bar, as a user's first click into a page does.
  async enterPage(page) {
    await this.saidAfter(0);
    await page.mouse.click(400, 400);
    await page.waitForFunction(() => document.hasFocus());
    await this.saidAfter(this.utterances().length);
  }

  utterances() { return utterancesIn(this.log); }

  // What Orca said after the first start utterances, once it has been quiet for two seconds.
  async saidAfter(start) {
    let count = -1, since = Date.now();
    for (const end = Date.now() + 30000; Date.now() < end; await sleep(100)) {
      const said = this.utterances().slice(start);
      if (said.length !== count) [count, since] = [said.length, Date.now()];
      else if (Date.now() - since >= 2000) break;
    }
    return this.utterances().slice(start);
  }

  // What Orca says of what act does, once it has been quiet for two seconds.
  async saidOf(act) {
    const start = this.utterances().length;
    await act();
    return this.saidAfter(start);
  }

  async close() {
    for (const browser of this.browsers) await browser.close().catch(() => {});
    for (const child of this.processes.reverse()) {
      // Orca runs in its own process group, under script.
      try { process.kill(child.spawnargs[0] === 'script' ? -child.pid : child.pid); } catch {}
    }
    fs.rmSync(this.home, {recursive: true, force: true});
  }
}
