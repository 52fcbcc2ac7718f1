// A phone plays by tilt: "Gravity" chosen in the options, the sensor's readings
// go through the page's own devicemotion listener and steer the plane.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {openBrowser} from '../lib/browser.mjs';
import {command, dump, findNode, startGame, tapFrame, toClient, waitFor, waitMainMenu, waitScene} from '../lib/game.mjs';

const visible = (d, frame) => d.nodes.some(n => n.frame === frame && n.visible && n.enabled);
const TILT_TOGGLE = [240 - 44, 400 - 224];  // the options panel's centre plus the toggle's offset

// Readings in m/s², as a phone reports them, for a while (sensors fire about 60 times a second).
async function tiltFor(page, x, y, z, ms) {
  await page.evaluate(async ([x, y, z, ms]) => {
    const end = performance.now() + ms;
    while (performance.now() < end) {
      window.dispatchEvent(new DeviceMotionEvent('devicemotion', {accelerationIncludingGravity: {x, y, z}}));
      await new Promise(r => setTimeout(r, 16));
    }
  }, [x, y, z, ms]);
}

// The main menu's options panel, open.
async function openOptions(page) {
  await startGame(page);
  await waitMainMenu(page);
  for (let k = 0; k < 5 && !visible(await dump(page), 'EN_Options.png'); k++) {
    await tapFrame(page, 'RightArrow.png');
    await page.waitForTimeout(700);
  }
  await tapFrame(page, 'EN_Options.png');
  await page.waitForTimeout(700);
}

test('a computer\'s browser has no tilt: "Gravity" cannot be chosen there', {timeout: 60000}, async () => {
  const b = await openBrowser({touch: false});
  const {page} = b;
  try {
    await openOptions(page);
    const p = await toClient(page, ...TILT_TOGGLE);
    await page.mouse.click(p.x, p.y);
    await page.waitForTimeout(500);
    const d = await dump(page);
    assert.equal(d.global.gravity, false);
    assert.equal(d.global.touch, true);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test('tilt steers the plane once "Gravity" is chosen', {timeout: 120000}, async () => {
  const b = await openBrowser();
  const {page} = b;
  try {
    await openOptions(page);
    const p = await toClient(page, ...TILT_TOGGLE);
    await page.touchscreen.tap(p.x, p.y);
    await waitFor(page, 'gravity chosen', d => d.global.gravity && !d.global.touch, 5000);
    assert.equal(await command(page, 'back'), '');  // the panel closes
    await page.waitForTimeout(700);

    for (let k = 0; k < 5 && !visible(await dump(page), 'EN_NewGame.png'); k++) {
      await tapFrame(page, 'LeftArrow.png');
      await page.waitForTimeout(700);
    }
    for (const [frame, next] of [['EN_NewGame.png', 'CSelectScene'], ['EN_Plane01.png', 'CLevelScene'],
      ['EN_Level01.png', 'CMissionScene'], ['EN_StartGame.png', 'CGameScene']]) {
      await tapFrame(page, frame);
      await waitScene(page, next, 5000);
    }
    let last = null;
    await waitFor(page, 'the plane in place', d => {
      const s = findNode(d, 'CPlayerSprite');
      const still = s && last && Math.hypot(s.pos[0] - last[0], s.pos[1] - last[1]) < 0.5;
      last = s && s.pos;
      return still;
    }, 15000);

    const x = async () => findNode(await dump(page), 'CPlayerSprite').pos[0];
    await tiltFor(page, 0, 0, 9.8, 300);  // flat: the plane stays
    const x0 = await x();
    await tiltFor(page, -4, 0, 8.9, 800);
    const x1 = await x();
    await tiltFor(page, 4, 0, 8.9, 1600);
    const x2 = await x();
    assert.ok(Math.abs(x1 - x0) > 30, `the first tilt moved the plane by ${x1 - x0} points`);
    assert.ok(Math.sign(x2 - x1) === -Math.sign(x1 - x0) && Math.abs(x2 - x1) > 30,
      `the opposite tilt moved it by ${x2 - x1} points after ${x1 - x0}`);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
