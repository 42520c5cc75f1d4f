// same-hash.mjs -- a seeded run gives the same state hash every second in the browser as in the desktop build.
import { spawnSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openPhone, serve } from "./WebPage.mjs";

const [root, nativeBinary] = process.argv.slice(2);
const levels = [8, 12];
const seconds = 8;
// The menu, the start control, then a second of play at a time: enemies walk, aim and shoot.
const commands = [{ cmd: "step", frames: 60 }, { cmd: "click", view: "Main", element: "_tapToStartButton" }];
for (let second = 0; second < seconds; ++second) commands.push({ cmd: "step", frames: 60 }, { cmd: "state", keys: ["hash"] });
const lines = commands.map((command) => JSON.stringify(command));
const hashes = (answers) => answers.map((answer) => JSON.parse(answer)).filter((answer) => answer.hash).map((answer) => `${answer.frame} ${answer.hash}`);

const { base, server } = await serve(root);
const { browser, page } = await openPhone();
let failures = 0;
try {
  for (const level of levels) {
    // The desktop build at the phone page's drawable size, so the camera and the screen points agree.
    const native = spawnSync(nativeBinary, ["--headless", "--automation", "--size", "1170x2532", "--seed", "1", "--level", String(level),
                                            "--data-dir", mkdtempSync(join(tmpdir(), "grapnel-hash-"))],
                             { input: lines.join("\n") + "\n", encoding: "utf8" });
    const expected = hashes(native.stdout.trim().split("\n").filter((line) => line.startsWith("{")));
    await page.goto(`${base}?seed=1&automation=1&level=${level}`);
    await page.waitForFunction(() => window.grapnelFirstFrameAt !== undefined, null, { timeout: 30000 });
    const answers = [];
    for (const line of lines) answers.push(await page.evaluate((text) => Module.ccall("grapnel_automation", "string", ["string"], [text]), line));
    const actual = hashes(answers);
    const same = expected.length === seconds && actual.join() === expected.join();
    console.log(`${same ? "ok  " : "FAIL"} level ${level}: the state hash of each of ${seconds} seconds is the desktop build's`);
    if (!same) {
      ++failures;
      console.log(`  desktop: ${expected.join(", ")}\n  browser: ${actual.join(", ")}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
