"""Drives a real GTK 3 program under the test display, as a person would.

The program is found on the accessibility bus by its process id, its controls by
role and name. Clicks and keys are real X input events (XTest), so handlers run
from GTK's own event loop, exactly as for a user; nothing is triggered through
accessibility actions. Every wait polls with a timeout.

    app = App.start(os.environ["TARVOLIN"], cwd=tmp)
    main = app.window("Tarvolin")
    app.click(app.find("push button", "Agree", within=main))
    app.close_window("Tarvolin")
    assert app.wait_exit() == 0
"""
import os
import subprocess
import tempfile
import time

import pyatspi
from Xlib import X, XK, display as xdisplay, error as xerror
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

DEFAULT_TIMEOUT = 10.0
POLL = 0.02
# Positions read as this right after a page switch, until layout has run.
INVALID_POSITION = -2147483648
# GTK's measure of a double-click, at its defaults, which the test session keeps:
# a second press this soon and this near (in pixels) to the first.
DOUBLE_CLICK_TIME = 0.4
DOUBLE_CLICK_DISTANCE = 5


class GuiTimeout(AssertionError):
    pass


def wait_until(predicate, timeout=DEFAULT_TIMEOUT, what="condition"):
    """Polls predicate() until it gives a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = predicate()
        except (LookupError, RuntimeError):
            # An accessible that vanished or is not yet exported counts as "not yet".
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise GuiTimeout("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(POLL)


def _fresh(acc):
    # pyatspi caches names, states and children; the program changes them without
    # this process running an event loop to hear about it.
    acc.clearCache()
    return acc


def _children(acc):
    _fresh(acc)
    return [c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c is not None]


def _states(acc):
    return _fresh(acc).getState()


def _keysym_of(char):
    if char == "\n":
        return XK.string_to_keysym("Return")
    if char == "\t":
        return XK.string_to_keysym("Tab")
    code = ord(char)
    # X keysyms equal the code point in Latin-1; the rest live at 0x01000000 + code point.
    return code if 0x20 <= code <= 0xFF else 0x01000000 | code


class _Keyboard:
    """Real key events through XTest; keysyms missing from the keymap are mapped
    onto a spare keycode for the time of one press."""

    def __init__(self, dpy):
        self.dpy = dpy
        first = dpy.display.info.min_keycode
        count = dpy.display.info.max_keycode - first + 1
        mapping = dpy.get_keyboard_mapping(first, count)
        self.spare = next(first + i for i in range(count - 1, -1, -1) if not any(mapping[i]))
        self.shift = dpy.keysym_to_keycode(XK.XK_Shift_L)

    def _fake(self, kind, code):
        xtest.fake_input(self.dpy, kind, code)
        self.dpy.sync()

    def _code_for(self, keysym):
        """(keycode, needs shift) for keysym, remapping the spare keycode if needed."""
        for code, index in self.dpy.keysym_to_keycodes(keysym):
            if index in (0, 1):
                return code, index == 1
        self.dpy.change_keyboard_mapping(self.spare, [(keysym, keysym)])
        self.dpy.sync()
        return self.spare, False

    def chord(self, keysyms):
        """Presses keysyms in order, holding each until all are down, then releases."""
        held = []
        for keysym in keysyms:
            code, shifted = self._code_for(keysym)
            if shifted:
                self._fake(X.KeyPress, self.shift)
                held.append(self.shift)
            self._fake(X.KeyPress, code)
            held.append(code)
        for code in reversed(held):
            self._fake(X.KeyRelease, code)


class App:
    """A started program: its process, its captured output and its accessible tree."""

    def __init__(self, proc, out, err):
        self.proc = proc
        self._out = out
        self._err = err
        self.dpy = xdisplay.Display()
        self.keyboard = _Keyboard(self.dpy)
        self._root = None
        self._last_click = None  # (x, y, time.monotonic()) of the last click

    @classmethod
    def start(cls, exe, cwd, env=None, args=()):
        """Starts exe in cwd; its standard output and error go to files read by stdout()/stderr()."""
        out = tempfile.TemporaryFile()
        err = tempfile.TemporaryFile()
        proc = subprocess.Popen([exe, *args], cwd=cwd, env=env if env is not None else os.environ,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        return cls(proc, out, err)

    # -- output and exit ---------------------------------------------------------

    @staticmethod
    def _read(f):
        f.seek(0)
        return f.read()

    def stdout(self):
        return self._read(self._out)

    def stderr(self):
        return self._read(self._err)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and gives its exit code."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise GuiTimeout("the program did not exit within %.1f s" % timeout) from None

    def kill(self):
        """Ends the program if it still runs (for clean-up after a failure)."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()
        self.dpy.close()
        self._out.close()
        self._err.close()
        return False

    # -- finding things ----------------------------------------------------------

    def root(self, timeout=DEFAULT_TIMEOUT):
        """The program's application accessible."""
        def lookup():
            if self.proc.poll() is not None:
                raise GuiTimeout("the program exited with %s before it showed up; stderr: %r"
                                 % (self.proc.returncode, self.stderr()))
            for candidate in _children(pyatspi.Registry.getDesktop(0)):
                if candidate.get_process_id() == self.proc.pid:
                    return candidate
            return None
        if self._root is None:
            self._root = wait_until(lookup, timeout, "the program on the accessibility bus")
        return self._root

    def find_all(self, role, name=None, within=None, showing=True):
        """Every accessible below within (default: the whole program) with this role name
        ("push button", "list item", ...) and, if given, this exact name. Hidden ones
        (an unshown page) are skipped unless showing is False. The cells of a table
        (a list of thousands of rows, say) are looked at only when cells are sought."""
        found = []
        pending = [within if within is not None else self.root()]
        while pending:
            acc = pending.pop(0)
            if showing and acc is not self._root and not self.is_showing(acc):
                continue
            acc_role = acc.getRoleName()
            if acc_role == role and (name is None or acc.name == name):
                found.append(acc)
            if acc_role != "table" or role == "table cell":
                pending.extend(_children(acc))
        return found

    def find(self, role, name=None, within=None, timeout=DEFAULT_TIMEOUT, showing=True):
        """The first accessible that find_all gives, waiting for it to appear."""
        def first():
            matches = self.find_all(role, name, within, showing)
            return matches[0] if matches else None
        return wait_until(first, timeout, "%s %r" % (role, name))

    def window(self, title, timeout=DEFAULT_TIMEOUT):
        """The shown top-level window (frame or dialog) with this title."""
        def lookup():
            for acc in _children(self.root()):
                if acc.name == title and self.is_showing(acc):
                    return acc
            return None
        return wait_until(lookup, timeout, "window %r" % title)

    def windows(self):
        """Titles of the program's shown top-level windows."""
        return [acc.name for acc in _children(self.root()) if self.is_showing(acc)]

    def dump(self, within=None, depth=0):
        """The accessible tree as indented text, for working out what a test should look for."""
        acc = within if within is not None else self.root()
        lines = ["%s%s %r%s" % ("  " * depth, acc.getRoleName(), acc.name,
                                "" if self.is_showing(acc) else " (hidden)")]
        for child in _children(acc):
            lines.append(self.dump(child, depth + 1))
        return "\n".join(lines)

    # -- reading -----------------------------------------------------------------

    @staticmethod
    def is_showing(acc):
        states = _states(acc)
        return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)

    @staticmethod
    def is_enabled(acc):
        states = _states(acc)
        return states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE)

    @staticmethod
    def is_selected(acc):
        return _states(acc).contains(pyatspi.STATE_SELECTED)

    @staticmethod
    def has_state(acc, state):
        return _states(acc).contains(state)

    @staticmethod
    def text_of(acc):
        """The whole text of an entry, text view or label."""
        text = _fresh(acc).queryText()
        return text.getText(0, text.characterCount)

    @staticmethod
    def value_of(acc):
        """The current value of a control with a value (a progress bar's fraction)."""
        return _fresh(acc).queryValue().currentValue

    @staticmethod
    def extents(acc):
        """(x, y, width, height) on the screen, once layout has given valid ones."""
        def valid():
            box = _fresh(acc).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if box.x == INVALID_POSITION or box.y == INVALID_POSITION or box.width <= 0 or box.height <= 0:
                return None
            return (box.x, box.y, box.width, box.height)
        return wait_until(valid, DEFAULT_TIMEOUT, "a valid position of %s %r" % (acc.getRoleName(), acc.name))

    # -- acting ------------------------------------------------------------------

    def _press_release(self, x, y, button):
        xtest.fake_input(self.dpy, X.MotionNotify, x=x, y=y)
        self.dpy.sync()
        xtest.fake_input(self.dpy, X.ButtonPress, button)
        self.dpy.sync()
        xtest.fake_input(self.dpy, X.ButtonRelease, button)
        self.dpy.sync()
        self._last_click = (x, y, time.monotonic())

    def click_at(self, x, y, button=1):
        """A real pointer click at screen position (x, y). A click at the spot of
        the one before and sooner than the double-click time would make the two a
        double-click, which the program may drop: such a click waits that time out
        first, as a person's second, separate click does."""
        if self._last_click is not None:
            last_x, last_y, when = self._last_click
            if abs(x - last_x) <= DOUBLE_CLICK_DISTANCE and abs(y - last_y) <= DOUBLE_CLICK_DISTANCE:
                time.sleep(max(0.0, when + DOUBLE_CLICK_TIME * 1.25 - time.monotonic()))
        self._press_release(x, y, button)

    def centre(self, acc):
        x, y, width, height = self.extents(acc)
        return x + width // 2, y + height // 2

    def click(self, acc):
        """A real pointer click at the centre of acc."""
        self.click_at(*self.centre(acc))

    def click_again(self, after):
        """A second click at the spot of the last one, `after` seconds after it
        (sooner than the double-click time, the two make a double-click). The
        program's windows are not asked anything first: it may be busy."""
        x, y, when = self._last_click
        time.sleep(max(0.0, when + after - time.monotonic()))
        self._press_release(x, y, 1)

    def double_click(self, acc, gap=0.15):
        """Two clicks at the centre of acc, gap seconds apart."""
        self.click(acc)
        self.click_again(gap)

    @staticmethod
    def do_action(acc, name="click"):
        """Runs acc's accessibility action with this name (GTK runs a button's
        handler inside the call, whether the button is shown or not); gives what
        the program answered."""
        action = _fresh(acc).queryAction()
        index = next(i for i in range(action.nActions) if action.getName(i) == name)
        return action.doAction(index)

    def _holds_focus(self, acc):
        return self.has_state(acc, pyatspi.STATE_FOCUSED) or any(
            self._holds_focus(child) for child in _children(acc))

    def focus(self, acc):
        """Gives acc the keyboard focus and waits until it (or, for a container such
        as a list box, one of its children) has it."""
        def focused():
            if self._holds_focus(acc):
                return True
            _fresh(acc).queryComponent().grabFocus()
            return False
        wait_until(focused, DEFAULT_TIMEOUT, "focus on %s %r" % (acc.getRoleName(), acc.name))

    def press(self, *keys):
        """Presses each key in turn; a key is a keysym name ("Down", "Return") or a chord
        joined by "+" ("Control_L+l"), whose keys are held down together."""
        for key in keys:
            keysyms = []
            for name in key.split("+"):
                keysym = XK.string_to_keysym(name)
                if keysym == X.NoSymbol:
                    raise ValueError("unknown key name %r" % name)
                keysyms.append(keysym)
            self.keyboard.chord(keysyms)

    @staticmethod
    def _typed_part(acc):
        """acc's text without its selected part: what typing has left in an entry
        that completes inline by adding selected text."""
        text = _fresh(acc).queryText()
        whole = text.getText(0, text.characterCount)
        if text.getNSelections() == 0:
            return whole
        start, end = text.getSelection(0)
        return whole[:start] + whole[end:]

    def type_text(self, text, into=None):
        """Types text key by key. With into (the receiving entry, its cursor at the
        end), sends each key only once the entry shows the last one, and takes back
        with BackSpace whatever the entry shows beyond what was meant: the file
        chooser's location inserts a folder's common prefix on its own a moment
        after a "/", and non-ASCII characters share one spare keycode, which a remap
        before the program read the last key garbles."""
        if into is None:
            for char in text:
                self.keyboard.chord([_keysym_of(char)])
            return
        target = self._typed_part(into) + text

        def step():
            now = self._typed_part(into)
            if now == target:
                return True
            common = len(os.path.commonprefix([now, target]))
            if common < len(now):
                self.press(*["BackSpace"] * (len(now) - common))
            else:
                self.keyboard.chord([_keysym_of(target[common])])
            try:
                wait_until(lambda: self._typed_part(into) != now, DEFAULT_TIMEOUT, "a change of %r" % now)
            except GuiTimeout:
                pass  # the key was lost (a completion popup took it): the next step sends it again
            return False
        wait_until(step, DEFAULT_TIMEOUT * 6, "%r in the entry" % target)

    def _x_windows(self):
        """Every top-level X window of the program, by its _NET_WM_PID."""
        pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        result = []
        for win in self.dpy.screen().root.query_tree().children:
            try:
                prop = win.get_full_property(pid_atom, X.AnyPropertyType)
            except xerror.BadWindow:
                continue  # destroyed since the tree was listed
            if prop is not None and prop.value and prop.value[0] == self.proc.pid:
                result.append(win)
        return result

    def _shown_x_window(self, title):
        """The program's mapped X window with this title, or None."""
        name_atom = self.dpy.intern_atom("_NET_WM_NAME")
        utf8 = self.dpy.intern_atom("UTF8_STRING")
        for win in self._x_windows():
            try:
                prop = win.get_full_property(name_atom, utf8)
                name = prop.value.decode("utf-8") if prop is not None else win.get_wm_name()
                if name == title and win.get_attributes().map_state == X.IsViewable:
                    return win
            except xerror.BadWindow:
                continue  # a window the program destroyed meanwhile, a closed chooser say
        return None

    def _x_window(self, title, timeout):
        return wait_until(lambda: self._shown_x_window(title), timeout, "X window %r" % title)

    def wait_closed(self, title, timeout=DEFAULT_TIMEOUT):
        """Waits until the X server no longer shows the window with this title. The
        program may already count it as hidden while its request to unmap it still
        waits in its output buffer; a click sent meanwhile still lands on it."""
        wait_until(lambda: self._shown_x_window(title) is None, timeout, "window %r to close" % title)

    def move_window(self, title, x, y, timeout=DEFAULT_TIMEOUT):
        """Moves the window with this title so that its top left corner is at (x, y),
        as a user drags a window aside (there is no window manager to do it)."""
        self._x_window(title, timeout).configure(x=x, y=y)
        self.dpy.sync()
        acc = self.window(title, timeout)
        wait_until(lambda: self.extents(acc)[:2] == (x, y), timeout, "window %r at (%d, %d)" % (title, x, y))

    def close_window(self, title, timeout=DEFAULT_TIMEOUT):
        """Closes the window with this title through its close box, as a window
        manager does: a WM_DELETE_WINDOW message."""
        win = self._x_window(title, timeout)
        protocols = self.dpy.intern_atom("WM_PROTOCOLS")
        delete = self.dpy.intern_atom("WM_DELETE_WINDOW")
        message = xevent.ClientMessage(window=win, client_type=protocols,
                                       data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        win.send_event(message, event_mask=X.NoEventMask)
        self.dpy.sync()

    # -- the folder chooser ------------------------------------------------------

    def choose_folder(self, title, path):
        """In the open folder chooser with this title, goes to path (typed into the
        location entry, which Ctrl+L opens) and presses OK. path must be valid UTF-8;
        pick other folders by clicking their rows."""
        chooser = self.window(title)
        self.focus(self.find("table", "Files", within=chooser))
        self.press("Control_L+l")
        entry = self.find("text", within=chooser)
        self.type_text(path, into=entry)
        # Completion may add selected text behind what was typed.
        wait_until(lambda: self.text_of(entry).startswith(path), DEFAULT_TIMEOUT, "%r in the location" % path)
        self.click(self.find("push button", "OK", within=chooser))

    def chooser_entries(self, title):
        """Names of the rows that the open folder chooser lists (its current folder's
        entries; names that are not valid UTF-8 read as GTK shows them)."""
        chooser = self.window(title)
        table = _fresh(self.find("table", "Files", within=chooser)).queryTable()
        # A row's first cell holds an icon cell and the name cell.
        return [_children(table.getAccessibleAt(row, 0))[1].name for row in range(table.nRows)]

    @staticmethod
    def grab(box):
        """The pixels of the screen inside box (x, y, width, height), as PPM bytes."""
        x, y, width, height = box
        return subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y),
                               "ppm:-"], check=True, stdout=subprocess.PIPE).stdout

    @staticmethod
    def screenshot(name):
        """Saves the whole screen as <name>.png in $TARVOLIN_SHOTS (or the current
        folder) and gives the file's path."""
        folder = os.environ.get("TARVOLIN_SHOTS", ".")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name + ".png")
        subprocess.run(["import", "-window", "root", path], check=True)
        return path
