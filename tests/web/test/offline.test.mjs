// Offline: once the page has loaded, the service worker holds every file, so the
// game starts again with the network gone.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {openBrowser} from '../lib/browser.mjs';
import {dump, startGame} from '../lib/game.mjs';

test('the game starts again offline after one load', async () => {
  const b = await openBrowser();
  try {
    await startGame(b.page);
    // Wait for the worker to have stored the build and to serve this page.
    await b.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise(r => navigator.serviceWorker.addEventListener('controllerchange', r, {once: true}));
    });
    // Both modules are kept, whichever this browser runs.
    const kept = await b.page.evaluate(async () => {
      const cache = await caches.open((await caches.keys()).find(k => k.startsWith('skybolt-')));
      return (await cache.keys()).map(r => new URL(r.url).pathname.split('/').pop());
    });
    for (const name of ['skybolt.js', 'skybolt.wasm', 'skybolt-simd.js', 'skybolt-simd.wasm']) assert.ok(kept.includes(name), name);
    await b.context.setOffline(true);
    await startGame(b.page, b.page.url());
    const first = (await dump(b.page)).frame;
    await b.page.waitForTimeout(500);
    const d = await dump(b.page);
    assert.equal(d.scene, 'StartScene');
    assert.ok(d.frame > first, 'the game runs');
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
