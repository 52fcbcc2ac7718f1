// Debian's Chromium, headless, in a fresh profile, with the game's page open.
import {chromium} from 'playwright-core';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

export const BASE_URL = process.env.SKYBOLT_WEB_URL || 'http://127.0.0.1:8080/';

export function chromiumPath() {
  if (process.env.SKYBOLT_CHROMIUM) return process.env.SKYBOLT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], {encoding: 'utf8'}).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set SKYBOLT_CHROMIUM)');
}

// Without WebGL the game draws with its own rasteriser into the canvas (the software route).
export const SOFTWARE_ROUTE = ['--disable-webgl', '--disable-webgl2'];
// Headless Chromium has WebGL only through SwiftShader, which it starts when asked.
export const WEBGL_ROUTE = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'];

const FLAGS = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// A browser with one page at the given devicePixelRatio and a 480 x 800 window
// unless told otherwise. Console errors and page errors are collected in `errors`.
export async function openBrowser({dpr = 1, width = 480, height = 800, touch = true, args = []} = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'skybolt-chromium-'));
  const root = process.getuid?.() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: !root,
    args: [...FLAGS, ...(root ? ['--no-sandbox'] : []), ...args],
    viewport: {width, height},
    deviceScaleFactor: dpr,
    hasTouch: touch,
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  const watch = p => {
    p.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
    p.on('pageerror', e => errors.push(String(e)));
  };
  watch(page);
  context.on('page', watch);
  return {
    context, page, errors,
    async close() {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}
