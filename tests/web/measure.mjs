// Figures of the browser build in headless Chromium (not a test: it prints them).
//   first game frame from navigation, and the bytes transferred before it;
//   main-thread time per battle frame, through WebGL and drawn in software;
//   the animation-frame interval's 95th percentile over level 1 (flown by the
//   autopilot), and the longest frame in the first seconds of the battle.
// usage: SKYBOLT_WEB_URL=http://127.0.0.1:8080/ node measure.mjs [--level] [--no-simd] [--json FILE]
//   --level flies the whole of level 1 for the percentile (some minutes);
//   without it the battle is sampled for SKYBOLT_MEASURE_SECONDS (default 20).
//   --no-simd has the page see a browser without WebAssembly SIMD (the plain module).
import {writeFileSync} from 'node:fs';
import {openBrowser, SOFTWARE_ROUTE, WEBGL_ROUTE} from './lib/browser.mjs';
import {command, dump, fetchedModules, hideSimd, startGame, tapFrame, waitFor, waitMainMenu, waitScene} from './lib/game.mjs';

const wholeLevel = process.argv.includes('--level');
const noSimd = process.argv.includes('--no-simd');
const jsonAt = process.argv.indexOf('--json');
const sampleSeconds = Number(process.env.SKYBOLT_MEASURE_SECONDS || 20);
const TALLY_DONE = 8;

// Every animation-frame callback, timed: [frame time, start, end, game frames after it].
function instrument() {
  window.__frames = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = callback => request(stamp => {
    const start = performance.now();
    try {
      callback(stamp);
    } finally {
      const m = window.Module;
      const drawn = m && m.calledRun ? m._skybolt_frame() : 0;
      window.__frames.push([stamp, start, performance.now(), drawn]);
    }
  });
}

const percentile = (values, p) => {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p / 100 * sorted.length) - 1)];
};
const mean = values => values.reduce((a, b) => a + b, 0) / values.length;
const round = (x, digits = 2) => Number(x.toFixed(digits));

async function startUp(route) {
  const b = await openBrowser({args: route.args});
  await b.page.addInitScript(instrument);
  if (noSimd) await hideSimd(b.page);
  await startGame(b.page);
  const first = await b.page.evaluate(() => {
    const f = window.__frames.find(e => e[3] >= 1);
    const at = f ? f[2] : NaN;
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const bytes = entries.filter(e => e.responseEnd <= at).reduce((sum, e) => sum + (e.transferSize || 0), 0);
    const all = entries.reduce((sum, e) => sum + (e.transferSize || 0), 0);
    const marks = Object.fromEntries(performance.getEntriesByType('mark')
      .filter(m => m.name.startsWith('skybolt-')).map(m => [m.name.slice(8), Math.round(m.startTime)]));
    return {at, bytes, all, marks};
  });
  first.fetched = await fetchedModules(b.page);
  return {b, first};
}

async function battle(b) {
  const {page} = b;
  await waitMainMenu(page);
  for (const [frame, next] of [['EN_NewGame.png', 'CSelectScene'], ['EN_Plane01.png', 'CLevelScene'],
    ['EN_Level01.png', 'CMissionScene']]) {
    await tapFrame(page, frame);
    await waitScene(page, next, 5000);
  }
  await command(page, 'autopilot on');
  await page.evaluate(() => { window.__frames.length = 0; });
  await tapFrame(page, 'EN_StartGame.png');
  if (wholeLevel) {
    await waitFor(page, 'the result', d => d.battle && d.battle.phase === TALLY_DONE, 600000);
  } else {
    await page.waitForTimeout(sampleSeconds * 1000);
  }
  const frames = await page.evaluate(() => window.__frames);
  const d = await dump(page);
  // From the first frame that drew the battle on.
  const costs = frames.map(f => f[2] - f[1]);
  const intervals = frames.slice(1).map((f, k) => f[0] - frames[k][0]);
  const openingEnd = frames.length ? frames[0][0] + 3000 : 0;
  const opening = frames.filter(f => f[0] <= openingEnd);
  return {
    frames: frames.length,
    reachedResult: !!(d.battle && d.battle.phase === TALLY_DONE),
    mainThreadMs: {mean: round(mean(costs)), p50: round(percentile(costs, 50)), p95: round(percentile(costs, 95)),
      max: round(Math.max(...costs))},
    rafIntervalMs: {p50: round(percentile(intervals, 50)), p95: round(percentile(intervals, 95)),
      max: round(Math.max(...intervals))},
    openingLongestMs: {
      callback: round(Math.max(...opening.map(f => f[2] - f[1]))),
      interval: round(Math.max(...opening.slice(1).map((f, k) => f[0] - opening[k][0]))),
    },
  };
}

const ROUTES = [
  {name: 'webgl', args: WEBGL_ROUTE},
  {name: 'software', args: SOFTWARE_ROUTE},
];

const results = {};
for (const route of ROUTES) {
  const {b, first} = await startUp(route);
  try {
    results[route.name] = {
      drawing: await b.page.evaluate(() => window.Module.ccall('skybolt_drawing', 'string', [], [])),
      module: await b.page.evaluate(() => window.skybolt.module?.wasm || window.skybolt.build.wasm),
      modulesFetched: first.fetched,
      firstFrameMs: round(first.at, 1),
      startUpMs: first.marks,
      bytesBeforeFirstFrame: first.bytes,
      bytesAtStart: first.all,
      battle: await battle(b),
      errors: b.errors,
    };
  } finally {
    await b.close();
  }
  console.log(route.name, JSON.stringify(results[route.name], null, 2));
}
if (jsonAt > 0) writeFileSync(process.argv[jsonAt + 1], JSON.stringify(results, null, 2) + '\n');
