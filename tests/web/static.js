// The static file server that the browser tests and run-wasm.js share:
// files of one folder on 127.0.0.1, typed by their endings.
"use strict";

const fs = require("node:fs");
const path = require("node:path");

// Answers with the file `name` (a decoded request path) of `dir`: 403 for a
// path that leads out of the folder, 404 for a file that is not there. With
// `revalidate`, the browser may keep the file but asks each time whether it
// changed (its size and modification time), and a file it has is not sent
// again.
function sendFile(res, dir, name, types, { revalidate = false } = {}) {
  const file = path.join(dir, name);
  if (!file.startsWith(path.resolve(dir) + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, stat) => {
    if (err || !stat.isFile()) {
      res.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream" };
    if (revalidate) {
      headers["Cache-Control"] = "no-cache";
      headers.ETag = `"${stat.size}-${stat.mtimeMs}"`;
      if (res.req.headers["if-none-match"] === headers.ETag) {
        res.writeHead(304, headers).end();
        return;
      }
    }
    fs.readFile(file, (err2, data) => {
      if (err2) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, headers).end(data);
    });
  });
}

// Starts `server` on a free port of 127.0.0.1; resolves to it once it listens.
function listen(server) {
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

module.exports = { sendFile, listen };
