// The browser tests of the web page, in each engine of VELMARIN_ENGINES (Chromium, Firefox and
// WebKit; engines.mjs drives them). Each picture the page shows is compared with velmarin-replay's
// --png for the same keys: equal except the blinking cursor's cell. The shared cases run in every
// engine, the rest in Chromium only. Prints a summary line per engine ("firefox: N passed, N
// failed in S s"); exits 1 when any failed, an engine that cannot start among them.
// Usage: node browser_tests.mjs SITE_URL SINGLE_FILE REPLAY ENGINE... (VELMARIN_WEB_ONLY=text: only those tests)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchEngine, puppeteerPage, readLine, typeKeys } from './engines.mjs';
import { replayTable, replayWith, screenCheck } from './screen_compare.mjs';
import { anyKeyWaits, check, shortSlide, sinCurve } from './page_driver.mjs';

const [siteUrl, singleFile, replayProgram, ...engines] = process.argv.slice(2);
if (engines.length === 0) {
  console.error('usage: node browser_tests.mjs SITE_URL SINGLE_FILE REPLAY ENGINE...');
  process.exit(2);
}
const singleUrl = pathToFileURL(singleFile).href;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarin-web-'));
const tenth = 0.1;

// --- Pictures ------------------------------------------------------------------------------------

const replay = replayWith(replayProgram, work);
const expectScreen = screenCheck(replay);

// --- The tests of every engine -------------------------------------------------------------------

async function checkNoErrors(page) {
  const errors = await page.errors();
  check(!errors || errors.length === 0, `page errors: ${(errors || []).join('; ')}`);
}

// Each test's body takes the engine; `engines` is null for the cases every engine runs.
const tests = [];
function test(name, body) {
  tests.push({ name, body, engines: null });
}
function chromiumTest(name, body) {
  tests.push({ name, body, engines: ['chromium'] });
}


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
  test(`${screen.what} equals the runner's`, async (engine) => {
    const page = await engine.open(siteUrl);
    await typeKeys(page, screen.keys);
    await page.waitState(screen.state || 'waiting');
    await expectScreen(page, screen.keys, screen.what);
    await checkNoErrors(page);
    await page.close();
  });
}

test('the tangents slide in real time, then the derivatives follow', async (engine) => {
  const page = await engine.open(siteUrl);
  await typeKeys(page, shortSlide);
  await page.waitState('waiting');
  const trace = path.join(work, 'slide.trace');
  replay(`${shortSlide}t`, ['--trace', trace]);
  const tangents = fs.readFileSync(trace, 'utf8').split('\n').filter((l) => l.startsWith('wait_seconds')).length;
  check(tangents > 5, `only ${tangents} tangents in the runner's trace`);
  const started = Date.now();
  await page.press('t');
  await page.waitState('waiting');
  const seconds = (Date.now() - started) / 1000;
  check(seconds >= tangents * tenth * 0.99, `${tangents} tangents took ${seconds} s`);
  await expectScreen(page, `${shortSlide}t`, 'the first derivative');
  await typeKeys(page, 'ddd');
  await page.waitState('waiting');
  await expectScreen(page, `${shortSlide}tddd`, 'the fourth derivative');
  await page.close();
});

test('keys typed during the slide count; keys typed ahead into the form are dropped', async (engine) => {
  const page = await engine.open(siteUrl);
  await typeKeys(page, shortSlide);
  await page.waitState('waiting');
  // d d d: the three derivatives after the first; x: back to the form; y would replace the function.
  for (const key of ['t', 'd', 'd', 'd', 'x', 'y']) await page.press(key);
  await page.waitState('waiting');
  await expectScreen(page, `${shortSlide}tdddx`, 'the form after the slide');
  await page.close();
});

test('a #keys= link types its lesson at the program\'s pace, then hands over the keyboard', async (engine) => {
  const lesson = `${shortSlide}t`;
  const started = Date.now();
  const page = await engine.open(`${siteUrl}#keys=${encodeURIComponent(lesson)}`);
  await page.waitState('waiting');
  check((Date.now() - started) / 1000 >= 5 * tenth, 'the lesson\'s tangent slide did not take its time');
  await expectScreen(page, lesson, 'the lesson\'s last screen');
  await typeKeys(page, 'dq');
  await page.waitState('waiting');
  await expectScreen(page, `${lesson}dq`, 'the student\'s keys after the lesson');
  await page.close();
});

test('a bad #keys= link shows the runner\'s message, says it once, and starts without it', async (engine) => {
  const page = await engine.open(`${siteUrl}#keys=${encodeURIComponent('aa{nope}')}`);
  await page.waitState('waiting');
  const line = await readLine(page);
  check(line.includes('unknown key name {nope}'), `the line reads "${line}"`);
  // After the title screen's words, in the same message, so that they do not cover it.
  const heard = await page.evaluate(() => ({
    region: document.getElementById('said').textContent,
    log: window.velmarinAccess.log.filter((text) => text.includes('lesson link')),
  }));
  check(heard.log.length === 1 && heard.log[0].endsWith(line) && heard.log[0] !== line,
        `said of the link: ${JSON.stringify(heard.log)}`);
  check(heard.region.includes(line), `the live region holds "${heard.region}"`);
  await expectScreen(page, '', 'the title screen');
  await page.close();
});

test('a #keys= link too long to play is refused, and the page starts without it', async (engine) => {
  const page = await engine.open(`${siteUrl}#keys=${'a'.repeat(300000)}`);
  await page.waitState('waiting');
  const line = await readLine(page);
  check(line.startsWith('The lesson link was not typed: ') && line.includes('more than the 65536'),
        `the line reads "${line.slice(0, 200)}"`);
  await expectScreen(page, '', 'the title screen');
  await typeKeys(page, 'a');
  await page.waitState('waiting');
  await expectScreen(page, 'a', 'the help page');
  await page.close();
});

// The rest of a lesson at once, as the runner draws it: a tangent slide of many seconds is over as
// soon as it is skipped, and a key typed during the lesson still comes after it.
// Stop the lesson: the slide of its key t ends at once, the keys after it are dropped, and the
// screen is the one the lesson reached, the keys the student's from there.
const stopWays = [
  { how: 'Alt+X', stop: (page) => page.chord(['Alt'], 'x') },
  { how: 'its on-screen key', stop: (page) => page.click('#stop-lesson') },
];
for (const way of stopWays) {
  test(`Stop the lesson (${way.how}) leaves the student at the screen it reached`, async (engine) => {
    const reached = `${sinCurve}t`;
    const page = await engine.open(`${siteUrl}#keys=${encodeURIComponent(`${reached}dd`)}`);
    // Its keys counted once the program runs; then the lesson's t read, its slide under way.
    await page.evaluate(() => new Promise((resolve) => {
      (function poll() {
        if (document.getElementById('line').textContent.startsWith('Playing a lesson: ')) resolve();
        else setTimeout(poll, 5);
      })();
    }));
    const keys = (await page.evaluate((s) => window.velmarin.scriptKeys(s), reached)).length;
    await page.evaluate((at) => new Promise((resolve) => {
      (function poll() {
        if (document.getElementById('line').textContent.startsWith(`Playing a lesson: ${at} of `)) resolve();
        else setTimeout(poll, 5);
      })();
    }), keys);
    check(!(await page.evaluate(() => document.getElementById('stop-lesson').hidden)), 'no Stop the lesson while it plays');
    await way.stop(page);
    await page.waitState('waiting');
    await expectScreen(page, reached, 'the screen the lesson reached when stopped');
    const after = await page.evaluate(() => ({
      hidden: document.getElementById('stop-lesson').hidden && document.getElementById('skip').hidden,
      line: document.getElementById('line').textContent,
      said: window.velmarinAccess.log[window.velmarinAccess.log.length - 1],
    }));
    const stopped = `The lesson was stopped after ${keys} of ${keys + 2} keys; the keys are yours from here.`;
    // Said; on the line under the explore keys' names, which a graph that stands shows over it.
    check(after.hidden && after.said.endsWith(stopped) && !after.line.startsWith('Playing'),
          `after the stop: ${JSON.stringify(after)}`);
    await page.press('q');
    await page.waitState('waiting');
    await expectScreen(page, `${reached}q`, 'the student\'s key after the stop');
    await checkNoErrors(page);
    await page.close();
  });
}

const skipWays = [
  { how: 'Alt+S', skip: (page) => page.chord(['Alt'], 's') },
  { how: 'its on-screen key', skip: (page) => page.click('#skip') },
];
for (const way of skipWays) {
  test(`Skip to the end (${way.how}) lands at once on the runner's picture of the whole lesson`, async (engine) => {
    const lesson = `${sinCurve}t`;
    const trace = path.join(work, 'skip.trace');
    replay(lesson, ['--trace', trace]);
    const slideS = fs.readFileSync(trace, 'utf8').split('\n').filter((l) => l.startsWith('wait_seconds')).length * tenth;
    check(slideS > 5, `the lesson's slide takes only ${slideS} s`);
    const page = await engine.open(`${siteUrl}#keys=${encodeURIComponent(lesson)}`);
    // Its last key read, the lesson slides its tangents: the key typed now follows the lesson.
    await page.evaluate(() => new Promise((resolve) => {
      (function poll() {
        if (/^Playing a lesson: (\d+) of \1 keys/.test(document.getElementById('line').textContent)) resolve();
        else setTimeout(poll, 5);
      })();
    }));
    check(!(await page.evaluate(() => document.getElementById('skip').hidden)), 'no Skip to the end while the lesson plays');
    await page.press('d');
    const started = Date.now();
    await way.skip(page);
    await page.waitState('waiting');
    const seconds = (Date.now() - started) / 1000;
    check(seconds < slideS / 2, `the lesson took ${seconds} s more after the skip, its slide ${slideS} s`);
    await expectScreen(page, `${lesson}d`, 'the lesson skipped to its end, and the key typed during it');
    const after = await page.evaluate(() => ({
      hidden: document.getElementById('skip').hidden, line: document.getElementById('line').textContent,
    }));
    check(after.hidden && !after.line.startsWith('Playing'), `after the lesson: ${JSON.stringify(after)}`);
    await checkNoErrors(page);
    await page.close();
  });
}

// Loads the page again through `action` (a reload, a key that starts afresh) and waits for the
// new page's program to wait for a key.
async function reloaded(page, action) {
  await page.evaluate(() => { window.velmarinBeforeReload = true; });
  await action();
  for (let tries = 0; tries < 400; ++tries) {
    try {
      const ready = await page.evaluate(() => !window.velmarinBeforeReload && !!window.velmarin &&
                                        window.velmarin.state === 'waiting');
      if (ready) return;
    } catch {
      // the old page is going away
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('the page did not load again');
}

const keptItem = () => {
  try {
    return localStorage.getItem('velmarin.keys');
  } catch {
    return 'storage refused';
  }
};
const resumed = 'Going on where you left off: Start afresh, or Alt+N, begins at the title screen.';

test('reloaded, the page goes on where the student left; Start afresh and Alt+N forget it', async (engine) => {
  const page = await engine.open(siteUrl);
  const keys = `${shortSlide}tdq{down}`;
  await typeKeys(page, keys);
  await page.waitState('waiting');
  await reloaded(page, () => page.reload());
  await expectScreen(page, keys, 'the page gone on after a reload');
  const offer = await page.evaluate(() => ({
    line: document.getElementById('line').textContent, said: window.velmarinAccess.log.join(' | '),
    afresh: !document.getElementById('resume-afresh').hidden,
  }));
  check(offer.line === resumed && offer.afresh && offer.said.includes(resumed), `the offer: ${JSON.stringify(offer)}`);
  // The student's first key ends the offer; what is kept follows each key.
  await typeKeys(page, '{up}');
  await page.waitState('waiting');
  check(await page.evaluate(() => document.getElementById('resume-afresh').hidden), 'Start afresh after a key');
  await reloaded(page, () => page.reload());
  await expectScreen(page, `${keys}{up}`, 'the page gone on after a key and a reload');

  await reloaded(page, () => page.click('#resume-afresh'));
  await expectScreen(page, '', 'the title screen after Start afresh');
  check((await page.evaluate(keptItem)) === null, 'Start afresh left keys kept');
  await reloaded(page, () => page.reload());
  await expectScreen(page, '', 'the title screen after Start afresh and a reload');

  await typeKeys(page, 'aa');
  await page.waitState('waiting');
  await reloaded(page, () => page.reload());
  await expectScreen(page, 'aa', 'the form gone on after a reload');
  await reloaded(page, () => page.chord(['Alt'], 'n'));
  await expectScreen(page, '', 'the title screen after Alt+N');
  check((await page.evaluate(keptItem)) === null, 'Alt+N left keys kept');
  await checkNoErrors(page);
  await page.close();
});

test('a lesson link comes before the run the page kept', async (engine) => {
  const page = await engine.open(`${siteUrl}#keys=${encodeURIComponent('aax')}`);
  await page.waitState('waiting');
  await page.evaluate(() => localStorage.setItem('velmarin.keys', '# Keys recorded by the velmarin web page\naa\n'));
  await reloaded(page, () => page.reload());
  await expectScreen(page, 'aax', 'the lesson, not the kept run');
  check(await page.evaluate(() => document.getElementById('resume-afresh').hidden), 'Start afresh offered with a lesson');
  await page.close();
});

test('key events the browser did not make from real input are not keys', async (engine) => {
  const page = await engine.open(siteUrl);
  await page.waitState('waiting');
  await page.evaluate(() => {
    for (let i = 0; i < 100000; ++i) {
      for (const type of ['keydown', 'keyup']) {
        window.dispatchEvent(new KeyboardEvent(type, { key: 'a', code: 'KeyA', bubbles: true }));
      }
    }
  });
  // Nor do made-up compositions, the page's own chords (hear, share, say again) or its keys' clicks.
  const said = await page.evaluate(() => {
    const typing = document.getElementById('typing');
    typing.value = 'aa';
    typing.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
    typing.dispatchEvent(new CompositionEvent('compositionend', { data: 'aa' }));
    const before = window.velmarinAccess.log.length;
    for (const code of ['KeyH', 'KeyL', 'KeyR', 'KeyP']) {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: code.slice(3).toLowerCase(), code, altKey: true, bubbles: true }));
    }
    for (const id of ['hear', 'share', 'say-again']) document.getElementById(id).click();
    return window.velmarinAccess.log.length - before;
  });
  await new Promise((resolve) => setTimeout(resolve, 500));
  check(said === 0, `made-up chords and clicks said ${said} things`);
  check((await page.evaluate(() => document.getElementById('shared').hidden)), 'a made-up Alt+L shared the lesson');
  check((await page.evaluate(() => window.velmarin.state)) === 'waiting', 'the program left waiting');
  await expectScreen(page, '', 'the title screen after a storm of untrusted keys');
  await typeKeys(page, 'a');
  await page.waitState('waiting');
  await expectScreen(page, 'a', 'the help page after a real key');
  await page.close();
});

test('window.velmarin.scriptKeys splits any text by the program\'s reading, in code points', async (engine) => {
  const page = await engine.open(siteUrl);
  await page.waitState('waiting');
  const cases = [
    ['\u4e2d{esc}', ['\u4e2d', '{esc}']],
    ['a\ud83d\ude00{{b', ['a', '\ud83d\ude00', '{{', 'b']],
    ['\u00e9{down}{x', ['\u00e9', '{down}', '{x']],
    ['{\u4e2d}x', ['{\u4e2d}', 'x']],
  ];
  for (const [script, keys] of cases) {
    const got = await page.evaluate((s) => window.velmarin.scriptKeys(s), script);
    check(JSON.stringify(got) === JSON.stringify(keys), `${JSON.stringify(script)} split as ${JSON.stringify(got)}`);
  }
  await page.close();
});

test('the picture keeps showing once the program\'s memory has grown', async (engine) => {
  const page = await engine.open(siteUrl);
  await page.waitState('waiting');
  // More than the 16 MB the page starts with: the memory grows, and its buffer is a new one.
  check(await page.evaluate(() => Module._malloc(48 << 20) !== 0), 'the program\'s memory did not grow');
  await typeKeys(page, 'aax');
  await page.waitState('waiting');
  await expectScreen(page, 'aax', 'the form after the memory grew');
  await page.close();
});

test('when the program stops, the line links to the page without its lesson', async (engine) => {
  const page = await engine.open(`${siteUrl}#keys=aa`);
  await page.waitState('waiting');
  const seen = await page.evaluate(() => {
    Module.onAbort('OOM');
    const line = document.getElementById('line');
    return { text: line.textContent, links: [...line.querySelectorAll('a')].map((a) => a.href) };
  });
  check(seen.text.startsWith('The program stopped: OOM. ') && !seen.text.includes('Reload'), `the line reads "${seen.text}"`);
  check(seen.links.length === 1 && seen.links[0] === siteUrl, `links: ${seen.links.join(' ')}`);
  await page.close();
});

test('the line under the picture says how to type Ctrl+T in this browser', async (engine) => {
  const page = await engine.open(siteUrl);
  await page.waitState('waiting');
  const seen = await page.evaluate(() => ({
    line: document.getElementById('line').textContent, lock: !!(navigator.keyboard && navigator.keyboard.lock),
  }));
  // Of the engines here only Chromium can lock the keyboard in full screen.
  check(seen.lock === (engine.name === 'chromium'), `keyboard lock: ${seen.lock}`);
  check(seen.line.includes('Alt+T') && seen.line.includes('full screen') === seen.lock,
        `the line reads "${seen.line}"`);
  await page.close();
});

test('the single file works from file://, lessons too', async (engine) => {
  let page = await engine.open(singleUrl);
  await page.waitState('waiting');
  await expectScreen(page, '', 'the title screen');
  await typeKeys(page, 'aax');
  await page.waitState('waiting');
  await expectScreen(page, 'aax', 'the form');
  const requests = await page.requests();
  check(requests.every((url) => url.startsWith(singleUrl) || url.startsWith('data:')),
        `requests: ${requests.join(' ')}`);
  await page.close();
  page = await engine.open(`${singleUrl}#keys=${encodeURIComponent(sinCurve)}`);
  await page.waitState('waiting');
  await expectScreen(page, sinCurve, 'the lesson\'s curve');
  await page.close();
});

test('the on-screen keys type the runner\'s keys', async (engine) => {
  const page = await engine.open(siteUrl);
  const names = await page.evaluate(
    () => [...document.querySelectorAll('#keys button[data-key]')].map((b) => b.dataset.key));
  check(names.join(' ') === 'esc enter up down left right ins del bs ^g ^t ^v', `keys: ${names.join(' ')}`);
  await typeKeys(page, 'aasin(x)+12');
  const clicks = ['left', 'left', 'bs', 'ins', '^v', 'del', '^g', 'right', '^t', 'up', 'down', 'enter', 'esc'];
  for (const name of clicks) {
    await page.waitState('waiting');
    await page.click(`#keys button[data-key="${name}"]`);
  }
  await page.waitState('waiting');
  await expectScreen(page, `aasin(x)+12${clicks.map((k) => `{${k}}`).join('')}`, 'after the on-screen keys');
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  check(focused === 'screen', `the focus went to ${focused}`);
  await page.close();
});

test('after quit or an error the last screen stays; the next key starts afresh, or mends the form', async (engine) => {
  // After a quit the title screen and the defaults; after a slip the form as it was left.
  const cases = [
    { keys: 'aa{up}{enter}{esc}', again: '', more: 'aa' },
    { keys: 'aasin({esc}', again: 'aasin(', more: 'x)' },
  ];
  for (const { keys, again, more } of cases) {
    const page = await engine.open(siteUrl);
    await typeKeys(page, keys);
    await page.waitState('ended');
    await expectScreen(page, keys, 'the last screen');
    const line = await readLine(page);
    check(line.includes('any key'), `the line reads "${line}"`);
    await page.press('x');
    await page.waitState('waiting');
    await expectScreen(page, again, `${keys}: the screen after the next key`);
    await typeKeys(page, more);
    await page.waitState('waiting');
    await expectScreen(page, again + more, `${keys}: the form after more keys`);
    check(!(await readLine(page)).includes('any key'), 'the line still says the program ended');
    await page.close();
  }
});

// Where the program waits for any key a click (or a tap) on the picture is that key, Enter;
// elsewhere it is no key. `then` is the runner's keys for the screen after the click.
test('a click on the picture where any key goes on is a key: title, help, the integral, the end', async (engine) => {
  const cases = [...anyKeyWaits, { what: 'the form, where a click is no key', keys: 'aa', then: 'aa' }];
  for (const { what, keys, state, then } of cases) {
    const page = await engine.open(siteUrl);
    await typeKeys(page, keys);
    await page.waitState(state || 'waiting');
    await page.click('#screen');
    await new Promise((resolve) => setTimeout(resolve, 100));
    await page.waitState('waiting');
    await expectScreen(page, then, `${what}, clicked`);
    await page.close();
  }
});

test('the on-screen Say it again and Start afresh keys do what Alt+R and Alt+N do', async (engine) => {
  const page = await engine.open(siteUrl);
  await typeKeys(page, 'aa{down}');
  await page.waitState('waiting');
  const lastSaid = () => page.evaluate(() => window.velmarinAccess.log.length);
  const before = await lastSaid();
  await page.click('#say-again');
  const again = await page.evaluate(() => window.velmarinAccess.log.at(-1));
  check((await lastSaid()) === before + 1 && again.includes('a = 0'), `Say it again said "${again}"`);
  check((await page.evaluate(() => document.getElementById('afresh').hidden)), 'Start afresh shows on the form');
  await typeKeys(page, '{up}sin({esc}');
  await page.waitState('ended');
  check(!(await page.evaluate(() => document.getElementById('afresh').hidden)), 'no Start afresh after an error');
  await page.click('#afresh');
  await page.waitState('waiting');
  await expectScreen(page, '', 'the title screen after Start afresh');
  check((await page.evaluate(() => document.getElementById('afresh').hidden)), 'Start afresh shows on the title');
  await page.close();
});

// The notes on a function's text, said and on the line as its entry is left and as its graph opens.
test('the page notes what a function\'s text will not mean: pi, 2x, sinx', async (engine) => {
  const cases = [
    { keys: 'aapi*x{down}', note: 'Note: \'pi\' is not a name: it reads as 0.' },
    { keys: 'aa2x{down}', note: 'Note: \'2x\' reads as 2: write 2*x.' },
    { keys: 'aasinx{esc}', note: 'Note: \'sinx\' is not a name: it reads as 0.' },
  ];
  for (const { keys, note } of cases) {
    const page = await engine.open(siteUrl);
    await typeKeys(page, keys);
    await page.waitState('waiting');
    const said = await page.evaluate(() => window.velmarinAccess.log[window.velmarinAccess.log.length - 1]);
    check(said.includes(note), `${keys}: said "${said}"`);
    const line = await readLine(page);
    check(keys.endsWith('{esc}') ? line.startsWith(`${note} Explore: `) : line === note, `${keys}: the line reads "${line}"`);
    if (keys.endsWith('{esc}')) await expectScreen(page, keys, `${keys}: the graph`);
    await page.close();
  }
});

// --- Exploring the graph -------------------------------------------------------------------------

// The explored point as the page shows it: the point (null when none), its marks over the picture
// (the ring's place in percent of the picture), the line, the explore keys in view and what the
// live region said.
const explored = (page) => page.evaluate(() => {
  const ring = document.getElementById('mark-point');
  return {
    point: window.velmarinExplore.point,
    marked: !document.getElementById('mark').hidden,
    ring: ring.hidden ? null : [parseFloat(ring.style.left), parseFloat(ring.style.top)],
    line: document.getElementById('line').textContent,
    keys: [...document.querySelectorAll('#keys button[data-explore]')].filter((b) => !b.hidden).length,
    said: window.velmarinAccess.log.length,
    last: window.velmarinAccess.log[window.velmarinAccess.log.length - 1],
  };
});

// A readout, "x = 1.5700  f(x) = 1.0000  f'(x) = 0.0000  maximum", against the runner's --samples
// and --data at its column: x, f and f' as the samples hold them, every curve as it was drawn.
function checkReadout(text, sample, drawn) {
  const [x, ...rest] = text.split('  ');
  const kinds = rest.filter((part) => !part.includes('(x)'));
  const values = rest.filter((part) => part.includes('(x)'));
  const near = (shown, value) => Math.abs(Number(shown) - value) <= 5.1e-5;
  check(near(x.replace('x = ', ''), sample.x), `"${text}": x ${sample.x} at column ${sample.column}`);
  const names = ['f', 'd1', 'd2', 'd3', 'd4'];
  values.forEach((part, order) => {
    const value = order === 0 ? drawn.f : drawn[names[order]];
    const shown = part.split(' = ')[1];
    check(Number.isNaN(value) ? part.endsWith(' undefined') : near(shown, value),
          `"${text}": ${part} against ${value} drawn at column ${sample.column}`);
    const own = [sample.f_value, sample.d1][order];
    if (own !== undefined && !Number.isNaN(value)) check(near(shown, own), `"${text}": ${part} against the samples' ${own}`);
  });
  return kinds.join(', ');
}

const columnRight = [['Alt', 'Shift'], 'ArrowRight'];
const columnLeft = [['Alt', 'Shift'], 'ArrowLeft'];
const tenRight = [['Alt'], ']'];
const tenLeft = [['Alt'], '['];
const pointAfter = [['Alt'], '.'];
const pointBefore = [['Alt'], ','];
const nextCurve = [['Alt', 'Shift'], 'ArrowUp'];

test('the explore keys move a point along the curve, read out as the runner\'s samples, the picture untouched', async (engine) => {
  const keys = `${sinCurve}d`;
  const samples = replayTable(replayProgram, work, keys, '--samples');
  const data = replayTable(replayProgram, work, keys, '--data');
  const page = await engine.open(siteUrl);
  await typeKeys(page, keys);
  await page.waitState('waiting');
  let seen = await explored(page);
  check(seen.keys === 5 && !seen.marked && seen.line.startsWith('Explore: Alt+Shift+Left/Right'), `the graph: ${JSON.stringify(seen)}`);
  // sin x on 0 to 6.28: its maximum at column 160, its zero at 320.
  const moves = [
    { chord: columnRight, column: 0 }, { chord: tenRight, column: 10 }, { chord: tenRight, column: 20 },
    { chord: columnRight, column: 21 }, { chord: tenLeft, column: 11 }, { chord: columnLeft, column: 10 },
    { chord: pointAfter, column: 160, kinds: 'maximum' }, { chord: pointAfter, column: 320, kinds: 'zero' },
    { chord: pointBefore, column: 160, kinds: 'maximum' },
  ];
  for (const { chord, column, kinds } of moves) {
    await page.chord(...chord);
    seen = await explored(page);
    check(seen.point && seen.point.column === column, `${chord.flat().join('+')}: at ${JSON.stringify(seen.point)}, not ${column}`);
    const found = checkReadout(seen.line, samples[column], data[column]);
    if (kinds) check(found.startsWith(kinds), `"${seen.line}": not at a ${kinds}`);
  }
  check(seen.marked && Math.abs(seen.ring[0] - 100 * 160.5 / 640) < 1e-3 && seen.ring[1] < 1, `the ring at ${seen.ring}`);
  await expectScreen(page, keys, 'the graph with the point marked over it');
  // A burst of moves is said once, where the point stops.
  const before = seen.said;
  for (let i = 0; i < 5; ++i) await page.chord(...columnRight);
  await page.evaluate(() => new Promise((resolve) => {
    const start = window.velmarinAccess.log.length;
    (function poll() { if (window.velmarinAccess.log.length > start) resolve(); else setTimeout(poll, 20); })();
  }));
  seen = await explored(page);
  check(seen.point.column === 165 && seen.said === before + 1 && seen.last === seen.line, `said ${seen.said - before}: "${seen.last}"`);
  // A derivative drawn joins the readout at the same column; the form leaves the graph.
  await typeKeys(page, 'd');
  await page.waitState('waiting');
  seen = await explored(page);
  check(seen.point.column === 165 && seen.line.includes('f\'\'(x) = '), `after d: ${seen.line}`);
  await typeKeys(page, 'dq');
  await page.waitState('waiting');
  seen = await explored(page);
  check(!seen.point && !seen.marked && seen.keys === 0 && !seen.line.startsWith('Explore') && !seen.line.startsWith('x = '),
        `on the form: ${JSON.stringify(seen)}`);
  // There the explore keys neither move a point nor reach the program.
  await page.chord(...columnRight);
  await page.chord(...pointAfter);
  await page.waitState('waiting');
  await expectScreen(page, `${keys}ddq`, 'the form after explore keys');
  await checkNoErrors(page);
  await page.close();
});

test('the on-screen explore keys move the point and choose the curve; once heard, the point sounds', async (engine) => {
  const page = await engine.open(siteUrl);
  await typeKeys(page, `${sinCurve}d`);
  await page.waitState('waiting');
  const click = (move) => page.click(`#keys button[data-explore="${move}"]`);
  let seen;
  for (let i = 0; i < 3 && !(seen && seen.line.endsWith('maximum')); ++i) {
    await click(5);
    seen = await explored(page);
  }
  check(seen.point.column === 160 && !seen.point.sounded, `the next points: ${JSON.stringify(seen.point)}`);
  await click(7);
  await page.evaluate(() => new Promise((resolve) => {
    (function poll() {
      if (/chosen/.test(window.velmarinAccess.log[window.velmarinAccess.log.length - 1])) resolve();
      else setTimeout(poll, 20);
    })();
  }));
  seen = await explored(page);
  check(seen.last.startsWith('1st derivative chosen. x = 1.5700  f(x) = 1.0000  f\'(x) = '), `said "${seen.last}"`);
  // f' = cos x, about 0 at column 160: the middle of its pitches.
  await page.chord(['Alt'], 'h');
  await click(1);
  seen = await explored(page);
  const hz = 200 * Math.pow(8, 0.5);
  check(seen.point.column === 161 && Math.abs(seen.point.hz - hz) < 5, `the pitch at ${JSON.stringify(seen.point)}`);
  check(seen.point.sounded === (await page.evaluate(() => !!(window.AudioContext || window.webkitAudioContext))),
        'the point did not sound once the graph was heard');
  await page.close();
});

// --- Chromium only -------------------------------------------------------------------------------
// These use puppeteer's page itself: a script run before the page's, the keyboard's repeats, the
// viewport.

chromiumTest('waiting for a key on a graph runs no timer', async (engine) => {
  const page = puppeteerPage(await engine.browser.newPage());
  await page.puppeteer.evaluateOnNewDocument(() => {
    const setTimer = window.setTimeout;
    window.timersSet = 0;
    window.setTimeout = (...args) => {
      ++window.timersSet;
      return setTimer(...args);
    };
  });
  await page.puppeteer.goto(siteUrl);
  await typeKeys(page, sinCurve);
  await page.waitState('waiting');
  await page.evaluate(() => { window.timersSet = 0; });
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const timers = await page.evaluate(() => window.timersSet);
  check(timers === 0, `${timers} timers set in 1.5 s of waiting`);
  check((await page.evaluate(() => window.velmarin.state)) === 'waiting', 'the state left waiting');
  await page.close();
});

chromiumTest('the page runs under its Content-Security-Policy, which refuses a script of anyone else', async (engine) => {
  for (const url of [siteUrl, singleUrl]) {
    const page = puppeteerPage(await engine.browser.newPage());
    await page.puppeteer.evaluateOnNewDocument(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.violatedDirective));
    });
    await page.puppeteer.goto(`${url}#keys=${encodeURIComponent(sinCurve)}`);
    await page.waitState('waiting');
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

chromiumTest('a key held down into the form counts there only after release and a new press', async (engine) => {
  const page = await engine.open(siteUrl);
  const keyboard = page.puppeteer.keyboard;
  await typeKeys(page, `${shortSlide}dddd`);
  await page.waitState('waiting');
  await keyboard.down('y'); // leaves the fourth derivative for the form
  await page.waitState('waiting');
  for (let i = 0; i < 3; ++i) await keyboard.down('y'); // the keyboard's repeats
  await expectScreen(page, `${shortSlide}ddddy`, 'the form while y is held');
  await keyboard.up('y');
  await typeKeys(page, 'z');
  await page.waitState('waiting');
  await expectScreen(page, `${shortSlide}ddddyz`, 'the form after a new press');
  await page.close();
});

chromiumTest('the page: 640x350 canvas, 4:3 whole-row fit, focus, nothing to scroll, fetches nothing, keeps only the run', async (engine) => {
  const page = await engine.open(siteUrl);
  await page.waitState('waiting');
  const look = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return {
      backing: [canvas.width, canvas.height], w: box.width, h: box.height,
      whole: canvas.classList.contains('whole-rows'), focused: document.activeElement === canvas,
      scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
      cookie: document.cookie, stored: sessionStorage.length, kept: Object.keys(localStorage),
    };
  });
  let seen = await look();
  check(seen.backing.join('x') === '640x350', `backing ${seen.backing.join('x')}`);
  check(seen.h === 700 && seen.w === 933 && seen.whole, `in 1000x800: ${seen.w}x${seen.h} ${seen.whole}`);
  check(seen.focused && !seen.scrolls, `focus ${seen.focused}, scrolls ${seen.scrolls}`);
  await page.puppeteer.setViewport({ width: 900, height: 600 });
  await page.puppeteer.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().height !== 700);
  seen = await look();
  check(!seen.whole && Math.abs(3 * seen.w - 4 * seen.h) <= 2 && seen.h < 600, `in 900x600: ${seen.w}x${seen.h}`);
  check(!seen.scrolls, 'the page scrolls');
  await typeKeys(page, sinCurve);
  await page.waitState('waiting');
  seen = await look();
  // Only the run, to go on with it at the next visit.
  check(seen.cookie === '' && seen.stored === 0 && seen.kept.join(' ') === 'velmarin.keys',
        `cookie "${seen.cookie}", ${seen.stored} session items, kept ${seen.kept.join(' ')}`);
  const databases = await page.evaluate(async () => (indexedDB.databases ? (await indexedDB.databases()).length : 0));
  check(databases === 0, `${databases} databases`);
  const origin = new URL(siteUrl).origin;
  const requests = await page.requests();
  check(requests.every((url) => url.startsWith(origin)), `requests: ${requests.join(' ')}`);
  await page.close();
});

// --- The run -------------------------------------------------------------------------------------

// Runs the tests of one engine; an engine that cannot start counts as one failure.
async function runEngine(name, only) {
  const started = Date.now();
  const result = { name, passed: 0, failed: 0, seconds: 0 };
  let engine;
  try {
    engine = await launchEngine(name, work);
  } catch (error) {
    ++result.failed;
    console.log(`FAIL ${name}: cannot start: ${error.message}`);
    result.seconds = (Date.now() - started) / 1000;
    return result;
  }
  const chosen = tests.filter((t) => (!t.engines || t.engines.includes(name)) && t.name.includes(only));
  for (const { name: what, body } of chosen) {
    const testStarted = Date.now();
    try {
      await body(engine);
      ++result.passed;
      console.log(`ok   ${name}: ${what} (${Date.now() - testStarted} ms)`);
    } catch (error) {
      ++result.failed;
      console.log(`FAIL ${name}: ${what}: ${error.message}`);
    }
  }
  await engine.close().catch((error) => console.log(`${name}: closing: ${error.message}`));
  result.seconds = (Date.now() - started) / 1000;
  return result;
}

// VELMARIN_WEB_ONLY runs only the tests whose names hold its text.
const only = process.env.VELMARIN_WEB_ONLY || '';
const results = [];
for (const name of engines) results.push(await runEngine(name, only));
fs.rmSync(work, { recursive: true, force: true });
for (const r of results) console.log(`${r.name}: ${r.passed} passed, ${r.failed} failed in ${r.seconds.toFixed(1)} s`);
process.exit(results.every((r) => r.failed === 0) ? 0 : 1);
