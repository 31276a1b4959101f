#!/usr/bin/env node
// Runs a program built with Emscripten (NAME.js beside NAME.wasm) in Debian's
// headless Chromium, as if it were a native program: its arguments are the
// program's, its standard output and error are the program's, and it exits
// with the program's status. The web build's CMAKE_CROSSCOMPILING_EMULATOR,
// so CTest runs (and lists) cross-built tests through it.
//
//   run-wasm.js NAME.js [ARGS...]
//   run-wasm.js --browser FILE   starts a browser for the runs to share,
//                                writes its address to FILE, and keeps it
//                                until stopped (SIGTERM, SIGINT or SIGHUP)
//
// The environment variables GTEST_*, SDL_* and GLOWFIELD_* reach the
// program's environment. A program that aborts (abort(), a trap, an uncaught
// exception) ends with status 134, as a native one killed by SIGABRT reads to
// a shell; a page that breaks otherwise before the program ends, with status 1.
//
// Environment:
//   GLOWFIELD_CHROMIUM       the browser (default: /usr/bin/chromium)
//   GLOWFIELD_WEB_BROWSER    the address of a shared browser (--browser):
//                            each run takes a fresh context of its own there
//                            instead of starting a browser, which costs
//                            about a second of CPU a run
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { listen, sendFile } = require("./static.js");

const CHROMIUM = process.env.GLOWFIELD_CHROMIUM || "/usr/bin/chromium";
const ABORT_STATUS = 134;
const FORWARDED = /^(GTEST_|SDL_|GLOWFIELD_)/;

const TYPES = {
  ".js": "text/javascript",
  ".wasm": "application/wasm",
};

// The page: a canvas for SDL2, and the runtime's hooks sent back to this
// script. Output goes line by line through one binding, in order, so the
// exit that follows the last line cannot overtake it.
function pageHtml(script, args, env) {
  const config = JSON.stringify({ args, env }).replace(/</g, "\\u003c");
  return `<!doctype html>
<html><head><meta charset="utf-8"></head>
<body style="margin:0">
<canvas id="canvas" width="8" height="8"></canvas>
<script>
  (function () {
    var config = ${config};
    var send = window.__glowfieldRun;
    window.Module = {
      arguments: config.args,
      canvas: document.getElementById("canvas"),
      print: function (text) { send("out", text); },
      printErr: function (text) { send("err", text); },
      preRun: [function () {
        if (typeof ENV !== "object") return;
        for (var name in config.env) ENV[name] = config.env[name];
      }],
      onExit: function (status) { send("exit", String(status)); },
      onAbort: function (what) { send("abort", String(what)); }
    };
  })();
</script>
<script src="${encodeURI(script)}"></script>
</body></html>
`;
}

// Serves the page at / and the program's folder beside it, on 127.0.0.1.
function serve(dir, html) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (name === "/") {
      res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(html);
      return;
    }
    // Asked for by the browser itself, not by the program.
    if (name === "/favicon.ico") {
      res.writeHead(204).end();
      return;
    }
    sendFile(res, dir, name, TYPES);
  });
  return listen(server);
}

// Headless Chromium with WebGL on its software rasteriser.
function launch(options) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--no-default-browser-check", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-extensions"];
  // Chromium's sandbox refuses to start as root; elsewhere it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: CHROMIUM, headless: true, args,
    handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false, ...options,
  });
}

function onSignals(handler) {
  for (const [signal, number] of [["SIGINT", 2], ["SIGTERM", 15], ["SIGHUP", 1]])
    process.once(signal, () => handler(128 + number));
}

async function shareBrowser(file) {
  const browser = await launch({});
  let stopping = false;
  onSignals((status) => {
    stopping = true;
    browser.close().catch(() => {}).then(() => process.exit(status));
  });
  browser.once("disconnected", () => {
    if (stopping) return;
    process.stderr.write("run-wasm.js: the shared browser has gone\n");
    process.exit(1);
  });
  fs.writeFileSync(file, browser.wsEndpoint() + "\n");
  return new Promise(() => {});
}

// A page of its own: in a fresh context of the shared browser, or else in a
// browser started for this run alone (over a pipe, so that it goes when this
// script goes, however it ends). Resolves to { page, close }.
async function newPage() {
  const shared = process.env.GLOWFIELD_WEB_BROWSER;
  if (shared) {
    const browser = await puppeteer.connect({ browserWSEndpoint: shared });
    const context = await browser.createBrowserContext();
    const close = async () => {
      await context.close().catch(() => {});
      await browser.disconnect().catch(() => {});
    };
    return { page: await context.newPage(), close };
  }
  const browser = await launch({ pipe: true });
  return { page: await browser.newPage(), close: () => browser.close().catch(() => {}) };
}

async function main() {
  if (process.argv[2] === "--browser") {
    if (!process.argv[3]) {
      process.stderr.write("usage: run-wasm.js --browser FILE\n");
      return 2;
    }
    return shareBrowser(process.argv[3]);
  }
  const [program, ...args] = process.argv.slice(2);
  if (!program || !program.endsWith(".js")) {
    process.stderr.write("usage: run-wasm.js NAME.js [ARGS...]\n");
    return 2;
  }
  const file = path.resolve(program);
  if (!fs.existsSync(file)) {
    process.stderr.write(`run-wasm.js: no such program: ${file}\n`);
    return 127;
  }
  const env = {};
  for (const [name, value] of Object.entries(process.env))
    if (FORWARDED.test(name)) env[name] = value;

  const server = await serve(path.dirname(file), pageHtml(path.basename(file), args, env));
  const { page, close } = await newPage();
  const stop = async (status) => {
    await close();
    server.close();
    return status;
  };
  onSignals((status) => stop(status).then((s) => process.exit(s)));

  const status = await new Promise((resolve) => {
    let ended = false;
    const end = (s) => {
      if (!ended) {
        ended = true;
        resolve(s);
      }
    };
    page.exposeFunction("__glowfieldRun", (kind, text) => {
      if (ended) return;
      if (kind === "out") process.stdout.write(text + "\n");
      else if (kind === "err") process.stderr.write(text + "\n");
      else if (kind === "exit") end(Number(text));
      else if (kind === "abort") {
        process.stderr.write(`run-wasm.js: the program aborted: ${text}\n`);
        end(ABORT_STATUS);
      }
    }).then(() => page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: "load" }))
      .catch((e) => {
        process.stderr.write(`run-wasm.js: the page did not load: ${e.message}\n`);
        end(1);
      });
    // An error the runtime did not turn into an abort or an exit: after the
    // exit, the runtime's own unwinding; before it, the program is gone.
    page.on("pageerror", (e) => {
      setTimeout(() => {
        if (ended) return;
        // WebAssembly's traps (unreachable, a division by zero) are
        // RuntimeErrors: the program died as an aborted one does.
        const trap = e && e.name === "RuntimeError";
        process.stderr.write(`run-wasm.js: ${trap ? "the program trapped" : "the page failed"}: ${e.message || e}\n`);
        end(trap ? ABORT_STATUS : 1);
      }, 200);
    });
    page.on("requestfailed", (r) => process.stderr.write(`run-wasm.js: failed to load ${r.url()}\n`));
    page.on("response", (r) => {
      if (r.status() >= 400) {
        process.stderr.write(`run-wasm.js: ${r.url()}: HTTP ${r.status()}\n`);
        end(1);
      }
    });
  });
  return stop(status);
}

main().then(
  (status) => process.exit(status),
  (e) => {
    process.stderr.write(`run-wasm.js: ${e.stack || e}\n`);
    process.exit(1);
  });
