'use strict';
// What the page's tests share: the built page served on 127.0.0.1 from a free
// port, and Debian's chromium driven headless through playwright-core.
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

const kRoot = path.resolve(process.env.VELMORA_WEB_DIR ?? path.join(__dirname, '../../../build/web/site'));
const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.jpg': 'image/jpeg',
};

// A static server as any host would be: files only, nothing computed.
async function serve(root = kRoot) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? `${name}index.html` : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

const fileUrl = (root = kRoot) => pathToFileURL(path.join(root, 'index.html')).href;

async function launch() {
  // As root (CI) chromium runs only without its sandbox.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({ executablePath: process.env.VELMORA_CHROMIUM ?? '/usr/bin/chromium', headless: true, args });
}

// A page opened and ready: the module loaded and the strip built.
async function open(browser, url, options = {}) {
  const context = await browser.newContext({ locale: 'ru-RU', viewport: { width: 640, height: 360 }, ...options });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const warnings = [];
  page.on('console', (message) => { if (message.type() === 'warning') warnings.push(message.text()); });
  await page.goto(url);
  await ready(page);
  return { context, page, problems, warnings };
}

async function ready(page) {
  await page.locator('#Form1[data-ready="true"]').waitFor();
}

module.exports = { serve, fileUrl, launch, open, ready, kRoot };
