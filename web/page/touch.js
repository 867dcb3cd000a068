// The touch layout: on a phone, a tablet or as an installed app, the strip's
// own controls in one column, with a menu button and a long press for what the
// right button opens on the desktop. The style decides which layout is shown
// (it sets --layout); this part gives the style each control's place and
// handles the finger. Loaded before page.js, whose names it uses when called.

const kLongPressMs = 500;
const kLongPressSlop = 10;
const kScreenMargin = 8;

let longPress = null;
let swallowClick = false;

function isTouchLayout() {
  const doc = app.ownerDocument;
  return doc.defaultView.getComputedStyle(doc.documentElement).getPropertyValue("--layout").trim() === "touch";
}

// Each control's place, from the table's rectangles: a label goes beside the
// control to its right on its row, and the pairs are read column by column,
// top to bottom, as the strip reads; a parent's blocks come after its own
// controls. Frames and empty panels are left out.
function arrangeForTouch() {
  const children = new Map();
  for (const c of kLayout.controls) {
    if (!children.has(c.parent)) children.set(c.parent, []);
    children.get(c.parent).push(c);
  }
  const isLabel = (c) => c.kind === "label" || c.kind === "arrow";
  const isDecoration = (c) => c.kind === "bevel" ||
    (c.kind === "panel" && !children.has(c.name) && !c.accessibleDescription);
  for (const siblings of children.values()) {
    const shown = siblings.filter((c) => {
      if (isDecoration(c)) controls[c.name].dataset.cell = "none";
      return !isDecoration(c);
    });
    const labels = shown.filter(isLabel);
    const units = shown.filter((c) => !isLabel(c)).map((key) => ({ key, label: null }));
    const alone = [];
    for (const label of labels) {
      const [lx, ly, lw, lh] = label.rect;
      const middle = ly + lh / 2;
      let best = null;
      for (const unit of units) {
        const [x, y, , h] = unit.key.rect;
        if (unit.label || x < lx + lw - 2 || middle < y || middle > y + h) continue;
        if (!best || x < best.key.rect[0]) best = unit;
      }
      if (best) best.label = label;
      else alone.push({ key: label, label: null });
    }
    units.push(...alone);
    let order = 0;
    for (const group of [units.filter((u) => !children.has(u.key.name)), units.filter((u) => children.has(u.key.name))]) {
      for (const unit of readingOrder(group)) {
        if (unit.label) place(unit.label, order++, "label");
        place(unit.key, order++, unit.label ? "field" : "wide");
      }
    }
  }
}

// Columns are runs of units whose rectangles overlap across; left to right,
// and top to bottom within a column.
function readingOrder(units) {
  const byX = [...units].sort((a, b) => a.key.rect[0] - b.key.rect[0]);
  const columns = [];
  let right = -Infinity;
  for (const unit of byX) {
    const [x, , w] = unit.key.rect;
    if (x >= right) columns.push([]);
    right = x >= right ? x + w : Math.max(right, x + w);
    columns[columns.length - 1].push(unit);
  }
  return columns.flatMap((column) => column.sort((a, b) => a.key.rect[1] - b.key.rect[1] || a.key.rect[0] - b.key.rect[0]));
}

function place(control, order, cell) {
  const el = controls[control.name];
  el.style.setProperty("--order", String(order));
  el.dataset.cell = cell;
}

// Digits with a decimal separator, and the action key named after what
// Return does there; the texts stay the user's, uncorrected.
function numberKeyboard(input, enterKey) {
  input.inputMode = "decimal";
  input.enterKeyHint = enterKey;
  input.setAttribute("autocapitalize", "off");
  input.setAttribute("autocorrect", "off");
  input.spellcheck = false;
}

function makeMenuButton() {
  const button = document.createElement("button");
  button.type = "button";
  button.id = "menu_button";
  button.className = "control kind-glyph outer-raised touch-only";
  button.style.setProperty("--order", "-1");
  // Only the touch layout has this button: the desktop opens the menu by the
  // right button or a key, so no roster row stands behind its name.
  button.setAttribute("aria-label", "Меню");
  button.setAttribute("aria-haspopup", "menu");
  button.setAttribute("aria-expanded", "false");
  button.append(makeGlyph("menu"));
  // A second tap closes the menu: the press has closed it before the click.
  let wasOpen = false;
  button.addEventListener("pointerdown", () => { wasOpen = !menu.hidden; });
  button.addEventListener("click", () => {
    if (wasOpen) {
      wasOpen = false;
      return;
    }
    const box = button.getBoundingClientRect();
    openMenu(box.left, box.bottom, button);
  });
  strip.append(button);
}

function showMenuExpanded(open) {
  document.getElementById("menu_button")?.setAttribute("aria-expanded", String(open));
}

function buildForTouch() {
  arrangeForTouch();
  makeMenuButton();
  for (const control of kLayout.controls) {
    if (control.kind === "edit") numberKeyboard(controls[control.name], control.enter ? "go" : "done");
  }
  for (const input of document.querySelectorAll("dialog input[type=text]")) numberKeyboard(input, "done");
  // A phone's browser has no window on top of others: the pin is left out.
  if (!("documentPictureInPicture" in window)) strip.classList.add("no-pip");
}

// ---- The long press: the menu where a phone has no right button.

function startLongPress(event) {
  swallowClick = false;
  if (longPress) {
    // A second finger: a pinch or a scroll, not a press.
    cancelLongPress();
    return;
  }
  if (event.pointerType === "mouse" || !event.isPrimary || !strip.contains(event.target)) return;
  longPress = {
    id: event.pointerId, x: event.clientX, y: event.clientY, target: event.target,
    timer: setTimeout(fireLongPress, kLongPressMs),
  };
}

function cancelLongPress() {
  if (!longPress) return;
  clearTimeout(longPress.timer);
  longPress = null;
}

function fireLongPress() {
  const { x, y, target } = longPress;
  cancelLongPress();
  // The release that ends it is no tap.
  swallowClick = true;
  openMenu(x, y, target.closest(".control") ?? target);
}

// The browser's own long press (a contextmenu event) ends ours early, so the
// menu opens once, whichever comes first.
function touchTakesContextMenu() {
  if (longPress) {
    fireLongPress();
    return true;
  }
  return swallowClick;
}

function listenForTouch(doc) {
  doc.addEventListener("pointerdown", startLongPress, true);
  doc.addEventListener("pointermove", (event) => {
    if (longPress && event.pointerId === longPress.id &&
      Math.hypot(event.clientX - longPress.x, event.clientY - longPress.y) > kLongPressSlop) cancelLongPress();
  }, true);
  for (const type of ["pointerup", "pointercancel"]) {
    doc.addEventListener(type, (event) => {
      if (longPress && event.pointerId === longPress.id) cancelLongPress();
    }, true);
  }
  // A key's click is no release.
  doc.addEventListener("keydown", () => { swallowClick = false; }, true);
  doc.addEventListener("click", (event) => {
    if (!swallowClick) return;
    swallowClick = false;
    event.preventDefault();
    event.stopImmediatePropagation();
  }, true);
  // Inputs a dialog makes later get the number keyboard too.
  doc.addEventListener("focusin", (event) => {
    const input = event.target;
    if (input instanceof HTMLInputElement && input.type === "text" && !input.inputMode) numberKeyboard(input, "done");
  });
}

// ---- The screen: what the on-screen keyboard leaves visible.

function visibleBand(view) {
  const vv = view.visualViewport;
  return vv ? { top: vv.offsetTop, height: vv.height } : { top: 0, height: view.innerHeight };
}

// Scrolls the elements into what the on-screen keyboard leaves visible: the
// browser's scrollIntoView moves the visual viewport too. The first one wins
// where not all fit.
function keepInView(elements) {
  if (!isTouchLayout()) return;
  const shown = elements.filter((el) => el.getClientRects().length > 0);
  if (shown.length === 0) return;
  shown[shown.length - 1].scrollIntoView({ block: "nearest" });
  shown[0].scrollIntoView({ block: "nearest" });
}

// The menu across a narrow screen at the finger's height where it fits.
function placeMenuForTouch(y) {
  const { top, height } = visibleBand(app.ownerDocument.defaultView);
  menu.style.left = "";
  menu.style.maxHeight = `${height - 2 * kScreenMargin}px`;
  const lowest = top + height - kScreenMargin - menu.offsetHeight;
  menu.style.top = `${Math.max(top + kScreenMargin, Math.min(y, lowest))}px`;
}

function centreForTouch(dialog) {
  dialog.style.left = "";
  dialog.style.top = "";
}

function closeOnTapOutside(dialog) {
  dialog.addEventListener("click", (event) => {
    if (event.target !== dialog || !isTouchLayout()) return;
    const box = dialog.getBoundingClientRect();
    const inside = event.clientX >= box.left && event.clientX < box.right &&
      event.clientY >= box.top && event.clientY < box.bottom;
    if (!inside) dialog.close();
  });
}

function wireForTouch() {
  listenForTouch(document);
  for (const dialog of document.querySelectorAll("dialog")) closeOnTapOutside(dialog);
  // Results a press shows, scrolled out from under the keyboard.
  const shown = new MutationObserver((records) => {
    const changed = new Set(records.map((r) => (r.target.nodeType === Node.ELEMENT_NODE ? r.target : r.target.parentElement)));
    keepInView([...changed].filter((el) => el.textContent !== ""));
  });
  for (const name of kResults) shown.observe(controls[name], { childList: true, characterData: true, subtree: true });
  const vv = window.visualViewport;
  if (vv) {
    vv.addEventListener("resize", () => {
      const focus = app.ownerDocument.activeElement;
      if (isEdit(focus) && strip.contains(focus)) keepInView([focus]);
    });
  }
}
