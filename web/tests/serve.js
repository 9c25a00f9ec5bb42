// A static file server for the browser tests, on 127.0.0.1 and a free port. It compresses
// with gzip as a static host would (docs/web.md), so the transfer measured is a real one.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

function serve(folder) {
  const zipped = new Map();
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      const url = new URL(req.url, 'http://localhost');
      let file = path.normalize(path.join(folder, decodeURIComponent(url.pathname)));
      if (!file.startsWith(path.resolve(folder))) { res.writeHead(403); res.end(); return; }
      if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
      fs.readFile(file, (err, body) => {
        if (err) { res.writeHead(404); res.end(); return; }
        const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache' };
        if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
          if (!zipped.has(file)) zipped.set(file, zlib.gzipSync(body, { level: 9 }));
          headers['Content-Encoding'] = 'gzip';
          body = zipped.get(file);
        }
        res.writeHead(200, headers);
        res.end(body);
      });
    });
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

module.exports = { serve };
