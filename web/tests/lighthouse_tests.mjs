// The site as search engines, link previews, install dialogs and Lighthouse see it, served by
// the tests' own server with its precompressed files: 100 in performance, accessibility, best
// practices and SEO under Lighthouse's mobile and desktop presets, the files' .gz and .br, the
// page's description and preview, the manifest's screenshots.
// Prints "lighthouse: N passed, N failed" last; exits 1 when any failed.
// Usage: node lighthouse_tests.mjs WEB_BUILD CHROMIUM (VELMARIN_WEB_ONLY=text: only those tests)
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { check, launch, runSuite } from './page_driver.mjs';
import { acceptedEncodings, serveSite } from './static_server.mjs';

const [webBuild, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error('usage: node lighthouse_tests.mjs WEB_BUILD CHROMIUM');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarin-lighthouse-'));
const siteDir = path.join(webBuild, 'site');
const server = await serveSite(siteDir);

const tests = [];
const test = (name, body) => tests.push({ name, body });

// The site's text files, which it ships compressed beside themselves, and its pictures.
const textFiles = ['index.html', 'velmarin.js', 'velmarin.wasm', 'service-worker.js', 'manifest.webmanifest',
                   'robots.txt'];
const readSite = (name) => fs.readFileSync(path.join(siteDir, name));

function pngSize(file) {
  const bytes = fs.readFileSync(file);
  check(bytes.subarray(1, 4).toString() === 'PNG', `${file} is not a PNG`);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

function get(address, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    // The path as it is, unnormalised, as a client out to leave the site may send it.
    const { hostname, port } = new URL(server.url);
    http.request({ hostname, port, path: address, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };

// --- The files and the server ---------------------------------------------------------------------

test('each text file ships as .gz and .br of the very same bytes; gzip without name or time', async () => {
  for (const name of textFiles) {
    const original = readSite(name);
    const gz = readSite(`${name}.gz`);
    check(zlib.gunzipSync(gz).equals(original), `${name}.gz is not ${name}`);
    check(zlib.brotliDecompressSync(readSite(`${name}.br`)).equals(original), `${name}.br is not ${name}`);
    // Header bytes 3 (flags: FNAME is 8) and 4 to 7 (the time): a build's files are alike.
    check((gz[3] & 8) === 0 && gz.readUInt32LE(4) === 0, `${name}.gz holds a file name or a time`);
    if (original.length > 4096) {
      check(gz.length < original.length * 0.7, `${name}.gz is ${gz.length} bytes of ${original.length}`);
    }
  }
  const pictures = fs.readdirSync(siteDir).filter((name) => /\.png\.(gz|br)$/.test(name));
  check(pictures.length === 0, `compressed pictures: ${pictures.join(', ')}`);
  const single = fs.readdirSync(webBuild).filter((name) => name.startsWith('velmarin.html'));
  check(single.join() === 'velmarin.html', `the single file is not alone: ${single.join(', ')}`);
});

test('Accept-Encoding: the best encoding the request allows, q=0 refusing', () => {
  const cases = [
    ['gzip, deflate, br', ['br', 'gzip']],
    ['gzip', ['gzip']],
    ['br;q=0, gzip;q=0.5', ['gzip']],
    ['*', ['br', 'gzip']],
    ['*;q=0, gzip', ['gzip']],
    ['identity', []],
    ['', []],
    [undefined, []],
    ['BR ; q=1.0', ['br']],
  ];
  for (const [header, expected] of cases) {
    const got = acceptedEncodings(header);
    check(got.join() === expected.join(), `"${header}": ${got.join()} instead of ${expected.join()}`);
  }
});

test('the server sends the compressed form the request accepts, with type, Vary and validators', async () => {
  const cases = [
    ['/', 'gzip, deflate, br', 'br', 'text/html; charset=utf-8', 'index.html'],
    ['/index.html', 'gzip', 'gzip', 'text/html; charset=utf-8', 'index.html'],
    ['/index.html', '', undefined, 'text/html; charset=utf-8', 'index.html'],
    ['/velmarin.wasm', 'br', 'br', 'application/wasm', 'velmarin.wasm'],
    ['/velmarin.js?v=1', 'gzip, br', 'br', 'text/javascript; charset=utf-8', 'velmarin.js'],
    ['/manifest.webmanifest', 'gzip', 'gzip', 'application/manifest+json', 'manifest.webmanifest'],
    ['/service-worker.js', 'br;q=0, gzip', 'gzip', 'text/javascript; charset=utf-8', 'service-worker.js'],
    ['/velmarin-192.png', 'gzip, br', undefined, 'image/png', 'velmarin-192.png'],
  ];
  for (const [address, accept, encoding, type, name] of cases) {
    const what = `${address} (${accept || 'no Accept-Encoding'})`;
    const { status, headers, body } = await get(address, { 'Accept-Encoding': accept });
    check(status === 200, `${what}: ${status}`);
    check(headers['content-encoding'] === encoding, `${what}: Content-Encoding ${headers['content-encoding']}`);
    check(headers['content-type'] === type, `${what}: Content-Type ${headers['content-type']}`);
    check(Number(headers['content-length']) === body.length, `${what}: Content-Length ${headers['content-length']}`);
    check(headers['cache-control'] === 'no-cache' && headers.etag && headers['last-modified'],
          `${what}: caching headers ${headers['cache-control']} ${headers.etag} ${headers['last-modified']}`);
    check(headers.vary === (name.endsWith('.png') ? undefined : 'Accept-Encoding'), `${what}: Vary ${headers.vary}`);
    const decoded = encoding ? decoders[encoding](body) : body;
    check(decoded.equals(readSite(name)), `${what}: the body is not ${name}`);
    const again = await get(address, { 'Accept-Encoding': accept, 'If-None-Match': headers.etag });
    check(again.status === 304 && again.body.length === 0, `${what}: revalidated with ${again.status}`);
    const head = await get(address, { 'Accept-Encoding': accept }, 'HEAD');
    check(head.status === 200 && head.body.length === 0 && head.headers.etag === headers.etag,
          `${what}: HEAD ${head.status} of ${head.body.length} bytes`);
  }
  const brEtag = (await get('/index.html', { 'Accept-Encoding': 'br' })).headers.etag;
  const gzipEtag = (await get('/index.html', { 'Accept-Encoding': 'gzip' })).headers.etag;
  check(brEtag !== gzipEtag, `one ETag ${brEtag} for two encodings`);
  for (const [address, status] of [['/missing.html', 404], ['/../CMakeCache.txt', 404], ['/%2e%2e/CMakeCache.txt', 404],
                                   ['/%zz', 404], ['/velmarin.js.br', 404]]) {
    const got = await get(address);
    check(got.status === status, `${address}: ${got.status} instead of ${status}`);
  }
  const post = await get('/index.html', {}, 'POST');
  check(post.status === 405, `POST: ${post.status}`);
});

// --- Where the site is found and installed ------------------------------------------------------

function metaOf(html, attribute, name) {
  const found = new RegExp(`<meta ${attribute}="${name}" content="([^"]*)">`).exec(html);
  return found ? found[1] : null;
}

test('the page describes itself; the site names its icon and a preview picture of its own size', async () => {
  const html = readSite('index.html').toString();
  const single = fs.readFileSync(path.join(webBuild, 'velmarin.html'), 'utf8');
  const description = metaOf(html, 'name', 'description');
  check(description && description.length >= 50 && description.length <= 160, `description: "${description}"`);
  check(metaOf(single, 'name', 'description') === description, 'the single file has another description');
  check(metaOf(html, 'property', 'og:description') === description, 'og:description is not the description');
  check(metaOf(html, 'property', 'og:title') === 'VELMARIN' && metaOf(html, 'property', 'og:type') === 'website',
        'og:title or og:type');
  check(metaOf(html, 'name', 'twitter:card') === 'summary_large_image', 'twitter:card');
  const image = metaOf(html, 'property', 'og:image');
  const [width, height] = pngSize(path.join(siteDir, path.basename(image || 'none')));
  check(`${width}x${height}` === `${metaOf(html, 'property', 'og:image:width')}x${metaOf(html, 'property', 'og:image:height')}`,
        `og:image ${image} is ${width}x${height}`);
  check(metaOf(html, 'property', 'og:image:alt'), 'og:image:alt');
  check(/<link rel="icon" href="velmarin-192.png" type="image\/png" sizes="192x192">/.test(html), 'the site\'s icon link');
  check(single.includes('<link rel="icon" href="data:,">') && !single.includes('og:image'),
        'the single file names files beside it');
  check(readSite('robots.txt').toString() === 'User-agent: *\nAllow: /\n', 'robots.txt');
});

test('the manifest has a description and wide and narrow screenshots fit for install dialogs', async () => {
  const manifest = JSON.parse(readSite('manifest.webmanifest'));
  check(manifest.description && manifest.description.length > 40, `description: "${manifest.description}"`);
  const forms = manifest.screenshots.map((shot) => shot.form_factor).sort();
  check(forms.join() === 'narrow,wide', `screenshots' form factors: ${forms.join()}`);
  for (const shot of manifest.screenshots) {
    const [width, height] = pngSize(path.join(siteDir, shot.src));
    check(shot.sizes === `${width}x${height}` && shot.type === 'image/png' && shot.label,
          `${shot.src} is ${width}x${height}, the manifest says ${shot.sizes} ${shot.type}`);
    // What Chromium-based browsers take: 320 to 3840 pixels a side, the long side at most 2.3
    // times the short, wide ones wider than tall and narrow ones taller than wide.
    check(Math.min(width, height) >= 320 && Math.max(width, height) <= 3840 &&
          Math.max(width, height) <= 2.3 * Math.min(width, height), `${shot.src}: ${width}x${height}`);
    check(shot.form_factor === 'wide' ? width > height : height > width, `${shot.src} (${shot.form_factor}) is ${width}x${height}`);
  }
  // Chromium reads the manifest as it is served, without errors, screenshots and all.
  const browser = await launch(chromium, work);
  try {
    const page = await browser.open(`${server.url}index.html`);
    const cdp = await page.createCDPSession();
    const { errors, manifest: read } = await cdp.send('Page.getAppManifest');
    check(errors.length === 0, `manifest errors: ${errors.map((e) => e.message).join('; ')}`);
    const shots = (read.screenshots || []).map((shot) => `${shot.formFactor} ${shot.image.sizes}`).sort();
    check(shots.join() === 'kNarrow 640x960,kWide 1280x960' && read.description === manifest.description,
          `Chromium's reading: ${shots.join()}; "${read.description}"`);
    check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
  } finally {
    await browser.close();
  }
});

// --- Lighthouse ------------------------------------------------------------------------------------

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];

// One Lighthouse run in a fresh browser; the scores, LCP and CLS go into the report either way.
async function audit(preset, config) {
  const browser = await launch(chromium, work);
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const { lhr } = await lighthouse(`${server.url}index.html`, { port, logLevel: 'error', onlyCategories: categories },
                                     config);
    const scores = categories.map((id) => `${id} ${Math.round(lhr.categories[id].score * 100)}`);
    const lcp = lhr.audits['largest-contentful-paint'].displayValue;
    const cls = lhr.audits['cumulative-layout-shift'].displayValue;
    console.log(`     ${preset}: ${scores.join(', ')}; LCP ${lcp}, CLS ${cls}`);
    // Each audit that counts and fell short, by its category.
    const short = categories.flatMap((id) => lhr.categories[id].auditRefs
      .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
      .map((ref) => `${id}/${ref.id} ${lhr.audits[ref.id].displayValue || lhr.audits[ref.id].score}`));
    check(categories.every((id) => lhr.categories[id].score === 1), `${preset}: ${scores.join(', ')}: ${short.join(', ')}`);
    check(lhr.runWarnings.length === 0, `${preset}: ${lhr.runWarnings.join('; ')}`);
  } finally {
    await browser.close();
  }
}

test('Lighthouse, mobile preset: 100 in performance, accessibility, best practices and SEO', () => audit('mobile'));
test('Lighthouse, desktop preset: 100 in performance, accessibility, best practices and SEO',
     () => audit('desktop', desktopConfig));

await runSuite('lighthouse', tests, async () => {
  await server.close();
  fs.rmSync(work, { recursive: true, force: true });
});
