'use strict';
// The page against the desktop window: the same menu items in the same order
// with the same captions, keys, greyed and marked items, at rest and over a
// result, and the same results filled by Return in each field. The desktop's
// side comes from the native window itself (desktop_facts, built by the ci
// preset; VELMORA_DESKTOP_FACTS names another), run on the offscreen platform.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serve, launch, open } = require('./support.js');

const kFacts = process.env.VELMORA_DESKTOP_FACTS ?? path.resolve(__dirname, '../../../build/ci/tests/ui/desktop_facts');
// What every field holds before its Return: the worked examples of the three modes.
const kTexts = {
  price: '100', vol: '10', my_target: '101',
  price2: '100', vol2: '10', my_profit2: '1000',
  price3: '100', stop3: '95', target3: '110', risk3: '1000', lot3: '1',
};
const kCopyFrom = 'long';

let server;
let browser;
let desktop;

test.before(async () => {
  if (!fs.existsSync(kFacts)) throw new Error(`${kFacts} is missing: build it with cmake --build --preset ci --target desktop_facts`);
  const args = [kCopyFrom, ...Object.entries(kTexts).map(([name, text]) => `${name}=${text}`)];
  desktop = JSON.parse(execFileSync(kFacts, args, { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } }).toString());
  server = await serve();
  browser = await launch();
});

test.after(async () => {
  await browser?.close();
  await server?.close();
});

// The open menu's items as the desktop tool lists them.
function menuItems(page) {
  return page.evaluate(() => [...document.querySelectorAll('#Popup1 > *')].map((item) => {
    const separator = item.getAttribute('role') === 'separator';
    const shortcut = item.querySelector('.shortcut');
    return {
      name: item.id,
      separator,
      caption: separator ? '' : item.firstChild.textContent,
      keys: shortcut ? shortcut.textContent : '',
      enabled: !item.hasAttribute('aria-disabled'),
      marked: item.getAttribute('aria-checked') === 'true',
    };
  }));
}

// The page's field with its mode shown, by the key of the handler that shows it.
async function showModeOf(page, field) {
  const key = await page.evaluate((name) => {
    const control = kLayout.controls.find((c) => c.name === name);
    const mode = kLayout.modes.find((m) => m.panel === control.mode);
    if (mode.plus === 'home') return null;
    const row = kLayout.keys.find((k) => k.handler === mode.show);
    return `Control+${row.code.replace('Key', '')}`;
  }, field);
  if (key) await page.keyboard.press(key);
}

test('the page fills the same results as the desktop on Return in each field, and shows the same menu', async (t) => {
  const { context, page, problems } = await open(browser, server.url);
  t.after(() => context.close());
  const edits = await page.evaluate(() => kLayout.controls.filter((c) => c.kind === 'edit').map((c) => c.name));
  assert.deepEqual([...edits].sort(), Object.keys(desktop.enter).sort(), 'the same edits');
  const enter = {};
  let first = true;
  for (const field of edits) {
    await page.reload();
    await page.locator('#Form1[data-ready="true"]').waitFor();
    if (first) {
      await page.keyboard.press('Shift+F10');
      await page.getByRole('menu').waitFor();
      assert.deepEqual(await menuItems(page), desktop.menu, 'the menu at rest');
      await page.keyboard.press('Escape');
    }
    await showModeOf(page, field);
    for (const [name, text] of Object.entries(kTexts)) {
      await page.locator(`#${name}`).evaluate((el, value) => { el.value = value; }, text);
    }
    await page.locator(`#${field}`).focus();
    await page.keyboard.press('Enter');
    enter[field] = await page.evaluate(() => kLayout.controls.filter((c) => c.result && document.getElementById(c.name).textContent !== '').map((c) => c.name));
    if (first) {
      await page.locator(`#${kCopyFrom}`).click({ button: 'right' });
      await page.getByRole('menu').waitFor();
      assert.deepEqual(await menuItems(page), desktop.menuOverResult, `the menu over ${kCopyFrom}`);
      await page.keyboard.press('Escape');
    }
    first = false;
  }
  assert.deepEqual(enter, desktop.enter);
  assert.deepEqual(problems, []);
});
