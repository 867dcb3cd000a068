'use strict';
// The page in Debian's chromium, served on 127.0.0.1 and opened from file://:
// typed through the keyboard, pressed, read back from the captions, with the
// worked examples' figures; the menu, own tariffs, the error box, the copy,
// the offline reload, the accessibility tree, and screenshots to look at.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve, fileUrl, launch, open, ready } = require('./support.js');

const kShots = path.resolve(__dirname, '../../../build/web-shots');
const kInvalidOp = 'Invalid floating point operation';
const kBrokerRange = 'Комиссия брокера: число от 0 до 5 %, не больше 4 знаков после запятой';
const kOwnCaption = 'Комиссия брокера 0,25% + биржа 0,03%';

let server;
let browser;

test.before(async () => {
  server = await serve();
  browser = await launch();
});

test.after(async () => {
  await browser?.close();
  await server?.close();
});

async function fresh(t, url = server.url, options = {}) {
  const opened = await open(browser, url, options);
  t.after(() => opened.context.close());
  return opened;
}

// Types into a field as a user does: focus by a click, replace what is there.
async function typeInto(page, id, text) {
  await page.locator(`#${id}`).click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
}

const caption = (page, id) => page.locator(`#${id}`).textContent();
const value = (page, id) => page.locator(`#${id}`).inputValue();

async function openMenuByKey(page) {
  await page.keyboard.press('Shift+F10');
  // The pop-up menu itself: a submenu may open beside it under the pointer.
  await page.getByRole('menu', { name: 'Velmora' }).waitFor();
}

for (const [where, url] of [['served', () => server.url], ['from file://', fileUrl]]) {
  test(`${where}: both modes compute the worked examples through the keyboard`, async (t) => {
    const { page, problems } = await fresh(t, url());
    // The focus starts in the entry price, as on the desktop.
    await page.keyboard.type('100');
    await page.keyboard.press('Tab');
    await page.keyboard.type('1e1');
    await page.keyboard.press('Enter');
    assert.equal(await caption(page, 'long'), '100,2002');
    assert.equal(await caption(page, 'short'), '99,8002');
    assert.equal(await value(page, 'vol'), '1,1', 'the quantity is written back cleaned');

    await typeInto(page, 'vol', '10');
    await typeInto(page, 'my_target', '101');
    await page.keyboard.press('Enter');
    assert.equal(await caption(page, 'my_profit'), '', 'Return in the current price presses nothing');
    await page.locator('#long').click();
    assert.equal(await caption(page, 'my_profit'), '7,998');
    assert.equal(await page.locator('#my_profit').evaluate((el) => getComputedStyle(el).color), 'rgb(0, 128, 0)');
    await page.locator('#short').click();
    assert.equal(await caption(page, 'my_profit'), '-11,998');
    assert.equal(await page.locator('#my_profit').evaluate((el) => getComputedStyle(el).color), 'rgb(255, 0, 0)');

    // Ctrl+R shows the reverse mode and leaves the focus on no control.
    await page.locator('#price').focus();
    await page.keyboard.press('Control+r');
    await page.locator('#reverse').waitFor();
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    assert.equal(await caption(page, 'switch_button'), '-');
    await typeInto(page, 'price2', '100');
    await typeInto(page, 'vol2', '10');
    await typeInto(page, 'my_profit2', '1000');
    await page.keyboard.press('Enter');
    assert.equal(await caption(page, 'target_long2'), '200,2002');
    assert.equal(await caption(page, 'target_short2'), '-0,1998');

    await page.keyboard.press('Control+r');
    await page.locator('#direct').waitFor();
    assert.equal(await caption(page, 'long'), '100,2002', 'the direct mode keeps its results');
    assert.deepEqual(problems, []);
  });
}

test('the position size mode sizes the worked examples and carries them into the levels', async (t) => {
  const { page } = await fresh(t);
  await page.keyboard.press('Control+l');
  await page.locator('#risk').waitFor();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'price3');
  // [row, stop, lot, volume, loss, long arrow shown]
  const rows = [
    ['long, 192 within 1000', '95', '1', '192', '-997,44', true],
    ['long, lots of 10', '95', '10', '190', '-987,05', true],
    ['short, stop above', '105', '1', '192', '-999,36', false],
  ];
  for (const [row, stop, lot, volume, loss, isLong] of rows) {
    await typeInto(page, 'price3', '100');
    await typeInto(page, 'stop3', stop);
    await typeInto(page, 'risk3', '1000');
    await typeInto(page, 'lot3', lot);
    await page.keyboard.press('Enter');
    assert.equal(await caption(page, 'volume3'), volume, row);
    assert.equal(await caption(page, 'loss3'), loss, row);
    assert.equal(await page.locator('#Label20').isVisible(), isLong, row);
    assert.equal(await page.locator('#Label21').isVisible(), !isLong, row);
    assert.equal(await page.locator('#loss3').evaluate((el) => getComputedStyle(el).color), 'rgb(255, 0, 0)', row);
    assert.equal(await caption(page, 'Label19'), 'Убыток:', row);
  }
  // One lot loses 5,195 > 1: none fits, and the loss shown is that lot's, said so.
  const note = 'Один лот теряет больше риска: показан убыток одного лота';
  await typeInto(page, 'stop3', '95');
  await typeInto(page, 'risk3', '1');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'volume3'), '0');
  assert.equal(await caption(page, 'loss3'), '-5,195');
  assert.equal(await caption(page, 'Label19'), '1 лот:');
  assert.equal(await page.locator('#loss3').getAttribute('title'), note);
  assert.equal(await page.locator('#loss3').getAttribute('aria-description'), `Убыток на стопе со всеми комиссиями. ${note}`);
  await typeInto(page, 'risk3', '1000');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'Label19'), 'Убыток:');
  assert.equal(await page.locator('#loss3').getAttribute('title'), '');
  await typeInto(page, 'stop3', '95');
  await page.locator('#levels3_button').click();
  await page.locator('#direct').waitFor();
  assert.equal(await value(page, 'price'), '100');
  assert.equal(await value(page, 'vol'), '192');
  assert.equal(await caption(page, 'long'), '100,2002');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'long');
});

// By hand: (110 * 192 - 21,12) - (100 * 192 + 19,2) = 1879,68 at the target,
// 1879,68 / 997,44 = 1,8845; "10 000" as the risk is ten thousand, 1924 shares.
test('the position size mode weighs the reward at a target against the risk', async (t) => {
  const { page, context } = await fresh(t);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await page.keyboard.press('Control+l');
  await page.locator('#risk').waitFor();
  // The prices first, then the money: the desktop's tab order.
  for (const text of ['100', '95', '110', '1000']) {
    await page.keyboard.type(text);
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'lot3');
  await typeInto(page, 'target3', '110');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'volume3'), '192');
  assert.equal(await caption(page, 'reward3'), '1879,68');
  assert.equal(await caption(page, 'ratio3'), '1,8845');
  assert.equal(await page.locator('#reward3').evaluate((el) => getComputedStyle(el).color), 'rgb(0, 128, 0)');
  assert.equal(await page.locator('#reward3').getAttribute('aria-description'), 'Прибыль при цели, все комиссии уплачены');
  assert.equal(await page.locator('#ratio3').getAttribute('aria-description'), 'Отношение прибыли к риску');
  assert.equal(await page.locator('#reward3').getAttribute('aria-live'), 'polite');
  await page.locator('#reward3').click({ button: 'right' });
  await page.getByRole('menuitem', { name: 'Копировать 1879,68' }).click();
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) === '1879,68');

  // Barely past the entry the commissions take more than the move: red.
  await typeInto(page, 'target3', '100,1');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'reward3'), '-19,2192');
  assert.equal(await caption(page, 'ratio3'), '-0,0193');
  assert.equal(await page.locator('#reward3').evaluate((el) => getComputedStyle(el).color), 'rgb(255, 0, 0)');

  await typeInto(page, 'target3', '110');
  await typeInto(page, 'risk3', '10 000');
  await page.keyboard.press('Enter');
  assert.equal(await value(page, 'risk3'), '10000');
  assert.equal(await caption(page, 'volume3'), '1924');
  assert.equal(await caption(page, 'reward3'), '18835,96');

  // A target on the stop's side: the error, and the results as they were.
  await typeInto(page, 'target3', '90');
  await page.keyboard.press('Enter');
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  assert.match(await box.textContent(), /Цель должна быть по другую сторону от входа, чем стоп\./);
  await page.keyboard.press('Enter');
  await box.waitFor({ state: 'hidden' });
  assert.equal(await caption(page, 'reward3'), '18835,96');

  // No target: no reward, no ratio.
  await typeInto(page, 'target3', '');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'volume3'), '1924');
  assert.equal(await caption(page, 'reward3'), '');
  assert.equal(await caption(page, 'ratio3'), '');
  assert.equal(await value(page, 'target3'), '');
});

test('nothing leaves the page, and its policy allows no inline script and no eval', async (t) => {
  const requests = [];
  const { page, context } = await fresh(t);
  context.on('request', (request) => requests.push(request.url()));
  await page.reload();
  await ready(page);
  await page.keyboard.type('100');
  await page.keyboard.press('Enter');
  assert.ok(requests.length > 0);
  assert.deepEqual(requests.filter((url) => !url.startsWith(server.url)), []);
  const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
  assert.match(policy, /connect-src 'self'/);
  assert.doesNotMatch(policy, /unsafe-inline|'unsafe-eval'/);
  assert.equal(await page.locator('script:not([src])').count(), 0);
  // A typed text is never HTML: it comes back as the same characters.
  await typeInto(page, 'price', '<b>1</b>');
  await page.keyboard.press('Enter');
  await page.getByRole('alertdialog').waitFor();
  assert.equal(await page.locator('#errorText b').count(), 0);
});

test('the page\'s script reads and rounds no number itself', () => {
  const source = fs.readFileSync(path.resolve(__dirname, '../../../web/page/page.js'), 'utf8');
  assert.doesNotMatch(source, /parseFloat|parseInt|toFixed|toPrecision|Number\(|innerHTML|insertAdjacentHTML|eval\(|alert\(/);
});

test('the separator follows the browser\'s language', async (t) => {
  const { page } = await fresh(t, server.url, { locale: 'en-US' });
  await page.keyboard.type('12.5');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'long'), '12.525');
  assert.equal(await caption(page, 'short'), '12.475');

  // Read again when the browser's language changes.
  await page.evaluate(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'ru-RU', configurable: true });
    window.dispatchEvent(new Event('languagechange'));
  });
  await typeInto(page, 'price', '100');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'long'), '100,2002');
});

test('the menu marks the tariff in force, and a choice moves the mark', async (t) => {
  const { page } = await fresh(t);
  await page.locator('#Form1').click({ button: 'right', position: { x: 60, y: 10 } });
  const menu = page.getByRole('menu');
  await menu.waitFor();
  const heading = menu.getByRole('menuitem', { name: 'Комиссия ММВБ 0,01% +' });
  assert.equal(await heading.getAttribute('aria-disabled'), 'true');
  const radios = menu.getByRole('menuitemradio');
  assert.deepEqual(await radios.allTextContents(),
    ['Комиссия брокера 0,09%', 'Комиссия брокера 0,05%', 'Комиссия брокера 0,03%', 'Комиссии брокера нет']);
  const checked = () => menu.getByRole('menuitemradio', { checked: true }).allTextContents();
  const weight = (name) => menu.getByRole('menuitemradio', { name }).evaluate((el) => getComputedStyle(el).fontWeight);
  assert.deepEqual(await checked(), ['Комиссия брокера 0,09%']);
  assert.equal(await weight('Комиссия брокера 0,09%'), '700');
  assert.equal(await weight('Комиссии брокера нет'), '400');

  await heading.click({ force: true });
  assert.equal(await menu.isVisible(), true, 'the heading chooses nothing');
  // Either button chooses an item.
  await menu.getByRole('menuitemradio', { name: 'Комиссии брокера нет' }).click({ button: 'right' });
  await menu.waitFor({ state: 'hidden' });

  await page.locator('#price').focus();
  await openMenuByKey(page);
  assert.deepEqual(await checked(), ['Комиссии брокера нет']);
  assert.equal(await weight('Комиссии брокера нет'), '700');
  await page.keyboard.press('Escape');
  await menu.waitFor({ state: 'hidden' });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'price', 'Escape gives the focus back');
  await page.keyboard.type('100');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'long'), '100,02');
  assert.equal(await caption(page, 'short'), '99,98');

  // The keyboard runs the menu too: down to an item, Return chooses it.
  await page.keyboard.press('ContextMenu');
  await menu.waitFor();
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'N0051');
  await page.keyboard.press('Enter');
  await menu.waitFor({ state: 'hidden' });
  await openMenuByKey(page);
  assert.deepEqual(await checked(), ['Комиссия брокера 0,05%']);
});

// The README's trader: broker 0,05 % with at least 50 ₽ an order, the
// exchange's maker share (0 %) in and its taker share (0,03 %) out. Entry 100,
// quantity 10: the order is worth 1000 and pays the minimum 50 both ways, so
// 10 L - 50 = 1050 and 10 S + 50 = 950: 110 and 90. With a minimum of 40:
// 10 L - 40 = 1040 and 10 S + 40 = 960: 108 and 92.
const kMakerTaker = 'Комиссия брокера 0,05% + биржа 0%/0,03%, мин. 50 ₽';
const kMakerTaker40 = 'Комиссия брокера 0,05% + биржа 0%/0,03%, мин. 40 ₽';
// The desktop dialog's rows, top to bottom.
const kDialogLabels = ['Комиссия брокера, %:', 'Комиссия биржи при входе, %:',
  'Комиссия биржи при выходе, %:', 'Минимум за поручение, ₽:', 'Плата за поручение, ₽:'];
const kParts = ['broker', 'exchange', 'exchangeExit', 'minimumPerOrder', 'fixedPerOrder'];

const checkedItems = (page) => page.getByRole('menuitemradio', { checked: true }).allTextContents();
const kept = async (page) => JSON.parse(await page.evaluate(() => localStorage.getItem('velmora.ownTariffs')));
const partValues = (page) => Promise.all(kParts.map((id) => value(page, id)));

async function levels(page, price, quantity) {
  await typeInto(page, 'price', price);
  await typeInto(page, 'vol', quantity);
  await page.keyboard.press('Enter');
  return [await caption(page, 'long'), await caption(page, 'short')];
}

// Opens the dialog from the menu: a new tariff, or an own one through
// "Изменить свой тариф".
async function openOwnDialog(page, editCaption = null) {
  await openMenuByKey(page);
  if (editCaption === null) {
    await page.getByRole('menuitem', { name: 'Свой тариф…' }).click();
  } else {
    await page.getByRole('menuitem', { name: 'Изменить свой тариф' }).click();
    await page.getByRole('menu', { name: 'Изменить свой тариф' })
      .getByRole('menuitem', { name: `${editCaption}…`, exact: true }).click();
  }
  const dialog = page.getByRole('dialog', { name: 'Свой тариф' });
  await dialog.waitFor();
  return dialog;
}

test('an own tariff with every part: added, edited, marked for start-up, removed, kept', async (t) => {
  const { page, problems } = await fresh(t);
  let dialog = await openOwnDialog(page);
  assert.deepEqual(await dialog.locator('label[for]').allTextContents(), kDialogLabels, 'the desktop\'s rows');
  assert.deepEqual(await partValues(page), ['', '0,01', '0,01', '0', '0'], 'a new tariff as the desktop offers it');
  assert.equal(await page.getByLabel('При запуске').isChecked(), false);

  await page.getByLabel('Комиссия брокера, %:').fill('9');
  await page.keyboard.press('Enter');
  assert.equal(await dialog.getByRole('alert').textContent(), kBrokerRange);
  assert.equal(await page.locator('#broker').getAttribute('aria-invalid'), 'true');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'broker', 'the bad field has the focus');
  assert.equal(await dialog.isVisible(), true, 'a rejected tariff keeps the dialog open');
  await page.getByLabel('Комиссия брокера, %:').fill('0,05');
  assert.equal(await page.locator('#broker').getAttribute('aria-invalid'), null, 'mending the field takes the mark away');
  assert.equal(await dialog.getByRole('alert').textContent(), '');
  // The exit's share follows the entry's until typed into.
  await page.getByLabel('Комиссия биржи при входе, %:').fill('0');
  assert.equal(await value(page, 'exchangeExit'), '0');
  await page.getByLabel('Комиссия биржи при выходе, %:').fill('0,03');
  await page.getByLabel('Комиссия биржи при входе, %:').fill('0,015');
  assert.equal(await value(page, 'exchangeExit'), '0,03');
  await page.getByLabel('Комиссия биржи при входе, %:').fill('0');
  await page.getByLabel('Минимум за поручение, ₽:').fill('50');
  await page.getByRole('button', { name: 'OK' }).click();
  await dialog.waitFor({ state: 'hidden' });
  assert.deepEqual(await levels(page, '100', '10'), ['110', '90']);
  await openMenuByKey(page);
  assert.deepEqual(await checkedItems(page), [kMakerTaker]);
  await page.keyboard.press('Escape');

  // After a reload it is there, the start-up option in force until chosen.
  await page.reload();
  await ready(page);
  await openMenuByKey(page);
  assert.deepEqual(await checkedItems(page), ['Комиссия брокера 0,09%']);
  await page.getByRole('menuitemradio', { name: kMakerTaker }).click();
  assert.deepEqual(await levels(page, '100', '10'), ['110', '90']);

  // Edited: filled with its parts; the one in force changes at once.
  dialog = await openOwnDialog(page, kMakerTaker);
  assert.deepEqual(await partValues(page), ['0,05', '0', '0,03', '50', '0']);
  assert.equal(await page.getByLabel('При запуске').isChecked(), false);
  await page.getByLabel('Минимум за поручение, ₽:').fill('40');
  await page.getByLabel('При запуске').check();
  await page.getByRole('button', { name: 'OK' }).click();
  await dialog.waitFor({ state: 'hidden' });
  assert.deepEqual(await levels(page, '100', '10'), ['108', '92']);
  await openMenuByKey(page);
  assert.deepEqual(await checkedItems(page), [kMakerTaker40]);
  await page.keyboard.press('Escape');
  const stored = await kept(page);
  assert.equal(stored.version, 2);
  assert.equal(stored.tariffs.length, 1);
  assert.equal(typeof stored.tariffs[0].id, 'string');
  assert.equal(stored.startup, stored.tariffs[0].id, 'kept under its id, marked for start-up');
  assert.deepEqual(stored.tariffs[0].parts,
    { broker: '0,05', exchange: '0', exchangeExit: '0,03', minimumPerOrder: '40', fixedPerOrder: '0' });

  // Marked for start-up: in force as the page opens.
  await page.reload();
  await ready(page);
  assert.deepEqual(await levels(page, '100', '10'), ['108', '92']);
  await openMenuByKey(page);
  assert.deepEqual(await checkedItems(page), [kMakerTaker40]);
  await page.keyboard.press('Escape');
  dialog = await openOwnDialog(page, kMakerTaker40);
  assert.equal(await page.getByLabel('При запуске').isChecked(), true);
  await page.getByRole('button', { name: 'Отмена' }).click();
  await dialog.waitFor({ state: 'hidden' });

  // Removed: gone from the menu and from what is kept; the first option takes over.
  await openMenuByKey(page);
  await page.getByRole('menuitem', { name: 'Удалить свой тариф' }).click();
  await page.getByRole('menu', { name: 'Удалить свой тариф' })
    .getByRole('menuitem', { name: kMakerTaker40, exact: true }).click();
  await openMenuByKey(page);
  assert.equal(await page.getByRole('menuitemradio', { name: kMakerTaker40 }).count(), 0);
  assert.deepEqual(await checkedItems(page), ['Комиссия брокера 0,09%']);
  assert.equal(await page.getByRole('menuitem', { name: 'Изменить свой тариф' }).count(), 0);
  await page.keyboard.press('Escape');
  assert.deepEqual(await kept(page), { version: 2, startup: null, tariffs: [] });
  assert.deepEqual(await levels(page, '100', '1'), ['100,2002', '99,8002']);
  assert.deepEqual(problems, []);
});

test('an entry kept in the first format, two parts, reads as before', async (t) => {
  const { page, warnings } = await fresh(t);
  await page.evaluate(() => localStorage.setItem('velmora.ownTariffs',
    JSON.stringify({ version: 1, tariffs: [{ broker: '0,25', exchange: '0,03' }] })));
  await page.reload();
  await ready(page);
  await openMenuByKey(page);
  assert.deepEqual(await checkedItems(page), ['Комиссия брокера 0,09%']);
  await page.getByRole('menuitemradio', { name: kOwnCaption }).click();
  assert.deepEqual(await levels(page, '100', '1'), ['100,5616', '99,4416']);
  const dialog = await openOwnDialog(page, kOwnCaption);
  assert.deepEqual(await partValues(page), ['0,25', '0,03', '0,03', '0', '0'], 'the exit at the entry\'s share');
  await page.getByLabel('Комиссия биржи при входе, %:').fill('0,01');
  assert.equal(await value(page, 'exchangeExit'), '0,01', 'and following it');
  await page.getByRole('button', { name: 'Отмена' }).click();
  await dialog.waitFor({ state: 'hidden' });
  assert.deepEqual(warnings, []);
});

// The table the core's and the desktop's tests read, typed into the page's
// dialog: the desktop's message on the part's own field, or the text the
// core keeps.
test('every part\'s cases of the shared table through the page\'s dialog', async (t) => {
  const rows = fs.readFileSync(path.resolve(__dirname, '../../data/own_tariff_parts.tsv'), 'utf8')
    .split('\n').filter((line) => line && !line.startsWith('#')).map((line) => line.split('\t'));
  const messages = Object.fromEntries(rows.filter((r) => r[0] === 'message').map((r) => [r[1], r[2]]));
  const typed = rows.filter((r) => r[0] === 'typed');
  assert.ok(typed.length > 0);
  assert.deepEqual(Object.keys(messages), kParts);
  const { page, problems } = await fresh(t);
  // One tariff, edited row by row, so that the eight places never fill.
  let dialog = await openOwnDialog(page);
  await page.getByLabel('Комиссия брокера, %:').fill('0');
  await page.getByRole('button', { name: 'OK' }).click();
  await dialog.waitFor({ state: 'hidden' });
  let inForce = 'Комиссии брокера нет';
  for (const [, part, text, units, shown, name] of typed) {
    const row = `${part}: ${name}`;
    dialog = await openOwnDialog(page, inForce);
    await page.locator(`#${part}`).fill(text);
    await page.keyboard.press('Enter');
    if (units === 'rejected') {
      assert.equal(await dialog.getByRole('alert').textContent(), messages[part], row);
      assert.equal(await page.locator(`#${part}`).getAttribute('aria-invalid'), 'true', row);
      assert.equal(await page.evaluate(() => document.activeElement.id), part, row);
      await page.getByRole('button', { name: 'Отмена' }).click();
      await dialog.waitFor({ state: 'hidden' });
      continue;
    }
    await dialog.waitFor({ state: 'hidden' });
    const entry = (await kept(page)).tariffs[0];
    assert.equal(entry.parts[part], shown, row);
    await openMenuByKey(page);
    inForce = (await checkedItems(page))[0];
    await page.keyboard.press('Escape');
  }
  assert.deepEqual(problems, []);
});

test('damaged own tariffs are skipped with a warning, and the page works', async (t) => {
  const rows = [
    ['not JSON', '{"version": 1, "tariffs": [', 0],
    ['an unknown version', JSON.stringify({ version: 99, tariffs: [{ broker: '0,25', exchange: '0,03' }] }), 0],
    ['bad entries beside a good one', JSON.stringify({ version: 1, tariffs: [
      'junk', null, { broker: 0.25, exchange: '0,03' }, { broker: '99', exchange: '0' },
      { broker: '0,25', exchange: '0,03' }] }), 1],
  ];
  for (const [row, stored, good] of rows) {
    const { page, problems, warnings } = await fresh(t);
    await page.evaluate((text) => localStorage.setItem('velmora.ownTariffs', text), stored);
    await page.reload();
    await ready(page);
    await openMenuByKey(page);
    assert.equal(await page.getByRole('menuitemradio', { name: kOwnCaption }).count(), good, row);
    await page.keyboard.press('Escape');
    assert.ok(warnings.some((text) => text.startsWith('Velmora: own tariff')), row);
    assert.deepEqual(problems, [], row);
    await typeInto(page, 'price', '100');
    await page.keyboard.press('Enter');
    assert.equal(await caption(page, 'long'), '100,2002', row);
  }
});

test('an error shows the alert dialog, Return closes it and the focus comes back', async (t) => {
  const { page } = await fresh(t);
  await page.keyboard.type('1000000000000000');
  await page.keyboard.press('Enter');
  const box = page.getByRole('alertdialog', { name: 'Velmora' });
  await box.waitFor();
  assert.equal(await page.locator('#errorText').textContent(), `${kInvalidOp}.`);
  assert.equal(await box.getByRole('button').count(), 1);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'errorOk');
  await page.keyboard.press('Enter');
  await box.waitFor({ state: 'hidden' });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'price');
  assert.equal(await caption(page, 'long'), '', 'no level is shown after the error');
  // The browser's own alert is never used.
  let dialogs = 0;
  page.on('dialog', () => { dialogs += 1; });
  await page.keyboard.press('Enter');
  await box.waitFor();
  await page.keyboard.press('Enter');
  assert.equal(dialogs, 0);
});

test('a result is copied into the clipboard by Ctrl+C and by the menu', async (t) => {
  const { page, context } = await fresh(t);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await page.keyboard.type('100');
  await page.keyboard.press('Enter');
  await page.locator('#long').focus();
  await page.keyboard.press('Control+c');
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) === '100,2002');

  await page.locator('#short').click({ button: 'right' });
  await page.getByRole('menuitem', { name: 'Копировать 99,8002' }).click();
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) === '99,8002');
  // Over no result the menu offers no copy.
  await page.locator('#Form1').click({ button: 'right', position: { x: 60, y: 10 } });
  await page.getByRole('menu').waitFor();
  assert.equal(await page.locator('#copyResult').count(), 0);
});

test('after the first visit the page reloads offline from its service worker', async (t) => {
  const { page, context } = await fresh(t);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await context.setOffline(true);
  await page.reload();
  await ready(page);
  await page.keyboard.type('100');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'long'), '100,2002');
});

test('the accessibility tree holds the shown mode only, with the desktop\'s names', async (t) => {
  const { page } = await fresh(t);
  const strip = page.locator('#Form1');
  for (const name of ['Нач.цена:', 'Кол-во:', 'Тек.цена:']) {
    assert.equal(await strip.getByRole('textbox', { name, exact: true }).count(), 1, name);
  }
  for (const name of ['Поверх всех окон', 'Выход', 'Свернуть', 'Переключить режим', 'Уровни']) {
    assert.equal(await strip.getByRole('button', { name, exact: true }).count(), 1, name);
  }
  assert.equal(await strip.getByRole('textbox', { name: 'Прибыль:' }).count(), 0, 'the reverse mode is out');
  const long = strip.locator('#long');
  assert.equal(await long.getAttribute('aria-description'), 'Уровень безубыточности, длинная позиция');
  for (const id of ['long', 'short', 'my_profit', 'target_long2', 'volume3']) {
    assert.equal(await strip.locator(`#${id}`).getAttribute('aria-live'), 'polite', id);
  }
  // Tab runs through the shown mode in the desktop's order.
  await page.locator('#price').focus();
  const order = ['price'];
  for (let i = 0; i < 5; i++) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ['price', 'vol', 'calc_button', 'long', 'short', 'my_target']);
  const tree = await strip.ariaSnapshot();
  assert.match(tree, /textbox "Нач\.цена:"/);
  assert.doesNotMatch(tree, /block1_1|Цель, длинная/, 'no hidden caption or hidden mode in the tree');

  await page.keyboard.press('Control+r');
  await page.locator('#reverse').waitFor();
  assert.equal(await strip.getByRole('textbox', { name: 'Прибыль:' }).count(), 1);
  assert.equal(await strip.getByRole('textbox', { name: 'Нач.цена:' }).getAttribute('id'), 'price2');
  assert.equal(await strip.getByRole('textbox', { name: 'Тек.цена:' }).count(), 0);
});

test('F1 opens the About window with the banner and the mail link; Escape closes it', async (t) => {
  const { page } = await fresh(t);
  await page.keyboard.press('F1');
  const about = page.locator('#Form2');
  await about.waitFor();
  assert.equal(await page.locator('#aboutBanner').evaluate((img) => img.complete && img.naturalWidth), 410);
  const link = page.getByRole('link');
  assert.equal(await link.textContent(), 'author@velmora.example');
  assert.match(await link.getAttribute('href'), /^mailto:Ilya "Tick" Brodov <author@velmora\.example>$/);
  const box = await about.boundingBox();
  assert.deepEqual([box.width, box.height], [411, 97]);
  await page.keyboard.press('Escape');
  await about.waitFor({ state: 'hidden' });
  await openMenuByKey(page);
  await page.getByRole('menuitem', { name: 'О программе' }).click();
  await about.waitFor();
  await about.click({ position: { x: 20, y: 20 } });
  await about.waitFor({ state: 'hidden' });
});

test('the title strip\'s buttons do what a tab allows and say so', async (t) => {
  const { page } = await fresh(t);
  const strip = page.locator('#Form1');
  assert.deepEqual(await strip.boundingBox(), { x: 0, y: 0, width: 532, height: 99 });
  assert.match(await page.locator('#close_button').getAttribute('title'), /браузер/);
  await page.locator('#minimize_button').click();
  assert.equal((await strip.boundingBox()).height, 23);
  assert.equal(await page.locator('#direct').evaluate((el) => el.inert), true, 'the rolled-up strip takes no input');
  await page.locator('#minimize_button').click();
  assert.equal((await strip.boundingBox()).height, 99);
  const pin = page.locator('#ontop_button');
  const hasPip = await page.evaluate(() => 'documentPictureInPicture' in window);
  assert.match(await pin.getAttribute('title'), hasPip ? /картинка в картинке/ : /не умеет/);
});

test('the pin moves the strip into an always-on-top window of its size, and back', async (t) => {
  const { page } = await fresh(t);
  const hasPip = await page.evaluate(() => 'documentPictureInPicture' in window);
  const pin = page.locator('#ontop_button');
  if (!hasPip) {
    assert.match(await pin.getAttribute('title'), /не умеет/);
    assert.equal(await pin.getAttribute('aria-disabled'), 'true');
    return;
  }
  const opened = page.context().waitForEvent('page');
  await pin.click();
  const pip = await opened;
  await pip.locator('#Form1').waitFor();
  assert.equal(await page.locator('#Form1').count(), 0, 'the strip has left the tab');
  // Headless chromium gives every window the context's viewport, so the
  // strip's own size is what can be checked here, not the window's.
  const box = await pip.locator('#Form1').boundingBox();
  assert.deepEqual([box.width, box.height], [532, 99]);
  assert.equal(await pip.locator('#ontop_button').getAttribute('aria-pressed'), 'true');
  // What opens over the strip asks for the room it needs, and gives it back.
  // Headless chromium keeps every window at the context's viewport, so the
  // requests are what can be checked here, not the window's new size.
  await pip.evaluate(() => {
    window.velmoraAsked = [];
    window.resizeTo = (width, height) => window.velmoraAsked.push([width, height]);
  });
  // The last size asked for holds the element whole, its frame aside.
  const covered = (selector) => pip.waitForFunction((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    const last = window.velmoraAsked.at(-1);
    return last !== undefined && last[0] - (outerWidth - innerWidth) >= box.right &&
      last[1] - (outerHeight - innerHeight) >= box.height;
  }, selector);
  await pip.locator('#price').click();
  await pip.keyboard.press('Shift+F10');
  await pip.getByRole('menu').waitFor();
  await covered('Popup1');
  await pip.getByRole('menuitem', { name: 'Свой тариф…' }).click();
  await pip.locator('#OwnTariffDialog').waitFor();
  await covered('OwnTariffDialog');
  await pip.getByRole('button', { name: 'Отмена' }).click();
  await pip.locator('#OwnTariffDialog').waitFor({ state: 'hidden' });
  // Closed, the strip's size again.
  await pip.waitForFunction(() => {
    const last = window.velmoraAsked.at(-1);
    return last[0] - (outerWidth - innerWidth) === 532 && last[1] - (outerHeight - innerHeight) === 99;
  });
  // The keys work in the pinned window as in the tab.
  await pip.locator('#price').click();
  await pip.keyboard.type('100');
  await pip.keyboard.press('Enter');
  assert.equal(await pip.locator('#long').textContent(), '100,2002');
  await pip.locator('#ontop_button').click();
  await page.locator('#Form1').waitFor();
  assert.equal(await pin.getAttribute('aria-pressed'), 'false');
  assert.equal(await caption(page, 'long'), '100,2002', 'the strip comes back with its texts');
});

test('screenshots at device scale 1 and 2 and in a dark scheme', async (t) => {
  fs.mkdirSync(kShots, { recursive: true });
  for (const [name, options] of [['strip-1x', {}], ['strip-2x', { deviceScaleFactor: 2 }],
    ['strip-dark', { colorScheme: 'dark' }]]) {
    const { page } = await fresh(t, server.url, options);
    await page.keyboard.type('100');
    await page.keyboard.press('Tab');
    await page.keyboard.type('10');
    await page.keyboard.press('Enter');
    await typeInto(page, 'my_target', '101');
    await page.locator('#long').click();
    await page.locator('#Form1').screenshot({ path: path.join(kShots, `${name}.png`) });
    await openMenuByKey(page);
    await page.screenshot({ path: path.join(kShots, `${name}-menu.png`) });
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+r');
    await page.locator('#Form1').screenshot({ path: path.join(kShots, `${name}-reverse.png`) });
    await page.keyboard.press('Control+l');
    for (const text of ['100', '95', '110', '10 000']) {
      await page.keyboard.type(text);
      await page.keyboard.press('Tab');
    }
    await page.keyboard.press('Enter');
    await page.locator('#Form1').screenshot({ path: path.join(kShots, `${name}-risk.png`) });
    // Back to the direct mode, then on to the reverse one.
    await page.keyboard.press('Control+r');
    await page.keyboard.press('Control+r');
    await page.locator('#reverse').waitFor();
    await page.keyboard.press('F1');
    await page.locator('#Form2').waitFor();
    await page.screenshot({ path: path.join(kShots, `${name}-about.png`) });
    await page.keyboard.press('Escape');
    await typeInto(page, 'price2', '100');
    await typeInto(page, 'vol2', '0');
    await page.keyboard.press('Enter');
    await page.getByRole('alertdialog').waitFor();
    await page.screenshot({ path: path.join(kShots, `${name}-error.png`) });
  }
});
