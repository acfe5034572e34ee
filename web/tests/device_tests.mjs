// The page on phones and tablets, in Debian's chromium with touch emulation: soft keyboards'
// text (no key events, Android's keydown "Unidentified" before it, composed words, deleting),
// the page fitted above a soft keyboard, a lesson's line, and the site installed and offline.
// Prints "devices: N passed, N failed" last; exits 1 when any failed.
// Usage: node device_tests.mjs SITE_URL WEB_BUILD REPLAY CHROMIUM (VELMARIN_WEB_ONLY=text: only those tests)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, launch, pressKey, runSuite, sinCurve, waitState } from './page_driver.mjs';
import { replayWith, screenCheck } from './screen_compare.mjs';

const [siteUrl, webBuild, replayProgram, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error('usage: node device_tests.mjs SITE_URL WEB_BUILD REPLAY CHROMIUM');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarin-devices-'));
const expectScreen = screenCheck(replayWith(replayProgram, work));
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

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
      await tapPicture(page);
      await softType(page, keyboard, typing.steps);
      await expectScreen(page, typing.keys, typing.what);
      check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
      await page.close();
    });
  }
}

test('a composed word changed before it is committed: the keys follow each change', async () => {
  const page = await openPhone();
  await tapPicture(page);
  await softType(page, keyboards[0], ['a', 'a']);
  for (const text of ['s', 'si', 'sin', 'si', 'sit']) {
    await page.cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  }
  await page.cdp.send('Input.insertText', { text: 'sit' });
  await waitState(page, 'waiting');
  await expectScreen(page, 'aasin{bs}t', 'the form after the composed word');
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

test('while a lesson plays the line counts its keys, and keys typed meanwhile come after it', async () => {
  const lesson = 'aax{down}{down}{down}{down}{down}{down}{down}.45{down}.55{esc}t';
  const page = await browser.open(`${siteUrl}#keys=${encodeURIComponent(lesson)}`);
  // The last key, t, slides the tangents for a while: the student types then.
  await page.waitForFunction(
    () => /^Playing a lesson: (\d+) of \1 keys; your keys follow it$/.test(document.getElementById('line').textContent),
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
