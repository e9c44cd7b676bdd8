// What the page's test and the page's benchmark share: Debian's chromium found, the page served
// on 127.0.0.1 (a free port, never cached, every byte sent counted), and the flags that keep
// Chromium from calling home.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

// Users' browsers may be elsewhere than Debian's: a setting, else chromium on PATH.
function chromiumPath() {
    if (process.env.LAGOVINE_CHROMIUM) return process.env.LAGOVINE_CHROMIUM;
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
        for (const name of ["chromium", "chromium-browser"]) {
            const file = path.join(dir, name);
            if (fs.existsSync(file)) return file;
        }
    }
    throw new Error("no chromium on PATH (./lagovine installs Debian's)");
}

// Chromium's own calls home are refused on a closed network; the page makes none.
const BROWSER_ARGS = [
    "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=user-gesture-required"];

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".png": "image/png" };

// Serves each [prefix, dir] of roots (the first prefix that matches); sent(file path, bytes)
// is told of every file sent whole.
function serve(roots, sent = () => {}) {
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, "http://127.0.0.1");
        let file = null;
        for (const [prefix, dir] of roots) {
            if (!url.pathname.startsWith(prefix)) continue;
            const rel = decodeURIComponent(url.pathname.slice(prefix.length)) || "index.html";
            const full = path.resolve(dir, rel);
            if (full.startsWith(path.resolve(dir) + path.sep) && fs.existsSync(full)) file = full;
            break;
        }
        if (!file || !fs.statSync(file).isFile()) {
            res.writeHead(404).end();
            return;
        }
        res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                             "Cache-Control": "no-store" });
        fs.createReadStream(file).pipe(res).on("finish", () => sent(url.pathname, fs.statSync(file).size));
    });
    return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

module.exports = { chromiumPath, BROWSER_ARGS, serve };
