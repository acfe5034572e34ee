// The browser tests of the web page: Debian's chromium, headless, driven by puppeteer-core. Each
// picture the page shows is compared with velmarin-replay's --png for the same keys: equal except
// the blinking cursor's cell. Prints "web: N passed, N failed" last; exits 1 when any failed.
// Usage: node browser_tests.mjs SITE_URL SINGLE_FILE REPLAY CHROMIUM (VELMARIN_WEB_ONLY=text: only those tests)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, pressKey, typeKeys, waitState } from './page_driver.mjs';
import { readPng } from './png.mjs';

const [siteUrl, singleFile, replayProgram, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error('usage: node browser_tests.mjs SITE_URL SINGLE_FILE REPLAY CHROMIUM');
  process.exit(2);
}
const singleUrl = pathToFileURL(singleFile).href;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarin-web-'));
const tenth = 0.1;
const cell = { w: 8, h: 14 };

// --- Pictures ------------------------------------------------------------------------------------

function replay(script, extra = []) {
  const png = path.join(work, 'replay.png');
  const out = execFileSync(replayProgram, ['--keys', script, '--png', png, ...extra], { encoding: 'utf8' });
  return { picture: readPng(fs.readFileSync(png)), end: out.split('\n')[0] };
}

async function canvasPicture(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  const rgba = Buffer.from(base64, 'base64');
  const rgb = Buffer.alloc((rgba.length / 4) * 3);
  for (let p = 0; p < rgba.length / 4; ++p) rgba.copy(rgb, p * 3, p * 4, p * 4 + 3);
  return { width: 640, height: 350, rgb };
}

// Equal, except within one text cell: the blinking cursor's.
function compare(actual, expected, what) {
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

async function expectScreen(page, script, what) {
  compare(await canvasPicture(page), replay(script).picture, what);
}

// --- The browser ---------------------------------------------------------------------------------

const browser = await launch(chromium, work);
const open = browser.open;

async function lineText(page) {
  return page.$eval('#line', (line) => line.textContent);
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// --- The tests -----------------------------------------------------------------------------------

const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

const sinCurve = 'aasin x{down}{down}{down}{down}{down}{down}6.28{down}-1{esc}';
// x on 0 to 1 seen through y from .45 to .55: a few tangent lines only, so the slide is short.
const shortSlide = 'aax{down}{down}{down}{down}{down}{down}{down}.45{down}.55{esc}';

const screens = [
  { what: 'the title screen', keys: '' },
  { what: 'the help page', keys: 'a' },
  { what: 'the settings form', keys: 'aa' },
  { what: 'the form while editing the function', keys: 'aasin x{left}{left}' },
  { what: 'the form with the editor\'s keys', keys: 'aasin(x)+1{left}{left}{bs}{ins}9{^v}{del}{^g}{right}{^t}{down}3' },
  { what: 'a curve', keys: sinCurve },
  { what: 'all four derivatives', keys: `${sinCurve}dddd` },
  { what: 'an integral', keys: 'aasin x{down}{down}3.14159{down}{down}{enter}{down}{down}6.28{down}-2.5{down}2.5{esc}i' },
  { what: 'a fine step', keys: 'aasin x*x{down}{down}{down}{down}{down}{down}3{down}-1{down}{down}.1{esc}' },
  { what: 'an rpn function', keys: 'aax x * sin{down}{down}{down}{enter}{down}{down}{down}3{down}-1{esc}dd' },
  { what: 'the form again after a graph', keys: `${sinCurve}q` },
  { what: 'an error in the function', keys: 'aasin({esc}', state: 'ended' },
];
for (const screen of screens) {
  test(`${screen.what} equals the runner's`, async () => {
    const page = await open(siteUrl);
    await typeKeys(page, screen.keys);
    await waitState(page, screen.state || 'waiting');
    await expectScreen(page, screen.keys, screen.what);
    check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
    await page.close();
  });
}

test('the tangents slide in real time, then the derivatives follow', async () => {
  const page = await open(siteUrl);
  await typeKeys(page, shortSlide);
  await waitState(page, 'waiting');
  const trace = path.join(work, 'slide.trace');
  replay(`${shortSlide}t`, ['--trace', trace]);
  const tangents = fs.readFileSync(trace, 'utf8').split('\n').filter((l) => l.startsWith('wait_seconds')).length;
  check(tangents > 5, `only ${tangents} tangents in the runner's trace`);
  const started = Date.now();
  await pressKey(page, 't');
  await waitState(page, 'waiting');
  const seconds = (Date.now() - started) / 1000;
  check(seconds >= tangents * tenth * 0.99, `${tangents} tangents took ${seconds} s`);
  await expectScreen(page, `${shortSlide}t`, 'the first derivative');
  await typeKeys(page, 'ddd');
  await waitState(page, 'waiting');
  await expectScreen(page, `${shortSlide}tddd`, 'the fourth derivative');
  await page.close();
});

test('waiting for a key on a graph runs no timer', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const setTimer = window.setTimeout;
    window.timersSet = 0;
    window.setTimeout = (...args) => {
      ++window.timersSet;
      return setTimer(...args);
    };
  });
  await page.goto(siteUrl);
  await typeKeys(page, sinCurve);
  await waitState(page, 'waiting');
  await page.evaluate(() => { window.timersSet = 0; });
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const timers = await page.evaluate(() => window.timersSet);
  check(timers === 0, `${timers} timers set in 1.5 s of waiting`);
  check((await page.evaluate(() => window.velmarin.state)) === 'waiting', 'the state left waiting');
  await page.close();
});

test('keys typed during the slide count; keys typed ahead into the form are dropped', async () => {
  const page = await open(siteUrl);
  await typeKeys(page, shortSlide);
  await waitState(page, 'waiting');
  // d d d: the three derivatives after the first; x: back to the form; y would replace the function.
  for (const key of ['t', 'd', 'd', 'd', 'x', 'y']) await pressKey(page, key);
  await waitState(page, 'waiting');
  await expectScreen(page, `${shortSlide}tdddx`, 'the form after the slide');
  await page.close();
});

test('a key held down into the form counts there only after release and a new press', async () => {
  const page = await open(siteUrl);
  await typeKeys(page, `${shortSlide}dddd`);
  await waitState(page, 'waiting');
  await page.keyboard.down('y'); // leaves the fourth derivative for the form
  await waitState(page, 'waiting');
  for (let i = 0; i < 3; ++i) await page.keyboard.down('y'); // the keyboard's repeats
  await expectScreen(page, `${shortSlide}ddddy`, 'the form while y is held');
  await page.keyboard.up('y');
  await typeKeys(page, 'z');
  await waitState(page, 'waiting');
  await expectScreen(page, `${shortSlide}ddddyz`, 'the form after a new press');
  await page.close();
});

test('a #keys= link types its lesson at the program\'s pace, then hands over the keyboard', async () => {
  const lesson = `${shortSlide}t`;
  const started = Date.now();
  const page = await open(`${siteUrl}#keys=${encodeURIComponent(lesson)}`);
  await waitState(page, 'waiting');
  check((Date.now() - started) / 1000 >= 5 * tenth, 'the lesson\'s tangent slide did not take its time');
  await expectScreen(page, lesson, 'the lesson\'s last screen');
  await typeKeys(page, 'dq');
  await waitState(page, 'waiting');
  await expectScreen(page, `${lesson}dq`, 'the student\'s keys after the lesson');
  await page.close();
});

test('a bad #keys= link shows the runner\'s message and starts without it', async () => {
  const page = await open(`${siteUrl}#keys=${encodeURIComponent('aa{nope}')}`);
  await waitState(page, 'waiting');
  const line = await lineText(page);
  check(line.includes('unknown key name {nope}'), `the line reads "${line}"`);
  await expectScreen(page, '', 'the title screen');
  await page.close();
});

test('a #keys= link too long to play is refused, and the page starts without it', async () => {
  const page = await open(`${siteUrl}#keys=${'a'.repeat(300000)}`);
  await waitState(page, 'waiting');
  const line = await lineText(page);
  check(line.startsWith('The lesson link was not typed: ') && line.includes('more than the 65536'),
        `the line reads "${line.slice(0, 200)}"`);
  await expectScreen(page, '', 'the title screen');
  await typeKeys(page, 'a');
  await waitState(page, 'waiting');
  await expectScreen(page, 'a', 'the help page');
  await page.close();
});

test('key events the browser did not make from real input are not keys', async () => {
  const page = await open(siteUrl);
  await waitState(page, 'waiting');
  await page.evaluate(() => {
    for (let i = 0; i < 100000; ++i) {
      for (const type of ['keydown', 'keyup']) {
        window.dispatchEvent(new KeyboardEvent(type, { key: 'a', code: 'KeyA', bubbles: true }));
      }
    }
  });
  await new Promise((resolve) => setTimeout(resolve, 500));
  check((await page.evaluate(() => window.velmarin.state)) === 'waiting', 'the program left waiting');
  await expectScreen(page, '', 'the title screen after a storm of untrusted keys');
  await typeKeys(page, 'a');
  await waitState(page, 'waiting');
  await expectScreen(page, 'a', 'the help page after a real key');
  await page.close();
});

test('when the program stops, the line links to the page without its lesson', async () => {
  const page = await open(`${siteUrl}#keys=aa`);
  await waitState(page, 'waiting');
  await page.evaluate(() => Module.onAbort('OOM'));
  const seen = await page.$eval('#line', (line) => ({ text: line.textContent, links: [...line.querySelectorAll('a')].map((a) => a.href) }));
  check(seen.text.startsWith('The program stopped: OOM. ') && !seen.text.includes('Reload'), `the line reads "${seen.text}"`);
  check(seen.links.length === 1 && seen.links[0] === siteUrl, `links: ${seen.links.join(' ')}`);
  await page.close();
});

test('the single file works from file://, lessons too', async () => {
  let page = await open(singleUrl);
  await waitState(page, 'waiting');
  await expectScreen(page, '', 'the title screen');
  await typeKeys(page, 'aax');
  await waitState(page, 'waiting');
  await expectScreen(page, 'aax', 'the form');
  check(page.requests.every((url) => url.startsWith(singleUrl) || url.startsWith('data:')),
        `requests: ${page.requests.join(' ')}`);
  await page.close();
  page = await open(`${singleUrl}#keys=${encodeURIComponent(sinCurve)}`);
  await waitState(page, 'waiting');
  await expectScreen(page, sinCurve, 'the lesson\'s curve');
  await page.close();
});

test('the page runs under its Content-Security-Policy, which refuses a script of anyone else', async () => {
  for (const url of [siteUrl, singleUrl]) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.violatedDirective));
    });
    await page.goto(`${url}#keys=${encodeURIComponent(sinCurve)}`);
    await waitState(page, 'waiting');
    await expectScreen(page, sinCurve, 'the lesson\'s curve');
    check((await page.evaluate(() => window.violations)).length === 0,
          `${url}: violations ${await page.evaluate(() => window.violations.join(' '))}`);
    const injected = await page.evaluate(() => new Promise((resolve) => {
      const script = document.createElement('script');
      script.textContent = 'window.injected = true;';
      document.body.appendChild(script);
      setTimeout(() => resolve({ ran: window.injected === true, violations: window.violations.slice() }), 100);
    }));
    check(!injected.ran && injected.violations.some((d) => d.startsWith('script-src')),
          `${url}: an injected script ran ${injected.ran}, violations ${injected.violations.join(' ')}`);
    await page.close();
  }
});

test('the on-screen keys type the runner\'s keys', async () => {
  const page = await open(siteUrl);
  const names = await page.$$eval('#keys button[data-key]', (buttons) => buttons.map((b) => b.dataset.key));
  check(names.join(' ') === 'esc enter up down left right ins del bs ^g ^t ^v', `keys: ${names.join(' ')}`);
  await typeKeys(page, 'aasin(x)+12');
  const clicks = ['left', 'left', 'bs', 'ins', '^v', 'del', '^g', 'right', '^t', 'up', 'down', 'enter', 'esc'];
  for (const name of clicks) {
    await waitState(page, 'waiting');
    await page.click(`#keys button[data-key="${name}"]`);
  }
  await waitState(page, 'waiting');
  await expectScreen(page, `aasin(x)+12${clicks.map((k) => `{${k}}`).join('')}`, 'after the on-screen keys');
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  check(focused === 'screen', `the focus went to ${focused}`);
  await page.close();
});

test('after quit or an error the last screen stays and the next key starts afresh', async () => {
  for (const keys of ['aa{up}{enter}{esc}', 'aasin({esc}']) {
    const page = await open(siteUrl);
    await typeKeys(page, keys);
    await waitState(page, 'ended');
    await expectScreen(page, keys, 'the last screen');
    const line = await lineText(page);
    check(line.includes('any key'), `the line reads "${line}"`);
    await pressKey(page, 'x');
    await waitState(page, 'waiting');
    await expectScreen(page, '', 'the title screen again');
    await typeKeys(page, 'aa');
    await waitState(page, 'waiting');
    await expectScreen(page, 'aa', 'the form with its defaults');
    check(!(await lineText(page)).includes('any key'), 'the line still says the program ended');
    await page.close();
  }
});

test('the page: 640x350 canvas, 4:3 whole-row fit, focus, nothing to scroll, fetches and stores nothing', async () => {
  const page = await open(siteUrl);
  await waitState(page, 'waiting');
  const look = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return {
      backing: [canvas.width, canvas.height], w: box.width, h: box.height,
      whole: canvas.classList.contains('whole-rows'), focused: document.activeElement === canvas,
      scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
      cookie: document.cookie, stored: localStorage.length + sessionStorage.length,
    };
  });
  let seen = await look();
  check(seen.backing.join('x') === '640x350', `backing ${seen.backing.join('x')}`);
  check(seen.h === 700 && seen.w === 933 && seen.whole, `in 1000x800: ${seen.w}x${seen.h} ${seen.whole}`);
  check(seen.focused && !seen.scrolls, `focus ${seen.focused}, scrolls ${seen.scrolls}`);
  await page.setViewport({ width: 900, height: 600 });
  await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().height !== 700);
  seen = await look();
  check(!seen.whole && Math.abs(3 * seen.w - 4 * seen.h) <= 2 && seen.h < 600, `in 900x600: ${seen.w}x${seen.h}`);
  check(!seen.scrolls, 'the page scrolls');
  await typeKeys(page, sinCurve);
  await waitState(page, 'waiting');
  seen = await look();
  check(seen.cookie === '' && seen.stored === 0, `cookie "${seen.cookie}", ${seen.stored} stored items`);
  const databases = await page.evaluate(async () => (indexedDB.databases ? (await indexedDB.databases()).length : 0));
  check(databases === 0, `${databases} databases`);
  const origin = new URL(siteUrl).origin;
  check(page.requests.every((url) => url.startsWith(origin)), `requests: ${page.requests.join(' ')}`);
  await page.close();
});

// --- The run -------------------------------------------------------------------------------------

let passed = 0;
let failed = 0;
// VELMARIN_WEB_ONLY runs only the tests whose names hold its text.
const only = process.env.VELMARIN_WEB_ONLY || '';
for (const { name, body } of tests.filter((t) => t.name.includes(only))) {
  const started = Date.now();
  try {
    await body();
    ++passed;
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}
await browser.close();
fs.rmSync(work, { recursive: true, force: true });
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
