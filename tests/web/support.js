'use strict';
// Where the tests find the web module and the native case runner, and the
// module loaded once for a whole file.
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');

function modulePath() {
  return process.env.VELMORA_WEB_MODULE || path.join(root, 'build', 'web', 'velmora.js');
}

function casesPath() {
  return process.env.VELMORA_WEB_CASES || path.join(root, 'build', 'ci', 'tests', 'web', 'web_cases');
}

let loading;
function loadModule() {
  if (!loading) {
    const file = modulePath();
    if (!fs.existsSync(file)) {
      throw new Error(`${file} is missing: build it with bash scripts/web.sh build`);
    }
    const factory = require(file);
    loading = factory();
  }
  return loading;
}

// A fresh calculator that is deleted when the test ends.
async function freshCalculator(t) {
  const velmora = await loadModule();
  const calc = new velmora.Calculator();
  t.after(() => calc.delete());
  return calc;
}

module.exports = { root, modulePath, casesPath, loadModule, freshCalculator };
