// The page on phones and tablets, in Debian's chromium with touch emulation: soft keyboards'
// text (no key events, Android's keydown "Unidentified" before it, composed words, deleting),
// the page's layout in both orientations with a soft keyboard up and down (no layout shift), the
// row being edited shown enlarged, taps that are keys, a lesson's line, and the site installed
// and offline.
// Prints "devices: N passed, N failed" last; exits 1 when any failed.
// Usage: node device_tests.mjs SITE_URL WEB_BUILD REPLAY CHROMIUM (VELMARIN_WEB_ONLY=text: only those tests)
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { anyKeyWaits, check, launch, pressKey, runSuite, sinCurve, waitState } from './page_driver.mjs';
import { replayWith, screenCheck } from './screen_compare.mjs';

const [siteUrl, webBuild, replayProgram, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error('usage: node device_tests.mjs SITE_URL WEB_BUILD REPLAY CHROMIUM');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarin-devices-'));
const expectScreen = screenCheck(replayWith(replayProgram, work));
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const device = (width, height, deviceScaleFactor) => ({ width, height, deviceScaleFactor, isMobile: true, hasTouch: true });
// Phone and tablet, each way up, with the part a soft keyboard leaves in view.
const devices = [
  { what: 'phone, portrait', size: device(390, 844, 3), keyboardUp: 500 },
  { what: 'phone, landscape', size: device(844, 390, 3), keyboardUp: 190 },
  { what: 'tablet, portrait', size: device(820, 1180, 2), keyboardUp: 780 },
  { what: 'tablet, landscape', size: device(1180, 820, 2), keyboardUp: 420 },
  { what: 'desktop', size: { width: 1000, height: 800 }, keyboardUp: 800 },
];

const browser = await launch(chromium, work);

// --- A soft keyboard, as the browser hears one ---------------------------------------------------

const unidentified = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };

function keyOf(character) {
  const code = character === ' ' ? 'Space' : `Key${character.toUpperCase()}`;
  const virtual = character.toUpperCase().charCodeAt(0);
  return { key: character, code, windowsVirtualKeyCode: virtual, nativeVirtualKeyCode: virtual };
}

async function aroundKey(cdp, key, body) {
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
  await body();
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
}

// What a keyboard's Backspace and Enter do to the field: input events deleteContentBackward
// and insertLineBreak.
const deleteBackward = (page) => page.evaluate(() => document.execCommand('delete'));
const lineBreak = (page) => page.evaluate(() => document.execCommand('insertLineBreak'));
const enterKey = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13 };

// Each way a keyboard sends text, deletes and ends a line: `text` for a run of characters, `del`
// for one Backspace, `line` for Enter.
const keyboards = [
  {
    what: 'text without key events',
    text: (cdp, _page, text) => cdp.send('Input.insertText', { text }),
    del: (_cdp, page) => deleteBackward(page),
    line: (_cdp, page) => lineBreak(page),
  },
  {
    what: 'Android: keydown "Unidentified", then the text',
    text: async (cdp, _page, text) => {
      for (const c of text) await aroundKey(cdp, unidentified, () => cdp.send('Input.insertText', { text: c }));
    },
    del: (cdp, page) => aroundKey(cdp, unidentified, () => deleteBackward(page)),
    line: (cdp, page) => aroundKey(cdp, unidentified, () => lineBreak(page)),
  },
  {
    what: 'a keydown of the very key, then its text as well',
    text: async (cdp, _page, text) => {
      for (const c of text) await aroundKey(cdp, keyOf(c), () => cdp.send('Input.insertText', { text: c }));
    },
    del: (_cdp, page) => deleteBackward(page),
    line: (cdp, page) => aroundKey(cdp, enterKey, () => lineBreak(page)),
  },
  {
    what: 'a composed word, growing letter by letter, then committed',
    text: async (cdp, _page, text) => {
      for (let n = 1; n <= text.length; ++n) {
        await cdp.send('Input.imeSetComposition', { text: text.slice(0, n), selectionStart: n, selectionEnd: n });
      }
      await cdp.send('Input.insertText', { text });
    },
    del: (_cdp, page) => deleteBackward(page),
    line: (_cdp, page) => lineBreak(page),
  },
];

async function openPhone(url = siteUrl) {
  const page = await browser.open(url, phone);
  page.cdp = await page.createCDPSession();
  await waitState(page, 'waiting');
  return page;
}

async function tapPicture(page) {
  const box = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await page.touchscreen.tap(box.x, box.y);
}

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// Steps: text for the keyboard to type, null for one Backspace, '\n' for Enter, { tap: name } for
// a tap on an on-screen key; each once the program waits.
async function softType(page, keyboard, steps) {
  for (const step of steps) {
    await waitState(page, 'waiting');
    if (step !== null && step.tap) {
      await page.tap(`#keys button[data-key="${step.tap}"]`);
    } else if (step === null) {
      await keyboard.del(page.cdp, page);
    } else if (step === '\n') {
      await keyboard.line(page.cdp, page);
    } else {
      await keyboard.text(page.cdp, page, step);
    }
  }
  await waitState(page, 'waiting');
}

// --- The tests -----------------------------------------------------------------------------------

const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

test('a tap on the picture raises the soft keyboard; the Keyboard key and a tap elsewhere lower it', async () => {
  const page = await openPhone();
  check((await focused(page)) === 'screen', 'the picture has not the focus at first');
  await pressKey(page, 'a');
  await pressKey(page, 'a');
  await waitState(page, 'waiting'); // the form, where a tap is no key
  await tapPicture(page);
  check((await focused(page)) === 'typing', `a tap on the picture focused ${await focused(page)}`);
  const pressed = () => page.$eval('#keyboard', (b) => b.getAttribute('aria-pressed'));
  check((await pressed()) === 'true', 'the Keyboard key is not shown pressed');
  await page.tap('#keys button[data-key="down"]');
  check((await focused(page)) === 'typing', 'an on-screen key lowered the soft keyboard');
  await page.tap('#keyboard');
  check((await focused(page)) === 'screen', `the Keyboard key left the focus on ${await focused(page)}`);
  check((await pressed()) === 'false', 'the Keyboard key is still shown pressed');
  await page.tap('#keyboard');
  check((await focused(page)) === 'typing', 'the Keyboard key did not raise the soft keyboard');
  await page.tap('#line');
  check((await focused(page)) !== 'typing', 'a tap under the keys left the soft keyboard up');
  await page.close();
});

const down = { tap: 'down' };
const typings = [
  { what: 'a function, deleting', steps: ['a', 'a', 'sin xy', null, null, 'z'], keys: 'aasin xy{bs}{bs}z' },
  // Enter on the notation's entry turns aos into rpn: twice, or not at all, would show aos.
  { what: 'on-screen arrows, then Enter', steps: ['a', 'a', down, down, down, '\n'], keys: 'aa{down}{down}{down}{enter}' },
];
for (const keyboard of keyboards) {
  for (const typing of typings) {
    test(`${keyboard.what}: ${typing.what}, each key once, equals the runner's`, async () => {
      const page = await openPhone();
      await page.tap('#keyboard'); // the title screen, where a tap on the picture is a key
      await softType(page, keyboard, typing.steps);
      await expectScreen(page, typing.keys, typing.what);
      check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
      await page.close();
    });
  }
}

test('a composed word changed before it is committed: the keys follow each change', async () => {
  const page = await openPhone();
  await page.tap('#keyboard');
  await softType(page, keyboards[0], ['a', 'a']);
  for (const text of ['s', 'si', 'sin', 'si', 'sit']) {
    await page.cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  }
  await page.cdp.send('Input.insertText', { text: 'sit' });
  await waitState(page, 'waiting');
  await expectScreen(page, 'aasin{bs}t', 'the form after the composed word');
  await page.close();
});

// A paste of megabytes into the field is read no further than the keys that may wait: the
// program's memory stays where it was, and the program goes on taking keys.
test('a paste of 5 MB leaves the memory as it was and the program taking keys', async () => {
  const page = await openPhone();
  await page.tap('#keyboard'); // the title screen, where a tap on the picture is a key
  await softType(page, keyboards[0], ['a', 'a']);
  const heap = () => page.evaluate(() => Module.HEAP8.length);
  const before = await heap();
  await page.cdp.send('Input.insertText', { text: 'x'.repeat(5 << 20) });
  await waitState(page, 'waiting');
  const after = await heap();
  console.log(`     the program's memory: ${before / 1048576} MB before the paste, ${after / 1048576} MB after`);
  check(after === before, `the paste grew the memory from ${before} to ${after} bytes`);
  await softType(page, keyboards[0], ['\n']);
  check((await page.evaluate(() => window.velmarin.state)) === 'waiting', 'the program stopped taking keys');
  await page.close();
});

test('with a soft keyboard over the lower part, the picture and the keys fit in the part in view', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    // The part in view as a phone's browser reports it: visualViewport shrinks for the keyboard.
    const view = new EventTarget();
    Object.assign(view, { width: 390, height: 844, offsetLeft: 0, offsetTop: 0, scale: 1 });
    Object.defineProperty(window, 'visualViewport', { configurable: true, get: () => view });
  });
  await page.setViewport(phone);
  await page.goto(siteUrl);
  await waitState(page, 'waiting');
  const views = [
    { height: 380, offsetTop: 0 },
    { height: 300, offsetTop: 250 }, // a browser that scrolled the page up under the keyboard
  ];
  for (const view of views) {
    const seen = await page.evaluate(async (v) => {
      Object.assign(window.visualViewport, v);
      window.visualViewport.dispatchEvent(new Event('resize'));
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const box = (e) => e.getBoundingClientRect();
      const canvas = box(document.getElementById('screen'));
      const buttons = [...document.querySelectorAll('#keys button:not([hidden])')].map(box);
      return {
        top: Math.min(canvas.top, ...buttons.map((b) => b.top)),
        bottom: Math.max(canvas.bottom, ...buttons.map((b) => b.bottom)),
        w: canvas.width,
        h: canvas.height,
      };
    }, view);
    const what = `in view ${view.height} px from ${view.offsetTop}`;
    check(seen.top >= view.offsetTop - 0.5 && seen.bottom <= view.offsetTop + view.height + 0.5,
          `${what}: the picture and the keys span ${seen.top} to ${seen.bottom}`);
    check(seen.h > 100 && Math.abs(3 * seen.w - 4 * seen.h) <= 3, `${what}: the picture is ${seen.w}x${seen.h}`);
  }
  await page.close();
});

// --- The layout on phones and tablets -------------------------------------------------------------

// A page whose visualViewport the test sets, as a browser reports a soft keyboard, and whose layout
// shifts are kept from the start (window.shifts).
async function openWithView(url, size) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.evaluateOnNewDocument((w, h) => {
    const view = new EventTarget();
    Object.assign(view, { width: w, height: h, offsetLeft: 0, offsetTop: 0, scale: 1 });
    Object.defineProperty(window, 'visualViewport', { configurable: true, get: () => view });
    window.shifts = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.shifts.push({ value: entry.value, nodes: entry.sources.map((s) => s.node && (s.node.id || s.node.nodeName)) });
      }
    }).observe({ type: 'layout-shift', buffered: true });
  }, size.width, size.height);
  await page.setViewport(size);
  await page.goto(url);
  await waitState(page, 'waiting');
  return page;
}

// The part in view made `height` px high, as a soft keyboard comes or goes; then where things are.
function setView(page, height) {
  return page.evaluate(async (h) => {
    if (h !== null) {
      window.visualViewport.height = h;
      window.visualViewport.dispatchEvent(new Event('resize'));
    }
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    await frame();
    await frame();
    await frame();
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const canvas = box(document.getElementById('screen'));
    const buttons = [...document.querySelectorAll('#keys > :not([hidden])')].map(box);
    const line = box(document.getElementById('line'));
    return {
      view: { w: window.visualViewport.width, h: window.visualViewport.height },
      canvas: { x: canvas.left, y: canvas.top, w: canvas.width, h: canvas.height, right: canvas.right, bottom: canvas.bottom },
      keys: box(document.getElementById('keys')), buttons, line,
      shifts: window.shifts.slice(),
    };
  }, height);
}

// The picture's height in w by h CSS px, as the program fits it (4:3, whole rows when they fill
// nine tenths) in device pixels; the stage keeps 4 px for the focus ring around it.
function fittedHeight(w, h, ratio) {
  const [dw, dh] = [Math.floor((w - 8) * ratio), Math.floor((h - 8) * ratio)];
  const area = Math.min(dh, Math.floor((3 * dw + 1) / 4));
  const whole = Math.floor(area / 350) * 350;
  return (whole >= 0.9 * area ? whole : area) / ratio;
}

test('phones and tablets, either way up, keyboard up or down: the picture\'s share, the keys in view, no layout shift', async () => {
  for (const { what, size, keyboardUp } of devices) {
    for (const url of [siteUrl, `file://${path.join(webBuild, 'velmarin.html')}`]) {
      const page = await openWithView(url, { deviceScaleFactor: 1, ...size });
      const seen = [];
      for (const height of [null, keyboardUp, size.height]) seen.push(await setView(page, height));
      for (const at of seen) {
        const where = `${what}, ${at.view.w}x${at.view.h} in view (${url.slice(0, 5)})`;
        const { canvas, view } = at;
        // At least 60% of the height in view, or the whole width, whichever is less.
        const least = Math.min(0.6 * view.h, fittedHeight(view.w, 1e6, size.deviceScaleFactor || 1));
        check(canvas.h >= least - 0.5, `${where}: the picture is ${canvas.w}x${canvas.h}, under ${least}`);
        check(Math.abs(3 * canvas.w - 4 * canvas.h) <= 3, `${where}: the picture is ${canvas.w}x${canvas.h}`);
        check(canvas.x >= 0 && canvas.right <= view.w + 0.5 && canvas.y >= 0 && canvas.bottom <= view.h + 0.5,
              `${where}: the picture lies at ${JSON.stringify(canvas)}`);
        // The keys fold into one row under the picture, or stand beside it; their box is in view.
        const oneRow = at.buttons.every((b) => Math.abs(b.top - at.buttons[0].top) < 1) && at.keys.top >= canvas.bottom;
        const beside = at.keys.left >= canvas.right;
        check(oneRow || beside, `${where}: the keys neither in one row nor beside the picture`);
        check(at.keys.top >= 0 && at.keys.top + 40 <= view.h && at.line.bottom <= view.h + 0.5,
              `${where}: the keys at ${at.keys.top}, the line down to ${at.line.bottom}`);
      }
      const shifts = seen.at(-1).shifts;
      check(shifts.length === 0, `${what}: layout shifts ${JSON.stringify(shifts)}`);
      // Pinch zoom stays the student's.
      const zoom = await page.evaluate(() => [document.querySelector('meta[name="viewport"]').content,
                                               getComputedStyle(document.body).touchAction,
                                               getComputedStyle(document.getElementById('screen')).touchAction]);
      check(!/user-scalable|maximum-scale/.test(zoom[0]) && !zoom.slice(1).includes('none'), `${what}: zoom ${zoom}`);
      check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
      await page.close();
    }
  }
});

test('on a touch device the line names taps and on-screen keys, not Ctrl or Alt chords', async () => {
  const screens = [
    { what: 'the title screen', keys: '' },
    { what: 'a graph', keys: 'aasin x{esc}' },
    { what: 'the end after an error', keys: 'aasin({esc}', state: 'ended', names: 'Start afresh' },
    { what: 'the end after quit', keys: 'aa{up}{enter}{esc}', state: 'ended', names: 'Tap the picture' },
  ];
  for (const { what, keys, state, names } of screens) {
    const page = await openPhone();
    await typeKeysOf(page, keys);
    await waitState(page, state || 'waiting');
    const line = await page.$eval('#line', (l) => l.textContent);
    check(!/Ctrl|Alt/.test(line) && line.length > 0, `${what}: the line reads "${line}"`);
    if (names) check(line.includes(names), `${what}: the line reads "${line}"`);
    await page.close();
  }
});

async function typeKeysOf(page, script) {
  for (const key of await page.evaluate((s) => window.velmarin.scriptKeys(s), script)) {
    await waitState(page, 'waiting');
    await pressKey(page, key);
  }
}

// The runner's text rows for a key script.
function replayRows(keys) {
  const file = path.join(work, 'replay.txt');
  execFileSync(replayProgram, ['--keys', keys, '--text', file]);
  return fs.readFileSync(file, 'utf8').split('\n');
}

test('while an entry is edited on a narrow picture its row shows enlarged above the keys, as the runner\'s text', async () => {
  // row and column: where the runner's --text shows the entry, from 1.
  const cases = [
    { keys: 'aasin x{left}{left}', label: 'f(x) =', row: 4, column: 23, cursor: 3, mode: 'insert' },
    { keys: 'aasin(x)+1{ins}{left}', label: 'f(x) =', row: 4, column: 23, cursor: 7, mode: 'overwrite' },
    { keys: 'aa{down}{down}{down}{down}{down}-12{left}', label: 'min x =', row: 8, column: 17, cursor: 2, mode: 'insert' },
    { keys: 'aa{down}{down}{down}{down}{down}{down}{down}{down}{down}2', label: 'n =', row: 12, column: 30, cursor: 1, mode: 'insert' },
  ];
  for (const size of [devices[0].size, devices[1].size]) {
    for (const c of cases) {
      const page = await openWithView(siteUrl, size);
      await typeKeysOf(page, c.keys);
      await waitState(page, 'waiting');
      const seen = await page.evaluate(() => {
        const row = document.getElementById('edit-row');
        const cursor = document.getElementById('edit-cursor');
        const text = document.getElementById('edit-text');
        return {
          shown: window.velmarin.editRow, visible: getComputedStyle(row).visibility === 'visible',
          label: document.getElementById('edit-label').textContent, text: text.textContent,
          before: text.firstChild.textContent, mode: cursor.className,
          rowBottom: row.getBoundingClientRect().bottom, keysTop: document.getElementById('keys').getBoundingClientRect().top,
          fontPx: parseFloat(getComputedStyle(text).fontSize),
          cellPx: document.getElementById('screen').getBoundingClientRect().width / 80,
        };
      });
      const where = `${size.width}x${size.height}, ${c.keys}`;
      check(seen.cellPx < 8 && seen.shown && seen.visible, `${where}: the row is not shown (${seen.cellPx} px a character)`);
      const runner = replayRows(c.keys)[c.row - 1].slice(c.column - 1);
      check(runner.startsWith(seen.shown.text.replace(/ +$/, '')) && seen.shown.text.trim() !== '',
            `${where}: the row shows "${seen.shown.text}", the runner "${runner}"`);
      check(seen.label === c.label && seen.shown.cursor === c.cursor && seen.before.length === c.cursor &&
            seen.mode === c.mode && seen.shown.mode === c.mode,
            `${where}: ${JSON.stringify(seen)}`);
      check(seen.text.replace(/ +$/, '') === seen.shown.text.replace(/ +$/, ''), `${where}: the row's text "${seen.text}"`);
      check(seen.rowBottom <= seen.keysTop + 0.5 && seen.fontPx >= 16, `${where}: the row is not above the keys, or small`);
      await page.close();
    }
  }
  // A picture of 8 px a character or more needs no second row.
  const page = await openWithView(siteUrl, devices[2].size);
  await typeKeysOf(page, cases[0].keys);
  await waitState(page, 'waiting');
  check((await page.evaluate(() => window.velmarin.editRow)) === null, 'the tablet shows the row again');
  await page.close();
});

// The title, the help page, the integral's report and the end wait for any key: a tap there is
// one (Enter), and the page then shows the runner's picture for the same keys.
test('a tap on the picture where any key goes on is that key, and raises no keyboard', async () => {
  for (const { what, keys, state, then } of anyKeyWaits) {
    const page = await openPhone();
    await typeKeysOf(page, keys);
    await waitState(page, state || 'waiting');
    await tapPicture(page);
    await new Promise((resolve) => setTimeout(resolve, 100));
    await waitState(page, 'waiting');
    await expectScreen(page, then, `${what}, tapped`);
    check((await focused(page)) !== 'typing', `${what}: the tap raised the soft keyboard`);
    await page.close();
  }
});

test('the focus ring lies around the picture, outside it and in view', async () => {
  for (const size of [phone, null]) {
    const page = size ? await openPhone() : await browser.open(siteUrl);
    await waitState(page, 'waiting');
    await page.keyboard.press('Tab');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const seen = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const style = getComputedStyle(canvas);
      const box = canvas.getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      const offset = parseFloat(style.outlineOffset);
      const width = parseFloat(style.outlineWidth);
      return {
        focused: document.activeElement === canvas && canvas.matches(':focus-visible'), style: style.outlineStyle,
        offset, width, box: [box.left, box.top, box.right, box.bottom],
        // The ring's outer edge, inside the stage that clips it.
        outer: [box.left - offset - width, box.top - offset - width, box.right + offset + width, box.bottom + offset + width],
        stage: [stage.left, stage.top, stage.right, stage.bottom],
      };
    });
    const where = size ? 'phone' : 'desktop';
    check(seen.focused && seen.style !== 'none' && seen.width >= 2, `${where}: ${JSON.stringify(seen)}`);
    // The outline is drawn from offset to offset + width outside the border box: none of it on the picture.
    check(seen.offset >= 0, `${where}: the ring lies ${-seen.offset} px inside the picture`);
    check(seen.outer[0] >= seen.stage[0] - 0.5 && seen.outer[1] >= seen.stage[1] - 0.5 &&
          seen.outer[2] <= seen.stage[2] + 0.5 && seen.outer[3] <= seen.stage[3] + 0.5,
          `${where}: the ring ${seen.outer} is clipped by the stage ${seen.stage}`);
    await page.close();
  }
});

test('while a lesson plays the line counts its keys, and keys typed meanwhile come after it', async () => {
  const lesson = 'aax{down}{down}{down}{down}{down}{down}{down}.45{down}.55{esc}t';
  const page = await browser.open(`${siteUrl}#keys=${encodeURIComponent(lesson)}`);
  // The last key, t, slides the tangents for a while: the student types then.
  await page.waitForFunction(
    () => /^Playing a lesson: (\d+) of \1 keys; your keys follow it\. Alt\+S skips to the end, Alt\+X stops it\.$/.test(document.getElementById('line').textContent),
    { polling: 5 });
  check((await page.evaluate(() => window.velmarin.state)) === 'busy', 'the lesson is over already');
  await pressKey(page, 'd');
  await pressKey(page, 'd');
  await waitState(page, 'waiting');
  await expectScreen(page, `${lesson}dd`, 'the keys after the lesson');
  const line = await page.$eval('#line', (l) => l.textContent);
  check(!line.includes('lesson'), `the line still reads "${line}"`);
  await page.close();
});

// --- Installed and offline: a copy of the site on a server of the test's own ---------------------

async function serve(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (data) => {
      out += data;
      const found = /port (\d+)/.exec(out);
      if (found) resolve(found[1]);
    });
    server.on('exit', () => reject(new Error('the test server did not start')));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => new Promise((resolve) => {
      server.removeAllListeners('exit');
      server.on('exit', resolve);
      server.kill();
    }),
  };
}

// The copy's files an hour old, as a build before is: a file rewritten now is newer to the
// server's Last-Modified, which counts whole seconds.
function copySite() {
  const dir = fs.mkdtempSync(path.join(work, 'site-'));
  fs.cpSync(path.join(webBuild, 'site'), dir, { recursive: true });
  const before = new Date(Date.now() - 3600 * 1000);
  for (const name of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, name), before, before);
  return dir;
}

// Opens the page and waits until its service worker keeps the site's files.
async function openKept(url) {
  const page = await browser.open(url);
  await waitState(page, 'waiting');
  await page.evaluate(() => navigator.serviceWorker.ready);
  return page;
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

test('the site is an installable app; the single file has neither manifest nor service worker', async () => {
  const page = await openKept(siteUrl);
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        `installability errors: ${installabilityErrors.map((e) => e.errorId).join(', ')}`);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  check(manifest.display === 'standalone' && manifest.icons.map((i) => i.sizes).join(' ') === '192x192 512x512',
        `manifest: ${JSON.stringify(manifest)}`);
  const wasmFetches = page.requests.filter((url) => url.endsWith('/velmarin.wasm')).length;
  check(wasmFetches === 1, `the page fetched velmarin.wasm ${wasmFetches} times`);
  await page.close();
  const single = fs.readFileSync(path.join(webBuild, 'velmarin.html'), 'utf8');
  check(!single.includes('rel="manifest"') && !single.includes('serviceWorker'), 'the single file has site parts');
});

test('once opened, the page and a lesson link open with the server gone and the HTTP cache off', async () => {
  const server = await serve(copySite());
  let page = await openKept(`${server.url}index.html`);
  await page.close();
  await server.stop();
  for (const [address, keys] of [['', ''], ['index.html', ''], [`index.html#keys=${encodeURIComponent(sinCurve)}`, sinCurve]]) {
    page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport(phone);
    await page.goto(`${server.url}${address}`);
    await waitState(page, 'waiting');
    await expectScreen(page, keys, `offline: /${address.slice(0, 30)}`);
    await page.close();
  }
});

test('two copies of the site on one origin each open offline: neither deletes the other\'s files', async () => {
  const dir = fs.mkdtempSync(path.join(work, 'copies-'));
  for (const copy of ['a', 'b']) fs.renameSync(copySite(), path.join(dir, copy));
  const server = await serve(dir);
  for (const copy of ['a', 'b']) await (await openKept(`${server.url}${copy}/index.html`)).close();
  await server.stop();
  for (const copy of ['a', 'b']) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.goto(`${server.url}${copy}/index.html`);
    await waitState(page, 'waiting');
    await expectScreen(page, '', `offline: /${copy}/`);
    await page.close();
  }
});

test('a new version of the site replaces the kept one at the next visit', async () => {
  const dir = copySite();
  const server = await serve(dir);
  try {
    let page = await openKept(`${server.url}index.html`);
    // The build's part of the name; the rest is the worker's scope.
    const [kept] = await cacheNames(page);
    const old = kept.split(' ')[0];
    await page.close();
    // The next build: another page and another cache name in its service worker.
    const worker = path.join(dir, 'service-worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(old, `${old}-next`));
    const index = path.join(dir, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>VELMARIN</title>', '<title>next</title>'));
    page = await openKept(`${server.url}index.html`);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction(async (name) => (await caches.keys()).join() === name, { polling: 50 },
                               `${old}-next ${server.url}`);
    await page.close();
    page = await openKept(`${server.url}index.html`);
    check((await page.title()) === 'next', `the page is still "${await page.title()}"`);
    await page.close();
  } finally {
    await server.stop();
  }
});

// --- The run -------------------------------------------------------------------------------------

await runSuite('devices', tests, async () => {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});
