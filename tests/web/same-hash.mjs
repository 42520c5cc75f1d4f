// same-hash.mjs -- seeded runs of levels 1-12 give the same state hash every second in the page, in the node-run browser build and, where no value goes through the C library's trigonometry, in the desktop build.
//
// Why a caught and flung enemy parts the browser from the desktop: sinf, cosf, tanf, atan2f and acosf of
// the browser's C library (musl) and of the desktop's (glibc) differ in the last bit for a few inputs in a
// hundred (powf, expf and sqrtf agree), and both the physics library and the camera call them. A throw
// or a fling turns the camera's one-bit difference into a different flight within a few frames. So:
//   - a run of the menu, the start control and eight seconds of play (enemies walk, aim and shoot):
//     the same hashes on all three;
//   - the same run with a hook thrown at an enemy and a fling: the same hashes in the page and under
//     node, the same C library (the desktop's bot run of every level is compared by same-bot-run.sh).
import { spawnSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openPhone, serve } from "./WebPage.mjs";

const [root, nativeBinary] = process.argv.slice(2);
const nodeGame = join(root, "grapnel-node");
const levels = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12];
const seconds = 8;
// A phone's shape at a tenth of its pixels: the software GPU draws every stepped frame, and the hash
// depends on the screen's shape only.
const width = 117, height = 253;
const start = [{ cmd: "step", frames: 60 }, { cmd: "click", view: "Main", element: "_tapToStartButton" }];
const hashes = (answers) => answers.map((answer) => JSON.parse(answer)).filter((answer) => answer.hash).map((answer) => `${answer.frame} ${answer.hash}`);

// The game at the page's drawable size, so the camera and the screen points agree.
function run(binary, level, lines) {
  const result = spawnSync(binary, ["--headless", "--automation", "--size", `${width}x${height}`, "--seed", "1", "--level", String(level),
                                    "--data-dir", mkdtempSync(join(tmpdir(), "grapnel-hash-"))],
                           { input: lines.join("\n") + "\n", encoding: "utf8" });
  return hashes(result.stdout.trim().split("\n").filter((line) => line.startsWith("{")));
}

const { base, server } = await serve(root);
const { browser, page } = await openPhone({ width, height, scale: 1 });
const ask = (line) => page.evaluate((text) => Module.ccall("grapnel_automation", "string", ["string"], [text]), line);
let failures = 0;
function compare(what, expected, actual, count) {
  const same = expected.length === count && actual.join() === expected.join();
  console.log(`${same ? "ok  " : "FAIL"} ${what}`);
  if (!same) {
    ++failures;
    console.log(`  expected: ${expected.join(", ")}\n  actual:   ${actual.join(", ")}`);
  }
}
try {
  for (const level of levels) {
    // Play alone: the same commands everywhere.
    const idle = [...start];
    for (let second = 0; second < seconds; ++second) idle.push({ cmd: "step", frames: 60 }, { cmd: "state", keys: ["hash"] });
    const idleLines = idle.map((command) => JSON.stringify(command));
    await page.goto(`${base}?seed=1&automation=1&level=${level}`);
    await page.waitForFunction(() => window.grapnelFirstFrameAt !== undefined, null, { timeout: 30000 });
    const pageIdle = [];
    for (const line of idleLines) pageIdle.push(await ask(line));
    const inPage = hashes(pageIdle);
    compare(`level ${level}, eight seconds of play: each second's hash in the page is the desktop build's`,
            run(nativeBinary, level, idleLines), inPage, seconds);
    compare(`level ${level}, eight seconds of play: each second's hash in the page is the node-run build's`,
            run(nodeGame, level, idleLines), inPage, seconds);

    // A hook thrown at the first enemy the page shows, then a fling: the commands the page was sent
    // go to the node-run build as they were.
    await page.goto(`${base}?seed=1&automation=1&level=${level}`);
    await page.waitForFunction(() => window.grapnelFirstFrameAt !== undefined, null, { timeout: 30000 });
    const lines = [], answers = [];
    const send = async (command) => {
      const line = JSON.stringify(command);
      lines.push(line);
      const answer = await ask(line);
      answers.push(answer);
      return JSON.parse(answer);
    };
    for (const command of start) await send(command);
    await send({ cmd: "step", frames: 60 });
    const target = (await send({ cmd: "state", keys: ["obstacles"] })).obstacles.find((obstacle) => obstacle.alive && obstacle.roles.includes("must_die"));
    if (target) {
      await send({ cmd: "tap_object", name: target.name });
      await send({ cmd: "step", frames: 30 });
      await send({ cmd: "swipe", x0: width * 0.25, y0: height * 0.37, x1: width * 0.75, y1: height * 0.37, seconds: 0.15 });
    }
    for (let second = 0; second < seconds; ++second) {
      await send({ cmd: "step", frames: 60 });
      await send({ cmd: "state", keys: ["hash"] });
    }
    compare(`level ${level}, ${target ? `${target.name} caught and flung` : "no enemy to catch"}: each second's hash in the page is the node-run build's`,
            run(nodeGame, level, lines), hashes(answers), seconds);
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
