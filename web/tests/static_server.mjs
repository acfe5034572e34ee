// The tests' static file server, as a real server sends the site: a file's precompressed .br or
// .gz beside it when the request accepts that encoding, with the file's own type, validators
// (ETag, Last-Modified, 304) and caching headers. Serves on a free loopback port.
// serveSite(dir) -> { url, close() }
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// The precompressed forms, best first, by the suffix of their files.
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The encodings an Accept-Encoding header allows (q above 0); '*' allows any not named.
export function acceptedEncodings(header) {
  const named = new Map();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.toLowerCase().split(';').map((p) => p.trim());
    if (!name) continue;
    const q = params.map((p) => /^q=([0-9.]+)$/.exec(p)).find(Boolean);
    named.set(name, q ? Number(q[1]) : 1);
  }
  return encodings.map(([name]) => name).filter((name) => {
    const q = named.has(name) ? named.get(name) : named.get('*');
    return q !== undefined && q > 0;
  });
}

// The file a request path names inside root; null when it names nothing there.
function fileOf(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  const file = path.resolve(root, `.${decoded.endsWith('/') ? `${decoded}index.html` : decoded}`);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

function respond(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = fileOf(root, request.url);
  const type = file && contentTypes[path.extname(file)];
  if (!type) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  // A compressed form counts only when it is there beside the file; the answer then varies with
  // the request's Accept-Encoding, and caches must keep the forms apart.
  const forms = encodings.filter(([, suffix]) => fs.existsSync(file + suffix));
  const allowed = acceptedEncodings(request.headers['accept-encoding']);
  const [encoding, suffix] = forms.find(([name]) => allowed.includes(name)) || [null, ''];
  const sent = file + suffix;
  const stat = fs.statSync(sent);
  const headers = {
    'Content-Type': type,
    'Content-Length': stat.size,
    'Last-Modified': fs.statSync(file).mtime.toUTCString(),
    ETag: `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`,
    // The files keep their names from build to build: a browser asks again each time, and the
    // service worker keeps them for visits without a network.
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  };
  if (forms.length > 0) headers.Vary = 'Accept-Encoding';
  if (encoding) headers['Content-Encoding'] = encoding;
  const unchanged = request.headers['if-none-match'] ? request.headers['if-none-match'] === headers.ETag
    : request.headers['if-modified-since'] && Date.parse(request.headers['if-modified-since']) >=
      Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000;
  if (unchanged) {
    delete headers['Content-Length'];
    response.writeHead(304, headers).end();
    return;
  }
  response.writeHead(200, headers);
  if (request.method === 'HEAD') response.end();
  else fs.createReadStream(sent).pipe(response);
}

export function serveSite(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((request, response) => respond(root, request, response));
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => {
        server.closeAllConnections();
        server.close(done);
      }),
    }));
  });
}
