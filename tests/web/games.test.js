// Pong, Life, Plasma, Paint and Sprites in a real Chromium, played with real
// keys, text, clicks and the wheel sent through the DevTools protocol, and the
// list of examples. Every picture is worked out here, apart from the
// programs, and compared pixel by pixel: the Pong score after scripted
// points, a glider's cells after N steps, a frozen plasma frame against the
// formula for the number it shows, a brush stroke and typed text, the sprite
// count after Up and Down.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { describe, it } = require("node:test");
const { PAGES, capture, frames, hex, keyboard, open, session } = require("./support");

const rgb = (r, g, b) => (r << 16) | (g << 8) | b;
const TIMEOUT_MS = 20000;

const s = session();

// --- the built-in font, read from the framework's own glyph table ------------------
// draw/font.cpp holds one Glyph("...") of 5 x 8 characters for each of
// ' ' to '~', in order; '#' is a set pixel.
const GLYPHS = (() => {
  const source = fs.readFileSync(path.resolve(__dirname, "../../draw/font.cpp"), "utf8");
  const glyphs = [];
  for (const m of source.matchAll(/Glyph\(((?:\s*"[.#]{5}"){8})\)/g))
    glyphs.push([...m[1].matchAll(/"([.#]{5})"/g)].map((r) => r[1]));
  // The printable characters, then the box for anything else.
  assert.equal(glyphs.length, 0x7f - 0x20 + 1, "glyphs read from draw/font.cpp");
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

// The text drawn in `colour` in the `cells` character cells from (x, y) of
// a capture: each cell read as the glyph whose pixels are exactly those in
// that colour, "?" where none is.
function readText(shot, x, y, colour, cells) {
  let text = "";
  for (let i = 0; i < cells; i++) {
    const rows = [];
    for (let r = 0; r < 8; r++) {
      let row = "";
      for (let c = 0; c < 5; c++) row += shot.rgb(x + i * ADVANCE + c, y + r) === colour ? "#" : ".";
      rows.push(row);
    }
    const at = GLYPHS.findIndex((g) => g.every((row, r) => row === rows[r]));
    text += at >= 0 && at < GLYPHS.length - 1 ? String.fromCharCode(0x20 + at) : "?";
  }
  return text;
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
    // Keys held until the canvas shows the paddles where they should be,
    // however fast the frames come.
    const holdUntil = async (names, l, r, a, b) => {
      for (const n of names) await keys.down(n);
      await show(l, r, a, b);
      for (const n of names) await keys.up(n);
    };
    await show(PONG.middle, PONG.middle, 0, 0);

    // The first serve, right and down, passes under the right paddle.
    await keys.press("space");
    await show(PONG.middle, PONG.middle, 1, 0);
    // Both paddles held up until they stop at the top.
    await holdUntil(["w", "up"], 0, 0, 1, 0);
    // Left and up, into the left paddle and back past the right one.
    await keys.press("space");
    await show(0, 0, 2, 0, "example-pong");
    // Right and up, under the right paddle.
    await keys.press("space");
    await show(0, 0, 3, 0);
    // Left and down into the left paddle at the bottom; faster off each
    // paddle, it beats the left one on its way back: a point for the right.
    await holdUntil(["s"], PONG.bottom, 0, 3, 0);
    await keys.press("space");
    await show(PONG.bottom, 0, 3, 1);

    await keys.down("escape");
    await endsCleanly(page, errors);
  });
});

describe("pong's sound", () => {
  it("starts with the page's first click, and the game plays on the keys without a gamepad", async () => {
    const { page, errors } = await openGame("pong", 640, 480);
    await waitFor(page, pongWaiting(PONG.middle, PONG.middle, 0, 0), PONG.scale);
    // SDL2 keeps its Web Audio context on the module. A desktop browser holds
    // it until the user does something on the page; headless Chromium lets
    // pages play at once, so the test holds it as they would.
    const state = () =>
      page.evaluate(() => {
        const audio = window.Module.SDL2 && window.Module.SDL2.audioContext;
        return audio ? audio.state : "no audio context";
      });
    assert.notEqual(await state(), "no audio context");
    await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
    assert.equal(await state(), "suspended", "held before the first click");
    await page.mouse.click(320, 240);
    await page.waitForFunction(() => window.Module.SDL2.audioContext.state === "running",
      { timeout: TIMEOUT_MS });
    const keys = await keyboard(page);
    await keys.press("space");
    await waitFor(page, pongWaiting(PONG.middle, PONG.middle, 1, 0), PONG.scale);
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

// The program ended with status 0 and the page reported no error; the page goes.
async function endsCleanly(page, errors) {
  assert.equal(await exitStatusOf(page), 0);
  assert.deepEqual(errors, []);
  await page.close();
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
    await endsCleanly(page, errors);
  });
});

// Captures until `check` of a capture is "" (then resolves to the capture);
// fails with what it said last when the time allowed runs out.
async function until(page, width, height, check, name) {
  const deadline = Date.now() + TIMEOUT_MS;
  for (;;) {
    const shot = await capture(page, width, height);
    const wrong = check(shot);
    if (!wrong) {
      if (name) await capture(page, width, height, name);
      return shot;
    }
    if (Date.now() > deadline) assert.fail(wrong);
    await frames(page, 1);
  }
}

// --- Plasma --------------------------------------------------------------------------------
// The waves and the colours, written out once more.
const wave = (phase) => {
  const i = phase & 255, p = i % 128, bump = Math.floor((p * (128 - p)) / 33);
  return i < 128 ? 128 + bump : 127 - bump;
};
function plasmaAt(x, y, t) {
  const v = Math.floor((wave(x + 2 * t) + wave(2 * y - 3 * t) + wave(Math.floor((x + y) / 2) + t) +
    wave(wave(Math.floor(x / 2) + t) + y)) / 4);
  return rgb(wave(v + t), wave(v + 85), wave(2 * v + 170));
}
const WHITE = rgb(255, 255, 255);

// The frame a capture says it is, and "" when it is that frame at every
// pixel outside the readout's box and black or white inside it.
function plasmaFrame(shot) {
  const m = /^frame ([0-9]{1,10}) *$/.exec(readText(shot, 4, 2, WHITE, 17));
  if (!m) return { frame: -1, wrong: `no frame number in '${readText(shot, 4, 2, WHITE, 17)}'` };
  const t = Number(m[1]);
  const wrong = [];
  let count = 0;
  for (let y = 0; y < 480; y++) {
    for (let x = 0; x < 640; x++) {
      const got = shot.rgb(x, y);
      const inBox = x < 120 && y < 20;
      const want = inBox ? (got === WHITE ? WHITE : 0) : plasmaAt(x, y, t);
      if (got !== want && count++ < 4) wrong.push(`(${x}, ${y}) is ${hex(got)} not ${hex(want)}`);
    }
  }
  return { frame: t, wrong: count ? `${count} pixels differ from frame ${t}: ${wrong.join("; ")}` : "" };
}

describe("plasma", () => {
  it("P freezes a frame that is the formula for its number, the arrows step it", async () => {
    const { page, errors } = await openGame("plasma", 640, 480);
    const keys = await keyboard(page);
    const frameShown = async (want, name) => {
      let shown = -1;
      await until(page, 640, 480, (shot) => {
        const f = plasmaFrame(shot);
        shown = f.frame;
        if (f.wrong) return f.wrong;
        return want === undefined || f.frame === want ? "" : `frame ${f.frame}, not ${want}`;
      }, name);
      return shown;
    };
    const first = await frameShown();
    assert.ok(first >= 0);

    await keys.tap("p");
    // Frozen: the same frame on two looks some frames apart.
    let frozen = await frameShown();
    for (;;) {
      await frames(page, 10);
      const again = await frameShown();
      if (again === frozen) break;
      frozen = again;
    }
    await frames(page, 20);
    assert.equal(await frameShown(), frozen);

    await keys.tap("right");
    await frameShown(frozen + 1);
    await keys.tap("right");
    await frameShown(frozen + 2);
    await keys.tap("left");
    await frameShown(frozen + 1, "example-plasma");
    // P again: it runs on from there.
    await keys.tap("p");
    await until(page, 640, 480, (shot) => {
      const f = plasmaFrame(shot);
      return f.wrong || (f.frame > frozen + 1 ? "" : `still frame ${f.frame}`);
    });

    await keys.tap("escape");
    await endsCleanly(page, errors);
  });
});

// --- Paint ---------------------------------------------------------------------------------
const PAINT = {
  width: 640, canvasHeight: 456, statusX: 22, statusY: 469,
  paper: rgb(255, 255, 255), bar: rgb(40, 42, 54), status: rgb(235, 235, 240), cursor: rgb(128, 128, 128),
  black: rgb(20, 20, 20), red: rgb(220, 40, 40),
};
const paintStatus = (tool, size) => `${tool.padEnd(9)}  size ${String(size).padEnd(2)}  `;

// Distance from the centre of pixel (x, y) to the segment a-b.
function distance(x, y, [ax, ay], [bx, by]) {
  const dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const t = length2 === 0 ? 0 : Math.min(1, Math.max(0, ((x - ax) * dx + (y - ay) * dy) / length2));
  return Math.hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// "" when every canvas pixel is one `allowed(x, y)` lists.
function canvasDifferences(shot, allowed) {
  const wrong = [];
  let count = 0;
  for (let y = 0; y < PAINT.canvasHeight; y++) {
    for (let x = 0; x < PAINT.width; x++) {
      const ok = allowed(x, y);
      const got = shot.rgb(x, y);
      if (!ok.includes(got) && count++ < 6) wrong.push(`(${x}, ${y}) is ${hex(got)} not ${ok.map(hex).join(" or ")}`);
    }
  }
  return count ? `${count} pixels differ: ${wrong.join("; ")}` : "";
}

describe("paint", () => {
  it("a fast brush stroke has no gaps, and typed text lands on the canvas", async () => {
    const { page, errors } = await openGame("paint", 640, 480);
    const keys = await keyboard(page);
    const statusReads = (text) => (shot) => {
      const shown = readText(shot, PAINT.statusX, PAINT.statusY, PAINT.status, text.length);
      return shown === text ? "" : `status reads '${shown}', not '${text}'`;
    };
    const pixelIs = (x, y, c) => (shot) => (shot.rgb(x, y) === c ? "" : `(${x}, ${y}) is ${hex(shot.rgb(x, y))}`);
    const shows = (check) => until(page, 640, 480, check);
    await shows((shot) => canvasDifferences(shot, () => [PAINT.paper]) || statusReads(paintStatus("brush", 4))(shot));

    // Red, and the wheel turned up six steps on the bar: radius 10.
    await keys.tap("2");
    await page.mouse.move(630, 475);
    for (let i = 0; i < 6; i++) {
      await page.mouse.wheel({ deltaY: -100 });
      await frames(page, 2);
    }
    await shows(statusReads(paintStatus("brush", 10)));

    // Across most of the canvas between two frames.
    const path = [[60, 60], [580, 400]];
    await page.mouse.move(...path[0]);
    await page.mouse.down();
    await shows(pixelIs(...path[0], PAINT.red));
    await page.mouse.move(...path[1]);
    await shows(pixelIs(...path[1], PAINT.red));
    await page.mouse.up();
    await keys.tap("x");
    // Inked within r - 1.5 of the path, paper beyond r + 1.5, either between.
    const stroke = (x, y) => {
      const d = distance(x, y, ...path);
      return d <= 10 - 1.5 ? [PAINT.red] : d <= 10 + 1.5 ? [PAINT.paper, PAINT.red] : [PAINT.paper];
    };
    await shows((shot) => canvasDifferences(shot, stroke));

    // Black text below the stroke: clicked, typed, ended with Escape.
    await keys.tap("1");
    await frames(page, 2);
    await page.mouse.click(60, 380);
    await shows(pixelIs(60, 387, PAINT.cursor));
    const text = "Glowfield web 2 sl!";
    await keys.type(text);
    await keys.tap("escape");
    await page.mouse.move(630, 475);
    const label = picture(PAINT.width, PAINT.canvasHeight, -1);
    label.text(60, 380, text, PAINT.black);
    await until(page, 640, 480, (shot) => canvasDifferences(shot, (x, y) =>
      label.at(x, y) === PAINT.black ? [PAINT.black] : stroke(x, y)), "example-paint");

    // Escape once more: the end.
    await keys.tap("escape");
    await endsCleanly(page, errors);
  });
});

// --- Sprites -------------------------------------------------------------------------------
describe("sprites", () => {
  it("shows one sprite more or fewer a press of Up or Down, and none once Down is held", async () => {
    const { page, errors } = await openGame("sprites", 640, 480);
    const keys = await keyboard(page);
    const background = rgb(14, 18, 34);
    const countReads = (n) => (shot) => {
      const want = `sprites: ${n}  `;
      const shown = readText(shot, 4, 2, WHITE, want.length);
      return shown === want ? "" : `the bar reads '${shown}', not '${want}'`;
    };
    // The field below the bar: how many pixels are not its background.
    const marked = (shot) => {
      let n = 0;
      for (let y = 12; y < 480; y++) for (let x = 0; x < 640; x++) n += shot.rgb(x, y) !== background;
      return n;
    };
    const shot = await until(page, 640, 480, countReads(200), "example-sprites");
    assert.ok(marked(shot) > 0, "sprites on the field");

    for (const n of [201, 202, 203]) {
      await keys.tap("up");
      await until(page, 640, 480, countReads(n));
    }
    await keys.tap("down");
    await until(page, 640, 480, countReads(202));

    // Down held: one fewer a frame, down to none, and an empty field.
    await keys.down("down");
    await until(page, 640, 480, (s2) => countReads(0)(s2) || (marked(s2) === 0 ? "" : `${marked(s2)} pixels marked`));
    await keys.up("down");

    await keys.tap("escape");
    await endsCleanly(page, errors);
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
      assert.ok(fs.existsSync(path.join(PAGES, `glowfield-${name}.wasm`)), `glowfield_${name}.wasm is in the pages`);
    }
    assert.equal(await page.$eval("#program", (a) => a.getAttribute("href")), "index.html");
    assert.deepEqual(errors, []);
    await page.close();
  });
});
