'use strict';
// The web module's figures: each calculation button's press through the
// module's API under node (the same texts as bench/core's presses, one call
// crossing into WebAssembly and back), and the bytes of velmora.js and of the
// WebAssembly it holds, raw and gzip. Figures are printed, never judged.
//   node bench/web/press.js [MODULE]
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const modulePath = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web', 'velmora.js'));
const rounds = Number(process.env.VELMORA_BENCH_REPETITIONS || 10);

const gzip = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;

function sizes() {
  const script = fs.readFileSync(modulePath);
  const prefix = 'data:application/octet-stream;base64,';
  const text = script.toString('latin1');
  const start = text.lastIndexOf(prefix) + prefix.length;
  const end = text.indexOf('"', start);
  const wasm = Buffer.from(text.slice(start, end), 'base64');
  return { script, wasm };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// ns per call of `press`, wall clock and process CPU, medians over rounds of
// a batch sized to ~50 ms (the CPU figure is the one to set beside Google
// Benchmark's CPU column on a loaded machine).
function time(press) {
  for (let i = 0; i < 2000; ++i) press();
  let batch = 1000;
  for (;;) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < batch; ++i) press();
    const ns = Number(process.hrtime.bigint() - start);
    if (ns > 50e6) break;
    batch *= 2;
  }
  const wall = [];
  const cpu = [];
  for (let r = 0; r < rounds; ++r) {
    const start = process.hrtime.bigint();
    const cpuStart = process.cpuUsage();
    for (let i = 0; i < batch; ++i) press();
    const used = process.cpuUsage(cpuStart);
    wall.push(Number(process.hrtime.bigint() - start) / batch);
    cpu.push(((used.user + used.system) * 1000) / batch);
  }
  return { wall: median(wall), cpu: median(cpu) };
}

async function main() {
  const loadStart = process.hrtime.bigint();
  const velmora = await require(modulePath)();
  const loadMs = Number(process.hrtime.bigint() - loadStart) / 1e6;

  const calc = new velmora.Calculator();
  const direct = () => {
    calc.setText('price', '123.45');
    calc.setText('vol', '1500');
    calc.setText('my_target', '131.2');
  };
  const reverse = () => {
    calc.setText('price2', '123.45');
    calc.setText('vol2', '1500');
    calc.setText('my_profit2', '2500');
  };
  direct();
  reverse();
  const presses = [
    ['Press_calc_button', () => calc.press('calc_button')],
    ['Press_long', () => calc.press('long')],
    // As bench/core: no level shown yet, so the levels are worked out first.
    ['Press_short_first', () => { calc.setText('short', ''); calc.press('short'); }],
    ['Press_calc2_button', () => calc.press('calc2_button')],
    ['one setText alone', () => calc.setText('vol', '1500')],
  ];
  calc.press('calc_button');
  console.log(`== the module under node ${process.version} (ns per press, median of ${rounds})`);
  console.log(`${'Press'.padEnd(22)} ${'Time'.padStart(8)}    ${'CPU'.padStart(8)}`);
  for (const [name, press] of presses) {
    if (press() !== null && press() !== undefined) throw new Error(`${name} failed`);
    const { wall, cpu } = time(press);
    console.log(`${name.padEnd(22)} ${wall.toFixed(0).padStart(8)} ns ${cpu.toFixed(0).padStart(8)} ns`);
  }
  calc.delete();
  console.log(`load (compile and instantiate)   ${loadMs.toFixed(1)} ms`);

  const { script, wasm } = sizes();
  console.log('\n== bytes');
  console.log(`velmora.js (wasm inside)  raw ${script.length}  gzip ${gzip(script)}`);
  console.log(`its WebAssembly           raw ${wasm.length}  gzip ${gzip(wasm)}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
