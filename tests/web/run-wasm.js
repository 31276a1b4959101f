#!/usr/bin/env node
// Runs a program built with Emscripten (NAME.js beside NAME.wasm) in Debian's
// headless Chromium, as if it were a native program: its arguments are the
// program's, its standard output and error are the program's, and it exits
// with the program's status. The web build's CMAKE_CROSSCOMPILING_EMULATOR,
// so CTest runs (and lists) cross-built tests through it.
//
//   run-wasm.js NAME.js [ARGS...]
//   run-wasm.js --browser FILE   starts a browser for the runs to share and
//                                a server that runs them in it, writes the
//                                server's address to FILE, and keeps both
//                                until stopped (SIGTERM, SIGINT or SIGHUP)
//
// The environment variables GTEST_*, SDL_* and GLOWFIELD_* reach the
// program's environment. With GLOWFIELD_REPLAY, the script's folder (the
// script and its pictures) is copied into the page's file system at the same
// path, and what the program wrote or changed there (a failed check's
// .actual.png and .diff.png, pictures written with GLOWFIELD_UPDATE_EXPECTED)
// comes back when it ends. A program that aborts (abort(), a trap, an uncaught
// exception) ends with status 134, as a native one killed by SIGABRT reads to
// a shell; a page that breaks otherwise before the program ends, with status 1.
//
// Environment:
//   GLOWFIELD_CHROMIUM       the browser (default: /usr/bin/chromium)
//   GLOWFIELD_WEB_BROWSER    the address of a shared browser (--browser):
//                            each run is then one HTTP request to it and a
//                            fresh page there, instead of a browser of its
//                            own (about a second of CPU) or a DevTools
//                            connection of its own
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
// Loaded only where a browser is driven from here: a run in the shared
// browser is a plain HTTP request.
const puppeteer = () => require("puppeteer-core");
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
function pageHtml(script, args, env, replay) {
  const config = JSON.stringify({ args, env, replay }).replace(/</g, "\\u003c");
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
        if (!config.replay || typeof FS !== "object") return;
        FS.mkdirTree(config.replay.dir);
        for (var file in config.replay.files) {
          var text = atob(config.replay.files[file]);
          var bytes = new Uint8Array(text.length);
          for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
          FS.writeFile(file, bytes);
        }
      }],
      onExit: function (status) {
        if (config.replay && typeof FS === "object") {
          FS.readdir(config.replay.dir).forEach(function (name) {
            var file = config.replay.dir + "/" + name;
            if (name === "." || name === ".." || !FS.isFile(FS.stat(file).mode)) return;
            var bytes = FS.readFile(file);
            var text = "";
            for (var i = 0; i < bytes.length; i += 0x8000)
              text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            var encoded = btoa(text);
            if (config.replay.files[file] !== encoded) send("file", file + "\\n" + encoded);
          });
        }
        send("exit", String(status));
      },
      onAbort: function (what) { send("abort", String(what)); }
    };
  })();
</script>
<script src="${encodeURI(script)}"></script>
</body></html>
`;
}

// A replay's folder for the page: its path (the script's, made absolute in
// the program's environment too) and its files, in base64.
function replayFolder(env) {
  if (!env.GLOWFIELD_REPLAY) return null;
  env.GLOWFIELD_REPLAY = path.resolve(env.GLOWFIELD_REPLAY);
  const dir = path.dirname(env.GLOWFIELD_REPLAY);
  const files = {};
  for (const name of fs.readdirSync(dir)) {
    const file = path.join(dir, name);
    if (fs.statSync(file).isFile()) files[file] = fs.readFileSync(file).toString("base64");
  }
  return { dir, files };
}

// A file the program wrote in the replay's folder, "<path>\n<base64>":
// written whole, through a temporary file beside it.
function writeBack(text) {
  const at = text.indexOf("\n");
  const file = text.slice(0, at);
  const temporary = `${file}.tmp${process.pid}`;
  fs.writeFileSync(temporary, Buffer.from(text.slice(at + 1), "base64"));
  fs.renameSync(temporary, file);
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
  return puppeteer().launch({
    executablePath: CHROMIUM, headless: true, args,
    handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false, ...options,
  });
}

function onSignals(handler) {
  for (const [signal, number] of [["SIGINT", 2], ["SIGTERM", 15], ["SIGHUP", 1]])
    process.once(signal, () => handler(128 + number));
}

// Runs the page at `url` in `page` until the program ends; what it writes
// goes to `sink` (out, err: a line each; file: see writeBack). Resolves to
// the program's status.
function runPage(page, url, sink) {
  return new Promise((resolve) => {
    let ended = false;
    const end = (s) => {
      if (!ended) {
        ended = true;
        resolve(s);
      }
    };
    page.exposeFunction("__glowfieldRun", (kind, text) => {
      if (ended) return;
      if (kind === "out" || kind === "err" || kind === "file") sink[kind](text);
      else if (kind === "exit") end(Number(text));
      else if (kind === "abort") {
        sink.err(`run-wasm.js: the program aborted: ${text}`);
        end(ABORT_STATUS);
      }
    }).then(() => page.goto(url, { waitUntil: "load" }))
      .catch((e) => {
        if (ended) return;
        sink.err(`run-wasm.js: the page did not load: ${e.message}`);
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
        sink.err(`run-wasm.js: ${trap ? "the program trapped" : "the page failed"}: ${e.message || e}`);
        end(trap ? ABORT_STATUS : 1);
      }, 200);
    });
    page.on("requestfailed", (r) => {
      if (!ended) sink.err(`run-wasm.js: failed to load ${r.url()}`);
    });
    page.on("response", (r) => {
      if (r.status() >= 400 && !ended) {
        sink.err(`run-wasm.js: ${r.url()}: HTTP ${r.status()}`);
        end(1);
      }
    });
  });
}

// The shared browser, and beside it a server on 127.0.0.1 that runs programs
// in it: POST /run with a run's description ({ program, args, env, replay })
// answers with what the page sends, a JSON line [kind, text] each, the last
// one ["status", N]. A run is a fresh page of the browser's one profile (a
// program keeps its files in the page's memory, nothing in the browser), at
// its folder as this server shows it (/files/ and its absolute path,
// ?run=ID): its .wasm and .data keep one address from run to run, so the
// browser's cache keeps them and only asks whether they changed.
async function shareBrowser(file) {
  const browser = await launch({});
  const pages = new Map();
  const folders = new Set();
  let next = 0;

  const run = async (description, res) => {
    const id = String(++next);
    const folder = path.dirname(description.program);
    folders.add(folder);
    const html = pageHtml(path.basename(description.program), description.args, description.env,
      description.replay);
    pages.set(id, html);
    res.writeHead(200, { "Content-Type": "application/x-ndjson" });
    const send = (kind, text) => {
      if (!res.writableEnded) res.write(JSON.stringify([kind, text]) + "\n");
    };
    let page = null;
    let gone = false;
    // The run's own process went (stopped, or killed by a timeout).
    res.on("close", () => {
      gone = true;
      if (page) page.close().catch(() => {});
    });
    try {
      page = await browser.newPage();
      if (gone) return;
      const sink = { out: (t) => send("out", t), err: (t) => send("err", t), file: (t) => send("file", t) };
      const url = `http://127.0.0.1:${server.address().port}/files${encodeURI(folder)}/?run=${id}`;
      const status = await runPage(page, url, sink);
      send("status", String(status));
    } catch (e) {
      send("err", `run-wasm.js: ${e.message || e}`);
      send("status", "1");
    } finally {
      pages.delete(id);
      res.end();
      if (page) await page.close().catch(() => {});
    }
  };

  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    const name = decodeURIComponent(url.pathname);
    if (req.method === "POST" && name === "/run") {
      let body = "";
      req.setEncoding("utf8");
      req.on("data", (chunk) => (body += chunk));
      req.on("end", () => {
        let description;
        try {
          description = JSON.parse(body);
        } catch (e) {
          res.writeHead(400).end();
          return;
        }
        run(description, res);
      });
      return;
    }
    if (name === "/favicon.ico") {
      res.writeHead(204).end();
      return;
    }
    // Only the folders of programs that were run.
    const wanted = name.slice("/files".length);
    const folder = wanted.endsWith("/") ? wanted.slice(0, -1) : path.dirname(wanted);
    if (!name.startsWith("/files/") || !folders.has(folder)) {
      res.writeHead(403).end();
      return;
    }
    if (wanted.endsWith("/")) {
      const html = pages.get(url.searchParams.get("run"));
      if (html === undefined) res.writeHead(404).end();
      else res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(html);
      return;
    }
    sendFile(res, folder, `/${path.basename(wanted)}`, TYPES, { revalidate: true });
  });
  await listen(server);

  let stopping = false;
  onSignals((status) => {
    stopping = true;
    server.close();
    browser.close().catch(() => {}).then(() => process.exit(status));
  });
  browser.once("disconnected", () => {
    if (stopping) return;
    process.stderr.write("run-wasm.js: the shared browser has gone\n");
    process.exit(1);
  });
  fs.writeFileSync(file, `http://127.0.0.1:${server.address().port}/\n`);
  return new Promise(() => {});
}

// A run in the shared browser (GLOWFIELD_WEB_BROWSER, its server's address):
// the page's lines written here as they come. Resolves to the status.
function runShared(address, description) {
  return new Promise((resolve) => {
    let status = 1;
    const req = http.request(new URL("run", address), { method: "POST" }, (res) => {
      let buffer = "";
      res.setEncoding("utf8");
      res.on("data", (chunk) => {
        buffer += chunk;
        for (let at = buffer.indexOf("\n"); at >= 0; at = buffer.indexOf("\n")) {
          const [kind, text] = JSON.parse(buffer.slice(0, at));
          buffer = buffer.slice(at + 1);
          if (kind === "out") process.stdout.write(text + "\n");
          else if (kind === "err") process.stderr.write(text + "\n");
          else if (kind === "file") writeBack(text);
          else if (kind === "status") status = Number(text);
        }
      });
      res.on("end", () => resolve(status));
      res.on("error", () => resolve(1));
    });
    req.on("error", (e) => {
      process.stderr.write(`run-wasm.js: the shared browser did not answer: ${e.message}\n`);
      resolve(1);
    });
    onSignals((s) => {
      req.destroy();
      process.exit(s);
    });
    req.end(JSON.stringify(description));
  });
}

// A run in a browser started for it alone (over a pipe, so that it goes
// when this script goes, however it ends).
async function runAlone(file, args, env, replay) {
  const server = await serve(path.dirname(file), pageHtml(path.basename(file), args, env, replay));
  const browser = await launch({ pipe: true });
  const stop = async (status) => {
    await browser.close().catch(() => {});
    server.close();
    return status;
  };
  onSignals((status) => stop(status).then((s) => process.exit(s)));
  const page = await browser.newPage();
  const sink = {
    out: (text) => process.stdout.write(text + "\n"),
    err: (text) => process.stderr.write(text + "\n"),
    file: writeBack,
  };
  return stop(await runPage(page, `http://127.0.0.1:${server.address().port}/`, sink));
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
  const replay = replayFolder(env);
  const shared = process.env.GLOWFIELD_WEB_BROWSER;
  if (shared) return runShared(shared, { program: file, args, env, replay });
  return runAlone(file, args, env, replay);
}

main().then(
  (status) => process.exit(status),
  (e) => {
    process.stderr.write(`run-wasm.js: ${e.stack || e}\n`);
    process.exit(1);
  });
