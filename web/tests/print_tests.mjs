// The printed page in Debian's chromium: in print media the page is a worksheet of the current
// picture alone, exactly the runner's --palette print --aspect 4:3 picture, across the page, with
// the legend and the report (rows 23 and 24 of the runner's --text) under it, and neither keys
// nor line. Prints "print: N passed, N failed" last; exits 1 when any failed.
// Usage: node print_tests.mjs SITE_URL REPLAY CHROMIUM
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, launch, pressKey, runSuite, sinCurve, typeKeys, waitState } from './page_driver.mjs';
import { canvasPicture, replayWith } from './screen_compare.mjs';

const [siteUrl, replayProgram, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error('usage: node print_tests.mjs SITE_URL REPLAY CHROMIUM');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarin-print-'));
const integral = 'aasin x{down}{down}3.14159{down}{down}{enter}{down}{down}6.28{down}-2.5{down}2.5{esc}i';

// The runner's worksheet of the same keys: its picture in print, and the legend (row 23 of its
// text without trailing blanks) with what was drawn under it: the derivatives' names, or the
// report of row 24.
function runnerSheet(keys, drawn) {
  const text = path.join(work, 'print.txt');
  const { picture } = replayWith(replayProgram, work)(keys, ['--palette', 'print', '--aspect', '4:3', '--text', text]);
  const rows = fs.readFileSync(text, 'utf8').split('\n').slice(22, 24).map((row) => row.trimEnd());
  return { picture, text: `${rows[0]}\n${drawn || rows[1]}\n` };
}

// What the printed page shows: the sheet's picture and text, and what of the page is seen.
async function printedSheet(page) {
  const seen = await page.evaluate(() => {
    const shown = (id) => document.getElementById(id).getClientRects().length > 0;
    const box = document.getElementById('sheet-picture').getBoundingClientRect();
    return {
      box: [box.width, box.height], across: document.body.clientWidth,
      text: document.getElementById('sheet-text').textContent,
      shown: ['sheet', 'screen', 'keys', 'line'].filter(shown),
    };
  });
  return { ...seen, picture: await canvasPicture(page, 'sheet-picture') };
}

function expectSheet(sheet, expected, what) {
  const { picture } = sheet;
  check(picture.width === expected.picture.width && picture.height === expected.picture.height,
        `${what}: a ${picture.width}x${picture.height} picture`);
  check(picture.rgb.equals(expected.picture.rgb), `${what}: the picture differs from the runner's in print`);
  check(sheet.text.startsWith(expected.text), `${what}: the text reads ${JSON.stringify(sheet.text)}`);
  check(/: (zeros? near|no points)/.test(sheet.text.slice(expected.text.length)),
        `${what}: no points of interest under ${JSON.stringify(expected.text)}`);
  check(sheet.shown.join(' ') === 'sheet', `${what}: the printed page shows ${sheet.shown.join(' ')}`);
  const [w, h] = sheet.box;
  check(Math.abs(w - sheet.across) <= 1 && Math.abs(4 * h - 3 * w) <= 4, `${what}: the picture is ${w}x${h} on ${sheet.across}`);
}

const browser = await launch(chromium, work);
const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

for (const { what, keys, drawn } of [
  { what: 'three derivatives', keys: `${sinCurve}Tdd`, drawn: '1st derivative, 2nd derivative, 3rd derivative' },
  { what: 'an integral and its report', keys: integral },
]) {
  test(`in print media the page is the worksheet of ${what}`, async () => {
    const page = await browser.open(siteUrl);
    await typeKeys(page, keys);
    await waitState(page, 'waiting');
    await page.emulateMediaType('print');
    await page.waitForFunction(() => document.getElementById('sheet-picture').width > 0);
    expectSheet(await printedSheet(page), runnerSheet(keys, drawn), what);
    // Back on the screen the page is as it was, and the program takes its keys.
    await page.emulateMediaType('screen');
    const shown = await page.evaluate(() => ['sheet', 'screen', 'keys', 'line'].filter(
      (id) => document.getElementById(id).getClientRects().length > 0));
    check(shown.join(' ') === 'screen keys line', `on the screen: ${shown.join(' ')}`);
    await pressKey(page, 'q');
    await waitState(page, 'waiting');
    check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
    await page.close();
  });
}

test('printing fills the sheet before the page prints and empties it after: one page', async () => {
  const page = await browser.open(siteUrl);
  const keys = `${sinCurve}T`;
  await typeKeys(page, keys);
  await waitState(page, 'waiting');
  // Heard after print.js's own listeners: what the sheet holds as the page prints, and after.
  await page.evaluate(() => {
    window.printed = [];
    const note = () => window.printed.push(document.getElementById('sheet-picture').width);
    window.addEventListener('beforeprint', note);
    window.addEventListener('afterprint', note);
  });
  const pdf = Buffer.from(await page.pdf({ format: 'A4' }));
  const printed = await page.evaluate(() => window.printed);
  check(printed.join(' ') === '640 0', `the sheet's picture was ${printed.join(' then ')} pixels wide`);
  const pages = pdf.toString('latin1').match(/\/Type\s*\/Page\b/g) || [];
  check(pdf.subarray(0, 5).toString() === '%PDF-' && pages.length === 1, `${pages.length} printed pages`);
  await page.close();
});

await runSuite('print', tests, async () => {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});
