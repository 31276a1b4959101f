// Pages built from the web zip's sdk/ alone, as a user builds them
// (tests/web/zip_sdk_test.sh builds and serves them with README.txt's
// lines): the starter and a game of the test's own (sdk_program/) show the
// exact picture their code draws, follow real mouse and key events sent
// through the DevTools protocol, and end with status 0 on Escape. Then what
// a page says when it cannot run as it should: opened from file://, its
// .wasm missing or not WebAssembly, its script or assets missing, a browser
// without WebGL.
//
// Environment: GLOWFIELD_SDK_STARTER_URL and GLOWFIELD_SDK_TILES_URL, the
// served folders of the two builds; GLOWFIELD_SDK_BROKEN_URL, a copy of the
// game's folder with tiles.wasm missing, junk.wasm in place of another, and
// pages whose script or packed assets are missing; GLOWFIELD_SDK_ZIP, the unpacked zip (for its pages from file://).
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { after, before, describe, it } = require("node:test");
const { capture, exitStatus, frames, hex, launch, open, output } = require("./support");

const STARTER = process.env.GLOWFIELD_SDK_STARTER_URL;
const TILES = process.env.GLOWFIELD_SDK_TILES_URL;
const BROKEN = process.env.GLOWFIELD_SDK_BROKEN_URL;
const ZIP = process.env.GLOWFIELD_SDK_ZIP;
if (!STARTER || !TILES || !BROKEN || !ZIP) throw new Error("run by tests/web/zip_sdk_test.sh");

const rgb = (r, g, b) => (r << 16) | (g << 8) | b;

// A picture worked out from what a program's code says: width x height of
// 0xRRGGBB, every pixel set explicitly.
function picture(width, height, colour) {
  const px = new Array(width * height).fill(colour);
  return {
    width,
    height,
    set(x, y, c) {
      if (x >= 0 && y >= 0 && x < width && y < height) px[y * width + x] = c;
    },
    at: (x, y) => px[y * width + x],
  };
}

// "" when the shot shows `want` at every pixel, else how many differ and the
// first few.
function differences(want, shot) {
  const wrong = [];
  let count = 0;
  for (let y = 0; y < want.height; y++) {
    for (let x = 0; x < want.width; x++) {
      const got = shot.rgb(x, y);
      if (got !== want.at(x, y)) {
        count++;
        if (wrong.length < 8) wrong.push(`(${x}, ${y}): got ${hex(got)}, expected ${hex(want.at(x, y))}`);
      }
    }
  }
  return count === 0 ? "" : `${count} of ${want.width * want.height} pixels differ:\n${wrong.join("\n")}`;
}

// Waits (a few seconds at most) until the canvas shows `want`.
async function shows(page, want, name) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const last = differences(want, await capture(page, want.width, want.height, name));
    if (!last) return;
    if (Date.now() > deadline) assert.fail(last);
    await frames(page, 1);
  }
}

// The starter's window with the pointer at (mx, my), from its main.cpp.
function starter(mx, my, held) {
  const p = picture(640, 480, rgb(24, 28, 40));
  for (let x = 0; x < 640; x++) {
    p.set(x, 0, rgb(200, 200, 210));
    p.set(x, 479, rgb(200, 200, 210));
  }
  for (let y = 0; y < 480; y++) {
    p.set(0, y, rgb(200, 200, 210));
    p.set(639, y, rgb(200, 200, 210));
  }
  for (let y = 40; y < 160; y++) for (let x = 40; x < 240; x++) p.set(x, y, rgb(220, 80, 60));
  for (let i = 0; i <= 200; i++) p.set(40 + i, 440 - i, rgb(80, 200, 120));
  for (let x = 300; x <= 600; x++) p.set(x, 400, rgb(250, 200, 50));
  for (let y = my - 4; y <= my + 4; y++) {
    for (let x = mx - 4; x <= mx + 4; x++) {
      const edge = x === mx - 4 || x === mx + 4 || y === my - 4 || y === my + 4;
      if (held || edge) p.set(x, y, 0xffffff);
    }
  }
  return p;
}

// The game's picture, from sdk_program/main.cpp: its tile (the PNG in its
// assets, pixel (x, y) = (16x, 20y, 200)) three times on the ground.
function tiles(red) {
  const p = picture(200, 150, red ? rgb(200, 30, 30) : rgb(10, 20, 60));
  for (let i = 0; i < 3; i++) {
    for (let y = 0; y < 12; y++) for (let x = 0; x < 16; x++) p.set(20 + 40 * i + x, 30 + 20 * i + y, rgb(16 * x, 20 * y, 200));
  }
  return p;
}

const KEYS = {
  space: { key: " ", code: "Space", windowsVirtualKeyCode: 32, nativeVirtualKeyCode: 32, text: " " },
  escape: { key: "Escape", code: "Escape", windowsVirtualKeyCode: 27, nativeVirtualKeyCode: 27 },
};
// A key pressed and released as DevTools input events: released a few
// frames later, or at once when the program is to end on it.
async function press(page, name, { ends = false } = {}) {
  const cdp = await page.createCDPSession();
  await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", ...KEYS[name] });
  if (!ends) await frames(page, 2);
  await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...KEYS[name] });
  await cdp.detach();
}

// The one line a page says about why it cannot run as it should.
const status = (page) => page.$eval("#status", (e) => e.textContent);
// Whether the canvas is shown: a page that cannot run at all hides it.
const canvasShown = (page) => page.$eval("#canvas", (c) => getComputedStyle(c).display !== "none");

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
});

describe("the starter, built from the sdk", () => {
  it("draws its shapes, follows the mouse, fills the square while held, and ends on Escape", async () => {
    const { page, errors } = await open(browser, STARTER + "starter.html", { width: 640, height: 520 });
    await frames(page, 2);
    assert.deepEqual(await page.$eval("#canvas", (c) => [c.width, c.height]), [640, 480]);
    await shows(page, starter(0, 0, false), "sdk-starter");
    for (const [x, y] of [[320, 240], [100, 100], [638, 478]]) {
      await page.mouse.move(x, y);
      await shows(page, starter(x, y, false));
    }
    await page.mouse.move(200, 300);
    await page.mouse.down();
    await shows(page, starter(200, 300, true), "sdk-starter-held");
    await page.mouse.up();
    await shows(page, starter(200, 300, false));
    assert.equal(await status(page), "");
    await press(page, "escape", { ends: true });
    assert.equal(await exitStatus(page), 0);
    assert.equal(await output(page), "");
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe("a game of its own, built from the sdk", () => {
  it("draws the PNG its assets carry, and each Space press turns the ground", async () => {
    const { page, errors } = await open(browser, TILES, { width: 200, height: 200 });
    await frames(page, 2);
    assert.deepEqual(await page.$eval("#canvas", (c) => [c.width, c.height]), [200, 150]);
    await shows(page, tiles(false), "sdk-tiles");
    await press(page, "space");
    await shows(page, tiles(true), "sdk-tiles-red");
    await press(page, "space");
    await shows(page, tiles(false));
    await press(page, "escape", { ends: true });
    assert.equal(await exitStatus(page), 0);
    assert.equal(await output(page), "");
    assert.equal(await status(page), "");
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe("a page that cannot run as it should says why, in one line", () => {
  for (const name of ["index.html", "lines.html"]) {
    it(`the zip's ${name} opened from file:// says it must be served over HTTP, and how`, async () => {
      const { page } = await open(browser, pathToFileURL(path.join(ZIP, name)).href);
      const text = await page.evaluate(() => document.body.innerText);
      const line = await status(page);
      assert.match(line, /must be served over HTTP/);
      assert.ok(line.includes("python3 -m http.server 8000 --bind 127.0.0.1"), line);
      assert.ok(line.includes(`http://127.0.0.1:8000/${name}`), line);
      assert.ok(text.includes(line), "the line is in the page's text");
      assert.equal(await canvasShown(page), false);
      await page.close();
    });
  }

  it("a page whose .wasm is missing names it and the server's answer", async () => {
    const { page } = await open(browser, BROKEN + "missing.html");
    await page.waitForFunction(() => document.getElementById("status").textContent !== "");
    assert.equal(await status(page), "Could not load tiles.wasm: the server answered 404 File not found");
    assert.equal(await canvasShown(page), false);
    await page.close();
  });

  it("a page whose .wasm is not WebAssembly says so", async () => {
    const { page } = await open(browser, BROKEN + "junk.html");
    await page.waitForFunction(() => document.getElementById("status").textContent !== "");
    assert.match(await status(page), /^Could not load junk\.wasm: it is not a WebAssembly module this page can run \(/);
    assert.equal(await canvasShown(page), false);
    await page.close();
  });

  it("a page whose script is missing names it", async () => {
    const { page } = await open(browser, BROKEN + "nojs.html");
    await page.waitForFunction(() => document.getElementById("status").textContent !== "");
    assert.equal(await status(page), "Could not load gone.js: the server did not send it (is it beside this page?)");
    assert.equal(await canvasShown(page), false);
    await page.close();
  });

  it("a page whose packed assets are missing names the file", async () => {
    const { page } = await open(browser, BROKEN + "nodata.html");
    await page.waitForFunction(() => document.getElementById("status").textContent !== "");
    assert.match(await status(page), /^Could not start nodata\.js: .*gone\.data$/);
    assert.equal(await canvasShown(page), false);
    assert.equal(await output(page), "");
    await page.close();
  });

  it("without WebGL the starter says so and draws the same picture through the 2-D canvas", async () => {
    const plain = await launch(["--disable-3d-apis"]);
    try {
      const { page, errors } = await open(plain, STARTER + "starter.html", { width: 640, height: 560 });
      assert.equal(await page.evaluate(() => !!document.createElement("canvas").getContext("webgl")), false);
      await frames(page, 2);
      assert.match(await status(page), /^This browser has no WebGL .*: drawing through the 2-D canvas instead/);
      assert.equal(await canvasShown(page), true);
      await shows(page, starter(0, 0, false), "sdk-starter-2d");
      await page.mouse.move(320, 240);
      await shows(page, starter(320, 240, false));
      assert.equal(await output(page), "");
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      await plain.close();
    }
  });
});
