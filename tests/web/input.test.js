// CInput in a real Chromium, fed by the DevTools protocol's input events: the
// input window (tests/platform/input_window.cpp, built for the page by the
// web-tests preset) in a page of this test's own, its log read back out of
// the page's file system. Edits typed within one frame apply in their order,
// a held Backspace repeats, and in a resized page each window pixel maps to
// the buffer pixel the canvas shows there, the bars past the buffer's edge
// on their side.
"use strict";

const assert = require("node:assert/strict");
const http = require("node:http");
const path = require("node:path");
const { after, before, describe, it } = require("node:test");
const { capture, keyboard, launch } = require("./support");
const { listen, sendFile } = require("./static.js");

// The build's programs, set by scripts/test-web.sh.
const PROGRAMS = process.env.GLOWFIELD_WEB_TESTS_DIR || path.resolve(__dirname, "../../build/web-tests/web");
const PROGRAM = "glowfield_input_window.js";
const TIMEOUT_MS = 20000;
const WIDTH = 160;
const HEIGHT = 120;
const SCALE = 4;
const BACKSPACE = 42; // scancodes, as the log names keys
const D = 7;
const E = 8;

// The page: the canvas alone, at the page's top-left corner, with the
// program's arguments. `fill`: the canvas is as big as the page, so the
// program's resizable window follows the page's size.
function pageHtml(args, fill) {
  return `<!doctype html>
<html><head><meta charset="utf-8"><style>
  html, body { margin: 0; padding: 0; overflow: hidden; background: #000; }
  canvas { display: block; border: 0; ${fill ? "width: 100vw; height: 100vh;" : ""} }
</style></head>
<body>
<canvas id="canvas" tabindex="-1"></canvas>
<script>
  window.Module = {
    arguments: ${JSON.stringify(args)},
    canvas: document.getElementById("canvas"),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onExit: function (status) { document.body.dataset.exitStatus = String(status); }
  };
</script>
<script src="${PROGRAM}"></script>
</body></html>
`;
}

const TYPES = { ".js": "text/javascript", ".wasm": "application/wasm" };
const s = { server: null, browser: null, url: "" };
before(async () => {
  s.server = await listen(http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    if (url.pathname === "/input.html") {
      const args = ["/input.log", String(WIDTH), String(HEIGHT), String(SCALE), ...url.searchParams.getAll("arg")];
      res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" })
        .end(pageHtml(args, url.searchParams.has("fill")));
      return;
    }
    if (url.pathname === "/favicon.ico") {
      res.writeHead(204).end();
      return;
    }
    sendFile(res, PROGRAMS, decodeURIComponent(url.pathname), TYPES);
  }));
  s.url = `http://127.0.0.1:${s.server.address().port}/`;
  s.browser = await launch();
});
after(async () => {
  if (s.browser) await s.browser.close();
  if (s.server) await new Promise((done) => s.server.close(done));
});

// One log line, "u=3 held=- ... field=61 ...", as { u: "3", held: "-", ... }.
function parse(line) {
  return Object.fromEntries(line.split(" ").map((pair) => {
    const at = pair.indexOf("=");
    return [pair.slice(0, at), pair.slice(at + 1)];
  }));
}

const unhex = (h) => Buffer.from(h, "hex").toString("latin1");
const has = (list, key) => list.split(",").includes(String(key));
const indexIn = (order, token) => order.split(",").indexOf(token);
const describeLines = (lines) => lines.map((l) => `u=${l.u} order=${l.order} field=${unhex(l.field)}`).join("\n");

// The input window in a page of `viewport`; `args` after the sizes, `fill`
// as pageHtml says. Resolves once it has logged its first line.
async function openWindow(args, fill, viewport) {
  const page = await s.browser.newPage();
  page.setDefaultTimeout(TIMEOUT_MS);
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.setViewport({ ...viewport, deviceScaleFactor: 1 });
  const query = [...args.map((a) => `arg=${a}`), ...(fill ? ["fill"] : [])].join("&");
  await page.goto(`${s.url}input.html?${query}`, { waitUntil: "load" });
  // What the page's log holds, read on from where the last look ended.
  const seen = { bytes: 0, rest: "", lines: [] };
  const log = {
    // Every line logged so far.
    async lines() {
      const more = await page.evaluate((offset) => {
        let stream;
        try {
          stream = FS.open("/input.log", "r");
        } catch (e) {
          return "";
        }
        const size = FS.stat("/input.log").size;
        const bytes = new Uint8Array(Math.max(0, size - offset));
        FS.read(stream, bytes, 0, bytes.length, offset);
        FS.close(stream);
        return new TextDecoder("latin1").decode(bytes);
      }, seen.bytes);
      seen.bytes += more.length;
      const parts = (seen.rest + more).split("\n");
      seen.rest = parts.pop();
      for (const line of parts) if (line) seen.lines.push(parse(line));
      return seen.lines;
    },
    // The lines after the first `from`, once `done` of them is true.
    async after(from, done) {
      const deadline = Date.now() + TIMEOUT_MS;
      for (;;) {
        const lines = (await log.lines()).slice(from);
        if (done(lines)) return lines;
        assert.ok(Date.now() < deadline, `the log never showed it:\n${describeLines(lines)}`);
        await new Promise((r) => setTimeout(r, 2));
      }
    },
  };
  await log.after(0, (l) => l.length > 0);
  assert.deepEqual(errors, []);
  return { page, log, errors };
}

describe("edits and key repeat in the browser", () => {
  it("applies a character and Backspace typed within one frame in their order, both ways, and repeats a held Backspace", async () => {
    const { page, log, errors } = await openWindow(["slow"], false, { width: 640, height: 480 });
    const keys = await keyboard(page);
    const cases = [
      { what: "d, then Backspace", keys: ["d", "backspace"], first: "t", second: `k${BACKSPACE}`,
        ups: [D, BACKSPACE], edit: (f) => f },
      { what: "Backspace, then e", keys: ["backspace", "e"], first: `k${BACKSPACE}`, second: "t",
        ups: [BACKSPACE, E], edit: (f) => f.slice(0, -1) + "e" },
    ];
    for (const c of cases) {
      // A frame's end may fall between the two keys: then again, until both
      // come in one frame (a frame lasts half a second).
      let together = false;
      for (let attempt = 0; attempt < 5 && !together; attempt++) {
        const start = await log.lines();
        const fieldBefore = unhex(start[start.length - 1].field);
        for (const k of c.keys) await keys.tap(k);
        const lines = await log.after(start.length, (l) => c.ups.every((k) => l.some((x) => has(x.released, k))));
        assert.equal(unhex(lines[lines.length - 1].field), c.edit(fieldBefore), `${c.what}:\n${describeLines(lines)}`);
        for (const line of lines) {
          const first = indexIn(line.order, c.first);
          const second = indexIn(line.order, c.second);
          if (first >= 0 && second >= 0) {
            assert.ok(first < second, `${c.what}:\n${describeLines(lines)}`);
            together = true;
          }
        }
      }
      assert.ok(together, `${c.what}: the two keys never came in one frame`);
    }

    // Backspace held: the browser's repeats, ten of them 40 ms apart, each a
    // character taken back beside the one press.
    const start = await log.lines();
    const last = start[start.length - 1];
    const fieldBefore = unhex(last.field);
    const repeatsBefore = Number(last.repeats);
    const sent = 10;
    await keys.down("backspace");
    for (let i = 0; i < sent; i++) {
      await new Promise((r) => setTimeout(r, 40));
      await keys.repeat("backspace");
    }
    await keys.up("backspace");
    const held = await log.after(start.length, (l) => l.some((x) => has(x.released, BACKSPACE)));
    assert.equal(Number(held[held.length - 1].repeats) - repeatsBefore, sent, "repeats SDL2 delivered");
    assert.equal(held.reduce((n, l) => n + Number(l.rep), 0), sent, describeLines(held));
    assert.equal(held.filter((l) => has(l.pressed, BACKSPACE)).length, 1, describeLines(held));
    assert.equal(unhex(held[held.length - 1].field), fieldBefore.slice(0, fieldBefore.length - 1 - sent));
    assert.deepEqual(errors, []);
    await page.close();
  });
});

// The colour the input window gives buffer pixel (x, y): its red and green
// are x and y, its blue never 0, so a bar (black) is told from the picture.
const pixelColour = (x, y) => (x << 16) | (y << 8) | (0x80 | ((x * 7 + y * 13) & 0x7f));

// "" when the capture is the picture at a whole scale from (left, top),
// black bars around it.
function scaledDifferences(shot, size) {
  let count = 0;
  const first = [];
  for (let y = 0; y < size.h; y++) {
    for (let x = 0; x < size.w; x++) {
      const bx = Math.floor((x - size.left) / size.scale);
      const by = Math.floor((y - size.top) / size.scale);
      const inside = bx >= 0 && by >= 0 && bx < WIDTH && by < HEIGHT;
      const want = inside ? pixelColour(bx, by) : 0;
      if (shot.rgb(x, y) !== want && count++ < 4) first.push(`(${x}, ${y})`);
    }
  }
  return count ? `${count} pixels differ, first at ${first.join(", ")}` : "";
}

describe("the mouse in a resized page", () => {
  it("reads the buffer pixel the canvas shows under it, the bars past the edge on their side", async () => {
    const sizes = [
      { w: 640, h: 480, scale: 4, left: 0, top: 0, shownW: 640, shownH: 480 },
      { w: 800, h: 480, scale: 4, left: 80, top: 0, shownW: 640, shownH: 480 },
      { w: 803, h: 501, scale: 4, left: 81, top: 10, shownW: 640, shownH: 480, row: true },
      { w: 481, h: 361, scale: 3, left: 0, top: 0, shownW: 480, shownH: 360 },
      { w: 330, h: 400, scale: 2, left: 5, top: 80, shownW: 320, shownH: 240 },
      { w: 250, h: 120, scale: 1, left: 45, top: 0, shownW: 160, shownH: 120 },
      { w: 150, h: 100, scale: 0, left: 8, top: 0, shownW: 133, shownH: 100 },
    ];
    const { page, log, errors } = await openWindow(["resizable"], true, { width: 640, height: 480 });
    for (const size of sizes) {
      const name = `${size.w} x ${size.h}`;
      await page.setViewport({ width: size.w, height: size.h, deviceScaleFactor: 1 });
      // The canvas at the new size, with the picture where it belongs.
      let shot;
      let wrong = "";
      const deadline = Date.now() + TIMEOUT_MS;
      for (;;) {
        shot = await capture(page, size.w, size.h);
        if (size.scale > 0) {
          wrong = scaledDifferences(shot, size);
        } else {
          const at = (x, y) => shot.rgb(x, y) !== 0;
          const right = size.left + size.shownW;
          const bottom = size.top + size.shownH;
          wrong = at(size.left, size.top) && !at(size.left - 1, size.top) && at(right - 1, bottom - 1) &&
            !at(right, bottom - 1) ? "" : "the shrunk picture is not where it belongs";
        }
        if (!wrong) break;
        assert.ok(Date.now() < deadline, `${name}: ${wrong}`);
        await new Promise((r) => setTimeout(r, 20));
      }
      await capture(page, size.w, size.h, `input-${size.w}x${size.h}`);

      // Window points along the middle row and the middle column, across
      // both edges of the picture; at the size whose bars are odd, the
      // whole middle row.
      const midX = size.left + Math.floor(size.shownW / 2);
      const midY = size.top + Math.floor(size.shownH / 2);
      const reach = Math.max(size.scale, 1) * 2 + 1;
      const points = [];
      for (let d = -3; d <= reach; d++) {
        points.push([midX, size.top + d], [midX, size.top + size.shownH - 1 - d]);
        if (!size.row) points.push([size.left + d, midY], [size.left + size.shownW - 1 - d, midY]);
      }
      if (size.row) for (let x = 0; x < size.w; x++) points.push([x, midY]);
      const widths = new Map();
      for (const [x, y] of points) {
        if (x < 0 || y < 0 || x >= size.w || y >= size.h) continue;
        const from = (await log.lines()).length;
        await page.mouse.move(x, y);
        const lines = await log.after(from, (l) => l.some((line) => line.order.includes("m")));
        const mouse = lines[lines.length - 1].mouse;
        const [mx, my] = mouse.split(",").map(Number);
        const at = `${name}: (${x}, ${y}) reads ${mouse}`;
        const shown = shot.rgb(x, y);
        if (shown === 0) {
          const outside = (x < size.left && mx < 0) || (x >= size.left + size.shownW && mx >= WIDTH) ||
            (y < size.top && my < 0) || (y >= size.top + size.shownH && my >= HEIGHT);
          assert.ok(outside, `${at}: a bar, read as inside`);
          continue;
        }
        const bx = shown >> 16;
        const by = (shown >> 8) & 0xff;
        if (size.scale > 0) {
          assert.equal(mouse, `${bx},${by}`, `${at}, the canvas shows ${bx},${by}`);
          if (y === midY) widths.set(mx, (widths.get(mx) || 0) + 1);
        } else {
          assert.ok(Math.abs(mx - bx) <= 1 && Math.abs(my - by) <= 1, `${at}, the canvas shows ${bx},${by}`);
          assert.ok(mx >= 0 && mx < WIDTH && my >= 0 && my < HEIGHT, at);
        }
      }
      // Every buffer column as wide as the scale, none widened at an edge.
      if (size.row) {
        assert.equal(widths.size, WIDTH, `${name}: columns read`);
        for (const [column, n] of widths) assert.equal(n, size.scale, `${name}: column ${column} is ${n} wide`);
      }
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
});
