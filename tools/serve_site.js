// Serves a static folder (the browser edition's site) on 127.0.0.1; `./web` and the browser tests use it.
// node tools/serve_site.js FOLDER [PORT]  (port 0: any free port) prints the address once listening.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                 '.png': 'image/png', '.json': 'application/json' };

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
                        'Cross-Origin-Embedder-Policy': 'require-corp' };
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
