// The strip in a browser: built from the window's control table and the
// rosters of its menu, keys and modes (kLayout, written out at build time),
// every press handed to the calculator module.
// Texts only move between the DOM and the module; no number is read or
// written here.

const kStorageKey = "velmora.ownTariffs";
// 1: a list of the first two parts; 2: {startup, tariffs: [{id, parts}]}, every part.
const kStorageVersion = 2;
const kOwnTariffLimit = kLayout.fixed.ownTariffLimit;

// The controls whose captions are results: they are announced, and the menu
// offers to copy them.
const kResults = kLayout.controls.filter((c) => c.result).map((c) => c.name);
const kModes = kLayout.modes.map((m) => m.panel);

// The title buttons' tooltips are the page's own: in a browser the pin, the
// bar and the cross do what a tab allows, not what the window does.
const kTips = {
  ontop: "Поверх всех окон: полоса переходит в отдельное окно поверх остальных (картинка в картинке); ещё раз — обратно во вкладку",
  ontopUnavailable: "Поверх всех окон: этот браузер не умеет держать окно страницы поверх других (нужен Document Picture-in-Picture, Chromium 116 и новее)",
  minimize: "Свернуть: вкладку страница свернуть не может, полоса сворачивается до заголовка; ещё раз — развернуть",
  close: "Выход: закрывает окно, если браузер это позволяет; вкладку, открытую не этой страницей, закрывает сам пользователь",
};

const app = document.getElementById("app");
const strip = document.getElementById("Form1");
const menu = document.getElementById("Popup1");
const errorBox = document.getElementById("errorBox");
const about = document.getElementById("Form2");
const ownDialog = document.getElementById("OwnTariffDialog");

// By id in whichever document holds the strip now: the tab's or the pinned window's.
function byId(id) {
  return app.ownerDocument.getElementById(id);
}

let velmora = null;
let calc = null;
let controls = {};
// {id, texts, caption}: texts by part name as the core gives them back.
let ownTariffs = [];
let startupId = null;
// The own tariff in force, while one is.
let ownInForce = null;
// The dialog's rows, from the core's roster.
let ownParts = [];
// The tariff the dialog edits, null for a new one.
let editing = null;
// Whether a following part's field still copies the part it follows.
const following = {};
let pipWindow = null;
let menuReturnFocus = null;

// ---- Building the strip from the table.

function bevelClasses(el, prefix, cut) {
  if (cut !== "none") el.classList.add(`${prefix}-${cut}`);
}

function applyFont(el, font) {
  el.style.fontFamily = `"${font.face}", var(--fallback-font)`;
  el.style.setProperty("--size", `${font.size}px`);
  el.style.fontWeight = font.bold ? "bold" : "normal";
  el.style.color = font.color;
}

function makeGlyph(glyph) {
  const ns = "http://www.w3.org/2000/svg";
  const svg = document.createElementNS(ns, "svg");
  svg.setAttribute("width", "13");
  svg.setAttribute("height", "13");
  svg.setAttribute("viewBox", "0 0 13 13");
  svg.setAttribute("aria-hidden", "true");
  const path = document.createElementNS(ns, "path");
  const shapes = {
    pin: "M4 1h5v1H8v4l2 2v1H7v3H6V9H3V8l2-2V2H4z",
    bar: "M2 9h8v2H2z",
    cross: "M2 3l1-1 3.5 3.5L10 2l1 1-3.5 3.5L11 10l-1 1-3.5-3.5L3 11l-1-1 3.5-3.5z",
    up: "M6.5 1L11 6H8v6H5V6H2z",
    menu: "M1 2h11v2H1zM1 5.5h11v2H1zM1 9h11v2H1z",
    down: "M6.5 12L11 7H8V1H5v6H2z",
  };
  path.setAttribute("d", shapes[glyph]);
  path.setAttribute("fill", "currentColor");
  svg.append(path);
  return svg;
}

function makeControl(control) {
  let el;
  switch (control.kind) {
    case "edit":
      el = document.createElement("input");
      el.type = "text";
      el.autocomplete = "off";
      el.spellcheck = false;
      break;
    case "button":
      el = document.createElement("button");
      el.type = "button";
      el.textContent = control.caption;
      break;
    case "glyph":
      el = document.createElement("button");
      el.type = "button";
      if (control.glyph) el.append(makeGlyph(control.glyph));
      else el.textContent = control.caption;
      bevelClasses(el, "outer", control.outer);
      break;
    case "image":
      el = document.createElement("img");
      el.src = "icons/velmora-16.png";
      el.srcset = "icons/velmora-16.png 1x, icons/velmora-32.png 2x";
      el.alt = "";
      break;
    case "arrow":
      el = document.createElement("span");
      el.append(makeGlyph(control.glyph));
      el.setAttribute("role", "img");
      break;
    case "label":
      el = document.createElement("span");
      el.textContent = control.caption;
      break;
    case "bevel":
      el = document.createElement("div");
      el.classList.add(`shape-${control.shape}`);
      el.setAttribute("aria-hidden", "true");
      break;
    default:
      // A panel; a block's caption is drawn in its own fill, so it is not shown.
      el = document.createElement(control.accessibleDescription ? "output" : "div");
      bevelClasses(el, "outer", control.outer);
      bevelClasses(el, "inner", control.inner);
  }
  el.id = control.name;
  el.classList.add("control", `kind-${control.kind}`);
  // The rectangle as properties, so that the touch layout's style can set it aside.
  const [x, y, w, h] = control.rect;
  el.style.setProperty("--x", `${x}px`);
  el.style.setProperty("--y", `${y}px`);
  el.style.setProperty("--w", `${w}px`);
  el.style.setProperty("--h", `${h}px`);
  applyFont(el, control.font);
  if (control.accessibleName) el.setAttribute("aria-label", control.accessibleName);
  if (control.accessibleDescription) el.setAttribute("aria-description", control.accessibleDescription);
  if (!control.visible) el.hidden = true;
  if (control.click) el.addEventListener("click", () => run(control.click));
  return el;
}

function buildStrip() {
  const [w, h] = kLayout.size;
  strip.style.setProperty("--w", `${w}px`);
  strip.style.setProperty("--h", `${h}px`);
  applyFont(strip, kLayout.font);
  controls = { [kLayout.window]: strip };
  for (const control of kLayout.controls) {
    const el = makeControl(control);
    controls[control.name] = el;
    controls[control.parent].append(el);
  }
  // Tab runs through each parent's children in its tab order; the DOM order
  // is the stacking order, so the order is given by tabindex within a mode.
  const focusable = kLayout.controls.filter((c) => ["edit", "button", "glyph"].includes(c.kind));
  const path = (control) => {
    const orders = [];
    for (let s = control; s && s.name !== kLayout.window;
      s = kLayout.controls.find((c) => c.name === s.parent)) orders.unshift(s.tabOrder);
    return orders;
  };
  const byTab = (a, b) => {
    const pa = path(a), pb = path(b);
    for (let i = 0; i < Math.min(pa.length, pb.length); i++) if (pa[i] !== pb[i]) return pa[i] - pb[i];
    return pa.length - pb.length;
  };
  focusable.sort(byTab).forEach((control, i) => { controls[control.name].tabIndex = i + 1; });
  controls.ontop_button.setAttribute("aria-pressed", "false");
  controls.switch_button.setAttribute("aria-pressed", "false");
  for (const name of kResults) controls[name].setAttribute("aria-live", "polite");
  controls.close_button.title = kTips.close;
  controls.minimize_button.title = kTips.minimize;
  controls.switch_button.title = controls.switch_button.getAttribute("aria-label");
  controls.ontop_button.title = "documentPictureInPicture" in window ? kTips.ontop : kTips.ontopUnavailable;
  if (!("documentPictureInPicture" in window)) {
    controls.ontop_button.setAttribute("aria-description", kTips.ontopUnavailable);
    controls.ontop_button.setAttribute("aria-disabled", "true");
  }
  const [aboutWidth, aboutHeight] = kLayout.fixed.aboutSize;
  about.style.setProperty("--about-width", `${aboutWidth}px`);
  about.style.setProperty("--about-height", `${aboutHeight}px`);
  const link = byId("aboutAddress");
  link.textContent = kLayout.contact.address;
  link.href = `mailto:${kLayout.contact.displayName} <${kLayout.contact.address}>`;
  buildForTouch();
}

// ---- Texts between the DOM and the module.

function isEdit(el) {
  return el instanceof HTMLInputElement;
}

function syncIn() {
  for (const control of kLayout.controls) {
    if (control.kind === "edit") calc.setText(control.name, controls[control.name].value);
  }
}

function syncOut() {
  for (const control of kLayout.controls) {
    if (control.kind !== "edit" && !control.result) continue;
    const el = controls[control.name];
    const text = calc.text(control.name);
    if (isEdit(el)) {
      if (el.value !== text) el.value = text;
    } else if (el.textContent !== text) {
      el.textContent = text;
    }
  }
  const color = calc.profitColor();
  controls.my_profit.dataset.color = color;
  controls.loss3.dataset.color = calc.lossColor();
  controls.reward3.dataset.color = calc.rewardColor();
  showLossNote(calc.lossNote());
  const side = calc.riskSide();
  controls.Label20.hidden = side !== "long";
  controls.Label21.hidden = side !== "short";
}

// With not even one lot within the risk, the label says whose loss is shown.
function showLossNote(note) {
  const loss = controls.loss3;
  const meaning = kLayout.controls.find((c) => c.name === "loss3").accessibleDescription;
  loss.setAttribute("aria-description", note ? `${meaning}. ${note}` : meaning);
  loss.title = note;
  controls.Label19.title = note;
  controls.Label19.textContent = note ? kLayout.fixed.oneLotCaption : kLayout.controls.find((c) => c.name === "Label19").caption;
}

// A press as the window's handler runs it: the error box after the press, with
// whatever the steps before the error wrote already shown.
function press(button) {
  syncIn();
  const error = calc.press(button);
  syncOut();
  if (error) showError(error.boxText);
  return error === null;
}

// The window's own handlers; a mode's handler shows its mode, and every other
// button of the table runs the module's press of its name.
const handlers = {
  levels3_buttonClick: () => {
    // Sized anew, so that what is carried is the position the fields show now.
    if (!press("calc3_button")) return;
    controls.price.value = calc.text("price3");
    controls.vol.value = calc.text("volume3");
    showMode(modeOfRole("home").panel);
    press("calc_button");
    controls.long.focus();
  },
  // From any other mode, as from the next one, back to the home mode.
  switch_buttonClick: () => showMode(modeOfRole(controls.switch_button.classList.contains("outer-raised") ? "next" : "home").panel),
  ontop_buttonClick: () => togglePin(),
  minimize_buttonClick: () => toggleMinimised(),
  close_buttonClick: () => exit(),
  N4Click: () => showAbout(),
};
for (const mode of kLayout.modes) {
  if (!(mode.show in handlers)) handlers[mode.show] = () => showModeOf(mode.show);
}
for (const control of kLayout.controls) {
  if (control.kind === "button" && control.click && !(control.click in handlers)) {
    handlers[control.click] = () => press(control.name);
  }
}

function run(handler) {
  if (!calc) return;
  handlers[handler]();
}

function modeOfRole(plus) {
  return kLayout.modes.find((mode) => mode.plus === plus);
}

// The mode that handler shows, with the focus where its row puts it.
function showModeOf(handler) {
  const mode = kLayout.modes.find((m) => m.show === handler);
  showMode(mode.panel);
  if (mode.focus) controls[mode.focus].focus();
}

function showMode(shown) {
  const row = kLayout.modes.find((mode) => mode.panel === shown);
  const toHome = row.plus === "home";
  const sw = controls.switch_button;
  sw.textContent = row.switchCaption;
  sw.classList.toggle("outer-raised", toHome);
  sw.classList.toggle("outer-lowered", !toHome);
  sw.setAttribute("aria-pressed", String(!toHome));
  // The focus is not moved into the shown mode: it is left on no control.
  const focus = app.ownerDocument.activeElement;
  controls[shown].hidden = false;
  for (const mode of kModes) {
    if (mode === shown) continue;
    if (focus && controls[mode].contains(focus)) focus.blur();
    controls[mode].hidden = true;
  }
}

// ---- The title strip's buttons, as near as a browser tab allows.

async function togglePin() {
  if (pipWindow) {
    pipWindow.close();
    return;
  }
  if (!("documentPictureInPicture" in window)) return;
  const [w, h] = kLayout.size;
  try {
    pipWindow = await documentPictureInPicture.requestWindow({ width: w, height: h });
  } catch (error) {
    console.warn("Velmora: no picture-in-picture window:", error.message);
    return;
  }
  for (const sheet of document.querySelectorAll('link[rel="stylesheet"]')) {
    pipWindow.document.head.append(sheet.cloneNode());
  }
  pipWindow.document.title = "Velmora";
  pipWindow.document.body.classList.add("pip");
  listen(pipWindow.document);
  pipWindow.document.body.append(app);
  setPinned(true);
  // Typing goes on where it was: in the strip's window, on the entry price.
  pipWindow.focus();
  controls.price.focus();
  pipWindow.addEventListener("pagehide", () => {
    document.body.append(app);
    pipWindow = null;
    setPinned(false);
  }, { once: true });
}

// The pinned window has the strip's size; a menu or a dialog opened over the
// strip gets the room it needs while it is open, then the window shrinks back.
// Resizing needs the user's gesture, which every menu and dialog opens on, and
// uses it up: so the changes of one handler (a menu closing, a dialog opening)
// are measured together once it is done, for one resize.
let fitPending = false;

function fitPip() {
  if (!pipWindow || fitPending) return;
  fitPending = true;
  setTimeout(() => {
    fitPending = false;
    resizePip();
  });
}

function resizePip() {
  if (!pipWindow) return;
  let [width, height] = kLayout.size;
  const margin = 8;
  for (const list of [menu, ...menu.querySelectorAll("[role=menu]")]) {
    if (menu.hidden || list.hidden) continue;
    const box = list.getBoundingClientRect();
    width = Math.max(width, Math.ceil(box.right) + margin);
    height = Math.max(height, Math.ceil(box.bottom) + margin);
  }
  for (const dialog of [errorBox, about, ownDialog]) {
    if (!dialog.open) continue;
    width = Math.max(width, dialog.offsetWidth + 2 * margin);
    height = Math.max(height, dialog.offsetHeight + 2 * margin);
  }
  if (width === pipWindow.innerWidth && height === pipWindow.innerHeight) return;
  try {
    pipWindow.resizeTo(width + pipWindow.outerWidth - pipWindow.innerWidth, height + pipWindow.outerHeight - pipWindow.innerHeight);
  } catch (error) {
    console.warn("Velmora: the pinned window keeps its size:", error.message);
  }
}

function setPinned(on) {
  const pin = controls.ontop_button;
  pin.classList.toggle("outer-raised", !on);
  pin.classList.toggle("outer-lowered", on);
  pin.setAttribute("aria-pressed", String(on));
}

function toggleMinimised() {
  const minimised = strip.classList.toggle("minimised");
  for (const mode of kModes) controls[mode].inert = minimised;
  controls.minimize_button.setAttribute("aria-pressed", String(minimised));
}

function exit() {
  if (pipWindow) pipWindow.close();
  window.close();
}

// ---- The error box and the About window.

function showError(text) {
  const returnTo = app.ownerDocument.activeElement;
  byId("errorText").textContent = text;
  errorBox.showModal();
  byId("errorOk").focus();
  fitPip();
  errorBox.addEventListener("close", () => {
    if (returnTo && returnTo.isConnected && !returnTo.closest("[hidden]")) returnTo.focus();
  }, { once: true });
}

function showAbout() {
  closeMenu(false);
  if (about.open) return;
  // Centred over the strip as the desktop places it: 60 and 1 pixels in.
  const box = strip.getBoundingClientRect();
  const [w, h] = kLayout.size;
  const [aboutWidth, aboutHeight] = kLayout.fixed.aboutSize;
  about.style.left = `${Math.max(0, box.left + Math.trunc((w - aboutWidth) / 2))}px`;
  about.style.top = `${Math.max(0, box.top + Math.trunc((h - aboutHeight) / 2))}px`;
  if (isTouchLayout()) centreForTouch(about);
  about.showModal();
  about.focus();
  fitPip();
}

// ---- The pop-up menu.

function menuItem(caption, { role = "menuitem", checked = false, disabled = false, action = null, id = "", keys = "", parent = menu } = {}) {
  const item = document.createElement("button");
  item.type = "button";
  item.setAttribute("role", role);
  item.tabIndex = -1;
  item.textContent = caption;
  if (keys) {
    const shortcut = document.createElement("span");
    shortcut.className = "shortcut";
    shortcut.setAttribute("aria-hidden", "true");
    shortcut.textContent = keys;
    item.append(shortcut);
    item.setAttribute("aria-keyshortcuts", keys);
  }
  if (id) item.id = id;
  if (role === "menuitemradio") {
    item.setAttribute("aria-checked", String(checked));
    item.classList.toggle("default", checked);
  }
  if (disabled) item.setAttribute("aria-disabled", "true");
  else if (action) item.addEventListener("click", () => { closeMenu(true); action(); });
  if (parent === menu) item.addEventListener("pointerenter", () => closeSubmenus());
  parent.append(item);
  return item;
}

// An item that opens a menu of its own beside it, as the desktop's submenus.
function submenu(caption, id, entries) {
  const item = menuItem(caption, { id: `${id}Item` });
  const arrow = document.createElement("span");
  arrow.className = "shortcut";
  arrow.setAttribute("aria-hidden", "true");
  arrow.textContent = "▸";
  item.append(arrow);
  item.setAttribute("aria-haspopup", "menu");
  item.setAttribute("aria-expanded", "false");
  const list = document.createElement("div");
  list.setAttribute("role", "menu");
  list.setAttribute("aria-label", caption);
  list.id = id;
  list.hidden = true;
  menu.append(list);
  for (const entry of entries) menuItem(entry.caption, { id: entry.id, action: entry.action, parent: list });
  item.addEventListener("click", () => openSubmenu(item, list, true));
  item.addEventListener("pointerenter", () => openSubmenu(item, list, false));
}

function openSubmenu(item, list, focus) {
  closeSubmenus(list);
  list.hidden = false;
  item.setAttribute("aria-expanded", "true");
  // Beside the item on the right, else on the left, else over the menu below
  // the item, so that the item stays in reach: in the view in any case.
  const view = app.ownerDocument.defaultView;
  const minLeft = view.scrollX - menu.offsetLeft;
  const maxLeft = view.scrollX + view.innerWidth - menu.offsetLeft - list.offsetWidth;
  const beside = item.offsetLeft + item.offsetWidth;
  const right = beside <= maxLeft;
  const left = -list.offsetWidth >= minLeft;
  const x = right ? beside : left ? -list.offsetWidth : Math.max(minLeft, maxLeft);
  const y = right || left ? item.offsetTop - 3 : item.offsetTop + item.offsetHeight;
  const maxTop = view.scrollY + view.innerHeight - menu.offsetTop - list.offsetHeight;
  list.style.left = `${x}px`;
  list.style.top = `${Math.max(view.scrollY - menu.offsetTop, Math.min(y, maxTop))}px`;
  if (focus) menuItems(list)[0].focus();
  fitPip();
}

function closeSubmenus(except = null) {
  for (const list of menu.querySelectorAll("[role=menu]")) {
    if (list === except || list.hidden) continue;
    list.hidden = true;
    const item = byId(`${list.id}Item`);
    if (item) item.setAttribute("aria-expanded", "false");
  }
}

function separator(id) {
  const line = document.createElement("div");
  line.setAttribute("role", "separator");
  line.id = id;
  menu.append(line);
}

// The menu roster's rows, top to bottom, as the desktop's Popup1 has them.
function fillMenu(over) {
  menu.replaceChildren();
  const result = kResults.find((name) => controls[name] === over);
  const shown = result ? calc.text(result) : "";
  for (const row of kLayout.menu.rows) {
    switch (row.entry) {
      case "copy":
        if (!shown) break;
        menuItem(`${row.caption} ${shown}`, { id: row.name, action: () => copyText(shown) });
        separator(kLayout.menu.copySeparator);
        break;
      case "heading":
        menuItem(row.caption, { id: row.name, disabled: true });
        break;
      case "separator":
        separator(row.name);
        break;
      case "options":
        fillOptions(row.marksInForce ? "menuitemradio" : "menuitem");
        break;
      case "own":
        fillOwnTariffs(row.marksInForce ? "menuitemradio" : "menuitem");
        break;
      default: {
        const item = menuItem(row.caption, { id: row.name, keys: row.keys, action: () => run(row.click) });
        if (row.click === "close_buttonClick") item.title = kTips.close;
      }
    }
  }
}

// role: a radio item, checked and bold while in force, or a plain one.
function fillOptions(role) {
  const option = calc.option();
  for (const o of kLayout.menu.options) {
    menuItem(o.caption, { role, id: o.name, checked: option === o.name, action: () => chooseOption(o.name) });
  }
}

function fillOwnTariffs(role) {
  const option = calc.option();
  ownTariffs.forEach((entry, i) => {
    menuItem(entry.caption, { role, id: `Own${i + 1}`, checked: option === "own" && entry.id === ownInForce, action: () => chooseOwn(entry.id) });
  });
  const add = kLayout.menu.ownAdd;
  menuItem(add.caption, { id: add.name, disabled: ownTariffs.length >= kOwnTariffLimit, action: () => openOwnDialog(null) });
  if (ownTariffs.length) {
    const edit = kLayout.menu.ownEdit;
    const remove = kLayout.menu.ownRemove;
    submenu(edit.caption, edit.name, ownTariffs.map((entry, i) =>
      ({ caption: `${entry.caption}…`, id: `EditOwn${i + 1}`, action: () => openOwnDialog(entry) })));
    submenu(remove.caption, remove.name, ownTariffs.map((entry, i) =>
      ({ caption: entry.caption, id: `RemoveOwn${i + 1}`, action: () => removeOwn(entry.id) })));
  }
}

function openMenu(x, y, over) {
  if (!calc || about.open || errorBox.open || ownDialog.open) return;
  menuReturnFocus = app.ownerDocument.activeElement;
  fillMenu(over);
  menu.hidden = false;
  const view = app.ownerDocument.defaultView;
  const left = Math.max(0, Math.min(x, view.innerWidth - menu.offsetWidth));
  const top = Math.max(0, Math.min(y, view.innerHeight - menu.offsetHeight));
  menu.style.left = `${left + view.scrollX}px`;
  menu.style.top = `${top + view.scrollY}px`;
  if (isTouchLayout()) placeMenuForTouch(y);
  showMenuExpanded(true);
  menuItems()[0].focus();
  fitPip();
}

function closeMenu(restoreFocus) {
  if (menu.hidden) return;
  menu.hidden = true;
  showMenuExpanded(false);
  fitPip();
  if (restoreFocus && menuReturnFocus && menuReturnFocus.isConnected) menuReturnFocus.focus();
}

function menuItems(list = menu) {
  return [...list.querySelectorAll(":scope > [role^=menuitem]:not([aria-disabled])")];
}

function menuKey(event) {
  const focused = app.ownerDocument.activeElement;
  const list = focused.closest("[role=menu]") ?? menu;
  const items = menuItems(list);
  const at = items.indexOf(focused);
  const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
  const opener = list === menu ? null : byId(`${list.id}Item`);
  if (step) items[(at + step + items.length) % items.length].focus();
  else if (event.key === "Home") items[0].focus();
  else if (event.key === "End") items[items.length - 1].focus();
  else if (event.key === "ArrowRight" && focused.hasAttribute("aria-haspopup")) focused.click();
  else if (opener && (event.key === "ArrowLeft" || event.key === "Escape")) {
    closeSubmenus();
    opener.focus();
  } else if (event.key === "Escape" || event.key === "Tab") closeMenu(true);
  else return;
  event.preventDefault();
}

function chooseOption(name) {
  calc.selectOption(name);
  ownInForce = null;
}

function chooseOwn(id) {
  const entry = ownTariffs.find((t) => t.id === id);
  if (!entry) return;
  const rejection = calc.selectOwnTariff(entry.texts);
  if (rejection) showError(rejection);
  else ownInForce = id;
}

async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch (error) {
    console.warn("Velmora: the clipboard refused the copy:", error.message);
  }
}

// ---- Own tariffs, kept as versioned JSON under an id each; a damaged entry is skipped.

// The parts of a kept entry as the core reads them; what it cannot use is a
// reason, never a throw.
function readKept(parts) {
  if (!parts || typeof parts !== "object") return "not a tariff";
  const texts = {};
  for (const part of ownParts) {
    const text = parts[part.name];
    if (text === undefined && !part.required) continue;
    if (typeof text !== "string") return `no text for ${part.name}`;
    texts[part.name] = text;
  }
  const read = velmora.readOwnTariff(texts);
  return read.part ? read.message : read;
}

function newOwnId() {
  for (;;) {
    const id = `t${Date.now().toString(36)}${Math.random().toString(36).slice(2, 8)}`;
    if (!ownTariffs.some((t) => t.id === id)) return id;
  }
}

function readKeptTariffs() {
  try {
    return localStorage.getItem(kStorageKey);
  } catch (error) {
    console.warn("Velmora: own tariffs unreadable, none loaded:", error.message);
    return null;
  }
}

function loadOwnTariffs(raw) {
  ownTariffs = [];
  startupId = null;
  if (raw === null) return;
  let stored;
  try {
    stored = JSON.parse(raw);
  } catch (error) {
    console.warn("Velmora: own tariffs unreadable, none loaded:", error.message);
    return;
  }
  // Version 1 kept a list of parts, no ids and no start-up mark.
  const entries = stored?.version === 1 && Array.isArray(stored.tariffs) ? stored.tariffs.map((parts) => ({ parts }))
    : stored?.version === kStorageVersion && Array.isArray(stored.tariffs) ? stored.tariffs : null;
  if (!entries) {
    console.warn("Velmora: own tariffs of an unknown form, none loaded");
    return;
  }
  entries.forEach((entry, i) => {
    const wanted = stored.version === 1 ? newOwnId() : entry?.id;
    const read = typeof wanted === "string" && wanted && !ownTariffs.some((t) => t.id === wanted)
      ? readKept(entry.parts) : "no id of its own";
    if (typeof read === "string" || ownTariffs.length >= kOwnTariffLimit) {
      console.warn(`Velmora: own tariff ${i + 1} skipped:`, typeof read === "string" ? read : "too many");
      return;
    }
    ownTariffs.push({ id: wanted, texts: read.texts, caption: read.caption });
  });
  if (stored.version !== 1 && stored.startup != null) {
    if (ownTariffs.some((t) => t.id === stored.startup)) startupId = stored.startup;
    else console.warn("Velmora: own tariff for the start-up not found, the first option used");
  }
}

function saveOwnTariffs() {
  const kept = { version: kStorageVersion, startup: startupId, tariffs: ownTariffs.map((t) => ({ id: t.id, parts: t.texts })) };
  try {
    localStorage.setItem(kStorageKey, JSON.stringify(kept));
  } catch (error) {
    console.warn("Velmora: own tariffs not kept:", error.message);
  }
}

// The dialog's rows as the core's roster gives them, the same as the desktop's.
function buildOwnDialog() {
  ownParts = velmora.ownTariffParts();
  const form = byId("ownParts");
  for (const part of ownParts) {
    const label = document.createElement("label");
    label.htmlFor = part.name;
    label.textContent = part.label;
    const input = document.createElement("input");
    input.id = part.name;
    input.type = "text";
    input.autocomplete = "off";
    input.title = part.tooltip;
    numberKeyboard(input, "done");
    input.addEventListener("input", () => {
      if (part.follows) following[part.name] = false;
      markPart(input, false);
    });
    form.append(label, input);
  }
  // Most trades pay alike both ways: a following part copies the one it
  // follows until the user gives it a text of its own.
  for (const part of ownParts) {
    if (!part.follows) continue;
    partField(part.follows).addEventListener("input", (event) => {
      if (following[part.name]) partField(part.name).value = event.target.value;
    });
  }
}

function partField(name) {
  return byId(name);
}

function markPart(input, bad) {
  if (bad) input.setAttribute("aria-invalid", "true");
  else input.removeAttribute("aria-invalid");
  if (!bad && !ownDialog.querySelector("[aria-invalid]")) byId("ownMessage").textContent = "";
}

// A new tariff (entry null) or an own one, filled in with its start-up mark.
function openOwnDialog(entry) {
  editing = entry;
  for (const part of ownParts) {
    const input = partField(part.name);
    input.value = entry ? entry.texts[part.name] : part.newText;
    markPart(input, false);
  }
  for (const part of ownParts) {
    // The core's texts are its values written out, so equal texts are equal parts.
    if (part.follows) following[part.name] = !entry || entry.texts[part.name] === entry.texts[part.follows];
  }
  byId("startup").checked = entry !== null && entry.id === startupId;
  byId("ownMessage").textContent = "";
  ownDialog.showModal();
  partField(ownParts[0].name).focus();
  fitPip();
}

function acceptOwnDialog() {
  const parts = {};
  for (const part of ownParts) parts[part.name] = partField(part.name).value;
  const read = velmora.readOwnTariff(parts);
  if (read.part) {
    for (const part of ownParts) markPart(partField(part.name), part.name === read.part);
    byId("ownMessage").textContent = read.message;
    partField(read.part).focus();
    partField(read.part).select();
    return;
  }
  let entry = editing;
  if (entry) {
    entry.texts = read.texts;
    entry.caption = read.caption;
  } else {
    entry = { id: newOwnId(), texts: read.texts, caption: read.caption };
    ownTariffs.push(entry);
  }
  if (byId("startup").checked) startupId = entry.id;
  else if (startupId === entry.id) startupId = null;
  saveOwnTariffs();
  ownDialog.close();
  // A new tariff is put in force, an edit of the one in force takes effect at once.
  if (!editing || ownInForce === entry.id) chooseOwn(entry.id);
}

function removeOwn(id) {
  ownTariffs = ownTariffs.filter((t) => t.id !== id);
  if (startupId === id) startupId = null;
  saveOwnTariffs();
  // As on the desktop, the first option takes over from a removed tariff in force.
  if (ownInForce === id) chooseOption(kLayout.menu.options[0].name);
}

// ---- Keys and pointer.

function onKey(event) {
  if (!calc) {
    event.preventDefault();
    return;
  }
  if (!menu.hidden && menu.contains(event.target)) {
    menuKey(event);
    return;
  }
  if (about.open) {
    if (["Enter", "Escape", " "].includes(event.key)) {
      event.preventDefault();
      about.close();
    }
    return;
  }
  if (errorBox.open || ownDialog.open) {
    if (ownDialog.open && event.key === "Enter" && event.target.tagName === "INPUT") {
      event.preventDefault();
      acceptOwnDialog();
    }
    return;
  }
  const mods = (event.ctrlKey ? "C" : "") + (event.shiftKey ? "S" : "") + (event.altKey ? "A" : "") + (event.metaKey ? "M" : "");
  // A letter with Ctrl by its physical key, so that a Russian layout works as a Latin one.
  const command = kLayout.keys.find((k) => (k.ctrl ? mods === "C" && event.code === k.code : !mods && event.key === k.key));
  const control = kLayout.controls.find((c) => c.name === event.target.id);
  if (command) {
    event.preventDefault();
    run(command.handler);
  } else if (event.key === "ContextMenu" || (event.key === "F10" && mods === "S")) {
    event.preventDefault();
    const box = strip.getBoundingClientRect();
    openMenu(box.left, box.top, event.target);
  } else if (event.key === "Enter" && !mods && control?.kind === "edit" && controls[control.name] === event.target) {
    // The press of the field's block, as on the desktop; the current price has none.
    event.preventDefault();
    if (control.enter) run(control.enter);
  } else if (mods === "C" && event.code === kLayout.copyKey && control?.result) {
    event.preventDefault();
    const text = calc.text(event.target.id);
    if (text) copyText(text);
  } else if (event.key === "Escape" && !menu.hidden) {
    closeMenu(true);
  }
}

function onContextMenu(event) {
  event.preventDefault();
  if (touchTakesContextMenu()) return;
  // An item is chosen with either button.
  const item = event.target.closest("#Popup1 [role^=menuitem]");
  if (item && !item.hasAttribute("aria-disabled")) item.click();
  if (event.target.closest("#Popup1")) return;
  const target = event.target.closest(".control") ?? event.target;
  if (isEdit(target)) target.focus();
  openMenu(event.clientX, event.clientY, target);
}

function localeSeparator() {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  const decimal = parts.find((part) => part.type === "decimal");
  return decimal ? decimal.value : ".";
}

function readSeparator() {
  calc.setSeparator(localeSeparator());
}

// On the document that holds the strip, so that keys work with the focus on no
// control too; the picture-in-picture window's document gets its own.
function listen(doc) {
  doc.addEventListener("keydown", onKey, true);
  doc.addEventListener("contextmenu", onContextMenu);
  doc.addEventListener("pointerdown", (event) => {
    if (!menu.hidden && !menu.contains(event.target)) closeMenu(false);
  });
}

function wire() {
  listen(document);
  wireForTouch();
  // The About window closes on a click anywhere; the address opens the mail first.
  about.addEventListener("click", () => about.close());
  byId("errorOk").addEventListener("click", () => errorBox.close());
  byId("ownOk").addEventListener("click", acceptOwnDialog);
  byId("ownCancel").addEventListener("click", () => ownDialog.close());
  for (const dialog of [errorBox, about, ownDialog]) dialog.addEventListener("close", () => fitPip());
  window.addEventListener("languagechange", readSeparator);
}

async function start() {
  // Compiled while the strip is built.
  const loading = createVelmora();
  buildStrip();
  wire();
  // The module's compile is started by its first promises; the locale's data
  // and the kept tariffs are read while it runs.
  await new Promise((resolve) => setTimeout(resolve));
  const separator = localeSeparator();
  const kept = readKeptTariffs();
  velmora = await loading;
  calc = new velmora.Calculator();
  calc.selectOption(kLayout.menu.options[0].name);
  calc.setSeparator(separator);
  buildOwnDialog();
  loadOwnTariffs(kept);
  // The start-up mark, as the desktop honours it when it starts.
  if (startupId !== null) chooseOwn(startupId);
  app.removeAttribute("aria-busy");
  strip.dataset.ready = "true";
  performance.mark("velmora-ready");
  if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn("Velmora: no offline copy:", error.message);
    });
  }
  // A phone would bring its keyboard up over the strip.
  if (!pipWindow && !isTouchLayout()) controls.price.focus();
}

start();
