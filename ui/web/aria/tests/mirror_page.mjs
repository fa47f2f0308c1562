// What the mirror's browser tests share: the test page (AriaMirrorPage.cpp) opened and driven
// through its exported calls, and a virtual X server for the tests that need Chromium's window.
import {spawn} from 'node:child_process';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

export const pageUrl = pathToFileURL(path.resolve('aria_mirror_page.html')).href;
export const noSandbox = process.getuid() === 0 ? ['--no-sandbox'] : [];

// Opens the page in page, its mirror in the element #mirror.
export async function openMirror(page) {
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.mirrorReady === true);
  await call(page, 'harness_open', 'mirror');
}

// Calls a function of the page's program, strings and numbers (booleans as 0 or 1) as they come.
export function call(page, name, ...args) {
  return page.evaluate(([name, args]) => Module.ccall(
      name, 'number', args.map((a) => typeof a === 'string' ? 'string' : 'number'), args),
      [name, args.map((a) => typeof a === 'boolean' ? Number(a) : a)]);
}

// Makes each [name, ...args] call, then publishes the snapshot they shape.
export async function publish(page, ...steps) {
  for (const [name, ...args] of steps) await call(page, name, ...args);
  await call(page, 'harness_publish');
}

// An X server on a free display, which it names on the descriptor it is handed: [process, ":N"].
export async function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const display = await new Promise((resolve, reject) => {
    server.stdio[3].once('data', (data) => resolve(`:${String(data).trim()}`));
    server.once('exit', () => reject(new Error('Xvfb did not start')));
  });
  return [server, display];
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
