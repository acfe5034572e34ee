// Drives the web page through puppeteer-core, in Debian's chromium (CDP) and firefox-esr (WebDriver
// BiDi), for the browser tests and the page's benchmark: the browser's launch, tabs, the runner's
// key scripts typed as key events, and window.velmarin.state.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const viewport = { width: 1000, height: 800 };
export const stateTimeoutMs = 20000;

// --- Keys in the runner's --keys syntax ----------------------------------------------------------

// The keys of a script as the program on the page reads them (window.velmarin.scriptKeys), once
// it is running: the key-script grammar is the program's own, not the tests'.
export async function scriptKeys(page, script) {
  await waitState(page, 'waiting');
  return page.evaluate((s) => window.velmarin.scriptKeys(s), script);
}

// The browser's key for each named key; ^t is Alt+T, the chord that browsers leave to pages.
export const namedKeys = {
  '{enter}': ['Enter'], '{esc}': ['Escape'], '{bs}': ['Backspace'], '{up}': ['ArrowUp'],
  '{down}': ['ArrowDown'], '{left}': ['ArrowLeft'], '{right}': ['ArrowRight'], '{ins}': ['Insert'],
  '{del}': ['Delete'], '{space}': [' '], '{^g}': ['g', 'Control'], '{^v}': ['v', 'Control'], '{^t}': ['t', 'Alt'],
};

export async function pressKey(page, key) {
  const [name, modifier] = namedKeys[key] || [key];
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(name);
  if (modifier) await page.keyboard.up(modifier);
}

// Waits in the page, in one command of any protocol: puppeteer's waitForFunction takes several
// round trips over WebDriver BiDi.
export function pollState(state, timeout) {
  return new Promise((resolve, reject) => {
    const until = Date.now() + timeout;
    (function poll() {
      const now = window.velmarin && window.velmarin.state;
      if (now === state) resolve(true);
      else if (Date.now() > until) reject(new Error(`still ${now} after ${timeout} ms, not ${state}`));
      else setTimeout(poll, 5);
    })();
  });
}

export async function waitState(page, state, timeout = stateTimeoutMs) {
  await page.evaluate(pollState, state, timeout);
}

// Types each key once the program waits for it, as a student who watches the screen would.
export async function typeKeys(page, script) {
  for (const key of await scriptKeys(page, script)) {
    await waitState(page, 'waiting');
    await pressKey(page, key);
  }
}

// --- The browser ---------------------------------------------------------------------------------

// Headless, as root (CI) without the sandbox, in a fresh profile under `work`.
export async function launch(chromium, work) {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return withOpen(await puppeteer.launch({
    executablePath: chromium,
    headless: false, // the arguments below say how
    userDataDir: fs.mkdtempSync(path.join(work, 'profile-')),
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...(root ? ['--no-sandbox'] : [])],
  }), viewport);
}

// Headless, in a fresh profile under `work` that puppeteer fills with its preferences. The window
// has the viewport's size from the start: puppeteer's setViewport also sets the screen's
// orientation, a command that bookworm's first firefox-esr (140) does not know.
export async function launchFirefox(firefox, work) {
  return withOpen(await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: firefox,
    headless: true,
    defaultViewport: null,
    args: [`--width=${viewport.width}`, `--height=${viewport.height}`],
    userDataDir: fs.mkdtempSync(path.join(work, 'profile-')),
  }), null);
}

// The page keeps the run on the device and goes on with it at the next visit: each new tab starts
// with nothing kept, as on a device of its own, while a reload in it finds what the tab kept.
// (window.name lasts as long as the tab, across its navigations: it names the page too.)
function forgetKeptRuns() {
  const tab = `velmarin-test-tab ${location.origin}${location.pathname}`;
  if (window.name === tab) return;
  window.name = tab;
  try {
    localStorage.clear();
  } catch {
    // storage refused: nothing is kept anyway
  }
}

// Firefox ESR 140 reports a failure of the test driver's own scripts in the page (a security
// wrapper it put around their arguments) as an error of the page's. The page, with no frames and
// nothing from another origin, can raise no such error itself: it is not the page's.
function harnessError(message) {
  return /^(Error: )?Permission denied to access property "[^"]*"$/.test(message);
}

// Gives the browser open(url, viewport): a new tab at `url`, with every request and page error
// recorded, in the viewport asked for, else one of `size` (null: the window's own). Every new tab
// begins with nothing kept (forgetKeptRuns).
function withOpen(browser, size) {
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async () => {
    const page = await newPage();
    await page.evaluateOnNewDocument(forgetKeptRuns);
    return page;
  };
  browser.open = async (url, chosen = size) => {
    const page = await browser.newPage();
    page.requests = [];
    page.errors = [];
    page.on('request', (request) => page.requests.push(request.url()));
    page.on('pageerror', (error) => {
      if (!harnessError(error.message)) page.errors.push(error.message);
    });
    if (chosen) await page.setViewport(chosen);
    await page.goto(url);
    return page;
  };
  return browser;
}

// --- What the suites share -----------------------------------------------------------------------

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The line under the picture, and what the live region said last (its trailing no-break space,
// which makes a repeated message new, left off).
export const lineText = (page) => page.$eval('#line', (line) => line.textContent);
export const said = (page) => page.$eval('#said', (region) => region.textContent.replace(/\u00a0$/, ''));

export async function altKey(page, letter) {
  await page.keyboard.down('Alt');
  await page.keyboard.press(letter);
  await page.keyboard.up('Alt');
}

// A chord: the modifiers ('Alt', 'Shift', ...) held in order around a press of `key`.
export async function chordKey(page, modifiers, key) {
  for (const modifier of modifiers) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
}

// sin x from 0 to 6.28, y from -1 to 1.
// The screens that wait for any key, where a click or a tap on the picture is that key (Enter):
// the keys to reach each, the state the page is in there, and the runner's keys for the screen
// after the tap.
const integralReport = 'aasin x{down}{down}3.14159{down}{down}{enter}{down}{down}6.28{down}-2.5{down}2.5{esc}i';
export const anyKeyWaits = [
  { what: 'the title screen', keys: '', then: '{enter}' },
  { what: 'the help page', keys: 'a', then: 'a{enter}' },
  { what: 'the integral\'s report', keys: integralReport, then: `${integralReport}{enter}` },
  { what: 'the end after quit', keys: 'aa{up}{enter}{esc}', state: 'ended', then: '' },
  { what: 'the end after an error', keys: 'aasin({esc}', state: 'ended', then: 'aasin(' },
];

export const sinCurve = 'aasin x{down}{down}{down}{down}{down}{down}6.28{down}-1{esc}';
// x on 0 to 1 seen through y from .45 to .55: a few tangent lines only, so the slide is short.
export const shortSlide = 'aax{down}{down}{down}{down}{down}{down}{down}.45{down}.55{esc}';

// --- A suite's run -------------------------------------------------------------------------------

// Runs the tests ({ name, body }) one after another, those whose names hold VELMARIN_WEB_ONLY's
// text, then `finish`; prints "ok"/"FAIL" a test and "SUITE: N passed, N failed" last, and exits
// 1 when any failed.
export async function runSuite(suite, tests, finish) {
  let passed = 0;
  let failed = 0;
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
  await finish();
  console.log(`${suite}: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
