// The page's cases (PageCases.mjs) in headless Firefox, driven over WebDriver BiDi. Firefox
// gives BiDi no accessibility tree (Puppeteer's snapshot needs CDP): the cases read the roles,
// names and values from the mirror's elements.
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before} from 'node:test';

import puppeteer from 'puppeteer-core';

import {serveSite} from './PageFixture.mjs';
import {pageCases, zoomedViewport} from './PageCases.mjs';

let site;
let browser;
let profile;

before(async () => {
  site = await serveSite();
  profile = mkdtempSync(join(tmpdir(), 'veltrum-firefox-'));
  browser = await puppeteer.launch({browser: 'firefox', headless: true, userDataDir: profile,
                                    executablePath: process.env.VELTRUM_FIREFOX || '/usr/bin/firefox-esr'});
});

after(async () => {
  await browser?.close();
  site?.server.close();
  if (profile) rmSync(profile, {recursive: true, force: true});
});

async function openPage(deviceScaleFactor = 1, {touch = false, address = site.address} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width: 480, height: 480, deviceScaleFactor, hasTouch: touch});
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  await page.waitForFunction(() => document.querySelector('#veltrum-window [data-node]') !== null);
  page.errors = errors;
  return page;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

pageCases('Firefox', {
  open: openPage,
  close: (page) => page.close(),
  // As the browser's zoom does, the page is resized as its density changes.
  // Keeping the rest of the viewport: a change of hasTouch would reload the page.
  setDensity: (page, scale) => page.setViewport({...page.viewport(), ...zoomedViewport(scale)}),
  screenshot: (page, clip) => page.screenshot({clip, encoding: 'base64'}),
  touch: async (page, x, y, ms) => {
    await page.touchscreen.touchStart(x, y);
    await sleep(ms);
    await page.touchscreen.touchEnd();
  },
});
