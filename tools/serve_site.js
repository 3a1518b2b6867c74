// Serves a static folder (the browser edition's site) on 127.0.0.1; `./web` and the browser tests use it.
// Files go out gzip-compressed to a browser that takes it, as a web host serves them.
// node tools/serve_site.js FOLDER [PORT]  (port 0: any free port) prints the address once listening.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                 '.png': 'image/png', '.json': 'application/json' };

// Each file is compressed once for as long as it stays the same.
const kCompressed = new Map();
function compressed(file, body) {
  const known = kCompressed.get(file);
  if (known && known.source.equals(body)) return known.gzip;
  const gzip = zlib.gzipSync(body, { level: 6 });
  kCompressed.set(file, { source: body, gzip });
  return gzip;
}

function serveSite(folder, port, host = '127.0.0.1') {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      // The service worker must always be asked again, so that a new build is noticed.
      // Isolated from other origins, the page gets a clock precise to microseconds (the benchmark's
      // frame times); the site needs nothing from elsewhere.
      const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache', 'Cross-Origin-Opener-Policy': 'same-origin',
                        'Cross-Origin-Embedder-Policy': 'require-corp', 'Vary': 'Accept-Encoding' };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        headers['Content-Encoding'] = 'gzip';
        body = compressed(file, body);
      }
      response.writeHead(200, headers).end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serveSite };

if (require.main === module) {
  const folder = process.argv[2], port = Number(process.argv[3] || 8080);
  serveSite(folder, port).then((server) => {
    console.log('Tavorinex in the browser: http://127.0.0.1:' + server.address().port + '/');
  }, (error) => {
    console.error('Cannot serve on port ' + port + ': ' + error.message);
    process.exit(1);
  });
}
