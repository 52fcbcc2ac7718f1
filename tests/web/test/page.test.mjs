// The page: it loads cleanly, and the picture it shows is the game's whole picture.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {test} from 'node:test';
import {BASE_URL, openBrowser, SOFTWARE_ROUTE} from '../lib/browser.mjs';
import {hideSimd, startGame, waitMainMenu} from '../lib/game.mjs';
import {decode, nativeScreenshot, offShare, save, shrink} from '../lib/picture.mjs';

const SHOTS = process.env.SKYBOLT_WEB_SHOTS;  // where to keep the pictures, if set

test('the page loads without a console error, with its manifest, icons and compressed modules', async () => {
  const b = await openBrowser();
  try {
    await startGame(b.page);
    await b.page.waitForTimeout(1500);
    assert.equal((await b.page.evaluate(() => window.skybolt.dump())).scene, 'StartScene');
    const manifest = await (await b.page.request.get(new URL('manifest.webmanifest', BASE_URL).href)).json();
    assert.equal(manifest.orientation, 'portrait');
    for (const icon of manifest.icons) {
      const response = await b.page.request.get(new URL(icon.src, BASE_URL).href);
      assert.equal(response.status(), 200, icon.src);
      const png = decode(await response.body());
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    }
    // The server sends each module's wasm as such (else it cannot compile while it streams), compressed.
    for (const name of ['skybolt.wasm', 'skybolt-simd.wasm']) {
      const wasm = await b.page.request.get(new URL(name, BASE_URL).href, {headers: {'Accept-Encoding': 'gzip'}});
      assert.equal(wasm.headers()['content-type'], 'application/wasm', name);
      assert.equal(wasm.headers()['content-encoding'], 'gzip', name);
    }
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

// The main menu after the start scene, as the desktop draws it headless. Its
// animated icons may differ a little; a misplaced or cut picture differs a lot.
let native;
for (const dpr of [1, 2]) {
  test(`the main menu matches the native picture at devicePixelRatio ${dpr}`, async () => {
    native ??= nativeScreenshot('wait 9');
    // A window of another shape: the picture keeps its own, with bars.
    const b = await openBrowser({dpr, width: 540, height: 800});
    try {
      await startGame(b.page);
      await waitMainMenu(b.page);
      const view = await b.page.evaluate(() => window.skybolt.view());
      assert.deepEqual(view, {left: 30, top: 0, width: 480, height: 800});
      const backing = await b.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      assert.deepEqual(backing, [540 * dpr, 800 * dpr], 'the canvas has a pixel for each device pixel');
      const shot = decode(await b.page.screenshot({clip: {x: view.left, y: view.top, width: view.width, height: view.height}, scale: 'device'}));
      const picture = shrink(shot, 480, 800);
      if (SHOTS) {
        mkdirSync(SHOTS, {recursive: true});
        save(shot, `${SHOTS}/menu-dpr${dpr}.png`);
        if (dpr === 1) save(native, `${SHOTS}/menu-native.png`);
      }
      const off = offShare(picture, native);
      assert.ok(off < 0.03, `${(off * 100).toFixed(2)} % of the pixels differ from the native picture`);
      assert.deepEqual(b.errors, []);
    } finally {
      await b.close();
    }
  });
}

// Drawn afresh every frame on the software route, the still menu at twice the
// size settles on one picture: its faded side items stay smooth, never nearest
// for a frame (a prepared picture found again in every frame), in both modules.
const differing = (a, b) => {
  let n = 0;
  for (let i = 0; i < a.data.length; i += 4) n += a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2];
  return n;
};
for (const simd of [true, false]) {
  test(`the still main menu draws the same picture frame after frame (${simd ? 'SIMD' : 'plain'} module)`, async () => {
    const b = await openBrowser({dpr: 2, args: SOFTWARE_ROUTE});
    try {
      if (!simd) await hideSimd(b.page);
      await startGame(b.page);
      await waitMainMenu(b.page);
      await b.page.waitForTimeout(1000);
      const canvas = b.page.locator('canvas').first();
      const first = decode(await canvas.screenshot());
      for (let shot = 1; shot < 12; ++shot) {
        await b.page.waitForTimeout(37);
        const now = decode(await canvas.screenshot());
        assert.equal(differing(now, first), 0, `pixels of shot ${shot} differ from the first`);
      }
      assert.deepEqual(b.errors, []);
    } finally {
      await b.close();
    }
  });
}
