// A small W3C WebDriver client over fetch, for the browsers that puppeteer-core cannot drive
// (WebKit through WebKitWebDriver): a session, navigation, scripts, key actions and clicks.
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
// Longer than any wait the tests ask of a page; a driver that stops answering fails the test.
const commandTimeoutMs = 60000;

export class WebDriverSession {
  constructor(base, id) {
    this.base = `${base}/session/${id}`;
  }

  // A new session at the driver listening on `base` (http://host:port), with its browser started.
  static async start(base, capabilities, timeoutMs) {
    const value = await command('POST', `${base}/session`, { capabilities: { alwaysMatch: capabilities } }, timeoutMs);
    return new WebDriverSession(base, value.sessionId);
  }

  send(method, path, body) {
    return command(method, `${this.base}${path}`, body);
  }

  navigate(url) {
    return this.send('POST', '/url', { url });
  }

  setTimeouts(timeouts) {
    return this.send('POST', '/timeouts', timeouts);
  }

  setWindowSize(width, height) {
    return this.send('POST', '/window/rect', { width, height });
  }

  // Runs `fn(...args)` in the page; a promise it returns is waited for.
  execute(fn, ...args) {
    return this.send('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });
  }

  // One chord: each key of `keys` goes down in order, then all come up in reverse.
  pressKeys(keys) {
    const actions = [...keys.map((value) => ({ type: 'keyDown', value })),
                     ...[...keys].reverse().map((value) => ({ type: 'keyUp', value }))];
    return this.send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async click(selector) {
    const element = await this.send('POST', '/element', { using: 'css selector', value: selector });
    await this.send('POST', `/element/${element[elementKey]}/click`, {});
  }

  close() {
    return this.send('DELETE', '');
  }
}

// The driver's "value", or its error as an exception.
async function command(method, url, body, timeoutMs = commandTimeoutMs) {
  let response;
  try {
    response = await fetch(url, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(timeoutMs),
    });
  } catch (error) {
    throw new Error(`WebDriver ${method} ${url}: ${error.cause ? error.cause.message : error.message}`);
  }
  const reply = await response.json();
  if (!response.ok || (reply.value && reply.value.error)) {
    const error = reply.value || {};
    throw new Error(`WebDriver ${method} ${url}: ${error.error || response.status}: ${error.message || ''}`);
  }
  return reply.value;
}

// Waits until the driver at `base` answers that it can start a session.
export async function waitReady(base, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    try {
      const status = await command('GET', `${base}/status`);
      if (status.ready) return;
    } catch (error) {
      if (Date.now() > until) throw new Error(`no WebDriver at ${base}: ${error.message}`);
    }
    if (Date.now() > until) throw new Error(`the WebDriver at ${base} is not ready`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
