// A static server for the staged site on the loopback address, for scripts/web and the browser
// tests: the right types for .wasm and the manifest, gzip where the browser takes it (compressed
// once, on the first request of a file, as a host serves precompressed files), no caching
// headers, and a count of the bytes it sent.
//   node serve.mjs DIR [PORT]     (PORT 0 or none: any free port; prints the address)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
};

export async function serve(root, port = 0, host = '127.0.0.1') {
  const folder = resolve(root);
  const stats = { bytes: 0, requests: [] };
  const gzipCache = new Map();
  // The game's large files are compressed before the first request, so no page waits for it.
  for (const name of ['tidetail.wasm', 'tidetail.data', 'tidetail.js']) {
    try {
      const file = join(folder, name);
      const body = await readFile(file);
      gzipCache.set(file + ':' + body.length, gzipSync(body, { level: 9 }));
    } catch {
      // a site without the game (a test of the page alone) serves what it has
    }
  }
  const server = createServer(async (request, response) => {
    try {
      let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(folder, path));
      if (!file.startsWith(folder) || !(await stat(file)).isFile()) throw new Error('not found');
      let body = await readFile(file);
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        const key = file + ':' + body.length;
        if (!gzipCache.has(key)) gzipCache.set(key, gzipSync(body, { level: 9 }));
        body = gzipCache.get(key);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(body);
      stats.bytes += body.length;
      stats.requests.push({ path, bytes: body.length });
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((done) => server.listen(port, host, done));
  return { server, stats, url: `http://${host}:${server.address().port}/` };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const { url } = await serve(process.argv[2] || '.', Number(process.argv[3] || 0));
  console.log(`serving ${resolve(process.argv[2] || '.')} at ${url}`);
}
