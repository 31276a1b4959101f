// Pong and Life in a real Chromium, played with real keys and clicks sent
// through the DevTools protocol, and the list of examples. Every picture is
// worked out here, apart from the programs, and compared at every pixel:
// the Pong score after scripted points, a glider's cells after N steps.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { describe, it } = require("node:test");
const { PAGES, capture, frames, hex, open, session } = require("./support");

const rgb = (r, g, b) => (r << 16) | (g << 8) | b;
const TIMEOUT_MS = 20000;

const s = session();

// --- the built-in font, read from the framework's own glyph table ------------------
// geometry/font.cpp holds one Glyph("...") of 5 x 8 characters for each of
// ' ' to '~', in order; '#' is a set pixel.
const GLYPHS = (() => {
  const source = fs.readFileSync(path.resolve(__dirname, "../../geometry/font.cpp"), "utf8");
  const glyphs = [];
  for (const m of source.matchAll(/Glyph\(((?:\s*"[.#]{5}"){8})\)/g))
    glyphs.push([...m[1].matchAll(/"([.#]{5})"/g)].map((r) => r[1]));
  // The printable characters, then the box for anything else.
  assert.equal(glyphs.length, 0x7f - 0x20 + 1, "glyphs read from geometry/font.cpp");
  return glyphs;
})();
const ADVANCE = 6;
const textWidth = (text) => text.length * ADVANCE;

// A picture of width x height, filled with `colour`.
function picture(width, height, colour) {
  const px = new Int32Array(width * height).fill(colour);
  return {
    width,
    height,
    at: (x, y) => px[y * width + x],
    set: (x, y, c) => {
      if (x >= 0 && y >= 0 && x < width && y < height) px[y * width + x] = c;
    },
    fill(x0, y0, x1, y1, c) {
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) this.set(x, y, c);
    },
    text(x, y, text, c) {
      for (const ch of text) {
        const code = ch.charCodeAt(0);
        const rows = GLYPHS[code >= 0x20 && code < 0x7f ? code - 0x20 : GLYPHS.length - 1];
        rows.forEach((row, r) => {
          for (let col = 0; col < 5; col++) if (row[col] === "#") this.set(x + col, y + r, c);
        });
        x += ADVANCE;
      }
    },
  };
}

// Where a capture of the canvas differs from `expected` shown `scale` times
// its size: "" when nowhere.
function differences(expected, scale, shot) {
  const wrong = [];
  let count = 0;
  for (let y = 0; y < expected.height * scale; y++) {
    for (let x = 0; x < expected.width * scale; x++) {
      const want = expected.at(Math.floor(x / scale), Math.floor(y / scale));
      const got = shot.rgb(x, y);
      if (got !== want && count++ < 4) wrong.push(`(${x}, ${y}) is ${hex(got)} not ${hex(want)}`);
    }
  }
  return count ? `${count} pixels differ: ${wrong.join("; ")}` : "";
}

// Captures the canvas until it shows `expected`; fails with the last
// differences when it does not within the time allowed.
async function waitFor(page, expected, scale, name) {
  const deadline = Date.now() + TIMEOUT_MS;
  let last = "";
  for (;;) {
    const shot = await capture(page, expected.width * scale, expected.height * scale);
    last = differences(expected, scale, shot);
    if (!last) {
      if (name) await capture(page, expected.width * scale, expected.height * scale, name);
      return;
    }
    if (Date.now() > deadline) assert.fail(last);
    await frames(page, 1);
  }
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
};

async function keyboard(page) {
  const cdp = await page.createCDPSession();
  const send = (type, name) => {
    const k = KEYS[name];
    return cdp.send("Input.dispatchKeyEvent", { type, ...k, nativeVirtualKeyCode: k.windowsVirtualKeyCode });
  };
  return {
    down: (name) => send("keyDown", name),
    up: (name) => send("keyUp", name),
    // A press in a frame of its own and a release in the next.
    async press(name) {
      await send("keyDown", name);
      await frames(page, 2);
      await send("keyUp", name);
      await frames(page, 2);
    },
  };
}

async function openGame(name, width, height) {
  const opened = await open(s.browser, `${s.server.url}${name}.html`, { width, height: height + 40 });
  await frames(opened.page, 2);
  assert.deepEqual(await opened.page.$eval("#canvas", (c) => [c.width, c.height]), [width, height]);
  return opened;
}

// --- Pong --------------------------------------------------------------------------------
const PONG = {
  width: 320, height: 240, scale: 2, paddle: 32,
  background: rgb(10, 14, 30), net: rgb(60, 70, 100), paddleColour: rgb(240, 240, 240),
  ball: rgb(255, 210, 60), score: rgb(200, 210, 255), hint: rgb(120, 130, 160),
};
PONG.middle = (PONG.height - PONG.paddle) / 2;
PONG.bottom = PONG.height - PONG.paddle;

// The screen between points: both paddles' tops and the score.
function pongWaiting(leftY, rightY, leftScore, rightScore) {
  const p = picture(PONG.width, PONG.height, PONG.background);
  for (let y = 0; y < PONG.height; y += 8) p.fill(159, y, 161, y + 4, PONG.net);
  p.fill(12, leftY, 16, leftY + PONG.paddle, PONG.paddleColour);
  p.fill(304, rightY, 308, rightY + PONG.paddle, PONG.paddleColour);
  p.fill(158, 118, 162, 122, PONG.ball);
  const left = String(leftScore);
  p.text(144 - textWidth(left), 8, left, PONG.score);
  p.text(176, 8, String(rightScore), PONG.score);
  const hint = "Space: serve";
  p.text((PONG.width - textWidth(hint)) / 2, 224, hint, PONG.hint);
  return p;
}

describe("pong", () => {
  it("scores the scripted points, the rally that speeds up included, and Escape ends it", async () => {
    const { page, errors } = await openGame("pong", 640, 480);
    const keys = await keyboard(page);
    const show = (l, r, a, b, name) => waitFor(page, pongWaiting(l, r, a, b), PONG.scale, name);
    const hold = async (names, ms) => {
      for (const n of names) await keys.down(n);
      await new Promise((done) => setTimeout(done, ms));
      for (const n of names) await keys.up(n);
    };
    await show(PONG.middle, PONG.middle, 0, 0);

    // The first serve, right and down, passes under the right paddle.
    await keys.press("space");
    await show(PONG.middle, PONG.middle, 1, 0);
    // Both paddles held up until they stop at the top.
    await hold(["w", "up"], 1500);
    await show(0, 0, 1, 0);
    // Left and up, into the left paddle and back past the right one.
    await keys.press("space");
    await show(0, 0, 2, 0, "example-pong");
    // Right and up, under the right paddle.
    await keys.press("space");
    await show(0, 0, 3, 0);
    // Left and down into the left paddle at the bottom; faster off each
    // paddle, it beats the left one on its way back: a point for the right.
    await hold(["s"], 1500);
    await show(PONG.bottom, 0, 3, 0);
    await keys.press("space");
    await show(PONG.bottom, 0, 3, 1);

    await keys.down("escape");
    assert.equal(await exitStatusOf(page), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

async function exitStatusOf(page) {
  await page.waitForFunction(() => document.body.dataset.exitStatus !== undefined);
  return Number(await page.evaluate(() => document.body.dataset.exitStatus));
}

// --- Life ----------------------------------------------------------------------------------
const LIFE = { width: 80, height: 60, scale: 8, live: rgb(120, 230, 140), dead: rgb(16, 20, 28) };
const key = (x, y) => `${x},${y}`;

// The rules once more, on the wrapping board, apart from the game's.
function generation(cells) {
  const next = new Set();
  for (let y = 0; y < LIFE.height; y++) {
    for (let x = 0; x < LIFE.width; x++) {
      let n = 0;
      for (let dy = -1; dy <= 1; dy++)
        for (let dx = -1; dx <= 1; dx++)
          if (dx || dy) n += cells.has(key((x + dx + LIFE.width) % LIFE.width, (y + dy + LIFE.height) % LIFE.height));
      if (n === 3 || (n === 2 && cells.has(key(x, y)))) next.add(key(x, y));
    }
  }
  return next;
}

function glider(x, y) {
  return [[1, 0], [2, 1], [0, 2], [1, 2], [2, 2]].map(([dx, dy]) => [(x + dx) % LIFE.width, (y + dy) % LIFE.height]);
}

function board(cells) {
  const p = picture(LIFE.width, LIFE.height, LIFE.dead);
  for (const c of cells) {
    const [x, y] = c.split(",").map(Number);
    p.set(x, y, LIFE.live);
  }
  return p;
}

describe("life", () => {
  it("steps a clicked glider across both edges, one generation a press of N", async () => {
    const { page, errors } = await openGame("life", 640, 480);
    const keys = await keyboard(page);
    const show = (cells, name) => waitFor(page, board(cells), LIFE.scale, name);
    await show(new Set());

    let cells = new Set();
    for (const [x, y] of glider(76, 56)) {
      await page.mouse.click(x * LIFE.scale + LIFE.scale / 2, y * LIFE.scale + LIFE.scale / 2);
      cells.add(key(x, y));
      await show(cells);
    }
    for (let n = 1; n <= 8; n++) {
      await keys.press("n");
      cells = generation(cells);
      await show(cells, n === 8 ? "example-life" : undefined);
    }
    // Two cells right and down, over both edges: the reference agrees.
    assert.deepEqual([...cells].sort(), glider(78, 58).map(([x, y]) => key(x, y)).sort());
    assert.ok(cells.has(key(0, 0)));

    await keys.down("escape");
    assert.equal(await exitStatusOf(page), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

// --- the list of examples ----------------------------------------------------------------
describe("examples.html", () => {
  it("links every example's page, each with its picture, and the program's page", async () => {
    const examples = ["lines", "boxes", "pong", "life", "plasma", "paint", "sprites"];
    const { page, errors } = await open(s.browser, `${s.server.url}examples.html`);
    const links = await page.$$eval("#examples a", (as) => as.map((a) => {
      const img = a.querySelector("img");
      return { href: a.getAttribute("href"), src: img && img.getAttribute("src"), loaded: !!img && img.complete && img.naturalWidth > 0 };
    }));
    assert.deepEqual(links.map((l) => l.href).sort(), examples.map((e) => `${e}.html`).sort());
    for (const l of links) {
      const name = l.href.replace(/\.html$/, "");
      assert.equal(l.src, `example-${name}.png`);
      assert.ok(l.loaded, `the picture of ${name} loads`);
      // The picture is the one in docs/, and the page it links is there.
      assert.ok(fs.readFileSync(path.join(PAGES, l.src)).equals(
        fs.readFileSync(path.resolve(__dirname, `../../docs/example-${name}.png`))), `${l.src} is docs/${l.src}`);
      assert.ok(fs.existsSync(path.join(PAGES, l.href)), `${l.href} is in the pages`);
      assert.ok(fs.existsSync(path.join(PAGES, `glowfield_${name}.wasm`)), `glowfield_${name}.wasm is in the pages`);
    }
    assert.equal(await page.$eval("#program", (a) => a.getAttribute("href")), "index.html");
    assert.deepEqual(errors, []);
    await page.close();
  });
});
