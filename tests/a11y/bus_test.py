#!/usr/bin/python3
"""Drives Velmora through the accessibility bus alone, as a screen reader
would, and reads back what it shows.

usage: bus_test.py full|no-wm|wayland|xwayland PID

full: the whole direct and reverse workflow, the tariff, stay-on-top, the
About window, an error box, minimise and exit (under a window manager).
no-wm: the pin tells that staying on top cannot work, then exit.
wayland: the same for a native Wayland session.
xwayland: reports what the pin says under XWayland, then exit.
"""
import os
import subprocess
import sys
import time
from decimal import ROUND_HALF_EVEN, Decimal
from fractions import Fraction

import pyatspi
from gi.repository import Gio, GLib

mode, pid = sys.argv[1], int(sys.argv[2])
passed = failed = 0
name_changes = []


def check(what, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f"FAILED: {what}" + (f"\n  {detail}" if detail else ""))


def pump(seconds):
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(condition, timeout=15.0, what=None):
    """Polls the condition until it holds or the deadline passes; a generous
    deadline costs nothing when it comes true early. Says what it awaited when
    it gives up, if told."""
    end = time.time() + timeout
    while True:
        try:
            value = condition()
        except Exception:  # the tree may change under the walk
            value = None
        if value or time.time() > end:
            if not value and what:
                print(f"  waited {timeout:g} s in vain for {what}")
            return value
        pump(0.1)


def walk(node):
    try:
        node.clearCache()
    except Exception:
        pass
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def act(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise AssertionError(f"{node.name!r} has no action {name}")


def app():
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.get_process_id() == pid:
            return candidate
    return None


def find(role, name=None, showing=True, root=None, description=None):
    """The first object of the role (and name) whose state is showing."""
    for node in walk(root or app()):
        if node.getRoleName() != role or (name is not None and node.name != name):
            continue
        if description is not None and node.description != description:
            continue
        if showing and "showing" not in states(node):
            continue
        return node
    return None


def name_of(node):
    node.clearCache()
    return node.name


def set_text(field, text):
    field.queryEditableText().setTextContents(text)
    return wait_for(lambda: field.queryText().getText(0, -1) == text)


def scaled_text(value):
    # An independent oracle: exact rational arithmetic, ties to even at the fourth decimal.
    exact = Decimal(value.numerator) / Decimal(value.denominator)
    text = str(exact.quantize(Decimal("0.0001"), rounding=ROUND_HALF_EVEN))
    return text.rstrip("0").rstrip(".")


def levels(price, rate):
    c = Fraction(rate)
    return scaled_text(price * (1 + c) / (1 - c)), scaled_text(price * (1 - c) / (1 + c))


def on_name_change(event):
    # Qt sends the object itself along; its name then is the new one.
    data = event.any_data
    name = data.name if hasattr(data, "name") else str(data)
    name_changes.append((event.source.getRoleName(), name))


def main_window():
    return wait_for(lambda: find("frame", "Velmora"), 30, "the main window on the bus")


def registry_lists_name_changes():
    """Whether the registry has taken in our listener for name changes. It
    tells the program before it answers, and the program asks it then which
    events anyone hears."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, None, Gio.DBusCallFlags.NONE, -1).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    try:
        events = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                               "org.a11y.atspi.Registry", "GetRegisteredEvents", None, None,
                               Gio.DBusCallFlags.NONE, -1).unpack()[0]
    finally:
        bus.close_sync()
    return any(event.lower().replace("-", "").endswith("propertychange:accessiblename")
               for _, event in events)


def hears_name_changes(frame):
    """Waits until the program sends name changes: the registry lists our
    listener, then a call the program must answer itself (its extents are
    never cached) comes after the registry's word in the program's queue."""
    if not wait_for(registry_lists_name_changes, what="the registry to list the listener"):
        return False
    frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return True


def press_exit():
    exit_button = find("push button", "Выход")
    check("the cross is reachable", exit_button is not None)
    if exit_button is not None:
        act(exit_button, "Press")


def exited():
    def gone():
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return True
        return False
    return wait_for(gone, 30)  # a sanitizer build checks for leaks on its way out


def window_id():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Velmora$"],
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def xprop(win, prop):
    return subprocess.run(["xprop", "-id", win, prop], capture_output=True, text=True).stdout


def tree_checks(frame):
    check("the main window is a frame named Velmora", frame is not None)
    check("the main window offers its menu", "ShowMenu" in actions(frame), actions(frame))
    for name in ("Переключить режим", "Поверх всех окон", "Свернуть", "Выход"):
        button = find("push button", name) or find("toggle button", name)
        check(f"{name}: a button", button is not None)
        if button is None:
            continue
        check(f"{name}: pressable", "Press" in actions(button), actions(button))
        check(f"{name}: never takes the focus", "focusable" not in states(button))
    pin = find("push button", "Поверх всех окон") or find("toggle button", "Поверх всех окон")
    if pin is not None:
        check("the pin is a toggle, off at start", "checked" not in states(pin), states(pin))
    for name in ("Длинная позиция", "Короткая позиция"):
        check(f"the arrow of the row is named {name}", find("image", name) is not None)
    fillers = [n.name for n in walk(app()) if n.getRoleName() == "filler" and n.name]
    check("nothing named is left a filler", not fillers, fillers)


def direct_workflow():
    price = find("text", "Нач.цена:")
    vol = find("text", "Кол-во:")
    target = find("text", "Тек.цена:")
    calc = find("push button", "Уровни")
    long_ = find("push button", description="Уровень безубыточности, длинная позиция")
    short = find("push button", description="Уровень безубыточности, короткая позиция")
    profit = find("label", description="Прибыль")
    found = all(x is not None for x in (price, vol, target, calc, long_, short, profit))
    check("the direct mode's fields, buttons and displays are found by what they are", found)
    if not found:
        return False
    label = profit.getRelationSet()
    labels = [r.getTarget(0).name for r in label
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    check("the profit display is labelled by its label", labels == ["Прибыль:"], labels)

    check("the entry price is set through the editable text", set_text(price, "100"))
    set_text(vol, "10")
    act(calc, "Press")
    long_level, short_level = levels(100, "0.001")
    check("Уровни shows the long level", wait_for(lambda: name_of(long_) == long_level),
          name_of(long_))
    check("and the short level", wait_for(lambda: name_of(short) == short_level), name_of(short))
    check("each level's change is announced",
          wait_for(lambda: {("push button", long_level), ("push button", short_level)}
                   <= set(name_changes)), name_changes)

    set_text(target, "101")
    act(long_, "Press")
    check("the long button shows the long profit",
          wait_for(lambda: name_of(profit) == "7.998"), name_of(profit))
    check("a gain is described as one", wait_for(lambda: profit.description == "Прибыль, прибыль"),
          profit.description)
    act(short, "Press")
    check("the short button shows the short profit",
          wait_for(lambda: name_of(profit) == "-11.998"), name_of(profit))
    check("a loss is described as one",
          wait_for(lambda: profit.description == "Прибыль, убыток или ноль"), profit.description)
    check("the profit's change is announced",
          wait_for(lambda: ("label", "-11.998") in name_changes), name_changes)
    return True


def open_menu(frame):
    act(frame, "ShowMenu")
    return wait_for(lambda: find("popup menu"))


def tariff_choice(frame):
    menu = open_menu(frame)
    check("the main window's action opens the menu", menu is not None)
    if menu is None:
        return
    items = {n.name: n for n in walk(menu) if n.getRoleName() in ("menu item", "check menu item")}
    tariffs = ["Комиссия брокера 0,09%", "Комиссия брокера 0,05%", "Комиссия брокера 0,03%",
               "Комиссии брокера нет"]
    check("the menu lists the tariffs", all(t in items for t in tariffs), list(items))
    if not all(t in items for t in tariffs):
        return
    checked = [t for t in tariffs if "checked" in states(items[t])]
    check("the tariff in force is the one checked", checked == tariffs[:1], checked)
    act(items[tariffs[1]], "Press")
    check("choosing an item closes the menu", wait_for(lambda: find("popup menu") is None))
    act(find("push button", "Уровни"), "Press")
    long_level, short_level = levels(100, "0.0006")
    long_ = find("push button", description="Уровень безубыточности, длинная позиция")
    check("the chosen tariff is in force", wait_for(lambda: name_of(long_) == long_level),
          f"{name_of(long_)} != {long_level} (short {short_level})")
    menu = open_menu(frame)
    if menu is None:
        return
    items = {n.name: n for n in walk(menu) if n.getRoleName() in ("menu item", "check menu item")}
    checked = [t for t in tariffs if "checked" in states(items[t])]
    check("the check moved to the chosen tariff", checked == tariffs[1:2], checked)
    act(items[tariffs[0]], "Press")
    wait_for(lambda: find("popup menu") is None)


def reverse_workflow():
    switch = find("push button", "Переключить режим")
    act(switch, "Press")
    profit2 = wait_for(lambda: find("text", "Прибыль:"))
    check("the switch shows the reverse mode", profit2 is not None)
    if profit2 is None:
        return
    set_text(find("text", "Нач.цена:"), "100")
    set_text(find("text", "Кол-во:"), "10")
    set_text(profit2, "1000")
    act(find("push button", "Уровни"), "Press")
    long_ = find("label", description="Цель, длинная позиция")
    short = find("label", description="Цель, короткая позиция")
    check("the targets are found by what they are", long_ is not None and short is not None)
    if long_ is not None and short is not None:
        check("the long target", wait_for(lambda: name_of(long_) == "200.2002"), name_of(long_))
        check("the short target", wait_for(lambda: name_of(short) == "-0.1998"), name_of(short))
    act(switch, "Press")
    check("the switch brings the direct mode back",
          wait_for(lambda: find("text", "Тек.цена:") is not None))


def error_box():
    set_text(find("text", "Нач.цена:"), "1.2.3")
    act(find("push button", "Уровни"), "Press")
    alert = wait_for(lambda: find("alert"))
    check("an unreadable price opens an alert", alert is not None)
    if alert is None:
        return
    texts = [n.name for n in walk(alert) if n.getRoleName() == "label"]
    check("the alert reads the error", any("is not a valid floating point value" in t
                                           for t in texts), texts)
    act(find("push button", "OK", root=alert), "Press")
    check("its OK closes it", wait_for(lambda: find("alert") is None))
    set_text(find("text", "Нач.цена:"), "100")


def stay_on_top(win):
    pin = find("push button", "Поверх всех окон") or find("toggle button", "Поверх всех окон")
    act(pin, "Press")
    check("the pin's press reads as checked", wait_for(lambda: "checked" in states(pin)))
    check("and puts the window on top",
          wait_for(lambda: "_NET_WM_STATE_ABOVE" in xprop(win, "_NET_WM_STATE")))
    check("where it works the pin gives no warning", not pin.description, pin.description)
    act(pin, "Press")
    check("a second press takes it off",
          wait_for(lambda: "checked" not in states(pin) and
                   "_NET_WM_STATE_ABOVE" not in xprop(win, "_NET_WM_STATE")))


def about(frame):
    menu = open_menu(frame)
    if menu is None:
        check("the menu opens for the About window", False)
        return
    act(find("menu item", "О программе", root=menu), "Press")
    banner = wait_for(lambda: find("push button", "Velmora"))
    check("О программе shows the About window with its banner", banner is not None)
    if banner is None:
        return
    windows = [(n.getRoleName(), n.name) for n in app() if n is not None and "showing" in states(n)]
    check("the About window is a window named Velmora", windows.count(("frame", "Velmora")) == 2,
          windows)
    act(banner, "Press")
    check("pressing the banner closes it",
          wait_for(lambda: find("push button", "Velmora") is None))


def minimise(win):
    act(find("push button", "Свернуть"), "Press")
    check("the bar minimises the window",
          wait_for(lambda: "Iconic" in xprop(win, "WM_STATE")), xprop(win, "WM_STATE"))
    subprocess.run(["xdotool", "windowactivate", win], capture_output=True)
    wait_for(lambda: "Normal" in xprop(win, "WM_STATE"))


def main():
    frame = main_window()
    # Registered once the program is on the bus, which hears of it through the
    # registry in its own time: the workflow starts once it has.
    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    if frame is not None:
        hears_name_changes(frame)
    if frame is None:
        check("the program appears on the bus", False)
    elif mode == "full":
        tree_checks(frame)
        if direct_workflow():
            tariff_choice(frame)
            reverse_workflow()
            error_box()
        win = window_id()
        if win:
            stay_on_top(win)
        about(frame)
        if win:
            minimise(win)
        press_exit()
        check("the cross ends the program", exited())
    else:
        pin = find("push button", "Поверх всех окон") or find("toggle button", "Поверх всех окон")
        if mode == "xwayland":
            print("the pin under XWayland says:", repr(pin and pin.description))
        else:
            want = "Wayland" if mode == "wayland" else "оконный менеджер"
            check(f"the pin says why staying on top cannot work ({want})",
                  pin is not None and want in pin.description, pin and pin.description)
        press_exit()
        check("the cross ends the program", exited())
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


sys.exit(main())
