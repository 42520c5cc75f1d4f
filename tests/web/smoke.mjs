// smoke.mjs -- the web build in headless Chromium as a 390x844 touch phone: it loads cleanly, draws, starts a level on a tap and keeps its save.
import { join } from "node:path";
import { openPhone, serve } from "./WebPage.mjs";

const root = process.argv[2];
const { base, server } = await serve(root);

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

const { browser, context, page } = await openPhone();
// Headless Chromium has no motor: the page's vibration calls are counted instead.
await page.addInitScript(() => {
  window.vibrations = [];
  navigator.vibrate = (milliseconds) => { window.vibrations.push(milliseconds); return true; };
  window.openedPages = [];
  window.open = (url) => { window.openedPages.push(url); return null; };
});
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
  const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  check(size[0] === 1170 && size[1] === 2532, `the canvas draws at the device pixel ratio (${size.join(" x ")})`);

  const view = (answer, type) => answer.views.find((entry) => entry.type === type) ?? {};
  const playing = (answer) => view(answer, "InGame").open || view(answer, "InGame_AB").open;
  await command({ cmd: "step", frames: 120 });
  await shoot("menu");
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
  const buzzes = await page.evaluate(() => window.vibrations);
  check(buzzes.length > 0 && buzzes.every((milliseconds) => milliseconds > 0), `the catch and the fling vibrate the phone (${buzzes.join(", ")} ms)`);

  // A page opened at level 3 stores it; the page opened again without it reads the save back.
  await page.goto(`${base}?seed=1&automation=1&level=3`);
  await waitForGame();
  await command({ cmd: "step", frames: 30 });
  const stored = await state();
  check(stored.level_id === 3, `?level=3 starts at level 3 (level ${stored.level_id})`);
  // The settings popup, once it has slid in, and one of its outside links.
  await command({ cmd: "step", frames: 60 });
  await command({ cmd: "click", view: "Main", element: "_settingsButton" });
  await command({ cmd: "step", frames: 90 });
  await command({ cmd: "click", view: "Settings", element: "_youtubeButton" });
  await command({ cmd: "step", frames: 2 });
  const opened = await page.evaluate(() => window.openedPages);
  check(opened.length === 1 && opened[0].startsWith("https://"), `a link button opens its page in a new tab (${opened.join(", ")})`);
  // The game itself copies each committed write to IndexedDB: no sync is asked for here, only waited for.
  await page.waitForFunction(() => Module.savesWritten > 0 && !Module.savesPending, null, { timeout: 10000 });
  await page.goto(`${base}?seed=1&automation=1`);
  await waitForGame();
  const reloaded = await state();
  check(reloaded.level_id === 3 && reloaded.user_data === stored.user_data,
        `after a reload the save is still there (level ${reloaded.level_id})`);
  // A hidden page draws no frames: it copies the saves to IndexedDB at once, without the game.
  const written = await page.evaluate(() => Module.savesWritten);
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForFunction((before) => Module.savesWritten > before && !Module.savesPending, written, { timeout: 10000 })
    .then(() => check(true, "a hidden page copies its saves to IndexedDB"),
          () => check(false, "a hidden page copies its saves to IndexedDB"));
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
