// Shared by the browser tests: a static server on 127.0.0.1, Debian's
// Chromium driven through the DevTools protocol, a PNG decoder for its
// screenshots and the replays' pictures (and a writer for changed ones), and
// a probe that counts the frames a page draws.
"use strict";

const { spawn } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const zlib = require("node:zlib");
const { after, before } = require("node:test");
const puppeteer = require("puppeteer-core");
const { listen, sendFile } = require("./static.js");

// The folder of pages under test, set by scripts/test-web.sh.
const PAGES = process.env.GLOWFIELD_WEB_DIR || path.resolve(__dirname, "../../dist/glowfield-web");
const CHROMIUM = process.env.GLOWFIELD_CHROMIUM || "/usr/bin/chromium";
// Where the screenshots go, when set.
const SHOTS = process.env.GLOWFIELD_WEB_SHOTS || "";
// Generous: it only matters when something hangs.
const TIMEOUT_MS = 30000;

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".png": "image/png",
};

// Serves `dir` on 127.0.0.1 at a free port; resolves to { url, close }.
async function serve(dir = PAGES) {
  const server = await listen(http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    sendFile(res, dir, name === "/" ? "index.html" : name, TYPES);
  }));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  };
}

// Headless Chromium with WebGL on its software rasteriser; `extra` are more
// switches (such as --disable-3d-apis).
function launch(extra = []) {
  const args = [...extra, "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--no-default-browser-check", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding"];
  // Chromium's sandbox refuses to start as root; elsewhere it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, protocolTimeout: TIMEOUT_MS });
}

// For a test file: a server and a browser, started before its tests and
// ended after them. The returned object holds them as `server` and `browser`.
function session() {
  const s = { server: null, browser: null };
  before(async () => {
    s.server = await serve();
    s.browser = await launch();
  });
  after(async () => {
    if (s.browser) await s.browser.close();
    if (s.server) await s.server.close();
  });
  return s;
}

// Counts the draw calls of every WebGL context the page makes: SDL's renderer
// draws the texture once per presented frame. Without WebGL, SDL's software
// renderer puts each frame on a 2-D canvas with one putImageData.
function countDraws() {
  window.__glowfieldDraws = 0;
  const wrap = (proto) => {
    for (const name of ["drawArrays", "drawElements"]) {
      const real = proto[name];
      proto[name] = function (...a) {
        window.__glowfieldDraws += 1;
        return real.apply(this, a);
      };
    }
  };
  if (window.WebGLRenderingContext) wrap(WebGLRenderingContext.prototype);
  if (window.WebGL2RenderingContext) wrap(WebGL2RenderingContext.prototype);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    window.__glowfieldDraws += 1;
    return put.apply(this, a);
  };
}

// A new page at `url`, with the draw counter in place, the console and the
// page's errors collected. `viewport` is the size of the browser's view.
async function open(browser, url, viewport = { width: 700, height: 700 }) {
  const page = await browser.newPage();
  page.setDefaultTimeout(TIMEOUT_MS);
  await page.setViewport({ ...viewport, deviceScaleFactor: 1 });
  const consoleLines = [];
  const errors = [];
  page.on("console", (m) => consoleLines.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.evaluateOnNewDocument(countDraws);
  await page.goto(url, { waitUntil: "load" });
  return { page, consoleLines, errors };
}

// Waits until the page has drawn `n` more frames than it had when called.
async function frames(page, n) {
  const start = await page.evaluate(() => window.__glowfieldDraws);
  await page.waitForFunction((s, k) => window.__glowfieldDraws >= s + k, { polling: 10 }, start, n);
}

// Waits for the program to end; resolves to its exit status.
async function exitStatus(page) {
  await page.waitForFunction(() => document.body && document.body.dataset.exitStatus !== undefined);
  return Number(await page.evaluate(() => document.body.dataset.exitStatus));
}

// The text the program wrote to standard output, as the page shows it.
function output(page) {
  return page.$eval("#output", (e) => e.textContent);
}

// A screenshot of the top-left width x height of the page, decoded to
// { width, height, rgb(x, y) -> 0xRRGGBB }. Saved as NAME.png in
// GLOWFIELD_WEB_SHOTS when that is set.
async function capture(page, width, height, name) {
  const png = await page.screenshot({ type: "png", clip: { x: 0, y: 0, width, height } });
  if (SHOTS && name) {
    fs.mkdirSync(SHOTS, { recursive: true });
    fs.writeFileSync(path.join(SHOTS, `${name}.png`), png);
  }
  return decodePng(Buffer.from(png));
}

// A decoder for what Chromium writes: 8-bit RGB or RGBA, not interlaced.
function decodePng(buf) {
  const signature = "89504e470d0a1a0a";
  if (buf.subarray(0, 8).toString("hex") !== signature) throw new Error("not a PNG");
  let width = 0, height = 0, colourType = 0;
  const idat = [];
  for (let at = 8; at < buf.length;) {
    const length = buf.readUInt32BE(at);
    const type = buf.toString("latin1", at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8];
      colourType = data[9];
      if (depth !== 8 || (colourType !== 2 && colourType !== 6) || data[12] !== 0)
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colourType}, interlace ${data[12]}`);
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + length;
  }
  const bpp = colourType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? px[y * stride + i - bpp] : 0;
      const b = y > 0 ? px[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y > 0 ? px[(y - 1) * stride + i - bpp] : 0;
      let v = line[i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) >> 1; break;
        case 4: {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`bad PNG filter ${filter}`);
      }
      px[y * stride + i] = v & 0xff;
    }
  }
  return {
    width,
    height,
    rgb: (x, y) => {
      const i = y * stride + x * bpp;
      return (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
    },
    alpha: (x, y) => (bpp === 4 ? px[y * stride + x * bpp + 3] : 255),
  };
}

// PNG's CRC-32, over the chunk type and data.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// An 8-bit RGBA PNG of width x height, the pixel at (x, y) rgba(x, y) ->
// [r, g, b, a]: what a test writes in place of an expected picture.
function encodePng(width, height, rgba) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    const row = y * (width * 4 + 1);
    for (let x = 0; x < width; x++) Buffer.from(rgba(x, y)).copy(raw, row + 1 + x * 4);
  }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits a channel
  header[9] = 6; // RGBA
  return Buffer.concat([Buffer.from("89504e470d0a1a0a", "hex"), chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}

// --- real keys, through the DevTools protocol ------------------------------------------
const KEYS = {
  space: { key: " ", code: "Space", windowsVirtualKeyCode: 32, text: " " },
  w: { key: "w", code: "KeyW", windowsVirtualKeyCode: 87, text: "w" },
  s: { key: "s", code: "KeyS", windowsVirtualKeyCode: 83, text: "s" },
  n: { key: "n", code: "KeyN", windowsVirtualKeyCode: 78, text: "n" },
  up: { key: "ArrowUp", code: "ArrowUp", windowsVirtualKeyCode: 38 },
  down: { key: "ArrowDown", code: "ArrowDown", windowsVirtualKeyCode: 40 },
  escape: { key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 },
  left: { key: "ArrowLeft", code: "ArrowLeft", windowsVirtualKeyCode: 37 },
  right: { key: "ArrowRight", code: "ArrowRight", windowsVirtualKeyCode: 39 },
  backspace: { key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 },
  f9: { key: "F9", code: "F9", windowsVirtualKeyCode: 120 },
};

// The key that types `ch`: letters, digits, space and "!" (Shift+1).
function keyOf(ch) {
  if (/^[a-z]$/i.test(ch)) {
    const upper = ch.toUpperCase();
    return { key: ch, code: `Key${upper}`, windowsVirtualKeyCode: upper.charCodeAt(0), text: ch };
  }
  if (/^[0-9]$/.test(ch)) return { key: ch, code: `Digit${ch}`, windowsVirtualKeyCode: ch.charCodeAt(0), text: ch };
  if (ch === " ") return KEYS.space;
  if (ch === "!") return { key: "!", code: "Digit1", windowsVirtualKeyCode: 49, text: "!" };
  throw new Error(`no key types ${JSON.stringify(ch)}`);
}

async function keyboard(page) {
  const cdp = await page.createCDPSession();
  const send = (type, name, autoRepeat = false) => {
    const k = KEYS[name] || keyOf(name);
    return cdp.send("Input.dispatchKeyEvent",
      { type, ...k, nativeVirtualKeyCode: k.windowsVirtualKeyCode, autoRepeat });
  };
  return {
    down: (name) => send("keyDown", name),
    // The browser's own repeat of a key held down.
    repeat: (name) => send("keyDown", name, true),
    up: (name) => send("keyUp", name),
    // A press in a frame of its own and a release in the next.
    async press(name) {
      await send("keyDown", name);
      await frames(page, 2);
      await send("keyUp", name);
      await frames(page, 2);
    },
    // Down and up at once, as a quick typist's key: one press, one frame.
    async tap(name) {
      await send("keyDown", name);
      await send("keyUp", name);
    },
    async type(text) {
      for (const ch of text) {
        await send("keyDown", ch);
        await send("keyUp", ch);
        await frames(page, 1);
      }
    },
  };
}

// Runs a program of the web build through run-wasm.js, as CTest runs one,
// with `env` added to this process's environment; resolves to { status,
// stdout, stderr }.
function runWasm(program, args = [], env = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(__dirname, "run-wasm.js"), program, ...args],
      { env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "pipe"] });
    const out = [];
    const err = [];
    child.stdout.on("data", (d) => out.push(d));
    child.stderr.on("data", (d) => err.push(d));
    child.on("error", reject);
    child.on("close", (status) => resolve({
      status, stdout: Buffer.concat(out).toString(), stderr: Buffer.concat(err).toString(),
    }));
  });
}

// The replay kit's own lines ("glowfield: ...") in a program's standard
// error. Beside them a headless page with sound says that it has no audio
// device: SDL2's silent driver needs a thread, which a page has not.
const replayLines = (stderr) => stderr.split("\n").filter((line) => line.startsWith("glowfield:"));

const hex = (c) => "0x" + c.toString(16).padStart(6, "0");

module.exports = { PAGES, serve, launch, session, open, frames, exitStatus, output, capture, decodePng, encodePng, runWasm, replayLines, keyboard, hex };
