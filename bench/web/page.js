'use strict';
// The page's figures: the bytes a first visit loads (HTML, script, style,
// the module with its WebAssembly, the banner and icon), raw and gzip, and the
// time from navigation to the strip ready (module loaded, strip built) in
// headless chromium, served on 127.0.0.1 and from file://. Printed, never judged.
//   VELMORA_WEB_DIR=build/web/site node bench/web/page.js
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const support = require(path.join(__dirname, '..', '..', 'tests', 'web', 'page', 'support.js'));
const rounds = Number(process.env.VELMORA_BENCH_REPETITIONS || 10);
const gzip = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function bytes() {
  const files = ['index.html', 'page.js', 'style.css', 'velmora.js', 'sw.js', 'manifest.webmanifest',
    'banner.jpg', 'icons/velmora-16.png', 'icons/velmora-32.png'];
  let raw = 0;
  let packed = 0;
  console.log('== the page\'s bytes (raw, gzip -9)');
  for (const name of files) {
    const data = fs.readFileSync(path.join(support.kRoot, name));
    raw += data.length;
    packed += gzip(data);
    console.log(`${name.padEnd(22)} ${String(data.length).padStart(8)} ${String(gzip(data)).padStart(8)}`);
  }
  console.log(`${'all'.padEnd(22)} ${String(raw).padStart(8)} ${String(packed).padStart(8)}`);
}

// From the navigation's start to the strip's ready mark, as the page's clock sees it.
async function toReady(browser, url) {
  const times = [];
  for (let i = 0; i < rounds; i++) {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(url);
    await support.ready(page);
    times.push(await page.evaluate(() => performance.getEntriesByName('velmora-ready')[0].startTime));
    await context.close();
  }
  return times;
}

async function main() {
  bytes();
  const server = await support.serve();
  const browser = await support.launch();
  try {
    // Ready is marked when the module has come up; the page records that moment.
    console.log(`\n== navigation to the strip ready, headless chromium (ms, median of ${rounds})`);
    for (const [where, url] of [['served on 127.0.0.1', server.url], ['from file://', support.fileUrl()]]) {
      const times = await toReady(browser, url);
      console.log(`${where.padEnd(22)} ${median(times).toFixed(1).padStart(8)}   (min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)})`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
