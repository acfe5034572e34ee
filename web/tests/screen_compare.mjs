// The page's picture against velmarin-replay's --png for the same keys, for the browser tests:
// equal except the blinking cursor's cell; and the runner's tables for the same keys.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { readPng } from './png.mjs';

const cell = { w: 8, h: 14 };

// The runner's picture and end line for a key script; its files go into `work`.
export function replayWith(replayProgram, work) {
  return (script, extra = []) => {
    const png = path.join(work, 'replay.png');
    const out = execFileSync(replayProgram, ['--keys', script, '--png', png, ...extra], { encoding: 'utf8' });
    return { picture: readPng(fs.readFileSync(png)), end: out.split('\n')[0] };
  };
}

// The runner's --samples or --data for a key script, as rows of numbers by column name; a blank
// cell is NaN.
export function replayTable(replayProgram, work, script, option) {
  const file = path.join(work, `replay${option}`);
  execFileSync(replayProgram, ['--keys', script, option, file]);
  const [header, ...lines] = fs.readFileSync(file, 'utf8').trim().split('\n');
  const names = header.split(',');
  return lines.map((line) => {
    const cells = line.split(',');
    return Object.fromEntries(names.map((name, i) => [name, cells[i] === '' ? NaN : Number(cells[i])]));
  });
}

// A canvas of the page (the screen's, by default) as RGB, read back through getImageData: `page`
// needs only evaluate(), so any engine's page serves.
export async function canvasPicture(page, id = 'screen') {
  const { width, height, base64 } = await page.evaluate((canvasId) => {
    const canvas = document.getElementById(canvasId);
    const data = canvas.width > 0 ? canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data : [];
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  }, id);
  const rgba = Buffer.from(base64, 'base64');
  const rgb = Buffer.alloc((rgba.length / 4) * 3);
  for (let p = 0; p < rgba.length / 4; ++p) rgba.copy(rgb, p * 3, p * 4, p * 4 + 3);
  return { width, height, rgb };
}

// Equal, except within one text cell: the blinking cursor's.
export function compare(actual, expected, what) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    throw new Error(`${what}: ${actual.width}x${actual.height} against ${expected.width}x${expected.height}`);
  }
  const cells = new Set();
  let differing = 0;
  for (let y = 0; y < actual.height; ++y) {
    for (let x = 0; x < actual.width; ++x) {
      const i = (y * actual.width + x) * 3;
      if (actual.rgb.compare(expected.rgb, i, i + 3, i, i + 3) !== 0) {
        ++differing;
        cells.add(`${Math.floor(x / cell.w)},${Math.floor(y / cell.h)}`);
      }
    }
  }
  if (cells.size > 1) {
    throw new Error(`${what}: ${differing} pixels differ from velmarin-replay's, in ${cells.size} cells ` +
                    `(${[...cells].slice(0, 5).join(' ')}...)`);
  }
}

// expectScreen(page, script, what): the page shows the runner's picture for `script`.
export function screenCheck(replay) {
  return async (page, script, what) => compare(await canvasPicture(page), replay(script).picture, what);
}
