// The installable page in headless Chromium: served on 127.0.0.1 from a copy of the test site,
// it is installable with the program's name and icons, it opens again once the server is gone,
// and a new build replaces the cached one whole.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {chromium} from 'playwright-core';

const types = {'.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png',
               '.svg': 'image/svg+xml', '.woff2': 'font/woff2',
               '.webmanifest': 'application/manifest+json'};
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'veltrum-pwa-'));
fs.cpSync(process.env.VELTRUM_SITE, site, {recursive: true});

// A profile of its own: the browser offers to install nothing from an incognito context.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'veltrum-pwa-profile-'));
let server, address, context;

// A static server on a free port of 18700-18799 (this test's range on shared machines).
async function serve() {
  for (let port = 18700; port < 18800; ++port) {
    const s = http.createServer((request, response) => {
      const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) || 'index.html';
      const file = path.join(site, path.normalize(name));
      if (!file.startsWith(site) || !fs.existsSync(file)) return response.writeHead(404).end();
      response.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream'});
      response.end(fs.readFileSync(file));
    });
    const listening = await new Promise((resolve) => {
      s.once('error', () => resolve(false));
      s.listen(port, '127.0.0.1', () => resolve(true));
    });
    if (listening) return [s, `http://127.0.0.1:${port}/`];
  }
  throw new Error('no free port in 18700-18799');
}
async function stop() {
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
}

before(async () => {
  [server, address] = await serve();
  context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', args: process.getuid() === 0 ? ['--no-sandbox'] : []});
});
after(async () => {
  await context?.close();
  if (server.listening) await stop();
  for (const folder of [site, profile]) fs.rmSync(folder, {recursive: true, force: true});
});

async function visit(page) {
  await page.goto(address);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}
const pageState = (page) => page.evaluate(async () => {
  await document.fonts.ready;
  return {title: document.title, script: document.body.dataset.script, font: document.body.dataset.font,
          icon: document.querySelector('img').naturalWidth};
});

test('the browser offers to install the page, with the program\'s name and icons', async () => {
  const page = await context.newPage();
  await visit(page);
  const cdp = await context.newCDPSession(page);
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const {url, data} = await cdp.send('Page.getAppManifest');
  assert.equal(url, `${address}manifest.webmanifest`);
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, 'Veltrum');
  for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
    // A PNG's width and height stand in its header at bytes 16 and 20.
    const png = fs.readFileSync(path.join(site, icon.src));
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
  const favicon = await page.evaluate(() => document.querySelector('link[rel=icon]').href);
  assert.equal(fs.readFileSync(path.join(site, 'icon.svg'), 'utf8').startsWith('<svg'), true);
  assert.equal(favicon, `${address}icon.svg`);
  await page.close();
});

test('after the first visit the page opens with the server gone', async () => {
  const page = await context.newPage();
  await visit(page);
  await stop();
  await context.setOffline(true);
  for (const at of ['', '?from=home', 'index.html']) {
    await page.goto(address + at);
    assert.deepEqual(await pageState(page),
                     {title: 'Veltrum', script: 'ran', font: 'loaded', icon: 192}, at);
  }
  const missing = await page.evaluate(() => fetch('LICENSE-font.txt').then(() => 'fetched', () => 'failed'));
  assert.equal(missing, 'failed', 'what the page does not precache comes from the network');
  await context.setOffline(false);
  await page.close();
});

test('a new build is fetched whole once, and the cache of the old one goes', async () => {
  if (!server.listening) [server, address] = await serve();
  const page = await context.newPage();
  await visit(page);
  const before = await page.evaluate(() => caches.keys());
  assert.equal(before.length, 1);
  // The next build: a changed script, and the service worker written anew for it.
  fs.appendFileSync(path.join(site, 'page.js'), 'document.body.dataset.build = "next";\n');
  const worker = path.join(site, 'service-worker.js');
  const files = fs.readFileSync(worker, 'utf8').match(/const FILES = \[(.*)\];/)[1]
      .split(', ').map((name) => name.slice(1, -1));
  execFileSync(process.env.VELTRUM_CMAKE, [`-DSITE=${site}`, `-DFILES=${files.join('|')}`,
      `-DTEMPLATE=${process.env.VELTRUM_PWA_DIR}/service-worker.js.in`, `-DOUTPUT=${worker}`,
      '-P', `${process.env.VELTRUM_PWA_DIR}/WriteServiceWorker.cmake`]);
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const next = registration.installing ?? registration.waiting;
    if (next) await new Promise((resolve) => next.addEventListener('statechange', () => {
      if (next.state === 'activated') resolve();
    }));
  });
  const now = await page.evaluate(() => caches.keys());
  assert.equal(now.length, 1);
  assert.notEqual(now[0], before[0]);
  await stop();
  await context.setOffline(true);
  await page.reload();
  assert.equal(await page.evaluate(() => document.body.dataset.build), 'next');
  await page.close();
});
