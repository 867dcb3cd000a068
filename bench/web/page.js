'use strict';
// The page's figures: the bytes a first visit loads (HTML, script, style,
// the module with its WebAssembly, the banner and icon), raw and gzip, and the
// time from navigation to the strip ready (module loaded, strip built) in
// headless chromium against a floor page: the same HTML and style with a
// script that only marks itself ready. One interleaved run, served on
// 127.0.0.1 and from file://, in the desktop and the touch layout; both swing
// with the machine's load, so the ratio is the figure. Printed, never judged.
//   VELMORA_WEB_DIR=build/web/site node bench/web/page.js
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const support = require(path.join(__dirname, '..', '..', 'tests', 'web', 'page', 'support.js'));
const rounds = Number(process.env.VELMORA_BENCH_REPETITIONS || 10);
const gzip = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const kLayouts = [
  ['desktop', { viewport: { width: 640, height: 360 } }],
  ['touch', { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 }],
];
const kFloorScript = 'document.getElementById("Form1").dataset.ready = "true";\nperformance.mark("velmora-ready");\n';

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

// The floor: the site copied, its two scripts replaced by one that marks ready.
function makeFloor() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-floor-'));
  fs.cpSync(support.kRoot, dir, { recursive: true });
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const scripts = /<script src="velmora\.js" defer><\/script>\n<script src="page\.js" defer><\/script>/;
  if (!scripts.test(html)) throw new Error('index.html no longer loads velmora.js and page.js as the floor expects');
  fs.writeFileSync(path.join(dir, 'index.html'), html.replace(scripts, '<script src="floor.js" defer></script>'));
  fs.writeFileSync(path.join(dir, 'floor.js'), kFloorScript);
  for (const name of ['velmora.js', 'page.js']) fs.rmSync(path.join(dir, name));
  return dir;
}

// From the navigation's start to the ready mark, as the page's clock sees it.
async function toReady(browser, url, options) {
  const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block', ...options });
  const page = await context.newPage();
  await page.goto(url);
  // The floor's strip is empty, so the mark is awaited rather than the strip.
  await page.waitForFunction(() => performance.getEntriesByName('velmora-ready').length > 0);
  const time = await page.evaluate(() => performance.getEntriesByName('velmora-ready')[0].startTime);
  await context.close();
  return time;
}

async function main() {
  bytes();
  const floor = makeFloor();
  const servers = { page: await support.serve(), floor: await support.serve(floor) };
  const browser = await support.launch();
  try {
    const runs = [];
    for (const [layout, options] of kLayouts) {
      for (const where of ['served', 'file://']) {
        const url = (which) => (where === 'served' ? servers[which].url : support.fileUrl(which === 'page' ? support.kRoot : floor));
        runs.push({ layout, where, options, urls: { page: url('page'), floor: url('floor') }, times: { page: [], floor: [] } });
      }
    }
    // Every round runs each case once, strip and floor in turn.
    for (let i = 0; i < rounds; i++) {
      for (const run of runs) {
        for (const which of i % 2 ? ['floor', 'page'] : ['page', 'floor']) {
          run.times[which].push(await toReady(browser, run.urls[which], run.options));
        }
      }
    }
    console.log(`\n== navigation to the strip ready against the floor page, headless chromium (ms, median of ${rounds})`);
    // The fastest rounds too: on a loaded machine they show the page's own cost best.
    console.log(`${'layout'.padEnd(9)}${'where'.padEnd(9)}${'strip'.padStart(8)}${'floor'.padStart(8)}${'ratio'.padStart(7)}` +
      `${'min'.padStart(9)}${'floor'.padStart(8)}${'ratio'.padStart(7)}`);
    for (const { layout, where, times } of runs) {
      const figures = [median(times.page), median(times.floor), Math.min(...times.page), Math.min(...times.floor)];
      const [page, base, fastest, fastestBase] = figures;
      console.log(`${layout.padEnd(9)}${where.padEnd(9)}${page.toFixed(1).padStart(8)}${base.toFixed(1).padStart(8)}` +
        `${(page / base).toFixed(2).padStart(7)}${fastest.toFixed(1).padStart(9)}${fastestBase.toFixed(1).padStart(8)}` +
        `${(fastest / fastestBase).toFixed(2).padStart(7)}`);
    }
  } finally {
    await browser.close();
    await servers.page.close();
    await servers.floor.close();
    fs.rmSync(floor, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
