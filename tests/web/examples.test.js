// The two examples in a real Chromium, driven with real mouse events sent
// through the DevTools protocol (press, move, release): what a drag draws
// must appear where the drag put it, and the right button must wipe (lines)
// or outline (boxes) as on the desktop.
"use strict";

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const { capture, frames, hex, open, session } = require("./support");

const W = 640;
const H = 480;
const rgb = (r, g, b) => (r << 16) | (g << 8) | b;

// The examples' colours.
const LINES = { background: rgb(16, 24, 48), border: rgb(90, 110, 160), ink: rgb(255, 210, 60) };
const BOXES = {
  background: rgb(240, 236, 226),
  border: rgb(60, 60, 60),
  palette: [rgb(220, 60, 50), rgb(40, 140, 220)],
};

const s = session();

async function openExample(name) {
  const opened = await open(s.browser, `${s.server.url}${name}.html`, { width: W, height: H + 40 });
  await frames(opened.page, 2);
  const size = await opened.page.$eval("#canvas", (c) => [c.width, c.height]);
  assert.deepEqual(size, [W, H]);
  return opened;
}

// A drag with `button` from one point to another, each step in a frame of
// its own: the press, a few moves, the release.
async function drag(page, button, [x0, y0], [x1, y1]) {
  await page.mouse.move(x0, y0);
  await frames(page, 2);
  await page.mouse.down({ button });
  await frames(page, 2);
  for (let i = 1; i <= 4; i++) {
    await page.mouse.move(x0 + ((x1 - x0) * i) / 4, y0 + ((y1 - y0) * i) / 4);
    await frames(page, 2);
  }
  await page.mouse.up({ button });
  await frames(page, 3);
}

// The pixels of `shot` that are neither background nor border, as a map
// from colour to a list of [x, y].
function marks(shot, background, border) {
  const found = new Map();
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const c = shot.rgb(x, y);
      const edge = x === 0 || y === 0 || x === W - 1 || y === H - 1;
      if (edge ? c === border : c === background) continue;
      if (!found.has(c)) found.set(c, []);
      found.get(c).push([x, y]);
    }
  }
  return found;
}

function describeMarks(found) {
  return [...found].map(([c, pts]) => `${hex(c)} x ${pts.length}, first ${JSON.stringify(pts.slice(0, 3))}`).join("; ");
}

// A line from (x0, y0) to (x1, y1) with |slope| <= 1 and x0 < x1: one pixel
// in each column between them, each at most half a pixel from the true line.
function assertLine(points, [x0, y0], [x1, y1]) {
  const byColumn = new Map();
  for (const [x, y] of points) {
    assert.ok(x >= x0 && x <= x1, `ink at (${x}, ${y}) outside columns ${x0}..${x1}`);
    assert.ok(!byColumn.has(x), `two ink pixels in column ${x}`);
    byColumn.set(x, y);
  }
  assert.equal(byColumn.size, x1 - x0 + 1, "one ink pixel per column");
  assert.equal(byColumn.get(x0), y0, "starts where the press was");
  assert.equal(byColumn.get(x1), y1, "ends where the release was");
  for (const [x, y] of byColumn) {
    const ideal = y0 + ((y1 - y0) * (x - x0)) / (x1 - x0);
    assert.ok(Math.abs(y - ideal) <= 0.5, `column ${x}: y ${y}, line at ${ideal}`);
  }
}

describe("lines", () => {
  it("draws the dragged line, then the right button wipes the picture", async () => {
    const { page, errors } = await openExample("lines");
    let found = marks(await capture(page, W, H), LINES.background, LINES.border);
    assert.equal(found.size, 0, `empty picture expected: ${describeMarks(found)}`);

    await drag(page, "left", [100, 100], [300, 200]);
    found = marks(await capture(page, W, H, "example-lines"), LINES.background, LINES.border);
    assert.deepEqual([...found.keys()].map(hex), [hex(LINES.ink)], describeMarks(found));
    assertLine(found.get(LINES.ink), [100, 100], [300, 200]);

    // A second line, dragged from right to left, joins the first.
    await drag(page, "left", [600, 400], [200, 300]);
    found = marks(await capture(page, W, H), LINES.background, LINES.border);
    const ink = found.get(LINES.ink) || [];
    assert.deepEqual([...found.keys()].map(hex), [hex(LINES.ink)], describeMarks(found));
    // The first stays above y = 200, the second below y = 300.
    assertLine(ink.filter(([, y]) => y < 250), [100, 100], [300, 200]);
    assertLine(ink.filter(([, y]) => y >= 250), [200, 300], [600, 400]);

    await page.mouse.click(320, 240, { button: "right" });
    await frames(page, 3);
    found = marks(await capture(page, W, H), LINES.background, LINES.border);
    assert.equal(found.size, 0, `wiped picture expected: ${describeMarks(found)}`);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe("boxes", () => {
  it("fills a left-dragged box and outlines a right-dragged one, corners included", async () => {
    const { page, errors } = await openExample("boxes");
    await drag(page, "left", [50, 60], [200, 150]);
    // Dragged up and to the left.
    await drag(page, "right", [400, 300], [300, 200]);
    const shot = await capture(page, W, H, "example-boxes");

    const expected = (x, y) => {
      if (x === 0 || y === 0 || x === W - 1 || y === H - 1) return BOXES.border;
      if (x >= 50 && x <= 200 && y >= 60 && y <= 150) return BOXES.palette[0];
      const onOutline = (x === 300 || x === 400) && y >= 200 && y <= 300 ||
        (y === 200 || y === 300) && x >= 300 && x <= 400;
      return onOutline ? BOXES.palette[1] : BOXES.background;
    };
    const wrong = [];
    let count = 0;
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        const got = shot.rgb(x, y);
        const want = expected(x, y);
        if (got !== want) {
          count++;
          if (wrong.length < 10) wrong.push(`(${x}, ${y}): got ${hex(got)}, expected ${hex(want)}`);
        }
      }
    }
    assert.equal(count, 0, `${count} pixels differ; first ones:\n${wrong.join("\n")}`);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
