// Lessons made on the page, in Debian's chromium: a slip in the function mended on the form the
// next key rebuilds at once, the lesson shared as a link that plays to the same picture in a new
// page, a lesson too long for a link offered as its key file (downloaded through CDP), Alt+N
// after a slip starting afresh, and storage the browser refuses, where the page keeps nothing to
// go on with and works all the same. Every picture is compared with velmarin-replay's --png.
// Prints "lesson: N passed, N failed" last; exits 1 when any failed.
// Usage: node lesson_tests.mjs SITE_URL REPLAY CHROMIUM
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  altKey, check, launch, lineText, pressKey, runSuite, said, shortSlide, typeKeys, viewport, waitState,
} from './page_driver.mjs';
import { canvasPicture, compare, replayWith, screenCheck } from './screen_compare.mjs';
import { readPng } from './png.mjs';

const [siteUrl, replayProgram, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error('usage: node lesson_tests.mjs SITE_URL REPLAY CHROMIUM');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarin-lesson-'));
const replay = replayWith(replayProgram, work);
const expectScreen = screenCheck(replay);
const tenth = 0.1;
const mended = 'The form as you left it: mend the function, and Esc draws the graph.';


// What Share lesson put under the picture: its words and its link.
async function shared(page) {
  await page.waitForFunction(() => !document.getElementById('shared').hidden && document.querySelector('#shared a'));
  return page.$eval('#shared', (box) => {
    const link = box.querySelector('a');
    return { text: box.textContent, href: link.href, download: link.getAttribute('download') };
  });
}

function scriptOfLink(href) {
  const at = href.indexOf('#keys=');
  check(at >= 0 && href.slice(0, at) === siteUrl, `the link ${href.slice(0, 200)}`);
  return decodeURIComponent(href.slice(at + '#keys='.length));
}

const browser = await launch(chromium, work);
// The clipboard as a browser lets a page write it after a click or a key, and the test read it.
await browser.defaultBrowserContext().overridePermissions(new URL(siteUrl).origin,
                                                          ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

test('a slip mended on the form the next key rebuilds at once, shared, and the link plays it again', async () => {
  // A tangent slide, back to the form, and a function whose parenthesis is never closed.
  const slip = `${shortSlide}tqsin(x`;
  const trace = path.join(work, 'slide.trace');
  replay(slip, ['--trace', trace]);
  const tangents = fs.readFileSync(trace, 'utf8').split('\n').filter((l) => l.startsWith('wait_seconds')).length;
  check(tangents > 5, `only ${tangents} tangents in the runner's trace`);

  const page = await browser.open(siteUrl);
  await typeKeys(page, `${slip}{esc}`);
  await waitState(page, 'ended');
  await expectScreen(page, `${slip}{esc}`, 'the error');
  check((await lineText(page)).includes('Alt+N'), `after the error the line reads "${await lineText(page)}"`);
  const started = Date.now();
  await pressKey(page, 'x');
  await waitState(page, 'waiting');
  const seconds = (Date.now() - started) / 1000;
  check(seconds < tangents * tenth / 2, `the form took ${seconds} s to come back, its keys ${tangents} tangents`);
  await expectScreen(page, slip, 'the form as it was left');
  check((await lineText(page)) === mended, `the line reads "${await lineText(page)}"`);

  // The parenthesis closed, the graph and its first derivative.
  const lesson = `${slip}){esc}d`;
  await typeKeys(page, '){esc}d');
  await waitState(page, 'waiting');
  await expectScreen(page, lesson, 'the mended graph');
  check((await lineText(page)) !== mended, 'the line still says the form is back');

  await page.click('#share');
  const link = await shared(page);
  check(scriptOfLink(link.href) === lesson, `the link's keys: ${scriptOfLink(link.href)}`);
  check(link.text.includes(link.href), `under the picture: "${link.text}"`);
  await page.waitForFunction(() => /^Lesson link/.test(document.getElementById('said').textContent));
  check((await said(page)) === 'Lesson link copied.', `said: "${await said(page)}"`);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  check(copied === link.href, `the clipboard holds ${copied.slice(0, 200)}`);
  const teacher = await canvasPicture(page);
  check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
  await page.close();

  const opened = await browser.open(link.href);
  await waitState(opened, 'waiting');
  await expectScreen(opened, scriptOfLink(link.href), 'the link opened in a new page');
  compare(await canvasPicture(opened), teacher, 'the link against the teacher\'s picture');
  await opened.close();
});

test('Alt+N after a slip starts afresh at the title; Alt+L shares the keys up to the error', async () => {
  const page = await browser.open(siteUrl);
  await typeKeys(page, 'aasin({esc}');
  await waitState(page, 'ended');
  await altKey(page, 'l');
  check(scriptOfLink((await shared(page)).href) === 'aasin({esc}', 'the keys shared after the error');
  check((await page.evaluate(() => window.velmarin.state)) === 'ended', 'Alt+L started the program again');
  await altKey(page, 'n');
  await waitState(page, 'waiting');
  await expectScreen(page, '', 'the title screen');
  await typeKeys(page, 'aa');
  await waitState(page, 'waiting');
  await expectScreen(page, 'aa', 'the form with its defaults');
  await page.close();
});

test('a lesson too long for a link says so and offers its key file, which plays to the same picture', async () => {
  // Each ( and ) is three characters in a link: 24000 keys need about 72000.
  const lesson = `aa${'()'.repeat(12000)}`;
  const page = await browser.open(`${siteUrl}#keys=${lesson}`);
  await waitState(page, 'waiting');
  await altKey(page, 'l');
  const offer = await shared(page);
  check(offer.text.includes('too long for a link') && offer.text.includes('65536'), `under the picture: "${offer.text}"`);
  check(offer.download === 'lesson.keys', `the download's name: ${offer.download}`);
  check((await said(page)).includes('too long for a link'), `said: "${await said(page)}"`);

  const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#shared a');
  const file = path.join(downloads, 'lesson.keys');
  for (let i = 0; i < 200 && !fs.existsSync(file); ++i) await new Promise((resolve) => setTimeout(resolve, 50));
  const text = fs.readFileSync(file, 'utf8');
  const version = execFileSync(replayProgram, ['--version'], { encoding: 'utf8' }).trim().split(' ').pop();
  check(text === `# Keys recorded by the velmarin web page ${version}\naa\n${'()'.repeat(12000)}\n`,
        `the key file begins ${JSON.stringify(text.slice(0, 120))}`);
  const png = path.join(work, 'file.png');
  execFileSync(replayProgram, ['--keys-file', file, '--png', png]);
  compare(await canvasPicture(page), readPng(fs.readFileSync(png)), 'the key file\'s picture');
  check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
  await page.close();
});

// Storage refused as a private window or a page from disk may refuse it (even asking for it
// throws), and storage that is full: the page keeps nothing, so a reload starts afresh, and no
// error reaches the page.
const refusals = [
  {
    what: 'refused outright',
    refuse: () => Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    }),
  },
  {
    what: 'full',
    refuse: () => {
      Storage.prototype.setItem = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
  },
];
for (const { what, refuse } of refusals) {
  test(`storage ${what}: nothing is kept, and the page works`, async () => {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(refuse);
    await page.goto(siteUrl);
    const keys = `${shortSlide}td`;
    await typeKeys(page, keys);
    await waitState(page, 'waiting');
    await expectScreen(page, keys, 'the graph');
    await page.reload();
    await waitState(page, 'waiting');
    await expectScreen(page, '', 'the title screen after a reload');
    const kept = await page.evaluate(() => {
      try {
        return localStorage.length;
      } catch {
        return 0;
      }
    });
    check(kept === 0, `${kept} items stored`);
    await typeKeys(page, 'aa');
    await waitState(page, 'waiting');
    await expectScreen(page, 'aa', 'the form');
    check(errors.length === 0, `page errors: ${errors.join('; ')}`);
    await page.close();
  });
}

await runSuite('lesson', tests, async () => {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});
