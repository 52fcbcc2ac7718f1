// Pictures: the native headless screenshot, and a comparison that forgives what
// two drawing routes may differ in (a level or two, an edge a pixel aside).
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import pngjs from 'pngjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const NATIVE_BIN = process.env.SKYBOLT_BIN || path.resolve(here, '../../../build/bin/skybolt');

export const decode = buffer => pngjs.PNG.sync.read(buffer);

// The desktop host's own picture after `script` (lines of its script language), in English.
export function nativeScreenshot(script) {
  const dir = mkdtempSync(path.join(tmpdir(), 'skybolt-native-'));
  try {
    const shot = path.join(dir, 'shot.png');
    writeFileSync(path.join(dir, 'run.txt'), script + '\nscreenshot ' + shot + '\nquit\n');
    execFileSync(NATIVE_BIN, ['--headless', '--lang', 'en', '--mute', '--data-dir', path.join(dir, 'data'),
      '--script', path.join(dir, 'run.txt')], {stdio: ['ignore', 'ignore', 'inherit']});
    return decode(readFileSync(shot));
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// A picture `factor` times the size, averaged down to `width` x `height`.
export function shrink(png, width, height) {
  const fx = png.width / width, fy = png.height / height;
  if (fx === 1 && fy === 1) return png;
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const sum = [0, 0, 0, 0];
      let n = 0;
      for (let sy = Math.floor(y * fy); sy < Math.floor((y + 1) * fy); sy++) {
        for (let sx = Math.floor(x * fx); sx < Math.floor((x + 1) * fx); sx++) {
          const i = (sy * png.width + sx) * 4;
          for (let c = 0; c < 4; c++) sum[c] += png.data[i + c];
          n++;
        }
      }
      for (let c = 0; c < 4; c++) data[(y * width + x) * 4 + c] = Math.round(sum[c] / n);
    }
  }
  return {width, height, data};
}

// The share of pixels of `a` that no pixel of `b` at the same spot or one beside
// it matches within `levels` on every colour channel.
export function offShare(a, b, levels = 48) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes differ: ${a.width}x${a.height} vs ${b.width}x${b.height}`);
  let off = 0;
  const close = (i, j) => Math.abs(a.data[i] - b.data[j]) <= levels &&
    Math.abs(a.data[i + 1] - b.data[j + 1]) <= levels && Math.abs(a.data[i + 2] - b.data[j + 2]) <= levels;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      let ok = false;
      for (let dy = -1; dy <= 1 && !ok; dy++) {
        for (let dx = -1; dx <= 1 && !ok; dx++) {
          const sx = x + dx, sy = y + dy;
          if (sx >= 0 && sy >= 0 && sx < a.width && sy < a.height) ok = close(i, (sy * a.width + sx) * 4);
        }
      }
      if (!ok) off++;
    }
  }
  return off / (a.width * a.height);
}

export function save(png, file) {
  const out = new pngjs.PNG({width: png.width, height: png.height});
  png.data.copy ? png.data.copy(out.data) : out.data.set(png.data);
  writeFileSync(file, pngjs.PNG.sync.write(out));
}
