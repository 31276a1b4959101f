// The program's page in a real Chromium: the canvas must show the exact
// distance picture at every pixel, and a failing checked call must show its
// one error line in the page and end the program with status 1.
"use strict";

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const { capture, exitStatus, frames, hex, open, output, session } = require("./support");

const SIZE = 600;

// The grey at (x, y), worked out on its own terms with integers only:
// min(255, floor(sqrt(dx^2 + dy^2))), the largest g with g * g <= d2.
function referenceGrey(x, y) {
  const d2 = (x - 300) * (x - 300) + (y - 300) * (y - 300);
  if (d2 >= 255 * 255) return 255;
  let g = Math.floor(Math.sqrt(d2));
  while (g * g > d2) g--;
  while ((g + 1) * (g + 1) <= d2) g++;
  return g;
}

const s = session();

describe("the program's page", () => {
  it("shows the reference picture at all 360,000 pixels of the canvas", async () => {
    const { page, errors } = await open(s.browser, s.server.url + "index.html", { width: SIZE, height: SIZE + 50 });
    await frames(page, 3);
    const size = await page.$eval("#canvas", (c) => {
      const r = c.getBoundingClientRect();
      return [c.width, c.height, r.left, r.top, r.width, r.height];
    });
    assert.deepEqual(size, [SIZE, SIZE, 0, 0, SIZE, SIZE], "canvas size and place [w, h, left, top, css w, css h]");
    // The whole view (the canvas and the page below it), compared on the canvas.
    const shot = await capture(page, SIZE, SIZE + 50, "glowfield-page");
    const wrong = [];
    let count = 0;
    for (let y = 0; y < SIZE; y++) {
      for (let x = 0; x < SIZE; x++) {
        const g = referenceGrey(x, y);
        const want = (g << 16) | (g << 8) | g;
        const got = shot.rgb(x, y);
        if (got !== want) {
          count++;
          if (wrong.length < 10) wrong.push(`(${x}, ${y}): got ${hex(got)}, expected ${hex(want)}`);
        }
      }
    }
    assert.equal(count, 0, `${count} of 360000 pixels differ; first ones:\n${wrong.join("\n")}`);
    // Running, silent and without errors.
    assert.equal(await output(page), "");
    assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), undefined);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it("keeps drawing: frames go on while the page stays responsive", async () => {
    const { page } = await open(s.browser, s.server.url + "index.html");
    await frames(page, 3);
    // A timer of the page's own fires between frames.
    const ticks = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const id = setInterval(() => { if (++n === 5) { clearInterval(id); resolve(n); } }, 10);
    }));
    assert.equal(ticks, 5);
    await frames(page, 10);
    await page.close();
  });
});

describe("a checked call that fails", () => {
  // SDL takes its video driver from the environment, which the page fills
  // from its address; no such driver makes SDL_Init fail.
  for (const name of ["index", "lines", "boxes"]) {
    it(`${name}.html shows exactly one fatal line and ends with status 1`, async () => {
      const { page, consoleLines } = await open(s.browser, `${s.server.url}${name}.html?SDL_VIDEODRIVER=nosuchdriver`);
      assert.equal(await exitStatus(page), 1);
      const text = await output(page);
      const lines = text.split("\n").filter((l) => l !== "");
      assert.equal(lines.length, 1, `page output: ${JSON.stringify(text)}`);
      assert.match(lines[0], /^Error in CSDL::Init : .*nosuchdriver.*$/);
      assert.ok(consoleLines.includes(lines[0]), `console: ${JSON.stringify(consoleLines)}`);
      // Visible: the output element is rendered with a size.
      const box = await page.$eval("#output", (e) => {
        const r = e.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && getComputedStyle(e).display !== "none";
      });
      assert.ok(box, "the error line is not visible");
      // And no frame was drawn.
      assert.equal(await page.evaluate(() => window.__glowfieldDraws), 0);
      await page.close();
    });
  }
});
