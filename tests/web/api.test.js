'use strict';
// The web module's Calculator through its JavaScript API: the worked examples
// of both modes and of own tariffs, each error with its kind, message, box
// text and what stays written, and the names it refuses.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadModule, freshCalculator } = require('./support.js');

const kFields = ['price', 'vol', 'my_target', 'my_profit', 'long', 'short',
  'price2', 'vol2', 'my_profit2', 'target_long2', 'target_short2',
  'price3', 'stop3', 'risk3', 'lot3', 'volume3', 'loss3', 'target3', 'reward3', 'ratio3'];

const kInvalidOp = 'Invalid floating point operation';
const kZeroDivide = 'Floating point division by zero';
const kOverflow = 'Floating point overflow';
const unreadable = (text) => `'${text}' is not a valid floating point value`;
const kBrokerRange = 'Комиссия брокера: число от 0 до 5 %, не больше 4 знаков после запятой';
const kExchangeRange = 'Комиссия биржи: число от 0 до 1 %, не больше 4 знаков после запятой';

// As the window stands after start-up in a Russian locale.
async function russian(t) {
  const calc = await freshCalculator(t);
  calc.setSeparator(',');
  return calc;
}

function type(calc, texts) {
  for (const [field, text] of Object.entries(texts)) calc.setText(field, text);
}

function texts(calc, fields) {
  return Object.fromEntries(fields.map((field) => [field, calc.text(field)]));
}

function expectError(result, kind, message, row) {
  assert.deepEqual(result, { kind, message, boxText: `${message}.` }, row);
}

test('the factory gives the module and a fresh calculator', async (t) => {
  const factory = require(require('./support.js').modulePath());
  assert.equal(typeof factory, 'function');
  const velmora = await loadModule();
  assert.equal(typeof velmora.Calculator, 'function');
  const calc = await freshCalculator(t);
  assert.equal(calc.option(), 'N0091');
  assert.equal(calc.separator(), '.');
  assert.equal(calc.profitColor(), 'default');
  assert.deepEqual(calc.stored(),
    { LongLevel: '0', ShortLevel: '0', Profit: '0', TargetLong: '0', TargetShort: '0' });
  for (const field of kFields) assert.equal(calc.text(field), '', field);
});

test('a text comes back as it was written, whatever it holds', async (t) => {
  const calc = await freshCalculator(t);
  for (const text of ['12,5', ' ', 'a\u0000b', 'жЯ€😀', 'x'.repeat(100000)]) {
    calc.setText('my_profit2', text);
    assert.equal(calc.text('my_profit2'), text);
  }
});

test('names the module does not know throw an Error and change nothing', async (t) => {
  const calc = await freshCalculator(t);
  calc.setText('price', '100');
  const calls = {
    'setText of an unknown field': () => calc.setText('long_', '1'),
    'text of an unknown field': () => calc.text('Price'),
    'an unknown button': () => calc.press('calc3'),
    'a field is no button': () => calc.press('price'),
    'the heading': () => calc.selectOption('N0011'),
    'an unknown option': () => calc.selectOption('own'),
    'a part that is no text': () => calc.selectOwnTariff({ broker: 0.25 }),
  };
  for (const [row, call] of Object.entries(calls)) {
    assert.throws(call, Error, row);
  }
  assert.equal(calc.option(), 'N0091');
  assert.equal(calc.press('calc_button'), null);
  assert.equal(calc.text('long'), '100.2002');
});

test('the separator is one character, else "."', async (t) => {
  const calc = await freshCalculator(t);
  const rows = [[',', ','], ['.', '.'], ['', '.'], ['ab', '.'], ['٫', '٫'], ['€', '€']];
  for (const [given, kept] of rows) {
    calc.setSeparator(given);
    assert.equal(calc.separator(), kept, JSON.stringify(given));
  }
});

test('levels clean both fields and show both levels', async (t) => {
  const calc = await russian(t);
  type(calc, { price: '100', vol: '1e1' });
  assert.equal(calc.press('calc_button'), null);
  assert.deepEqual(texts(calc, ['price', 'vol', 'long', 'short']),
    { price: '100', vol: '1,1', long: '100,2002', short: '99,8002' });
  assert.equal(calc.stored().LongLevel, '1002002');
  assert.equal(calc.stored().ShortLevel, '998002');
});

test('a point separator reads and shows fractions', async (t) => {
  const calc = await freshCalculator(t);
  type(calc, { price: '12.5' });
  calc.press('calc_button');
  assert.deepEqual(texts(calc, ['long', 'short']), { long: '12.525', short: '12.475' });
  type(calc, { price: '-100' });
  calc.press('calc_button');
  assert.equal(calc.text('price'), '.100');
});

test('profit examples, with their colours', async (t) => {
  // [row, target, quantity, button, profit shown, stored, colour]
  const rows = [
    ['long gain is green', '101', '10', 'long', '7,998', '79980', 'green'],
    ['short loss is red', '101', '10', 'short', '-11,998', '-119980', 'red'],
    ['zero at the level is red', '100,2002', '10', 'long', '0', '0', 'red'],
    ['long from zero price', '0', '10', 'long', '-1002,002', '-10020020', 'red'],
    ['short from zero price', '0', '10', 'short', '998,002', '9980020', 'green'],
    ['quantity with exponent', '101', '1e1', 'long', '7,998', '79980', 'green'],
    ['negative quantity turns gain into loss', '101', '-10', 'long', '-7,998', '-79980', 'red'],
    ['quantity with spaces and sign', '101', '  +1,5E1 ', 'long', '11,997', '119970', 'green'],
  ];
  for (const [row, target, vol, button, profit, stored, color] of rows) {
    const calc = await russian(t);
    type(calc, { price: '100', vol: '10' });
    calc.press('calc_button');
    type(calc, { my_target: target, vol });
    assert.equal(calc.press(button), null, row);
    assert.equal(calc.text('my_profit'), profit, row);
    assert.equal(calc.stored().Profit, stored, row);
    assert.equal(calc.profitColor(), color, row);
    assert.equal(calc.text('vol'), vol, `${row}: the quantity is read as typed`);
  }
});

test('a profit press computes the levels first while its caption is empty', async (t) => {
  const calc = await russian(t);
  type(calc, { price: '100', vol: '1.5', my_target: '101' });
  calc.press('long');
  assert.deepEqual(texts(calc, ['vol', 'long', 'short', 'my_profit']),
    { vol: '1,5', long: '100,2002', short: '99,8002', my_profit: '1,1997' });
});

test('a profit press uses the stored level, not a new price', async (t) => {
  const calc = await russian(t);
  type(calc, { price: '100' });
  calc.press('calc_button');
  type(calc, { price: '200', vol: '10', my_target: '101' });
  calc.press('long');
  assert.deepEqual(texts(calc, ['price', 'long', 'my_profit']),
    { price: '200', long: '100,2002', my_profit: '7,998' });
});

test('amounts beyond a JavaScript number come out exact', async (t) => {
  // (10^15 - 1002002) * 9000 ten-thousandths, in exact integers.
  const expected = (10n ** 15n - 1002002n) * 9000n;
  const calc = await russian(t);
  type(calc, { price: '100', vol: '9000', my_target: '100000000000' });
  assert.equal(calc.press('long'), null);
  assert.equal(calc.stored().Profit, expected.toString());
  assert.equal(calc.text('my_profit'), '899999999098198');
});

test('reverse mode examples', async (t) => {
  // [row, price, quantity, wanted, target long, target short, stored long, stored short, wanted after]
  const rows = [
    ['short target below zero', '100', '10', '1000', '200,2002', '-0,1998', '2002002', '-1998', '1000'],
    ['one unit', '100', '1', '1', '101,2002', '98,8002', '1012002', '988002', '1'],
    ['fifty', '50', '100', '25', '50,3501', '49,6501', '503501', '496501', '25'],
    ['no profit gives the levels', '100', '10', '0', '100,2002', '99,8002', '1002002', '998002', '0'],
    ['empty wanted profit is one', '100', '1', '', '101,2002', '98,8002', '1012002', '988002', '1'],
    ['minus becomes a comma', '100', '1', '-1000', '100,3002', '99,7002', '1003002', '997002', ',1000'],
  ];
  for (const [row, price, vol, wanted, targetLong, targetShort, storedLong, storedShort, after] of rows) {
    const calc = await russian(t);
    type(calc, { price2: price, vol2: vol, my_profit2: wanted });
    assert.equal(calc.press('calc2_button'), null, row);
    assert.deepEqual(texts(calc, ['target_long2', 'target_short2', 'my_profit2']),
      { target_long2: targetLong, target_short2: targetShort, my_profit2: after }, row);
    assert.equal(calc.stored().TargetLong, storedLong, row);
    assert.equal(calc.stored().TargetShort, storedShort, row);
    assert.equal(calc.profitColor(), 'default', `${row}: no colour in this mode`);
  }
});

test('level errors leave the cleaned fields and the old levels', async (t) => {
  const calc = await russian(t);
  type(calc, { price: ' 12 ', vol: 'x' });
  expectError(calc.press('calc_button'), 'EConvertError', unreadable(',12,'), 'unreadable');
  assert.deepEqual(texts(calc, ['price', 'vol', 'long', 'short']),
    { price: ',12,', vol: ',', long: '', short: '' });

  type(calc, { price: '1000000000000000' });
  expectError(calc.press('calc_button'), 'EInvalidOp', kInvalidOp, 'beyond the scaled range');
  assert.equal(calc.stored().LongLevel, '0');

  type(calc, { price: '9'.repeat(4932) });
  expectError(calc.press('calc_button'), 'EOverflow', kOverflow, 'overflow');

  type(calc, { price: '100' });
  assert.equal(calc.press('calc_button'), null);
  assert.equal(calc.text('long'), '100,2002');
});

test('the error box text gets its period only after a code above "."', async (t) => {
  const calc = await russian(t);
  // The quoted text ends the message with "'": the box adds the period all the same.
  type(calc, { price: '1.2.3' });
  const result = calc.press('calc_button');
  assert.equal(result.message, unreadable('1,2,3'));
  assert.equal(result.boxText, `${unreadable('1,2,3')}.`);
});

test('a profit press with an unreadable price stops before the levels', async (t) => {
  const calc = await russian(t);
  type(calc, { price: '1.2.3', vol: '10', my_target: '10 1' });
  expectError(calc.press('long'), 'EConvertError', unreadable('1,2,3'), 'price');
  assert.deepEqual(texts(calc, ['my_target', 'long', 'short']),
    { my_target: '10 1', long: '', short: '' });
});

test('profit errors leave the old profit and its colour', async (t) => {
  // [row, target, quantity, kind, message, target after]
  const rows = [
    ['unreadable current price', '1.2.3', '10', 'EConvertError', unreadable('1,2,3'), '1,2,3'],
    ['quantity with point', '101', '1.5', 'EConvertError', unreadable('1.5'), '101'],
    ['empty quantity', '101', '', 'EConvertError', unreadable(''), '101'],
    ['profit beyond the scaled range', '1000000000000000', '10', 'EInvalidOp', kInvalidOp, '1000000000000000'],
    ['profit beyond the scaled range by quantity', '101', '1e4000', 'EInvalidOp', kInvalidOp, '101'],
    ['current price overflows', '9'.repeat(4930), '1', 'EOverflow', kOverflow, '9'.repeat(4930)],
    ['profit overflows', '101', '1e4930', 'EOverflow', kOverflow, '101'],
  ];
  for (const [row, target, vol, kind, message, targetAfter] of rows) {
    const calc = await russian(t);
    type(calc, { price: '100', vol: '10', my_target: '101' });
    calc.press('calc_button');
    calc.press('long');
    type(calc, { my_target: target, vol });
    expectError(calc.press('short'), kind, message, row);
    assert.equal(calc.text('my_target'), targetAfter, row);
    assert.equal(calc.text('my_profit'), '7,998', row);
    assert.equal(calc.profitColor(), 'green', row);
    assert.equal(calc.stored().Profit, '79980', row);
    // The next press is exact again.
    type(calc, { my_target: '0', vol: '10' });
    assert.equal(calc.press('short'), null, row);
    assert.equal(calc.text('my_profit'), '998,002', row);
  }
});

test('reverse mode errors keep the targets', async (t) => {
  const nines = '9'.repeat(4932);
  // [row, price, quantity, wanted, kind, message, price after, quantity after, wanted after]
  const rows = [
    ['zero quantity', '100', '0', '1000', 'EZeroDivide', kZeroDivide, '100', '0', '1000'],
    ['zero quantity as a lone comma', '100', 'x', '1000', 'EZeroDivide', kZeroDivide, '100', ',', '1000'],
    ['zero by zero', '100', '00', '0', 'EInvalidOp', kInvalidOp, '100', '00', '0'],
    ['wanted profit is read first', '1.2.3', '1.2.3', '1.2.3', 'EConvertError', unreadable('1,2,3'),
      '1,2,3', '1,2,3', '1,2,3'],
    ['quantity before price', '1.2.3', '1 2 3', '5', 'EConvertError', unreadable('1,2,3'), '1,2,3', '1,2,3', '5'],
    ['unreadable price', '1..2', '1', '5', 'EConvertError', unreadable('1,,2'), '1,,2', '1', '5'],
    ['long target out of range', '1000000000000000', '1', '0', 'EInvalidOp', kInvalidOp,
      '1000000000000000', '1', '0'],
    ['per-unit profit overflows', '1', '0,1', nines, 'EOverflow', kOverflow, '1', '0,1', nines],
  ];
  for (const [row, price, vol, wanted, kind, message, priceAfter, volAfter, wantedAfter] of rows) {
    const calc = await russian(t);
    type(calc, { price2: '100', vol2: '10', my_profit2: '1000' });
    calc.press('calc2_button');
    type(calc, { price2: price, vol2: vol, my_profit2: wanted });
    expectError(calc.press('calc2_button'), kind, message, row);
    assert.deepEqual(texts(calc, ['price2', 'vol2', 'my_profit2', 'target_long2', 'target_short2']), {
      price2: priceAfter, vol2: volAfter, my_profit2: wantedAfter,
      target_long2: '200,2002', target_short2: '-0,1998',
    }, row);
    assert.equal(calc.stored().TargetLong, '2002002', row);
    assert.equal(calc.stored().TargetShort, '-1998', row);
  }
});

test('each option moves the mark; shown results stay until the next press', async (t) => {
  const calc = await russian(t);
  type(calc, { price: '100' });
  calc.press('calc_button');
  for (const item of ['N0051', 'N0031', 'N0001']) {
    calc.selectOption(item);
    assert.equal(calc.option(), item);
  }
  assert.equal(calc.text('long'), '100,2002');
  calc.press('calc_button');
  assert.deepEqual(texts(calc, ['long', 'short']), { long: '100,02', short: '99,98' });
});

test('own tariffs: the worked examples', async (t) => {
  // [row, parts, long level, short level]
  const rows = [
    ['0,25 % + 0,03 %', { broker: '0,25', exchange: '0,03' }, '100,5616', '99,4416'],
    ['as N0091', { broker: '0,09', exchange: '0,01' }, '100,2002', '99,8002'],
    ['as N0001', { broker: '0', exchange: '0,01' }, '100,02', '99,98'],
    ['point separators', { broker: '0.25', exchange: '0.03' }, '100,5616', '99,4416'],
    ['a missing exchange is the usual 0,01 %', { broker: '0,09' }, '100,2002', '99,8002'],
    ['nothing given is no broker and the usual exchange', {}, '100,02', '99,98'],
    ['a part no one knows is not read', { broker: '0,25', exchange: '0,03', notAPart: 'x' },
      '100,5616', '99,4416'],
    ['undefined and null are missing', { broker: '0,09', exchange: undefined, fixed: null },
      '100,2002', '99,8002'],
  ];
  for (const [row, parts, longLevel, shortLevel] of rows) {
    const calc = await russian(t);
    assert.equal(calc.selectOwnTariff(parts), null, row);
    assert.equal(calc.option(), 'own', row);
    type(calc, { price: '100' });
    assert.equal(calc.press('calc_button'), null, row);
    assert.deepEqual(texts(calc, ['long', 'short']), { long: longLevel, short: shortLevel }, row);
  }
  // Under the own 0,09 % + 0,01 %, both modes give the worked examples' figures.
  const calc = await russian(t);
  calc.selectOwnTariff({ broker: '0,09', exchange: '0,01' });
  type(calc, { price: '100', vol: '10', my_target: '101', price2: '100', vol2: '10', my_profit2: '1000' });
  calc.press('long');
  assert.equal(calc.text('my_profit'), '7,998');
  calc.press('short');
  assert.equal(calc.text('my_profit'), '-11,998');
  calc.press('calc2_button');
  assert.deepEqual(texts(calc, ['target_long2', 'target_short2']),
    { target_long2: '200,2002', target_short2: '-0,1998' });
  calc.selectOption('N0051');
  assert.equal(calc.option(), 'N0051');
});

test('own tariffs: a rejected one names its field and leaves the tariff in force', async (t) => {
  // [row, parts, message]
  const rows = [
    ['broker above five', { broker: '5,0001', exchange: '0,01' }, kBrokerRange],
    ['empty broker', { broker: '', exchange: '0,01' }, kBrokerRange],
    ['broker with five decimals', { broker: '0,00001' }, kBrokerRange],
    ['broker with a sign', { broker: '-1' }, kBrokerRange],
    ['broker checked first', { broker: 'x', exchange: 'x' }, kBrokerRange],
    ['exchange above one', { broker: '0,25', exchange: '1,0001' }, kExchangeRange],
    ['empty exchange', { broker: '0,25', exchange: '' }, kExchangeRange],
  ];
  for (const [row, parts, message] of rows) {
    const calc = await russian(t);
    calc.selectOption('N0001');
    type(calc, { price: '100' });
    assert.equal(calc.selectOwnTariff(parts), message, row);
    assert.equal(calc.option(), 'N0001', row);
    calc.press('calc_button');
    assert.deepEqual(texts(calc, ['long', 'short']), { long: '100,02', short: '99,98' }, row);
  }
});

test('the tariff\'s caption, the position\'s side and its loss, as the menu, the arrows and the label show them', async (t) => {
  const calc = await russian(t);
  assert.equal(calc.tariffCaption(), 'Комиссия брокера 0,09%');
  calc.selectOption('N0001');
  assert.equal(calc.tariffCaption(), 'Комиссии брокера нет');
  // [row, parts, caption]
  const rows = [
    ['broker and exchange', { broker: '0,25', exchange: '0,03' }, 'Комиссия брокера 0,25% + биржа 0,03%'],
    ['no broker, the usual exchange', { broker: '0' }, 'Комиссии брокера нет'],
    ['the usual parts only', { broker: '0,25' }, 'Комиссия брокера 0,25%'],
  ];
  for (const [row, parts, caption] of rows) {
    assert.equal(calc.selectOwnTariff(parts), null, row);
    assert.equal(calc.tariffCaption(), caption, row);
  }
  assert.equal(calc.selectOwnTariff({ broker: '9' }), kBrokerRange);
  assert.equal(calc.tariffCaption(), 'Комиссия брокера 0,25%', 'a rejected tariff changes no caption');

  const sizing = await russian(t);
  assert.equal(sizing.riskSide(), '');
  for (const [stop, side] of [['95', 'long'], ['105', 'short']]) {
    type(sizing, { price3: '100', stop3: stop, risk3: '1000', lot3: '1' });
    assert.equal(sizing.press('calc3_button'), null, side);
    assert.equal(sizing.riskSide(), side);
    assert.equal(sizing.lossColor(), 'red', side);
    assert.equal(sizing.lossNote(), '', side);
  }
  // One lot loses 5,195 > 1: none fits, and the note says whose loss is shown.
  type(sizing, { stop3: '95', risk3: '1' });
  assert.equal(sizing.press('calc3_button'), null);
  assert.equal(sizing.text('loss3'), '-5,195');
  assert.equal(sizing.lossNote(), 'Один лот теряет больше риска: показан убыток одного лота');
});

test('own tariffs: the README\'s example with every part, its rows and its reading', async (t) => {
  const velmora = await loadModule();
  assert.deepEqual(velmora.ownTariffParts().map((row) => [row.name, row.label, row.follows, row.required, row.newText]), [
    ['broker', 'Комиссия брокера, %:', '', true, ''],
    ['exchange', 'Комиссия биржи при входе, %:', '', true, '0,01'],
    ['exchangeExit', 'Комиссия биржи при выходе, %:', 'exchange', false, '0,01'],
    ['minimumPerOrder', 'Минимум за поручение, ₽:', '', false, '0'],
    ['fixedPerOrder', 'Плата за поручение, ₽:', '', false, '0'],
  ]);
  const parts = { broker: '0,05', exchange: '0', exchangeExit: '0.030', minimumPerOrder: '50,00' };
  assert.deepEqual(velmora.readOwnTariff(parts), {
    texts: { broker: '0,05', exchange: '0', exchangeExit: '0,03', minimumPerOrder: '50', fixedPerOrder: '0' },
    caption: 'Комиссия брокера 0,05% + биржа 0%/0,03%, мин. 50 ₽',
  });
  assert.deepEqual(velmora.readOwnTariff({ broker: '0,05', exchangeExit: '2' }),
    { part: 'exchangeExit', message: 'Комиссия биржи при выходе: число от 0 до 1 %, не больше 4 знаков после запятой' });
  assert.throws(() => velmora.readOwnTariff({ minimumPerOrder: 50 }), /minimumPerOrder' is not a text/);
  // Entry 100, quantity 10: the order pays its minimum of 50 both ways, so
  // 10 L - 50 = 1050 and 10 S + 50 = 950.
  const calc = await russian(t);
  assert.equal(calc.selectOwnTariff(parts), null);
  assert.equal(calc.tariffCaption(), 'Комиссия брокера 0,05% + биржа 0%/0,03%, мин. 50 ₽');
  type(calc, { price: '100', vol: '10' });
  assert.equal(calc.press('calc_button'), null);
  assert.deepEqual(texts(calc, ['long', 'short']), { long: '110', short: '90' });
  assert.deepEqual(calc.stored(),
    { LongLevel: '1100000', ShortLevel: '900000', Profit: '0', TargetLong: '0', TargetShort: '0' });
});

// By hand: (110 * 192 - 21,12) - (100 * 192 + 19,2) = 1879,68 at the target,
// over the loss 997,44; "10 000" as the risk is ten thousand.
test('the reward at a target, its ratio and colour, a grouped risk, the target\'s error', async (t) => {
  const calc = await russian(t);
  assert.equal(calc.rewardColor(), 'default');
  type(calc, { price3: '100', stop3: '95', risk3: '1000', lot3: '1', target3: '110' });
  assert.equal(calc.press('calc3_button'), null);
  assert.deepEqual(texts(calc, ['volume3', 'loss3', 'reward3', 'ratio3']),
    { volume3: '192', loss3: '-997,44', reward3: '1879,68', ratio3: '1,8845' });
  assert.equal(calc.rewardColor(), 'green');
  type(calc, { target3: '100,1' });
  assert.equal(calc.press('calc3_button'), null);
  assert.equal(calc.text('reward3'), '-19,2192');
  assert.equal(calc.rewardColor(), 'red');
  type(calc, { risk3: '10\u00A0000', target3: '110' });
  assert.equal(calc.press('calc3_button'), null);
  assert.equal(calc.text('risk3'), '10000');
  assert.equal(calc.text('volume3'), '1924');
  type(calc, { target3: '90' });
  expectError(calc.press('calc3_button'), 'ETargetSide', 'Цель должна быть по другую сторону от входа, чем стоп', 'target');
  assert.equal(calc.text('reward3'), '18835,96', 'the last reward stays');
  type(calc, { target3: '' });
  assert.equal(calc.press('calc3_button'), null);
  assert.deepEqual(texts(calc, ['target3', 'reward3', 'ratio3']), { target3: '', reward3: '', ratio3: '' });
});
