// The two modules: the page runs the SIMD one where the browser validates
// WebAssembly SIMD and the plain one where it does not, fetching only the one it
// runs, and the rasteriser draws the same picture in both.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {test} from 'node:test';
import {openBrowser, SOFTWARE_ROUTE} from '../lib/browser.mjs';
import {fetchedModules, hideSimd, startGame, waitMainMenu} from '../lib/game.mjs';
import {decode, save} from '../lib/picture.mjs';

const SHOTS = process.env.SKYBOLT_WEB_SHOTS;  // where to keep the pictures, if set

// The main menu as the rasteriser of the module the page picks draws it, on
// the software route. The picture is the game's own screenshot, sampled
// smoothly throughout: the canvas itself may draw a scaled picture nearest in
// a frame short of time, which differs with the machine's load.
async function softwareMenu(simd) {
  const b = await openBrowser({args: SOFTWARE_ROUTE});
  try {
    if (!simd) await hideSimd(b.page);
    await startGame(b.page);
    const name = simd ? 'skybolt-simd' : 'skybolt';
    assert.equal(await b.page.evaluate(() => window.skybolt.module.wasm), name + '.wasm');
    assert.deepEqual(await fetchedModules(b.page), [name + '.js', name + '.wasm']);
    assert.equal(await b.page.evaluate(() => window.Module.ccall('skybolt_drawing', 'string', [], [])), 'rasteriser');
    await waitMainMenu(b.page);
    const png = await b.page.evaluate(() => {
      const error = window.skybolt.command('screenshot /tmp/menu.png');
      return error || Array.from(window.Module.FS.readFile('/tmp/menu.png'));
    });
    assert.ok(Array.isArray(png), png);
    const shot = decode(Buffer.from(png));
    if (SHOTS) {
      mkdirSync(SHOTS, {recursive: true});
      save(shot, `${SHOTS}/menu-software-${name}.png`);
    }
    assert.deepEqual(b.errors, []);
    return shot;
  } finally {
    await b.close();
  }
}

test('each module where the browser has what it needs, drawing the same menu', async t => {
  const shots = {};
  await t.test('the SIMD module where the browser validates SIMD', async () => { shots.simd = await softwareMenu(true); });
  await t.test('the plain module where SIMD is reported missing', async () => { shots.plain = await softwareMenu(false); });
  await t.test('the rasteriser draws the same menu in both', () => {
    assert.ok(shots.simd && shots.plain, 'both pictures');
    // The SIMD kernels and the plain loops give the same pixels, and the menu
    // holds still once it has faded in.
    const {pixels, largest} = difference(shots.simd, shots.plain);
    assert.equal(pixels, 0, `${pixels} pixels differ, by up to ${largest} levels`);
  });
});

// How many pixels differ, and the largest difference on a colour channel.
function difference(a, b) {
  assert.deepEqual([a.width, a.height], [b.width, b.height]);
  let pixels = 0, largest = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(...[0, 1, 2].map(c => Math.abs(a.data[i + c] - b.data[i + c])));
    if (d > 0) pixels++;
    largest = Math.max(largest, d);
  }
  return {pixels, largest};
}
