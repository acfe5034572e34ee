// The web page's figures (bench/web_page.sh runs it): time from navigation to the title screen,
// for the site over HTTP and the single file from disk, and one whole graph (sin x, its curve and
// four derivatives, and back to the form) in the page against velmarin-replay drawing the same,
// key by key; then the site's title and each key again with the CPU slowed down 4 times, as
// Lighthouse slows it to stand for a phone. Medians; a measurement to record, not a test.
// Usage: node page_bench.mjs SITE_URL SINGLE_FILE REPLAY CHROMIUM RUNS WASM_BYTES WASM_GZIPPED
// The last line sums up every figure.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, pressKey, typeKeys, waitState } from './page_driver.mjs';

const [siteUrl, singleFile, replayProgram, chromium, runsText, wasmBytes, wasmGzipped] = process.argv.slice(2);
const runs = Number(runsText || 11);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarin-bench-'));
const form = 'aasin x{down}{down}{down}{down}{down}{down}6.28{down}-1';
const graphKeys = ['{esc}', 'd', 'd', 'd', 'd', 'q'];
// Graphs per native run: one alone takes less time than starting the runner.
const nativeGraphs = 200;
const phoneSlowdown = 4;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

// Records when each state began, on the page's own clock (milliseconds since navigation).
function recordStates() {
  const v = window.velmarin;
  let state = v.state;
  v.log = [[state, performance.now()]];
  Object.defineProperty(v, 'state', {
    get: () => state,
    set: (s) => {
      state = s;
      v.log.push([s, performance.now()]);
    },
  });
  // Each key's own time stamp, taken when the browser made the event.
  window.addEventListener('keydown', (event) => v.log.push(['key', event.timeStamp]), true);
}

const browser = await launch(chromium, work);

// A new tab whose CPU runs `slowdown` times slower.
async function newPage(slowdown) {
  const page = await browser.newPage();
  if (slowdown > 1) {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  }
  return page;
}

async function titleTime(url, slowdown = 1) {
  const page = await newPage(slowdown);
  await page.evaluateOnNewDocument(() => {
    // The first 'waiting' the page's script sets, on the navigation's clock.
    let value = 'busy';
    window.velmarinTitle = 0;
    Object.defineProperty(window, 'velmarin', {
      configurable: true,
      set: (v) => {
        Object.defineProperty(window, 'velmarin', { value: v, writable: true, configurable: true });
        let state = v.state;
        Object.defineProperty(v, 'state', {
          get: () => state,
          set: (s) => {
            state = s;
            if (s === 'waiting' && !window.velmarinTitle) window.velmarinTitle = performance.now();
          },
        });
      },
      get: () => value,
    });
  });
  await page.goto(url);
  await waitState(page, 'waiting');
  const ms = await page.evaluate(() => window.velmarinTitle);
  await page.close();
  return ms;
}

// The time from each key of the graph to its picture.
async function pageGraph(slowdown = 1) {
  const page = await newPage(slowdown);
  await page.goto(siteUrl);
  await typeKeys(page, form);
  await waitState(page, 'waiting');
  await page.evaluate(recordStates);
  for (const key of graphKeys) {
    await pressKey(page, key);
    await waitState(page, 'waiting');
  }
  const log = await page.evaluate(() => window.velmarin.log);
  await page.close();
  // From each key's event to the next waiting state: the program's work and the picture shown.
  // The page's own handler runs first and the program with it, so the log is put in time order.
  log.sort((a, b) => a[1] - b[1]);
  const keys = [];
  let keyAt = null;
  for (const [what, at] of log) {
    if (what === 'key') keyAt = at;
    if (what === 'waiting' && keyAt !== null) {
      keys.push(at - keyAt);
      keyAt = null;
    }
  }
  return keys;
}

const sum = (values) => values.reduce((a, b) => a + b, 0);
// The median of each key's times over the runs.
const keyMedians = (runsOfKeys) => graphKeys.map((_, k) => median(runsOfKeys.map((keys) => keys[k])));
const keyFigures = (medians) => graphKeys.map((key, k) => `${key} ${medians[k].toFixed(1)}`).join(', ');

function replayMs(keys) {
  const started = process.hrtime.bigint();
  execFileSync(replayProgram, ['--keys', keys], { stdio: 'ignore' });
  return Number(process.hrtime.bigint() - started) / 1e6;
}

const site = [];
const single = [];
const graph = [];
const slowSite = [];
const slowGraph = [];
const nativeWith = [];
const nativeWithout = [];
const singleUrl = pathToFileURL(singleFile).href;
await titleTime(siteUrl); // warm the caches once, unmeasured
for (let i = 0; i < runs; ++i) {
  site.push(await titleTime(siteUrl));
  single.push(await titleTime(singleUrl));
  graph.push(await pageGraph());
  slowSite.push(await titleTime(siteUrl, phoneSlowdown));
  slowGraph.push(await pageGraph(phoneSlowdown));
  nativeWithout.push(replayMs(form));
  nativeWith.push(replayMs(form + graphKeys.join('').repeat(nativeGraphs)));
}
await browser.close();
fs.rmSync(work, { recursive: true, force: true });

const nativeGraph = (median(nativeWith) - median(nativeWithout)) / nativeGraphs;
const wholeGraph = median(graph.map(sum));
const keys = keyMedians(graph);
const slowKeys = keyMedians(slowGraph);
const slowest = (medians) => Math.max(...medians).toFixed(1);
console.log(`title screen: site ${median(site).toFixed(0)} ms, single file ${median(single).toFixed(0)} ms after navigation`);
console.log(`whole graph (sin x: curve, four derivatives, the form again): page ${wholeGraph.toFixed(1)} ms, ` +
            `velmarin-replay ${nativeGraph.toFixed(2)} ms, ${(wholeGraph / nativeGraph).toFixed(1)}x`);
console.log(`each key of the graph, key to picture, ms: ${keyFigures(keys)}`);
console.log(`CPU ${phoneSlowdown}x slower: title screen ${median(slowSite).toFixed(0)} ms (site); ` +
            `each key, ms: ${keyFigures(slowKeys)}`);
console.log(`web page: wasm ${wasmBytes} bytes (${wasmGzipped} gzipped), title screen ${median(site).toFixed(0)} ms ` +
            `(single file ${median(single).toFixed(0)} ms), whole graph ${wholeGraph.toFixed(1)} ms ` +
            `against ${nativeGraph.toFixed(2)} ms in velmarin-replay, slowest key ${slowest(keys)} ms; ` +
            `CPU ${phoneSlowdown}x slower: title screen ${median(slowSite).toFixed(0)} ms, slowest key ${slowest(slowKeys)} ms`);
