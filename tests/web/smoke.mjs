// smoke.mjs -- the web build in headless Chromium as a 390x844 touch phone: it loads cleanly, draws, starts a level on a tap and keeps its save.
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const require = createRequire(join(process.env.NODE_PATH, "x.js"));
const { chromium } = require("playwright-core");
const root = process.argv[2];

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
                ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml" };
const server = createServer(async (request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^\/+/, "") || "index.html";
  try {
    const body = await readFile(join(root, path));
    response.writeHead(200, { "content-type": types[extname(path)] ?? "application/octet-stream" });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM, headless: true });
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const page = await context.newPage();
const errors = [];
page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
page.on("pageerror", (error) => errors.push(String(error)));

// WEB_SCREENSHOTS=DIR keeps a picture of each stage for a person to look at.
const shoot = async (name) => {
  if (process.env.WEB_SCREENSHOTS) await page.screenshot({ path: join(process.env.WEB_SCREENSHOTS, `${name}.png`) });
};
const command = (line) => page.evaluate((text) => Module.ccall("grapnel_automation", "string", ["string"], [text]), JSON.stringify(line));
const state = async () => JSON.parse(await command({ cmd: "state" }));
const waitForGame = () => page.waitForFunction(() => window.grapnelFirstFrameAt !== undefined, null, { timeout: 30000 });

try {
  const navigated = Date.now();
  await page.goto(`${base}?seed=1&automation=1`);
  await waitForGame();
  const firstFrame = await page.evaluate(() => window.grapnelFirstFrameAt);
  console.log(`first frame ${firstFrame.toFixed(0)} ms after navigation (${Date.now() - navigated} ms wall)`);
  check(await page.evaluate(() => !!document.createElement("canvas").getContext("webgl2")), "WebGL 2 is there");
  await shoot("menu");
  const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  check(size[0] === 1170 && size[1] === 2532, `the canvas draws at the device pixel ratio (${size.join(" x ")})`);

  const view = (answer, type) => answer.views.find((entry) => entry.type === type) ?? {};
  const playing = (answer) => view(answer, "InGame").open || view(answer, "InGame_AB").open;
  await command({ cmd: "step", frames: 120 });
  const menu = await state();
  check(menu.ok && (view(menu, "Main").buttons ?? []).some((button) => button.role === "start"),
        "the menu offers its start control");
  // A real touch in the middle of the screen, then frames for the game to see it.
  await page.touchscreen.tap(195, 560);
  await command({ cmd: "step", frames: 60 });
  const started = await state();
  check(!view(started, "Main").open && playing(started), `a tap starts the level (level ${started.level_id})`);
  await shoot("level");

  // The game's screen points (pixels, y up) as the page's CSS pixels (y down).
  const ratio = size[0] / 390;
  const toPage = ([x, y]) => ({ x: x / ratio, y: (size[1] - y) / ratio });
  await command({ cmd: "step", frames: 60 });
  const target = (await state()).obstacles.find((obstacle) => obstacle.alive && obstacle.roles.includes("must_die"));
  check(target !== undefined, "the level shows an enemy");
  const aim = toPage(target.aim);
  await page.touchscreen.tap(aim.x, aim.y);
  let held;
  for (let frames = 0; frames < 240 && !held?.hooked; frames += 10) {
    await command({ cmd: "step", frames: 10 });
    held = (await state()).obstacles.find((obstacle) => obstacle.name === target.name);
  }
  check(held?.hooked === true, `a tap on ${target.name} throws a hook that catches it`);
  await shoot("hooked");

  // A quick sideways swipe across the middle, one move a frame, as a thumb would.
  const touch = await context.newCDPSession(page);
  const swipe = [0.25, 0.35, 0.45, 0.55, 0.65, 0.75].map((f) => ({ x: 390 * f, y: 844 * 0.55 }));
  await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [swipe[0]] });
  for (const point of swipe.slice(1)) {
    await command({ cmd: "step", frames: 1 });
    await touch.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point] });
  }
  await command({ cmd: "step", frames: 1 });
  await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  let flung;
  for (let frames = 0; frames < 300 && flung?.alive !== false; frames += 10) {
    await command({ cmd: "step", frames: 10 });
    flung = (await state()).obstacles.find((obstacle) => obstacle.name === target.name);
  }
  check(flung !== undefined && flung.alive === false, `a swipe flings ${target.name} to its end`);
  await shoot("flung");

  await command({ cmd: "step", frames: 60 });
  await page.evaluate(() => new Promise((resolve) => FS.syncfs(false, resolve)));
  const saved = await page.evaluate(() => FS.readdir("/saves").filter((name) => !name.startsWith(".")));
  check(saved.length > 0, `the save folder holds files (${saved.join(", ")})`);
  await page.reload();
  await waitForGame();
  const kept = await page.evaluate(() => FS.readdir("/saves").filter((name) => !name.startsWith(".")));
  check(saved.every((name) => kept.includes(name)), "after a reload the save is still there");
  check(errors.length === 0, `no console error${errors.length ? ": " + errors.join(" | ") : ""}`);
} catch (error) {
  check(false, `the page runs: ${error}`);
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.log(`web-test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("web-test: every check passed");
