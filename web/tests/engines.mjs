// The browser engines the page is tested in, behind one driver interface: Chromium and Firefox
// through puppeteer-core, WebKit through WebKitWebDriver and its MiniBrowser under Xvfb.
// An engine: { name, open(url) -> page, close(), browser: puppeteer's (Chromium and Firefox) }.
// A page: press(key) with the runner's --keys names, chord(modifiers, key) with the browser's key
// names (['Alt', 'Shift'], 'ArrowLeft'), waitState(state), evaluate(fn, ...args),
// click(selector), requests(), errors() (null where the engine cannot tell), reload() (the page
// loaded again in its tab, as a phone reloads it), close(), and puppeteer: puppeteer's page
// (Chromium and Firefox). Each page opens with nothing kept by the page's earlier runs.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import {
  chordKey, launch, launchFirefox, namedKeys, pollState, pressKey, stateTimeoutMs, viewport, waitState,
} from './page_driver.mjs';
import { WebDriverSession, waitReady } from './webdriver.mjs';


const env = process.env;
const startTimeoutMs = 20000;

// --- What every engine does the same way ---------------------------------------------------------

// Types each key once the program waits for it, as a student who watches the screen would.
export async function typeKeys(page, script) {
  await page.waitState('waiting');
  const keys = await page.evaluate((s) => window.velmarin.scriptKeys(s), script);
  for (const key of keys) {
    await page.waitState('waiting');
    await page.press(key);
  }
}

export function readLine(page) {
  return page.evaluate(() => document.getElementById('line').textContent);
}

const installHint = (debianPackage) => `install the Debian package '${debianPackage}' (scripts/install-deps)`;

// The program named by a setting, else found on the PATH; the message names its Debian package.
function findProgram(setting, name, debianPackage) {
  const candidates = setting ? [setting] : (env.PATH || '').split(':').map((dir) => path.join(dir || '.', name));
  const found = candidates.find((file) => {
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return fs.statSync(file).isFile();
    } catch {
      return false;
    }
  });
  if (!found) throw new Error(`${setting || name} not found: ${installHint(debianPackage)}`);
  return found;
}

// --- Chromium and Firefox: puppeteer-core --------------------------------------------------------

export function puppeteerPage(page) {
  return {
    puppeteer: page,
    press: (key) => pressKey(page, key),
    chord: (modifiers, key) => chordKey(page, modifiers, key),
    waitState: (state, timeout) => waitState(page, state, timeout),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    click: (selector) => page.click(selector),
    reload: () => page.reload(),
    requests: async () => page.requests || null,
    errors: async () => page.errors || null,
    close: () => page.close(),
  };
}

function puppeteerEngine(name, browser) {
  return {
    name,
    browser,
    open: async (url) => puppeteerPage(await browser.open(url)),
    close: () => browser.close(),
  };
}

// --- WebKit: WebKitWebDriver ---------------------------------------------------------------------

// WebDriver's code points for the keys that are not characters.
const webDriverKeys = {
  Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', ArrowUp: '\uE013', ArrowDown: '\uE015',
  ArrowLeft: '\uE012', ArrowRight: '\uE014', Insert: '\uE016', Delete: '\uE017', Control: '\uE009', Alt: '\uE00A',
  Shift: '\uE008',
};

// Debian puts MiniBrowser beside WebKitGTK's own processes, under the architecture's lib folder.
function findMiniBrowser() {
  if (env.VELMARIN_MINIBROWSER) return findProgram(env.VELMARIN_MINIBROWSER, 'MiniBrowser', 'libwebkit2gtk-4.1-0');
  const found = [];
  for (const arch of fs.readdirSync('/usr/lib')) {
    const dir = path.join('/usr/lib', arch);
    if (!arch.endsWith('-gnu') || !fs.statSync(dir).isDirectory()) continue;
    for (const sub of fs.readdirSync(dir).filter((d) => d.startsWith('webkit2gtk-4.'))) {
      const file = path.join(dir, sub, 'MiniBrowser');
      if (fs.existsSync(file)) found.push(file);
    }
  }
  if (found.length === 0) throw new Error(`MiniBrowser not found: ${installHint('webkit2gtk-driver')}`);
  return found.sort().at(-1); // the newest API version
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An X server of its own, on the first free display number, which Xvfb writes to fd 3.
function startXvfb(log) {
  const xvfb = spawn(findProgram(env.VELMARIN_XVFB, 'Xvfb', 'xvfb'),
                     ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                     { stdio: ['ignore', log, log, 'pipe'] });
  return new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ process: xvfb, display: `:${text.trim()}` });
    });
    xvfb.on('error', reject);
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
}

async function launchWebKit(work) {
  const driverProgram = findProgram(env.VELMARIN_WEBKIT_DRIVER, 'WebKitWebDriver', 'webkit2gtk-driver');
  const miniBrowser = findMiniBrowser();
  const logFile = path.join(work, 'webkit.log');
  const log = fs.openSync(logFile, 'a');
  const children = [];
  const stop = () => {
    for (const child of children.reverse()) child.kill();
    fs.closeSync(log);
  };
  let session;
  try {
    const xvfb = await startXvfb(log);
    children.push(xvfb.process);
    const port = await freePort();
    // Xvfb has no accessibility bus for GTK to look for.
    children.push(spawn(driverProgram, [`--port=${port}`], {
      stdio: ['ignore', log, log],
      env: { ...env, DISPLAY: xvfb.display, NO_AT_BRIDGE: '1' },
    }));
    const base = `http://127.0.0.1:${port}`;
    await waitReady(base, startTimeoutMs);
    const browserOptions = { binary: miniBrowser, args: ['--automation'] };
    session = await WebDriverSession.start(base, { 'webkitgtk:browserOptions': browserOptions }, startTimeoutMs);
    await session.setTimeouts({ script: stateTimeoutMs * 2 });
    await session.setWindowSize(viewport.width, viewport.height);
  } catch (error) {
    stop();
    const tail = fs.readFileSync(logFile, 'utf8').trim().split('\n').slice(-5).join(' | ');
    throw new Error(`${error.message}${tail ? ` (log: ${tail})` : ''}`);
  }

  // One window, navigated from page to page; a new page replaces the last. Before it, what the
  // site's earlier pages kept is forgotten, from a page of the site that runs no program (the
  // server's page for an address it does not have).
  const open = async (url) => {
    const address = new URL(url);
    if (address.protocol.startsWith('http')) {
      await session.navigate(new URL('/velmarin-test-no-page', address).href);
      await session.execute(() => { try { localStorage.clear(); } catch { /* refused: nothing kept */ } });
    }
    await session.navigate('about:blank'); // a new fragment alone would not load the page again
    await session.navigate(url);
    return {
      press: (key) => {
        const [name, modifier] = namedKeys[key] || [key];
        const keys = [webDriverKeys[name] || name];
        return session.pressKeys(modifier ? [webDriverKeys[modifier], ...keys] : keys);
      },
      chord: (modifiers, key) => session.pressKeys([...modifiers, key].map((name) => webDriverKeys[name] || name)),
      waitState: (state, timeout = stateTimeoutMs) => session.execute(pollState, state, timeout),
      evaluate: (fn, ...args) => session.execute(fn, ...args),
      click: (selector) => session.click(selector),
      reload: async () => {
        await session.navigate('about:blank');
        await session.navigate(url);
      },
      requests: () => session.execute(() => [...performance.getEntriesByType('navigation'),
                                              ...performance.getEntriesByType('resource')].map((e) => e.name)),
      errors: async () => null, // WebDriver's classic protocol has no page errors to listen to
      close: () => session.navigate('about:blank'),
    };
  };
  return {
    name: 'webkit',
    open,
    close: async () => {
      await session.close().catch(() => {});
      stop();
    },
  };
}

// --- The engines ---------------------------------------------------------------------------------

const launchers = {
  chromium: async (work) => puppeteerEngine(
    'chromium', await launch(findProgram(env.VELMARIN_CHROMIUM, 'chromium', 'chromium'), work)),
  firefox: async (work) => puppeteerEngine(
    'firefox', await launchFirefox(findProgram(env.VELMARIN_FIREFOX, 'firefox-esr', 'firefox-esr'), work)),
  webkit: launchWebKit,
};
export const engineNames = Object.keys(launchers);

export function launchEngine(name, work) {
  const launcher = launchers[name];
  if (!launcher) throw new Error(`no engine "${name}": the engines are ${engineNames.join(', ')}`);
  return launcher(work);
}
