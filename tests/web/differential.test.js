'use strict';
// The web module against the native build of the same code: a seeded list of
// random sessions (separators, texts, tariffs, presses) from the native case
// runner, replayed step by step through the module's API; every step's answer
// must be the native one, byte for byte.
//   VELMORA_WEB_SEED, VELMORA_WEB_SESSIONS   another sample
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { execFileSync } = require('node:child_process');
const { casesPath, loadModule } = require('./support.js');

const seed = process.env.VELMORA_WEB_SEED || '20261217';
const sessions = process.env.VELMORA_WEB_SESSIONS || '20000';

// One step through the API, answered as the case runner answers it.
function replay(calc, fields, op) {
  switch (op[0]) {
    case 'separator':
      calc.setSeparator(op[1]);
      return calc.separator();
    case 'set':
      calc.setText(op[1], op[2]);
      return calc.text(op[1]);
    case 'press': {
      const result = calc.press(op[1]);
      const stored = calc.stored();
      return {
        result,
        texts: fields.map((field) => calc.text(field)),
        profitColor: calc.profitColor(),
        stored: [stored.LongLevel, stored.ShortLevel, stored.Profit, stored.TargetLong,
          stored.TargetShort],
      };
    }
    case 'option':
      calc.selectOption(op[1]);
      return calc.option();
    case 'own':
      return [calc.selectOwnTariff(op[1]), calc.option()];
    default:
      throw new Error(`unknown step ${op[0]}`);
  }
}

test('the module answers every step as the native build does', async (t) => {
  const runner = casesPath();
  if (!fs.existsSync(runner)) {
    // CI must never pass by skipping: there the runner has to be built.
    if (process.env.CI) assert.fail(`${runner} is missing`);
    t.skip(`${runner} is missing (build the ci preset, or set VELMORA_WEB_CASES)`);
    return;
  }
  const output = execFileSync(runner, [seed, sessions], { maxBuffer: 1 << 30 }).toString('utf8');
  const lines = output.split('\n').filter((line) => line !== '');
  const { fields } = JSON.parse(lines.shift());
  assert.equal(lines.length, Number(sessions));
  const velmora = await loadModule();
  let steps = 0;
  for (const [index, line] of lines.entries()) {
    const { ops, outs } = JSON.parse(line);
    const calc = new velmora.Calculator();
    const mine = ops.map((op) => replay(calc, fields, op));
    calc.delete();
    const expected = JSON.stringify(outs);
    const got = JSON.stringify(mine);
    if (got !== expected) {
      const first = mine.findIndex((out, i) => JSON.stringify(out) !== JSON.stringify(outs[i]));
      assert.fail(`session ${index} (seed ${seed}) differs at step ${first}: ` +
        `${JSON.stringify(ops[first])}\n  native: ${JSON.stringify(outs[first])}\n` +
        `  module: ${JSON.stringify(mine[first])}`);
    }
    steps += ops.length;
  }
  t.diagnostic(`${lines.length} sessions, ${steps} steps, seed ${seed}`);
});
