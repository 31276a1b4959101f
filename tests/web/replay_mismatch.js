#!/usr/bin/env node
// An example's replay in the web build caught on one changed pixel: the
// script and its pictures copied to a folder of their own replay there as
// they do in place; then one pixel of the first checked picture is changed,
// and the run must end with status 1 and the one line that names the frame
// and the count, and bring the frame as drawn (.actual.png) and the diff
// picture, that pixel in magenta, back out of the page.
//
//   replay_mismatch.js PROGRAM.js SCRIPT
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { decodePng, encodePng, replayLines, runWasm } = require("./support");

const MAGENTA = 0xff00ff;

function readPng(file) {
  return decodePng(fs.readFileSync(file));
}

async function main() {
  const [program, original] = process.argv.slice(2);
  if (!program || !original) throw new Error("usage: replay_mismatch.js PROGRAM.js SCRIPT");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "glowfield-web-mismatch-"));
  try {
    const script = path.join(dir, path.basename(original));
    const text = fs.readFileSync(original, "utf8");
    fs.writeFileSync(script, text);
    const checks = [];
    text.split("\n").forEach((line, i) => {
      const m = /^expect ([0-9]+) (\S+)$/.exec(line.trim());
      if (m) checks.push({ line: i + 1, frame: Number(m[1]), picture: m[2] });
    });
    assert.ok(checks.length > 0, `${original} checks no picture`);
    for (const c of checks) fs.copyFileSync(path.join(path.dirname(original), c.picture), path.join(dir, c.picture));

    // Compared, never written, whatever the caller's environment says.
    const compare = { GLOWFIELD_REPLAY: script, GLOWFIELD_UPDATE_EXPECTED: "" };
    const same = await runWasm(program, [], compare);
    assert.equal(same.status, 0, `the copy does not replay: ${same.stderr}`);
    assert.deepEqual(replayLines(same.stderr), []);

    const check = checks[0];
    const picture = path.join(dir, check.picture);
    const expected = readPng(picture);
    const x = Math.floor(expected.width / 2) + 7;
    const y = Math.floor(expected.height / 3);
    fs.writeFileSync(picture, encodePng(expected.width, expected.height, (px, py) => {
      const c = expected.rgb(px, py);
      const g = px === x && py === y ? ((c >> 8) + 2) & 0xff : (c >> 8) & 0xff;
      return [c >> 16, g, c & 0xff, expected.alpha(px, py)];
    }));

    const caught = await runWasm(program, [], compare);
    const stem = picture.replace(/\.png$/, "");
    const actualFile = `${stem}.actual.png`;
    const diffFile = `${stem}.diff.png`;
    assert.equal(caught.status, 1, caught.stderr);
    assert.deepEqual(replayLines(caught.stderr), [`glowfield: ${script}:${check.line}: frame ${check.frame}: ` +
      `1 pixel differs from '${picture}' (0 allowed; see '${actualFile}' and '${diffFile}')`]);

    // The frame as drawn is the picture as it was; the diff is that frame at
    // a quarter, the changed pixel in magenta.
    const actual = readPng(actualFile);
    const diff = readPng(diffFile);
    assert.deepEqual([actual.width, actual.height, diff.width, diff.height],
      [expected.width, expected.height, expected.width, expected.height]);
    let wrong = 0;
    const first = [];
    for (let py = 0; py < expected.height; py++) {
      for (let px = 0; px < expected.width; px++) {
        const a = actual.rgb(px, py);
        const quarter = (((a >> 16) >> 2) << 16) | ((((a >> 8) & 0xff) >> 2) << 8) | ((a & 0xff) >> 2);
        const want = px === x && py === y ? MAGENTA : quarter;
        const bad = a !== expected.rgb(px, py) || diff.rgb(px, py) !== want;
        if (bad && wrong++ < 4) first.push(`(${px}, ${py})`);
      }
    }
    assert.equal(wrong, 0, `the frame or the diff is wrong at ${first.join(", ")}`);
    process.stdout.write(`${path.basename(original)}: frame ${check.frame} caught with 1 pixel ` +
      `changed at (${x}, ${y}), the diff marks it\n`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  process.stderr.write(`${e.stack || e}\n`);
  process.exit(1);
});
