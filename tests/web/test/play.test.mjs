// A player's way through the game in the browser: real finger taps on the buttons
// the game's own dump places, a drag that steers the plane, the autopilot flying
// level 1 to its result, and the progress still there after a reload.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {openBrowser} from '../lib/browser.mjs';
import {command, dump, findNode, startGame, tapFrame, toClient, waitFor, waitMainMenu, waitScene} from '../lib/game.mjs';

const TALLY_DONE = 8;  // the battle's phase once the result screen has counted up
const LEVEL_STEPS = 60 * 400;  // level 1's boss comes at 120 s of play

test('from the start scene by touch to level 1, steered, won by the autopilot, kept over a reload',
  {timeout: 300000}, async t => {
    // A phone's shape: the picture with bars above and below.
    const b = await openBrowser({width: 412, height: 915});
    const {page} = b;
    try {
      await startGame(page);
      await waitMainMenu(page);

      await t.test('the menus lead to level 1', async () => {
        for (const [frame, next] of [['EN_NewGame.png', 'CSelectScene'], ['EN_Plane01.png', 'CLevelScene'],
          ['EN_Level01.png', 'CMissionScene'], ['EN_StartGame.png', 'CGameScene']]) {
          await tapFrame(page, frame);
          await waitScene(page, next, 5000);
        }
        assert.equal((await dump(page)).battle.level, 1);
      });

      await t.test('a touch drag moves the plane', async () => {
        // The plane flies in from below; steer once it holds still in its place.
        let last = null;
        const plane = await waitFor(page, 'the plane in place', d => {
          const p = findNode(d, 'CPlayerSprite');
          const still = p && last && Math.hypot(p.pos[0] - last[0], p.pos[1] - last[1]) < 0.5;
          last = p && p.pos;
          return still;
        }, 15000).then(d => findNode(d, 'CPlayerSprite'));
        const [x0, y0] = plane.pos;
        const cdp = await page.context().newCDPSession(page);
        const touch = async (type, x, y) => {
          const p = await toClient(page, x, y);
          await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x: p.x, y: p.y, id: 1}]});
        };
        const fingerY = Math.max(20, y0 - 75);
        await touch('touchStart', x0, fingerY);
        for (let k = 1; k <= 10; k++) {
          await touch('touchMove', x0 + 12 * k, fingerY + 6 * k);
          await page.waitForTimeout(30);
        }
        await page.waitForTimeout(600);
        const [x1, y1] = findNode(await dump(page), 'CPlayerSprite').pos;
        await touch('touchEnd');
        assert.ok(x1 - x0 > 60, `the plane moved right by ${x1 - x0} points`);
        assert.ok(y1 - y0 > 25, `the plane moved up by ${y1 - y0} points`);
      });

      await t.test('the autopilot flies level 1 to its result', async () => {
        assert.equal(await command(page, 'autopilot on'), '');
        // Ten seconds of play at a time, stepped at once by the host.
        let d = await dump(page);
        for (let steps = 0; steps < LEVEL_STEPS && d.battle && d.battle.phase !== TALLY_DONE; steps += 600) {
          assert.equal(await command(page, 'frames 600'), '');
          d = await dump(page);
        }
        assert.equal(d.battle && d.battle.phase, TALLY_DONE, 'the result screen');
        assert.equal(d.global.levelWon, true);
        assert.deepEqual(b.errors, []);
      });

      await t.test('the progress survives a reload', async () => {
        // Leaving the result saves the next level as unlocked, as the game does.
        assert.equal(await command(page, 'back'), '');
        await waitScene(page, 'CMissionScene', 5000);
        const before = (await dump(page)).store;
        assert.ok(before.LevelUnlock >= 1 && before.Level01Score > 0, JSON.stringify(before));
        await page.waitForTimeout(500);  // the store's copy in IndexedDB is written asynchronously
        await startGame(page, page.url());
        assert.deepEqual((await dump(page)).store, before);
      });
    } finally {
      await b.close();
    }
  });
