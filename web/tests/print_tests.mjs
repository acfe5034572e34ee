// The printed page in Debian's chromium: in print media the page is a worksheet of the graph alone,
// exactly the runner's --palette print --aspect 4:3 picture, across the page, with the function,
// window and step, the curves and the integral's report under it (the points of interest only
// when the Answer key box is ticked), and neither keys nor line; with no graph, one sentence.
// Prints "print: N passed, N failed" last; exits 1 when any failed.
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

// The runner's worksheet of the same keys: its picture in print, and the text the sheet carries:
// the lines given, with the integral's report (row 24 of its --text, blanks run together) after.
function runnerSheet(keys, lines, withReport) {
  const text = path.join(work, 'print.txt');
  const { picture } = replayWith(replayProgram, work)(keys, ['--palette', 'print', '--aspect', '4:3', '--text', text]);
  const report = fs.readFileSync(text, 'utf8').split('\n')[23].trim().replace(/ +/g, ' ');
  return { picture, text: `${[...lines, ...(withReport ? [report] : [])].join('\n')}\n` };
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

const answerKey = 'Answer key: points of interest\n';

// The sheet is the runner's picture with exactly the expected text, and under it the points of
// every curve only as an answer key.
function expectSheet(sheet, expected, withKey, what) {
  const { picture } = sheet;
  check(picture.width === expected.picture.width && picture.height === expected.picture.height,
        `${what}: a ${picture.width}x${picture.height} picture`);
  check(picture.rgb.equals(expected.picture.rgb), `${what}: the picture differs from the runner's in print`);
  if (withKey) {
    check(sheet.text.startsWith(expected.text + answerKey), `${what}: the text reads ${JSON.stringify(sheet.text)}`);
    const points = sheet.text.slice(expected.text.length + answerKey.length);
    check(/^f\(x\) = sin x: (zeros? near|no points)/.test(points), `${what}: the answer key reads ${JSON.stringify(points)}`);
  } else {
    check(sheet.text === expected.text.replace(/\n$/, ''), `${what}: the text reads ${JSON.stringify(sheet.text)}`);
  }
  check(sheet.shown.join(' ') === 'sheet', `${what}: the printed page shows ${sheet.shown.join(' ')}`);
  const [w, h] = sheet.box;
  check(Math.abs(w - sheet.across) <= 1 && Math.abs(4 * h - 3 * w) <= 4, `${what}: the picture is ${w}x${h} on ${sheet.across}`);
}

// Ticks or clears the Answer key box as a user does, by its label.
async function chooseAnswerKey(page, wanted) {
  const checked = await page.evaluate(() => document.getElementById('answer-key').checked);
  if (checked !== wanted) await page.click('#answer-key-choice');
}

const browser = await launch(chromium, work);
const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

for (const { what, keys, lines, withReport } of [
  {
    what: 'three derivatives', keys: `${sinCurve}Tdd`,
    lines: ['f(x) = sin x', 'x from 0 to 6.28, y from -1 to 1, n = 1',
            'Curves: f(x), 1st derivative, 2nd derivative, 3rd derivative'],
  },
  {
    what: 'an integral and its report', keys: integral, withReport: true,
    lines: ['f(x) = sin x', 'x from 0 to 6.28, y from -2.5 to 2.5, n = 1', 'Curves: f(x)'],
  },
]) {
  test(`in print media the page is the worksheet of ${what}, with and without the answer key`, async () => {
    const page = await browser.open(siteUrl);
    await typeKeys(page, keys);
    await waitState(page, 'waiting');
    const expected = runnerSheet(keys, lines, withReport);
    for (const withKey of [false, true]) {
      await chooseAnswerKey(page, withKey);
      await page.emulateMediaType('print');
      await page.waitForFunction(() => document.getElementById('sheet-picture').width > 0);
      expectSheet(await printedSheet(page), expected, withKey, `${what}${withKey ? ', answer key' : ''}`);
      await page.emulateMediaType('screen');
      await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    }
    // Back on the screen the page is as it was, and the program takes its keys.
    const shown = await page.evaluate(() => ['sheet', 'screen', 'keys', 'line'].filter(
      (id) => document.getElementById(id).getClientRects().length > 0));
    check(shown.join(' ') === 'screen keys line', `on the screen: ${shown.join(' ')}`);
    await pressKey(page, 'q');
    await waitState(page, 'waiting');
    check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
    await page.close();
  });
}

// Printed where no graph stands, the sheet says so, and the answer key stays chosen for the page's
// life, through the graph left and a new one drawn.
test('the sheet from the form says no graph is shown; the answer key is kept', async () => {
  const page = await browser.open(siteUrl);
  await chooseAnswerKey(page, true);
  const printedText = async () => {
    await page.emulateMediaType('print');
    await page.waitForFunction(() => document.getElementById('sheet-text').textContent !== '');
    const sheet = await printedSheet(page);
    await page.emulateMediaType('screen');
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    return sheet;
  };
  for (const [where, keys] of [['the title', ''], ['the form', 'aa'], ['the form after a graph', `${sinCurve.slice(2)}Tq`]]) {
    if (keys) await typeKeys(page, keys);
    await waitState(page, 'waiting');
    const sheet = await printedText();
    check(sheet.text === 'No graph is shown: draw one, then print.', `${where}: the sheet reads ${JSON.stringify(sheet.text)}`);
    check(sheet.shown.join(' ') === 'sheet' && sheet.picture.width === 0, `${where}: the sheet shows a picture`);
  }
  await typeKeys(page, '{esc}T');
  await waitState(page, 'waiting');
  const sheet = await printedText();
  check(sheet.text.includes(answerKey), `the graph drawn again: the sheet reads ${JSON.stringify(sheet.text)}`);
  check(await page.evaluate(() => document.getElementById('answer-key').checked), 'the answer key was cleared');
  check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
  await page.close();
});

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
