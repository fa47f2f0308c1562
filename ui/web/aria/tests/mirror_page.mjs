// What the mirror's browser tests share: the test page (AriaMirrorPage.cpp) opened and driven
// through its exported calls.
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
