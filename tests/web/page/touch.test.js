'use strict';
// The page on phones and a tablet, as Chromium emulates them (touch, device
// scale 3): every mode, tariff and result reached by taps and long presses
// alone, with the worked examples' figures; at each size no sideways scroll,
// every control a finger's size, the fields' text at 16 px or more, the menu
// and the dialogs inside the screen; screenshots of each size and mode.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve, fileUrl, launch, open, kRoot } = require('./support.js');

const kShots = path.resolve(__dirname, '../../../build/web-shots');
const kOwnCaption = 'Комиссия брокера 0,25% + биржа 0,03%';
// The own tariff dialog's fields, by their parts' names.
const kOwnParts = ['broker', 'exchange', 'exchangeExit', 'minimumPerOrder', 'fixedPerOrder'];
const kInvalidOp = 'Invalid floating point operation';
const kSizes = [
  ['phone-320x568', 320, 568], ['phone-390x844', 390, 844], ['phone-412x915', 412, 915],
  ['landscape-844x390', 844, 390], ['tablet-768x1024', 768, 1024],
];

let server;
let browser;

test.before(async () => {
  server = await serve();
  browser = await launch();
  fs.mkdirSync(kShots, { recursive: true });
});

test.after(async () => {
  await browser?.close();
  await server?.close();
});

const device = (width, height) => ({ viewport: { width, height }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });

async function phone(t, width, height, url = server.url) {
  const opened = await open(browser, url, device(width, height));
  t.after(() => opened.context.close());
  return opened;
}

// A field tapped and its text typed, as the on-screen keyboard would.
async function typeInto(page, id, text) {
  await page.locator(`#${id}`).tap();
  await page.locator(`#${id}`).fill('');
  await page.keyboard.type(text);
}

const caption = (page, id) => page.locator(`#${id}`).textContent();
const value = (page, id) => page.locator(`#${id}`).inputValue();

// A finger held on an element until the menu opens, then lifted. Chromium's
// touch events through the protocol: Playwright's tap() cannot hold.
async function longPress(page, locator) {
  const box = await locator.boundingBox();
  const cdp = await page.context().newCDPSession(page);
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.getByRole('menu').waitFor();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function openMenuByButton(page) {
  await page.getByRole('button', { name: 'Меню' }).tap();
  await page.getByRole('menu').waitFor();
}

// What a finger and an eye need, measured on every shown control.
async function fitsTheScreen(page, where) {
  const found = await page.evaluate(() => {
    const shown = (el) => el.getClientRects().length > 0;
    const size = (el) => parseFloat(getComputedStyle(el).fontSize);
    const name = (el) => el.id || el.getAttribute('aria-label') || el.textContent.trim();
    const touchable = [...document.querySelectorAll('button, input, output, a[href], [role^=menuitem]')].filter(shown);
    const vv = visualViewport;
    const band = { left: 0, right: innerWidth, top: vv.offsetTop, bottom: vv.offsetTop + vv.height };
    const outside = [...document.querySelectorAll('#Popup1:not([hidden]), dialog[open]')].filter((el) => {
      const box = el.getBoundingClientRect();
      return box.left < band.left || box.right > band.right || box.top < band.top - 0.5 || box.bottom > band.bottom + 0.5;
    }).map((el) => el.id);
    const fields = [...document.querySelectorAll('input')].filter(shown);
    const largestField = Math.max(16, ...fields.map(size));
    return {
      sideways: document.documentElement.scrollWidth - innerWidth,
      small: touchable.filter((el) => {
        const box = el.getBoundingClientRect();
        return box.width < 44 || box.height < 44;
      }).map(name),
      smallFields: fields.filter((el) => size(el) < 16).map(name),
      smallResults: [...document.querySelectorAll('#Form1 output, #long, #short')].filter(shown)
        .filter((el) => size(el) < largestField).map(name),
      outside,
    };
  });
  assert.deepEqual(found, { sideways: 0, small: [], smallFields: [], smallResults: [], outside: [] }, where);
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(kShots, `touch-${name}.png`) });
}

for (const [size, width, height] of kSizes) {
  test(`${size}: the three modes by taps, with the worked examples`, async (t) => {
    const { page, problems } = await phone(t, width, height);
    assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--layout')), 'touch');
    await fitsTheScreen(page, 'empty');
    await typeInto(page, 'price', '100');
    await typeInto(page, 'vol', '1e1');
    await page.locator('#calc_button').tap();
    assert.equal(await caption(page, 'long'), '100,2002');
    assert.equal(await caption(page, 'short'), '99,8002');
    assert.equal(await value(page, 'vol'), '1,1');
    await typeInto(page, 'vol', '10');
    await typeInto(page, 'my_target', '101');
    await page.locator('#long').tap();
    assert.equal(await caption(page, 'my_profit'), '7,998');
    await page.locator('#short').tap();
    assert.equal(await caption(page, 'my_profit'), '-11,998');
    await fitsTheScreen(page, 'direct');
    await shot(page, `${size}-direct`);

    await page.locator('#switch_button').tap();
    await page.locator('#reverse').waitFor();
    await typeInto(page, 'price2', '100');
    await typeInto(page, 'vol2', '10');
    await typeInto(page, 'my_profit2', '1000');
    await page.locator('#calc2_button').tap();
    assert.equal(await caption(page, 'target_long2'), '200,2002');
    assert.equal(await caption(page, 'target_short2'), '-0,1998');
    await fitsTheScreen(page, 'reverse');
    await shot(page, `${size}-reverse`);

    await openMenuByButton(page);
    await page.getByRole('menuitem', { name: 'Размер позиции' }).tap();
    await page.locator('#risk').waitFor();
    await typeInto(page, 'price3', '100');
    await typeInto(page, 'stop3', '95');
    await typeInto(page, 'risk3', '1000');
    await typeInto(page, 'lot3', '10');
    await typeInto(page, 'target3', '110');
    await page.locator('#calc3_button').tap();
    assert.equal(await caption(page, 'volume3'), '190');
    assert.equal(await caption(page, 'loss3'), '-987,05');
    // (110 * 190 - 20,9) - (100 * 190 + 19) at the target, over the loss.
    assert.equal(await caption(page, 'reward3'), '1860,1');
    assert.equal(await caption(page, 'ratio3'), '1,8845');
    assert.equal(await page.locator('#Label20').isVisible(), true);
    await fitsTheScreen(page, 'risk');
    await shot(page, `${size}-risk`);
    await page.locator('#levels3_button').tap();
    await page.locator('#direct').waitFor();
    assert.equal(await value(page, 'price'), '100');
    assert.equal(await value(page, 'vol'), '190');
    assert.equal(await caption(page, 'long'), '100,2002');
    assert.deepEqual(problems, []);
  });

  test(`${size}: tariffs, own tariffs, a copy and the error box by touch`, async (t) => {
    const { page, context } = await phone(t, width, height);
    const menu = page.getByRole('menu');
    await openMenuByButton(page);
    const menuButton = page.getByRole('button', { name: 'Меню' });
    assert.deepEqual([await menuButton.getAttribute('aria-haspopup'), await menuButton.getAttribute('aria-expanded')], ['menu', 'true']);
    await fitsTheScreen(page, 'menu');
    await shot(page, `${size}-menu`);
    await menu.getByRole('menuitemradio', { name: 'Комиссии брокера нет' }).tap();
    await menu.waitFor({ state: 'hidden' });
    await typeInto(page, 'price', '100');
    await page.locator('#calc_button').tap();
    assert.equal(await caption(page, 'long'), '100,02');

    // A long press anywhere on the strip opens the same menu.
    await longPress(page, page.locator('#Label9'));
    assert.deepEqual(await menu.getByRole('menuitemradio', { checked: true }).allTextContents(), ['Комиссии брокера нет']);
    assert.equal(await page.locator('#copyResult').count(), 0, 'over no result the menu offers no copy');
    await menu.getByRole('menuitemradio', { name: 'Комиссия брокера 0,09%' }).tap();
    await menu.waitFor({ state: 'hidden' });
    await page.locator('#calc_button').tap();
    assert.equal(await caption(page, 'long'), '100,2002');

    // An own tariff: a rejected minimum keeps the dialog, a good one is added,
    // computes, and is removed again.
    await openMenuByButton(page);
    await menu.getByRole('menuitem', { name: 'Свой тариф…' }).tap();
    const dialog = page.getByRole('dialog', { name: 'Свой тариф' });
    await dialog.waitFor();
    await typeInto(page, 'broker', '9');
    await typeInto(page, 'exchange', '0,03');
    await page.locator('#ownOk').tap();
    assert.match(await dialog.getByRole('alert').textContent(), /^Комиссия брокера: число от 0 до 5 %/);
    await fitsTheScreen(page, 'own tariff');
    await shot(page, `${size}-own`);
    await typeInto(page, 'broker', '0,25');
    await page.locator('#ownOk').tap();
    await dialog.waitFor({ state: 'hidden' });
    await page.locator('#calc_button').tap();
    assert.equal(await caption(page, 'long'), '100,5616');
    await openMenuByButton(page);
    assert.deepEqual(await menu.getByRole('menuitemradio', { checked: true }).allTextContents(), [kOwnCaption]);
    await fitsTheScreen(page, 'menu with an own tariff');
    // "Удалить свой тариф" opens its list of own tariffs below it.
    await menu.getByRole('menuitem', { name: 'Удалить свой тариф' }).tap();
    await page.getByRole('menu', { name: 'Удалить свой тариф' })
      .getByRole('menuitem', { name: kOwnCaption, exact: true }).tap();
    await openMenuByButton(page);
    assert.equal(await menu.getByRole('menuitemradio', { name: kOwnCaption }).count(), 0);
    // A tap outside closes the menu, and so does the menu button's second tap.
    await page.touchscreen.tap(width - 2, height - 2);
    await menu.waitFor({ state: 'hidden' });
    await openMenuByButton(page);
    await page.getByRole('button', { name: 'Меню' }).tap();
    await menu.waitFor({ state: 'hidden' });

    // A long press on a result offers its copy first.
    const origin = new URL(server.url).origin;
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
    await longPress(page, page.locator('#short'));
    const first = menu.getByRole('menuitem').first();
    assert.equal(await first.textContent(), 'Копировать 99,4416');
    await first.tap();
    await page.waitForFunction(async () => (await navigator.clipboard.readText()) === '99,4416');
    assert.equal(await caption(page, 'my_profit'), '', 'the release after the long press pressed nothing');

    // The error box, closed by its button and by a tap outside.
    const box = page.getByRole('alertdialog', { name: 'Velmora' });
    await typeInto(page, 'price', '1000000000000000');
    await page.locator('#calc_button').tap();
    await box.waitFor();
    assert.equal(await page.locator('#errorText').textContent(), `${kInvalidOp}.`);
    await fitsTheScreen(page, 'error box');
    await shot(page, `${size}-error`);
    await page.locator('#errorOk').tap();
    await box.waitFor({ state: 'hidden' });
    await page.locator('#calc_button').tap();
    await box.waitFor();
    await page.touchscreen.tap(4, height - 4);
    await box.waitFor({ state: 'hidden' });

    await openMenuByButton(page);
    await menu.getByRole('menuitem', { name: 'О программе' }).tap();
    const about = page.locator('#Form2');
    await about.waitFor();
    await page.locator('#aboutBanner').evaluate((img) => img.decode());
    await fitsTheScreen(page, 'about');
    await shot(page, `${size}-about`);
    await about.tap();
    await about.waitFor({ state: 'hidden' });
  });
}

test('a long press waits half a second, and a move or a second finger cancels it', async (t) => {
  const { page } = await phone(t, 390, 844);
  // The page's own pointer events on the page's clock: the browser's own
  // long press, on real time, stays out of it.
  await page.clock.install();
  const box = await page.locator('#Label9').boundingBox();
  const at = { x: box.x + 4, y: box.y + 4 };
  const pointer = (type, { id = 1, dx = 0, dy = 0, primary = true } = {}) => page.evaluate(([type, id, x, y, primary]) => {
    document.elementFromPoint(x, y).dispatchEvent(new PointerEvent(type, {
      pointerType: 'touch', pointerId: id, isPrimary: primary, clientX: x, clientY: y, bubbles: true,
    }));
  }, [type, id, at.x + dx, at.y + dy, primary]);
  const menu = page.locator('#Popup1');
  const rows = [
    ['a move of 11 px', () => pointer('pointermove', { dx: 11 })],
    ['a second finger', () => pointer('pointerdown', { id: 2, dx: 60, dy: 60, primary: false })],
    ['a release before the time', () => pointer('pointerup')],
  ];
  for (const [row, interrupt] of rows) {
    await pointer('pointerdown');
    await page.clock.runFor(300);
    await interrupt();
    await page.clock.runFor(1000);
    assert.equal(await menu.isHidden(), true, row);
    await pointer('pointerup');
  }
  // A move within 10 px is still a press; at 500 ms the menu opens.
  await pointer('pointerdown');
  await pointer('pointermove', { dx: 6, dy: 6 });
  await page.clock.runFor(450);
  assert.equal(await menu.isHidden(), true, 'not before its time');
  await page.clock.runFor(100);
  await menu.waitFor();
  await pointer('pointerup');
  // The click that follows the release does nothing, and the next tap works.
  await page.locator('#calc_button').evaluate((el) => el.click());
  assert.equal(await menu.isVisible(), true, 'the release chose nothing');
  assert.equal(await page.evaluate(() => getSelection().toString()), '');
  assert.equal(await page.locator('#Form1').evaluate((el) => getComputedStyle(el).userSelect), 'none', 'a press selects no text');
});

test('the number fields bring the decimal keyboard, whose action key presses as Return does', async (t) => {
  const { page } = await phone(t, 390, 844);
  const fields = await page.locator('#Form1 input, dialog input[type=text]').evaluateAll((inputs) => inputs.map((el) => ({
    id: el.id, type: el.type, inputMode: el.inputMode, enterKeyHint: el.enterKeyHint,
    autocapitalize: el.getAttribute('autocapitalize'), autocorrect: el.getAttribute('autocorrect'), spellcheck: el.spellcheck,
  })));
  assert.ok(fields.length >= 12);
  for (const field of fields) {
    const hint = field.id === 'my_target' || kOwnParts.includes(field.id) ? 'done' : 'go';
    assert.deepEqual(field, { id: field.id, type: 'text', inputMode: 'decimal', enterKeyHint: hint,
      autocapitalize: 'off', autocorrect: 'off', spellcheck: false }, field.id);
  }
  await typeInto(page, 'price', '100');
  await page.keyboard.press('Enter');
  assert.equal(await caption(page, 'long'), '100,2002');
});

test('the layout switches where the window gets narrower than the strip or the pointer coarse', async (t) => {
  const stripWidth = await (async () => {
    const { page } = await open(browser, server.url);
    t.after(() => page.context().close());
    return page.evaluate(() => kLayout.size[0]);
  })();
  const rows = [
    ['as wide as the strip, a mouse', { viewport: { width: stripWidth, height: 400 } }, ''],
    ['a pixel narrower', { viewport: { width: stripWidth - 1, height: 400 } }, 'touch'],
    ['wide, a finger', { ...device(1280, 800), isMobile: false }, 'touch'],
  ];
  for (const [row, options, layout] of rows) {
    const { page, context } = await open(browser, server.url, options);
    t.after(() => context.close());
    assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--layout')), layout, row);
    const menuButton = page.getByRole('button', { name: 'Меню' });
    assert.equal(await menuButton.isVisible(), layout === 'touch', row);
    if (layout === '') assert.deepEqual(await page.locator('#Form1').boundingBox(), { x: 0, y: 0, width: 532, height: 99 }, row);
  }
  // Installed as an app, the touch layout too; Chromium cannot emulate the
  // display mode, so the style's own condition is read.
  const { page, context } = await open(browser, server.url);
  t.after(() => context.close());
  const conditions = await page.evaluate(() => [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules])
    .filter((rule) => rule instanceof CSSMediaRule && [...rule.cssRules].some((r) => r.style?.getPropertyValue('--layout')))
    .map((rule) => rule.conditionText));
  assert.equal(conditions.length, 1);
  assert.match(conditions[0], /\(display-mode: standalone\)/);
});

test('without Document Picture-in-Picture the touch layout leaves the pin out', async (t) => {
  const context = await browser.newContext({ locale: 'ru-RU', ...device(390, 844) });
  t.after(() => context.close());
  await context.addInitScript(() => {
    delete window.documentPictureInPicture;
    delete Window.prototype.documentPictureInPicture;
  });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.locator('#Form1[data-ready="true"]').waitFor();
  assert.equal(await page.evaluate(() => 'documentPictureInPicture' in window), false);
  assert.equal(await page.locator('#ontop_button').isVisible(), false);
  for (const name of ['Меню', 'Переключить режим', 'Свернуть', 'Выход']) {
    assert.equal(await page.getByRole('button', { name, exact: true }).isVisible(), true, name);
  }
  // The rest of the title strip does what it does on the desktop.
  await page.locator('#minimize_button').tap();
  assert.equal(await page.locator('#direct').isVisible(), false, 'rolled up to the title');
  await page.locator('#minimize_button').tap();
  assert.equal(await page.locator('#direct').isVisible(), true);
});

test('the touch layout keeps the desktop\'s order, each label beside its field', async (t) => {
  const { page } = await phone(t, 390, 844);
  for (const [mode, show] of [['direct', null], ['reverse', '#switch_button'], ['risk', null]]) {
    if (show) await page.locator(show).tap();
    if (mode === 'risk') {
      await openMenuByButton(page);
      await page.getByRole('menuitem', { name: 'Размер позиции' }).tap();
    }
    await page.locator(`#${mode}`).waitFor();
    // Top to bottom in the column is the desktop's Tab order.
    const found = await page.locator(`#${mode}`).evaluate((panel) => {
      const focusable = [...panel.querySelectorAll('input, button')].filter((el) => el.getClientRects().length > 0);
      const byTab = [...focusable].sort((a, b) => a.tabIndex - b.tabIndex).map((el) => el.id);
      const byPlace = [...focusable].sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top).map((el) => el.id);
      // Each field's label stands to its left on its row.
      const misplaced = [...panel.querySelectorAll('input')].filter((input) => {
        const label = [...panel.querySelectorAll('.kind-label')].find((l) => l.textContent === input.getAttribute('aria-label'));
        if (!label) return true;
        const a = label.getBoundingClientRect();
        const b = input.getBoundingClientRect();
        return !(a.right <= b.left && a.top < b.bottom && a.bottom > b.top);
      }).map((el) => el.id);
      return { byTab, byPlace, misplaced };
    });
    assert.deepEqual(found.byPlace, found.byTab, mode);
    assert.deepEqual(found.misplaced, [], mode);
  }
});

test('from file:// on a phone too', async (t) => {
  const { page, problems } = await phone(t, 320, 568, fileUrl());
  await typeInto(page, 'price', '100');
  await page.locator('#calc_button').tap();
  assert.equal(await caption(page, 'long'), '100,2002');
  await longPress(page, page.locator('#long'));
  assert.equal(await page.getByRole('menuitem').first().textContent(), 'Копировать 100,2002');
  assert.deepEqual(problems, []);
});

test('the answer is scrolled into the visible part of the screen', async (t) => {
  // Landscape: the results stand below the fold; zoomed in, the visual
  // viewport is smaller than the window, as with the on-screen keyboard up.
  const { page } = await phone(t, 844, 390);
  const cdp = await page.context().newCDPSession(page);
  await typeInto(page, 'price', '100');
  await typeInto(page, 'vol', '10');
  await typeInto(page, 'my_target', '101');
  await page.evaluate(() => scrollTo(0, 0));
  await page.locator('#long').evaluate((el) => el.click());
  const inView = (id) => page.locator(`#${id}`).evaluate((el) => {
    const box = el.getBoundingClientRect();
    return box.top >= visualViewport.offsetTop && box.bottom <= visualViewport.offsetTop + visualViewport.height;
  });
  await page.waitForFunction(() => document.getElementById('my_profit').textContent === '7,998');
  assert.equal(await inView('my_profit'), true);
  await page.evaluate(() => scrollTo(0, 0));
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1.5 });
  await page.waitForFunction(() => visualViewport.scale === 1.5);
  await page.locator('#short').evaluate((el) => el.click());
  await page.waitForFunction(() => document.getElementById('my_profit').textContent === '-11,998');
  assert.equal(await inView('my_profit'), true);
  // The focused field comes back into view when the visible part changes, as
  // when the keyboard comes up.
  await page.locator('#my_target').focus();
  await page.evaluate(() => document.getElementById('Label6').scrollIntoView());
  assert.equal(await inView('my_target'), false);
  await page.evaluate(() => visualViewport.dispatchEvent(new Event('resize')));
  assert.equal(await inView('my_target'), true);
});

test('installable: the manifest\'s icons, and its start address offline', async (t) => {
  const manifest = JSON.parse(fs.readFileSync(path.join(kRoot, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  const pngSize = (file) => {
    const data = fs.readFileSync(path.join(kRoot, file));
    return `${data.readUInt32BE(16)}x${data.readUInt32BE(20)}`;
  };
  for (const size of ['192x192', '512x512']) {
    for (const purpose of [undefined, 'maskable']) {
      const icon = manifest.icons.find((i) => i.sizes === size && i.purpose === purpose);
      assert.ok(icon, `${size} ${purpose ?? 'any'}`);
      assert.equal(pngSize(icon.src), size, icon.src);
    }
  }
  // The site folder holds the page alone: nothing of the build beside it.
  const files = fs.readdirSync(kRoot, { recursive: true }).sort();
  assert.deepEqual(files.filter((f) => !/^(icons(\/velmora[-a-z0-9]*\.(png|svg))?|index\.html|page\.js|style\.css|sw\.js|velmora\.js|manifest\.webmanifest|banner\.jpg)$/.test(f)), []);

  const { page, context } = await phone(t, 390, 844);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await context.setOffline(true);
  await page.goto(new URL(manifest.start_url, server.url).href);
  await page.locator('#Form1[data-ready="true"]').waitFor();
  for (const icon of manifest.icons) {
    assert.equal(await page.evaluate(async (src) => (await fetch(src)).ok, icon.src), true, icon.src);
  }
});

test('the touch layout\'s script reads and rounds no number itself', () => {
  const source = fs.readFileSync(path.resolve(__dirname, '../../../web/page/touch.js'), 'utf8');
  assert.doesNotMatch(source, /parseFloat|parseInt|toFixed|toPrecision|Number\(|innerHTML|insertAdjacentHTML|eval\(|alert\(/);
});
