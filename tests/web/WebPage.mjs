// WebPage.mjs -- what the browser scripts share: the web build served on a free local port, and a phone-sized touch page.
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";

const require = createRequire(join(resolve(process.env.NODE_PATH), "x.js"));
const { chromium } = require("playwright-core");

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
                ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml" };

/// Serves the files of `root` on 127.0.0.1; `base` is the page's address.
export async function serve(root) {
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
  return { server, base: `http://127.0.0.1:${server.address().port}/index.html` };
}

/// Debian's Chromium, headless, as a 390x844 phone at device pixel ratio 3 with a touch screen (or
/// another size: the software GPU's time grows with the pixels drawn).
export async function openPhone({ width = 390, height = 844, scale = 3 } = {}) {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM, headless: true });
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  return { browser, context, page };
}
