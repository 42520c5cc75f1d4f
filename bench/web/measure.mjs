// measure.mjs -- the web build's numbers in headless Chromium: first frame, download sizes, frame work on a level in free play.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, gzipSync } from "node:zlib";
import { openPhone, serve } from "../../tests/web/WebPage.mjs";

const root = process.argv[2];
const level = process.env.LEVEL ?? "12";
const { base, server } = await serve(root);
const { browser, page } = await openPhone();

let total = 0, compressed = 0;
for (const file of ["index.html", "grapnel.js", "grapnel.wasm", "grapnel.data"]) {
  const bytes = readFileSync(join(root, file));
  const brotli = brotliCompressSync(bytes).length;
  total += bytes.length;
  compressed += brotli;
  console.log(`${file}: ${(bytes.length / 1024).toFixed(0)} KB, ${(brotli / 1024).toFixed(0)} KB brotli, ${(gzipSync(bytes).length / 1024).toFixed(0)} KB gzip`);
}
console.log(`first download: ${(total / 1048576).toFixed(2)} MB, ${(compressed / 1048576).toFixed(2)} MB brotli`);

try {
  await page.goto(`${base}?level=${level}&seed=1`);
  await page.waitForFunction(() => window.grapnelFirstFrameAt !== undefined, null, { timeout: 30000 });
  console.log(`first frame ${(await page.evaluate(() => window.grapnelFirstFrameAt)).toFixed(0)} ms after navigation`);
  await page.waitForTimeout(1500);
  await page.touchscreen.tap(195, 560);
  // Free play: the game runs on the page's animation frames for a few seconds.
  await page.waitForTimeout(6000);
  const work = await page.evaluate(() => Module.ccall("grapnel_frame_milliseconds", "number", [], []));
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (now) => { times.push(now); if (times.length < 121) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }));
  const gaps = frames.slice(1).map((time, i) => time - frames[i]).sort((a, b) => a - b);
  console.log(`level ${level}: median wasm work ${work.toFixed(2)} ms a frame, median frame interval ${gaps[60].toFixed(1)} ms`);
} finally {
  await browser.close();
  server.close();
}
