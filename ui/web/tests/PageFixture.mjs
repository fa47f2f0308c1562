// What the page's browser tests share: the site served on 127.0.0.1, the window's layout as the
// desktop draws it at 96 dpi, the squares the program shows, and pixels read from the page.
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve} from '../../../scripts/web-server.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '../../..');

// The site of the web build (scripts/test-web.sh builds it), served until close().
export async function serveSite() {
  const site = process.env.VELTRUM_SITE || join(root, 'build-web/site');
  return serve(site, 0);
}

// The window after a run on the desktop (X11) at 96 and 192 dpi, as PNG in base64.
export function desktopAfterRun(scale) {
  const file = scale === 2 ? 'docs/window-after-run-192dpi.png' : 'docs/window-after-run.png';
  return readFileSync(join(root, file)).toString('base64');
}

// Squares as Ctrl+C copies the whole square shown: rows of tab-separated numbers.
const asCopied = (rows) => rows.map((row) => row.join('\t') + '\n').join('');
export const square1 = asCopied([[1, 14, 15, 4], [6, 12, 9, 7], [11, 5, 8, 10], [16, 3, 2, 13]]);
export const square2 = asCopied([[1, 14, 15, 4], [7, 12, 9, 6], [10, 5, 8, 11], [16, 3, 2, 13]]);
export const square880 = asCopied([[7, 14, 4, 9], [15, 6, 12, 1], [2, 3, 13, 16], [10, 11, 5, 8]]);

// Where the window draws text at 96 dpi (its designed layout): the button's face, the three
// lines and the grid's cells. Everything else is drawn as on the desktop, pixel for pixel.
export const textBoxes = [
  {x: 18, y: 10, w: 53, h: 14},  // Start, and its focus rectangle
  {x: 24, y: 37, w: 60, h: 14},  // N= 880
  {x: 7, y: 160, w: 151, h: 14},  // Found 880 magic squares
  {x: 7, y: 176, w: 151, h: 14},  // Elapsed time
];
export const cells = [];
for (let row = 0; row < 4; ++row)
  for (let column = 0; column < 4; ++column)
    cells.push({x: 29 + 25 * column, y: 53 + 17 * row, w: 24, h: 16});

// Runs in the page: the RGBA pixels of a PNG (base64) and of the window's canvas.
// Runs in the page: the RGBA pixels of a PNG (base64), without the colour management that
// would shift them for the PNG's gamma.
export const pagePixels = {
  async png(base64) {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                          {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return {width: image.width, height: image.height,
            data: Array.from(context.getImageData(0, 0, image.width, image.height).data)};
  },
};

// Runs in the page: puts a button before the window and one after it, and focuses the first.
export function focusBeforeTheWindow() {
  const window = document.getElementById('veltrum-window');
  for (const [id, where] of [['before', 'beforebegin'], ['after', 'afterend']]) {
    const button = document.createElement('button');
    button.id = id;
    button.textContent = id;
    window.insertAdjacentElement(where, button);
  }
  document.getElementById('before').focus();
}

// The window's canvas as RGBA pixels, read in the page (Playwright's or Puppeteer's).
export const canvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('veltrum');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  return {width: canvas.width, height: canvas.height, data: Array.from(data)};
});

export const sameImage = (a, b) => a.width === b.width && a.height === b.height &&
    a.data.every((value, i) => value === b.data[i]);

// Compares the window's pixels with the desktop's, both scaled from 96 dpi by scale: outside the
// text every pixel alike, and each cell of the grid in the desktop's background colour.
export function differencesFromDesktop(web, desktop, scale) {
  const problems = [];
  const at = (image, x, y) => {
    const i = 4 * (y * image.width + x);
    return (image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2];
  };
  const inside = (box, x, y) => x >= box.x * scale && x < (box.x + box.w) * scale &&
      y >= box.y * scale && y < (box.y + box.h) * scale;
  const width = Math.min(web.width, desktop.width), height = Math.min(web.height, desktop.height);
  let outside = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (textBoxes.some((b) => inside(b, x, y)) || cells.some((b) => inside(b, x, y))) continue;
      if (at(web, x, y) !== at(desktop, x, y)) {
        if (outside++ < 5) problems.push(`pixel ${x},${y}: ${at(web, x, y).toString(16)} not ${at(desktop, x, y).toString(16)}`);
      }
    }
  }
  if (outside > 5) problems.push(`and ${outside - 5} more pixels outside the text`);
  const commonest = (image, box) => {
    const counts = new Map();
    for (let y = box.y * scale; y < (box.y + box.h) * scale; ++y)
      for (let x = box.x * scale; x < (box.x + box.w) * scale; ++x)
        counts.set(at(image, x, y), (counts.get(at(image, x, y)) || 0) + 1);
    return [...counts].sort((a, b) => b[1] - a[1])[0][0];
  };
  cells.forEach((cell, i) => {
    if (commonest(web, cell) !== commonest(desktop, cell))
      problems.push(`cell ${i}: background ${commonest(web, cell).toString(16)} not ${commonest(desktop, cell).toString(16)}`);
  });
  return problems;
}
