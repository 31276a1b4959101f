// A session recorded in the browser: Paint's page opened with
// GLOWFIELD_RECORD in its query, played with real mouse and key events sent
// through the DevTools protocol, F9 pressed where the picture matters. The
// script and its pictures are read back out of the page's file system over
// the same protocol, each picture compared with what the canvas showed, and
// the script replayed headless in the web build (tests/web/run-wasm.js),
// twice: the same pictures at the same frames.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { describe, it } = require("node:test");
const { PAGES, capture, decodePng, exitStatus, frames, hex, keyboard, open, replayLines, runWasm, session } =
  require("./support");

const s = session();
const W = 640;
const H = 480;

// The files the program wrote at the top of its file system whose names
// start with `prefix`, as { name: Buffer }.
async function filesOfPage(page, prefix) {
  const files = await page.evaluate((start) => {
    const found = {};
    for (const name of FS.readdir("/")) {
      if (!name.startsWith(start) || !FS.isFile(FS.stat("/" + name).mode)) continue;
      const bytes = FS.readFile("/" + name);
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      found[name] = btoa(text);
    }
    return found;
  }, prefix);
  return Object.fromEntries(Object.entries(files).map(([n, b]) => [n, Buffer.from(b, "base64")]));
}

// Where two pictures of W x H differ: "" when nowhere.
function differences(want, got) {
  let count = 0;
  const first = [];
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      if (want.rgb(x, y) !== got.rgb(x, y) && count++ < 4)
        first.push(`(${x}, ${y}) is ${hex(got.rgb(x, y))} not ${hex(want.rgb(x, y))}`);
    }
  }
  return count ? `${count} pixels differ: ${first.join("; ")}` : "";
}

describe("a session recorded in the browser", () => {
  it("Paint played with DevTools input replays headless to the pictures F9 saved, at their frames, twice", async () => {
    const { page, errors, consoleLines } =
      await open(s.browser, `${s.server.url}paint.html?GLOWFIELD_RECORD=/paint.txt`, { width: W, height: H + 40 });
    await frames(page, 2);
    const keys = await keyboard(page);
    const saved = [];
    // F9, then the line that names the frame it saved, and the picture in
    // the page's file system is what the canvas shows.
    const check = async () => {
      const before = consoleLines.length;
      await keys.press("f9");
      let line;
      const deadline = Date.now() + 20000;
      while (!(line = consoleLines.slice(before).find((l) => /^glowfield: frame [0-9]+ saved as /.test(l)))) {
        assert.ok(Date.now() < deadline, `no picture saved: ${consoleLines.slice(before).join(" | ")}`);
        await frames(page, 1);
      }
      const m = /^glowfield: frame ([0-9]+) saved as '\/(paint-[0-9]+\.png)'$/.exec(line);
      assert.ok(m, line);
      const picture = decodePng((await filesOfPage(page, m[2]))[m[2]]);
      assert.deepEqual([picture.width, picture.height], [W, H]);
      assert.equal(differences(picture, await capture(page, W, H, `record-${m[2].replace(/\.png$/, "")}`)), "");
      saved.push({ frame: Number(m[1]), name: m[2] });
    };

    // A red stroke, pressed, dragged and let go of, a move or a button a frame.
    await keys.tap("2");
    await page.mouse.move(60, 60);
    await frames(page, 2);
    await page.mouse.down();
    await frames(page, 2);
    for (const [x, y] of [[200, 120], [320, 200], [420, 140]]) {
      await page.mouse.move(x, y);
      await frames(page, 2);
    }
    await page.mouse.up();
    await frames(page, 2);
    await check();

    // Black text, with a character taken back, ended with Escape.
    await keys.tap("x");
    await keys.tap("1");
    await frames(page, 2);
    await page.mouse.click(60, 380);
    await frames(page, 2);
    await keys.type("Hix");
    await keys.press("backspace");
    await keys.type("i!");
    await keys.press("escape");
    await page.mouse.move(630, 475);
    await frames(page, 2);
    await check();

    // Escape once more: the program ends, and the script is written.
    await keys.tap("escape");
    assert.equal(await exitStatus(page), 0);
    assert.deepEqual(errors, []);
    const files = await filesOfPage(page, "paint");
    await page.close();
    assert.deepEqual(Object.keys(files).sort(), ["paint.txt", ...saved.map((c) => c.name)].sort());

    // What it recorded: the input as Update took it, in buffer pixels, and
    // a check for each F9, which itself is not in it.
    const script = files["paint.txt"].toString("utf8");
    const lines = script.split("\n");
    for (const want of ["key down 2", "motion 60 60", "button down left 60 60", "motion 320 200",
      "button up left 420 140", "button down left 60 380", 'text "H"', "key down Backspace", 'text "!"',
      "key down Escape"])
      assert.ok(lines.some((l) => l.endsWith(` ${want}`)), `no '${want}' in:\n${script}`);
    assert.ok(!/ key (down|up) F9/.test(script), `F9 is in the script:\n${script}`);
    assert.deepEqual(lines.filter((l) => l.startsWith("expect ")),
      saved.map((c) => `expect ${c.frame} ${c.name}`));

    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "glowfield-web-record-"));
    try {
      for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
      for (const run of [1, 2]) {
        const replay = await runWasm(path.join(PAGES, "glowfield-paint.js"), [],
          { GLOWFIELD_REPLAY: path.join(dir, "paint.txt"), GLOWFIELD_UPDATE_EXPECTED: "" });
        assert.equal(replay.status, 0, `replay ${run}: ${replay.stderr}`);
        assert.deepEqual(replayLines(replay.stderr), [], `replay ${run}`);
        assert.deepEqual(fs.readdirSync(dir).sort(), Object.keys(files).sort(), `replay ${run} wrote files`);
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
