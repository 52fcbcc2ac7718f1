// The game in the page, through the automation it exposes (window.skybolt).
import {BASE_URL} from './browser.mjs';

export async function startGame(page, url = BASE_URL) {
  await page.goto(url);
  await page.waitForFunction(() => window.skybolt && window.skybolt.frames() > 0, null, {timeout: 30000});
}

export const dump = page => page.evaluate(() => window.skybolt.dump());
export const command = (page, line) => page.evaluate(l => window.skybolt.command(l), line);

export async function waitFor(page, what, test, timeout = 30000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await dump(page);
    if (test(last)) return last;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + ' (scene ' + last.scene + ')');
    await page.waitForTimeout(100);
  }
}

export const waitScene = (page, scene, timeout) => waitFor(page, scene, d => d.scene === scene, timeout);

// The main menu after the start scene, once its fade in is over.
export async function waitMainMenu(page) {
  await waitScene(page, 'CMainUIScene', 20000);
  await page.waitForTimeout(1200);
}

// Logical point (origin lower left) to the page's client area.
export const toClient = (page, x, y) => page.evaluate(([x, y]) => window.skybolt.toClient(x, y), [x, y]);

const centre = n => [n.box[0] + n.box[2] / 2, n.box[1] + n.box[3] / 2];

// Taps the topmost tappable node showing the picture `frame`: with a finger,
// or with the mouse where the browser has no touch screen.
export async function tapFrame(page, frame) {
  const nodes = (await dump(page)).nodes.filter(n => n.frame === frame && n.visible && n.enabled);
  if (nodes.length === 0) throw new Error(frame + ' is not tappable');
  nodes.sort((a, b) => centre(b)[1] - centre(a)[1]);
  const p = await toClient(page, ...centre(nodes[0]));
  if (await page.evaluate(() => navigator.maxTouchPoints > 0)) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

export const findNode = (d, cls) => d.nodes.find(n => n.class === cls);

// The browser as one without WebAssembly SIMD, as the page's loader sees it
// (before any of the page's scripts run).
export const hideSimd = page => page.addInitScript(() => { WebAssembly.validate = () => false; });

// The module files the page fetched itself (the service worker's own fetches are not the page's).
export const fetchedModules = page => page.evaluate(() => performance.getEntriesByType('resource')
  .map(e => new URL(e.name).pathname.split('/').pop()).filter(n => /^skybolt(-simd)?\.(js|wasm)$/.test(n)).sort());
