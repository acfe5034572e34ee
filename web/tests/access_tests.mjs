// The page for screen readers and keyboards, in Debian's chromium: the accessibility tree through
// CDP against velmarin-replay's --text, the live region after each step, the tangent's readout and
// the graph's tone against the runner's --samples and --data, the Tab order and its focus ring,
// and axe-core on every screen in the desktop and the phone layout.
// Prints "access: N passed, N failed" last; exits 1 when any failed.
// Usage: node access_tests.mjs SITE_URL REPLAY CHROMIUM (VELMARIN_WEB_ONLY=text: only those tests)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {
  altKey, check, launch, lineText, pressKey, runSuite, said, shortSlide, sinCurve, typeKeys, waitState,
} from './page_driver.mjs';

const [siteUrl, replayProgram, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error('usage: node access_tests.mjs SITE_URL REPLAY CHROMIUM');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarin-access-'));
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const pageBackground = [0x10, 0x10, 0x10];
const ended = 'The program has ended. Press any key to start it again.';
const slip = 'The program has ended. Press any key for the form as you left it, to mend the function, or ' +
  'Alt+N to start afresh.';

// --- The runner's files for the same keys --------------------------------------------------------

function replayFile(script, option) {
  const file = path.join(work, `replay${option}`);
  execFileSync(replayProgram, ['--keys', script, option, file]);
  return fs.readFileSync(file, 'utf8');
}

function replayRows(script) {
  return replayFile(script, '--text').split('\n').slice(0, 25).map((row) => row.trimEnd());
}

// The CSV of --samples or --data as rows of numbers by column name; a blank cell is NaN.
function replayTable(script, option) {
  const [header, ...lines] = replayFile(script, option).trim().split('\n');
  const names = header.split(',');
  return lines.map((line) => {
    const cells = line.split(',');
    return Object.fromEntries(names.map((name, i) => [name, cells[i] === '' ? NaN : Number(cells[i])]));
  });
}

// The tone's pitch for a value: 200 to 1600 Hz, logarithmic from min y to max y; 0 off the window.
function toneHz(value, minY, maxY) {
  if (!(value >= minY && value <= maxY)) return 0;
  return 200 * Math.pow(8, (value - minY) / (maxY - minY));
}

// --- The page ------------------------------------------------------------------------------------

const browser = await launch(chromium, work);

// Relative luminance and contrast ratio, as WCAG defines them.
function luminance([r, g, b]) {
  const linear = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : Math.pow((c / 255 + 0.055) / 1.055, 2.4));
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}
function rgbOf(css) {
  return css.match(/\d+/g).slice(0, 3).map(Number);
}

const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

const integral = 'aa{down}{down}{down}{down}{enter}{esc}i';

// --- The tests -----------------------------------------------------------------------------------

// The form in the accessibility tree: its entries, one a row, the highlighted one marked.
const formEntries = ['f(x) = x', 'a = 0', 'b = 1 (highlighted)', 'aos logic', 'derivative mode', 'min x = 0',
  'max x = 1', 'min y = 0', 'max y = 1', 'n = 1', 'Return to opening menu? no', 'quit? no', 'insert mode'];

test('the accessibility tree holds the rows as text, the picture\'s name and a level-one heading', async () => {
  const screens = [
    { keys: 'aa{down}{down}', name: 'The VELMARIN settings form', rows: formEntries },
    { keys: `${sinCurve}dd`,
      name: 'Graph of f(x) = sin x, x from 0 to 6.28, y from -1 to 1, first and second derivative drawn' },
    { keys: integral, name: 'Graph of f(x) = x, x from 0 to 1, y from 0 to 1, the integral shaded: ' +
      'Integral from 0.0000E+00 to 1.0000E+00 is 5.01E-01' },
  ];
  for (const screen of screens) {
    const page = await browser.open(siteUrl);
    await typeKeys(page, screen.keys);
    await waitState(page, 'waiting');
    const rows = await page.$$eval('#screen-text > div', (divs) => divs.map((d) => d.textContent));
    const expected = screen.rows ? [...screen.rows, ...Array(25 - screen.rows.length).fill('')]
      : replayRows(screen.keys);
    check(rows.length === 25 && rows.every((row, i) => row === expected[i]),
          `${screen.keys}: rows differ: ${rows.find((row, i) => row !== expected[i])}`);
    const cdp = await page.createCDPSession();
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const value = (field) => (field && field.value !== undefined ? String(field.value) : '');
    const image = nodes.find((n) => ['image', 'img'].includes(value(n.role)));
    check(image && value(image.name) === screen.name, `picture named "${image && value(image.name)}"`);
    const heading = nodes.find((n) => value(n.role) === 'heading' &&
      (n.properties || []).some((p) => p.name === 'level' && p.value.value === 1));
    check(heading && value(heading.name) === 'VELMARIN', 'no level-one heading VELMARIN');
    const texts = new Set(nodes.filter((n) => value(n.role) === 'StaticText').map((n) => value(n.name).trim()));
    for (const row of expected.filter((r) => r.trim() !== '')) {
      check(texts.has(row.replace(/\s+/g, ' ').trim()), `${screen.keys}: row "${row}" not in the tree`);
    }
    await page.close();
  }
});

test('the live region says each step, in the program\'s number text', async () => {
  const formHelp = 'Up and down arrows move between entries, typing replaces an entry, Enter toggles a ' +
    'choice, Esc draws the graph.';
  const cosPoints = 'zeros near 1.5708 and 4.7124, where f has its maximum and its minimum; minimum -1 near ' +
    '3.1416; inflections near 1.5708 and 4.7124';
  const steps = [
    ['', 'The VELMARIN title screen, ver. 1.01. Hit any key to continue.'],
    ['a', 'The help page on entering functions in AOS and in reverse Polish notation; the screen text ' +
      'holds it row by row. Hit any key to continue.'],
    ['a', `Settings form. f(x) = x. ${formHelp}`],
    ['{down}', 'a = 0'],
    ['5', 'Editing a.'],
    ['{esc}', 'a = 5 is outside the window, 0 to 1.'],
    ['0{down}{down}{down}{down}2{esc}', 'The window\'s min x = 2 is not below its max x = 1.'],
    ['0{up}{enter}', 'integral mode'],
    ['{enter}', 'derivative mode'],
    ['{up}{up}{up}{up}sin x{down}{down}{down}{down}{down}{down}6.28{down}-1{esc}',
      'Graph drawn: f(x) = sin x, x from 0 to 6.28, y from -1 to 1. f(x) = sin x: zeros near 0, 3.1416, ' +
      '6.2832; maximum 1 near 1.5708; minimum -1 near 4.7124; inflection near 3.1416. q: back to the form, ' +
      't: the 1st derivative with tangent lines, any other key: the 1st derivative. Alt+H: hear the graph.'],
    ['t', `Tangent lines done. 1st derivative drawn: ${cosPoints}. q: back to the form, any other key: the ` +
      '2nd derivative.'],
    ['d', '2nd derivative drawn: zero near 3.1416, where f\' has its minimum; minimum -1 near 1.5708; ' +
      'maximum 1 near 4.7124; inflection near 3.1416. q: back to the form, any other key: the 3rd derivative.'],
    ['q', `Settings form. f(x) = sin x. ${formHelp}`],
    ['{up}{up}{up}{up}{up}{up}{up}{up}{enter}{esc}', null], // the curve in integral mode
    ['i', 'integral'],
    ['q{up}{enter}{esc}', ended],
  ];
  const page = await browser.open(siteUrl);
  let keys = '';
  for (const [step, expected] of steps) {
    await typeKeys(page, step);
    keys += step;
    await waitState(page, keys.endsWith('{esc}') && expected === ended ? 'ended' : 'waiting');
    const text = await said(page);
    if (step === '5') {
      await altKey(page, 'r');
      const again = await said(page);
      check(again === 'Settings form, a = 5, editing: cursor on character 2 of 10, insert mode.', `Alt+R: "${again}"`);
    }
    if (step === 'd') {
      await altKey(page, 'p');
      const points = await said(page);
      check(points.includes(`1st derivative: ${cosPoints}.`) && points.startsWith('f(x) = sin x: zeros near 0'),
            `Alt+P: "${points}"`);
    }
    if (expected === 'integral') {
      const report = replayRows(keys)[23].replace(/\s+/g, ' ').trim();
      check(report.startsWith('Integral from') && text === `${report}. Any key: back to the form.`,
            `after ${step}: "${text}" against row 24 "${report}"`);
    } else if (expected !== null) {
      check(text === expected, `after ${step}: "${text}"`);
    }
  }
  const log = await page.evaluate(() => velmarinAccess.log);
  check(log.includes('Tangent lines sliding along the curve.'), 'the slide\'s start was not said');
  check(!log.some((text) => text.includes('slope')), 'a tangent\'s readout went to the live region');
  await page.close();
  // The function's note, said and on the line as its entry is left.
  const noted = await browser.open(siteUrl);
  await typeKeys(noted, 'aa2x{down}');
  await waitState(noted, 'waiting');
  const note = 'Note: \'2x\' reads as 2: write 2*x.';
  check((await said(noted)) === `f(x) = 2x. ${note} a = 0`, `leaving 2x: "${await said(noted)}"`);
  const noteLine = await noted.$eval('#line', (line) => line.textContent);
  check(noteLine === note, `the line after 2x: "${noteLine}"`);
  await noted.close();
  const error = await browser.open(siteUrl);
  await typeKeys(error, 'aasin({esc}');
  await waitState(error, 'ended');
  check((await said(error)) === `error in function sin(. ${slip}`, `the error: "${await said(error)}"`);
  await error.close();
});

test('the line reads out the sliding tangent from the sample table, then comes back', async () => {
  const page = await browser.open(siteUrl);
  await typeKeys(page, shortSlide);
  await waitState(page, 'waiting');
  const before = await lineText(page);
  await pressKey(page, 't');
  const seen = new Set();
  while ((await page.evaluate(() => window.velmarin.state)) !== 'waiting') {
    const text = await lineText(page);
    if (text.startsWith('x = ')) seen.add(text);
    await new Promise((resolve) => setTimeout(resolve, 15));
  }
  check(seen.size >= 5, `only ${seen.size} readouts seen`);
  const samples = replayTable(`${shortSlide}t`, '--samples');
  for (const text of seen) {
    const m = text.match(/^x = (\S+) {2}f\(x\) = (\S+) {2}slope = (\S+)$/);
    check(m, `readout "${text}"`);
    const row = samples.find((r) => r.column % 3 === 0 && Math.abs(r.x - Number(m[1])) <= 5.1e-5);
    check(row, `no tangent column at x = ${m[1]}`);
    check(Math.abs(row.f_value - Number(m[2])) <= 5.1e-5 && Math.abs(row.d1 - Number(m[3])) <= 5.1e-5,
          `"${text}" against f ${row.f_value}, slope ${row.d1} at column ${row.column}`);
  }
  check((await lineText(page)) === before, `the line after the slide: "${await lineText(page)}"`);
  await page.close();
});

test('the on-screen keys: names with their text, Tab order with a visible focus, 24 px targets', async () => {
  const names = ['Keyboard, type with the device\'s own keyboard', 'Esc done', 'Enter toggle choice', 'Up arrow, previous entry', 'Down arrow, next entry',
    'Left arrow, cursor left', 'Right arrow, cursor right', 'Ins insert or overwrite', 'Del delete character',
    'Backspace delete character before the cursor', '^G delete character', '^T delete to end of line',
    '^V insert or overwrite', 'Full screen', 'Hear the graph', 'Say it again', 'Share lesson'];
  for (const size of [undefined, phone]) {
    const page = await browser.open(siteUrl, size);
    await typeKeys(page, 'aa');
    await waitState(page, 'waiting');
    const keys = await page.$$eval('#keys button:not([hidden])', (buttons) => buttons.map((b) => {
      const box = b.getBoundingClientRect();
      const style = getComputedStyle(b);
      return { name: b.getAttribute('aria-label') || b.textContent, text: b.textContent, w: box.width, h: box.height,
               color: style.color, background: style.backgroundColor, border: style.borderTopColor };
    }));
    check(keys.map((k) => k.name).join('|') === names.join('|'), `names: ${keys.map((k) => k.name).join('|')}`);
    for (const key of keys) {
      if (/\w/.test(key.text)) check(key.name.startsWith(key.text), `"${key.name}" lacks "${key.text}"`);
      check(key.w >= 24 && key.h >= 24, `"${key.name}" is ${key.w}x${key.h}`);
      check(contrast(rgbOf(key.border), pageBackground) >= 3, `"${key.name}": border ${key.border}`);
      check(contrast(rgbOf(key.color), rgbOf(key.background)) >= 4.5, `"${key.name}": text ${key.color}`);
    }
    // From the picture, Tab visits every key in order and Shift+Tab comes back to it, each with a
    // ring of 2 px or more at 3:1 against the page.
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return { name: e.getAttribute('aria-label') || e.textContent, width: parseFloat(style.outlineWidth),
               style: style.outlineStyle, color: style.outlineColor };
    });
    const ringed = (focus) => {
      check(focus.style !== 'none' && focus.width >= 2, `${focus.name}: focus ring ${focus.width}px ${focus.style}`);
      check(contrast(rgbOf(focus.color), pageBackground) >= 3, `${focus.name}: ring ${focus.color}`);
    };
    check(await page.evaluate(() => document.activeElement.id === 'screen'), 'the picture has not the focus');
    const order = [];
    for (let i = 0; i < names.length; ++i) {
      await page.keyboard.press('Tab');
      const focus = await focused();
      ringed(focus);
      order.push(focus.name);
    }
    check(order.join('|') === names.join('|'), `Tab order: ${order.join('|')}`);
    await page.keyboard.down('Shift');
    for (let i = 0; i < names.length; ++i) await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const picture = await focused();
    check(picture.name.startsWith('The VELMARIN settings form'), `Shift+Tab came back to ${picture.name}`);
    ringed(picture);
    check((await said(page)).startsWith('Settings form.'), 'Tab reached the program');
    // Enter on a focused key presses that key; the focus stays for the next press.
    await page.focus('#keys button[data-key="down"]');
    await page.keyboard.press('Enter');
    await waitState(page, 'waiting');
    check((await said(page)) === 'a = 0', `Enter on the Down key: "${await said(page)}"`);
    check(await page.evaluate(() => document.activeElement.dataset.key === 'down'), 'the focus left the key');
    await page.close();
  }
  // After the end, when any key starts again, Tab only moves the focus.
  const page = await browser.open(siteUrl);
  await typeKeys(page, 'aa{up}{enter}{esc}');
  await waitState(page, 'ended');
  await page.keyboard.press('Tab');
  await new Promise((resolve) => setTimeout(resolve, 300));
  check((await page.evaluate(() => window.velmarin.state)) === 'ended', 'Tab started the program again');
  await page.close();
});

test('axe-core finds nothing on any screen, in the desktop and the phone layout', async () => {
  const screens = [
    ['the title screen', ''], ['the help page', 'a'], ['the form', 'aa{down}{down}'],
    ['the editor', 'aasin x{left}'], ['a curve', sinCurve], ['four derivatives', `${sinCurve}dddd`],
    ['an integral', integral], ['an error', 'aasin({esc}', 'ended'], ['the end', 'aa{up}{enter}{esc}', 'ended'],
    ['a shared lesson', 'aax'],
  ];
  const found = [];
  for (const [layout, size] of [['desktop', undefined], ['phone', phone]]) {
    for (const [what, keys, state] of screens) {
      const page = await browser.open(siteUrl, size);
      await typeKeys(page, keys);
      await waitState(page, state || 'waiting');
      if (what === 'a curve') await altKey(page, 'h'); // with the line saying what is heard
      if (what === 'a shared lesson') await altKey(page, 'l'); // with its link under the picture
      await page.evaluate(axeSource); // run by the test's own protocol, which the page's policy leaves alone
      const result = await page.evaluate(() => axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
      }));
      for (const v of result.violations) found.push(`${layout}, ${what}: ${v.id} (${v.nodes.map((n) => n.target).join(' ')})`);
      await page.close();
    }
  }
  check(found.length === 0, found.join('; '));
});

// The tone rendered offline: the pitch in windows of 50 ms by its zero crossings, against the
// pitch of the sample table's f at the window's middle column.
async function renderedTone(page) {
  return page.evaluate(async () => {
    const rate = 22050;
    const seconds = velmarinAccess.tone.seconds;
    const context = new OfflineAudioContext(2, Math.ceil((seconds + 0.1) * rate), rate);
    const merger = context.createChannelMerger(2);
    const voice = context.createGain();
    const ticks = context.createGain();
    voice.connect(merger, 0, 0);
    ticks.connect(merger, 0, 1);
    merger.connect(context.destination);
    velmarinAccess.schedule(context, voice, 0, ticks);
    const buffer = await context.startRendering();
    const [tone, tick] = [buffer.getChannelData(0), buffer.getChannelData(1)];
    // The pitch in a window: rising zero crossings, placed between samples, over the time they span.
    const window = Math.round(0.05 * rate);
    const frames = [];
    for (let at = 1; at + window <= Math.round(seconds * rate); at += window) {
      const rises = [];
      let power = 0;
      let tickPower = 0;
      for (let i = at; i < at + window; ++i) {
        if (tone[i - 1] < 0 && tone[i] >= 0) rises.push(i - 1 + tone[i - 1] / (tone[i - 1] - tone[i]));
        power += tone[i] * tone[i];
        tickPower += tick[i] * tick[i];
      }
      const span = rises.length > 1 ? (rises[rises.length - 1] - rises[0]) / rate : 0;
      frames.push({ middle: (at + window / 2) / rate, hz: span > 0 ? (rises.length - 1) / span : 0,
                    rms: Math.sqrt(power / window), tick: Math.sqrt(tickPower / window) });
    }
    return { seconds, frames };
  });
}

test('the graph heard: pitch from the sample table, rising for x, falling for -x, silent off the window', async () => {
  const cases = [
    { f: 'x', minY: -1, maxY: 1, rising: true },
    { f: '-x', minY: -1, maxY: 1, rising: false },
    { f: 'x', minY: -0.5, maxY: 0.5, rising: true },
  ];
  for (const c of cases) {
    const keys = `aa${c.f}{down}{down}{down}{down}{down}-1{down}{down}${c.minY}{down}${c.maxY}{esc}`;
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const Real = window.AudioContext;
      window.audioContexts = 0;
      window.AudioContext = function (...args) {
        ++window.audioContexts;
        return new Real(...args);
      };
    });
    await page.goto(siteUrl);
    await typeKeys(page, keys);
    await waitState(page, 'waiting');
    check((await page.evaluate(() => window.audioContexts)) === 0, 'a sound was made before it was asked for');
    await altKey(page, 'h');
    check((await lineText(page)).startsWith(`Hearing f(x) = ${c.f}: x from -1 to 1 in 3 seconds`),
          `the line: "${await lineText(page)}"`);
    check((await page.evaluate(() => window.audioContexts)) === 1, 'Alt+H played nothing');
    const { seconds, frames } = await renderedTone(page);
    const samples = replayTable(keys, '--samples');
    let previous = null;
    let heard = 0;
    let silent = 0;
    for (const frame of frames) {
      // The columns the window covers, and the pitch the table gives each.
      const from = Math.floor(((frame.middle - 0.025) / seconds) * 640);
      const to = Math.ceil(((frame.middle + 0.025) / seconds) * 640);
      const pitches = samples.slice(from, to + 1).map((row) => toneHz(row.f_value, c.minY, c.maxY));
      if (pitches.every((hz) => hz === 0)) {
        check(frame.rms < 1e-3, `${c.f} on ${c.minY}..${c.maxY}: sound at ${frame.middle} s, off the window`);
        ++silent;
      } else if (pitches.every((hz) => hz > 0)) {
        const expected = pitches.reduce((a, b) => a + b, 0) / pitches.length;
        check(Math.abs(frame.hz - expected) <= 0.03 * expected,
              `${c.f}: ${frame.hz} Hz at ${frame.middle} s against ${expected} Hz from the table`);
        if (previous !== null) {
          check(c.rising ? frame.hz > previous : frame.hz < previous, `${c.f}: the pitch turned at ${frame.middle} s`);
        }
        previous = frame.hz;
        ++heard;
      }
    }
    // The whole window sounds for y from -1 to 1; from -0.5 to 0.5 only its middle half does.
    const whole = c.minY === -1;
    check(heard >= (whole ? 50 : 25) && silent >= (whole ? 0 : 20), `${c.f}: ${heard} frames heard, ${silent} silent`);
    const sounding = frames.filter((f) => f.rms > 0.01);
    check(c.rising === sounding[sounding.length - 1].hz > sounding[0].hz, `${c.f}: the pitch does not ${c.rising ? 'rise' : 'fall'}`);
    // y = 0 at x = 0, the middle: one tick there.
    const ticking = frames.filter((f) => f.tick > 0.01);
    check(ticking.length >= 1 && ticking.every((f) => Math.abs(f.middle - seconds / 2) < 0.06),
          `${c.f}: ticks at ${ticking.map((f) => f.middle).join(' ')}`);
    await page.close();
  }
});

test('after derivatives, Hear the graph plays the highest order drawn, as the runner\'s data table has it', async () => {
  const keys = `${sinCurve}dd`;
  const page = await browser.open(siteUrl);
  await typeKeys(page, 'aa');
  await waitState(page, 'waiting');
  await page.click('#hear');
  check((await said(page)) === 'No graph has been drawn yet: Esc on the settings form draws one.',
        `Hear before a graph: "${await said(page)}"`);
  await typeKeys(page, keys.slice(2));
  await waitState(page, 'waiting');
  await page.click('#hear');
  check((await lineText(page)).startsWith('Hearing the 2nd derivative of f(x) = sin x: x from 0 to 6.28'),
        `the line: "${await lineText(page)}"`);
  check((await said(page)).startsWith('Hearing the 2nd derivative'), 'what is heard was not said');
  const tone = await page.evaluate(() => velmarinAccess.tone);
  const data = replayTable(keys, '--data');
  check(tone.points.length === 2 * data.length, `${tone.points.length / 2} points for ${data.length} columns`);
  data.forEach((row, k) => {
    const hz = toneHz(row.d2, -1, 1);
    check(tone.points[2 * k] === row.column && Math.abs(tone.points[2 * k + 1] - hz) <= 1e-9 * hz,
          `column ${row.column}: ${tone.points[2 * k + 1]} Hz against ${hz} Hz`);
  });
  // Back on the form, the same key plays the graph last drawn.
  await typeKeys(page, 'q');
  await waitState(page, 'waiting');
  await altKey(page, 'h');
  check((await lineText(page)).startsWith('Hearing the 2nd derivative'), 'the form forgot the last graph');
  // The line stays while the program waits on, its cursor blinking, until the next key.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  check((await lineText(page)).startsWith('Hearing the 2nd derivative'), 'the line went back while waiting');
  await page.close();
});

// --- The run -------------------------------------------------------------------------------------

await runSuite('access', tests, async () => {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});
