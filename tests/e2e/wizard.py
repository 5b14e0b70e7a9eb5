"""The wizard as its end-to-end tests meet it: the program started in a folder of
its own, its main window, the log pane and the folder chooser."""
import collections
import os
import tempfile
import unittest

import pyatspi

from gui import App, wait_until

TARVOLIN = os.environ["TARVOLIN"]
TITLE = "Tarvolin v2.2.0"
DEBUG_CONFIG = "[config]\ndebug=YES\n"
PANEL_2_TEXT = ("Tarvolin allows you to adjust your mods to be compatible with Brimstead or another QEV provider. "
                "You can either pick a specific mod to patch, or automatically patch your entire modlist. "
                "Please select from an option below:")


def wait_equal(read, expected, what):
    """Polls read() until it gives expected; a timeout tells what it gave last."""
    try:
        wait_until(lambda: read() == expected, what=what)
    except AssertionError:
        raise AssertionError("%s shows %r, expected %r" % (what, read(), expected)) from None


class Wizard:
    """A running program in a fresh working folder, cleaned up with the test."""

    def __init__(self, test, config=None):
        folder = tempfile.TemporaryDirectory()
        test.addCleanup(folder.cleanup)
        # The program reports the working folder as the system resolves it.
        self.cwd = os.path.realpath(folder.name)
        if config is not None:
            with open(os.path.join(self.cwd, "config.ini"), "w") as f:
                f.write(config)
        self.app = App.start(TARVOLIN, cwd=self.cwd)
        test.addCleanup(self.app.__exit__)
        self.window = self.app.window(TITLE)

    def button(self, title):
        """The shown push button with this label in the main window."""
        return self.app.find("push button", title, within=self.window)

    def press(self, title):
        self.app.click(self.button(title))

    def has_button(self, title):
        return bool(self.app.find_all("push button", title, within=self.window))

    def log_pane(self):
        # The log pane is the lowest text of the window.
        self.app.find("text", within=self.window)
        return max(self.app.find_all("text", within=self.window), key=lambda acc: self.app.extents(acc)[1])

    def log(self):
        return self.app.text_of(self.log_pane())

    def wait_log(self, expected):
        wait_equal(self.log, expected, "the log pane")

    def newest_line_place(self):
        """Where the first character of the log pane's last line stands, and the
        pane's visible area (inside a scrolled window the text view's extents are
        what it shows, without the scroll bars): two (x, y, width, height)."""
        pane = self.log_pane()
        text = pane.queryText()
        start = text.getText(0, text.characterCount).rfind("\n") + 1
        char = text.getCharacterExtents(start, pyatspi.DESKTOP_COORDS)
        return tuple(char), self.app.extents(pane)

    def newest_line_in_view(self):
        (x, y, width, height), (left, top, shown_width, shown_height) = self.newest_line_place()
        return left <= x and x + width <= left + shown_width and top <= y and y + height <= top + shown_height

    def assert_newest_line_in_view(self, what):
        try:
            wait_until(self.newest_line_in_view, what="the newest line in view")
        except AssertionError:
            raise AssertionError("%s: the newest line stands at %r, the pane shows %r"
                                 % ((what,) + self.newest_line_place())) from None

    def start_log(self):
        """The log pane's text after start-up with debug lines on."""
        return "\nLua 5.1\nIUP Version 3.31\nWorking out of " + self.cwd

    def panel_text(self):
        """The text at the head of the shown panel (the highest text of the window)."""
        self.app.find("text", within=self.window)
        return self.app.text_of(min(self.app.find_all("text", within=self.window),
                                    key=lambda acc: self.app.extents(acc)[1]))

    def rows(self):
        """The rows of the shown list in the main window."""
        return [cell.name for cell in self.app.find_all("table cell", within=self.window)]

    def wait_rows(self, expected):
        wait_equal(self.rows, expected, "the list")

    def row(self, number):
        """The cell of the shown list's row with this number (from 1), found
        without a look at every row: the list may hold thousands."""
        return self.app.find("table", within=self.window).queryTable().getAccessibleAt(number - 1, 0)

    # -- the folder chooser -------------------------------------------------------

    def open_chooser(self, choose_title, chooser_title):
        """Presses the choose button and gives the chooser once it can take a choice,
        in the home folder (the start folders of the wizard do not exist here)."""
        self.press(choose_title)
        chooser = self.app.window(chooser_title)
        self.app.click(self.app.find("label", "Home", within=chooser))
        ok = self.app.find("push button", "OK", within=chooser)
        wait_until(lambda: self.app.is_enabled(ok), what="OK in the chooser")
        return chooser

    def choose(self, choose_title, chooser_title, path):
        """Picks path in the folder chooser that the choose button opens."""
        self.open_chooser(choose_title, chooser_title)
        self.app.choose_folder(chooser_title, path)
        self.app.wait_closed(chooser_title)

    def cancel_chooser(self, choose_title, chooser_title, close_box=False):
        """Opens the chooser and leaves it with its Cancel button or its close box."""
        chooser = self.open_chooser(choose_title, chooser_title)
        if close_box:
            self.app.close_window(chooser_title)
        else:
            self.app.click(self.app.find("push button", "Cancel", within=chooser))
        self.app.wait_closed(chooser_title)


# A folder panel: its number, the panel 2 button that opens it, its text, its choose
# button and its chooser's title.
Panel = collections.namedtuple("Panel", "number opener text choose chooser")


SINGLE = Panel(3, "Patch a specific mod...", "Select the mod you wish to patch below:",
               "Select mod folder", "Select a mod to patch...")
ROOT = Panel(4, "Patch all mods", "Select your game's mod folder or another folder of mods you wish to scan",
             "Select root folder", "Select the mod folder to scan...")


def make_tree(base, tree):
    """Makes folders and files below base: a dict value is a folder, bytes a file."""
    os.makedirs(base, exist_ok=True)
    for name, content in tree.items():
        path = os.path.join(base, name)
        if isinstance(content, dict):
            make_tree(path, content)
        else:
            with open(path, "wb") as f:
                f.write(content)
    return base


def snapshot(base):
    """Every path below base with its bytes (None for a folder)."""
    found = {}
    for folder, dirs, files in os.walk(base):
        for name in dirs:
            found[os.path.relpath(os.path.join(folder, name), base)] = None
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                found[os.path.relpath(os.path.join(folder, name), base)] = f.read()
    return found


class SelectionTest(unittest.TestCase):
    def start(self, config=None, tree=None):
        """Starts the program with the add-ons of tree in a folder of their own, which
        config ("{mods}" stands for it) may name."""
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.mods = make_tree(os.path.join(os.path.realpath(folder.name), "mods"), tree or {})
        self.wizard = Wizard(self, config and config.format(mods=self.mods))
        return self.wizard

    def mod(self, *names):
        return os.path.join(self.mods, *names)

    def open_panel(self, panel):
        self.wizard.press(panel.opener)
        self.wizard.button(panel.choose)
        self.assertEqual(self.wizard.panel_text(), panel.text)

    def field(self, panel):
        choose = self.wizard.button(panel.choose)
        return self.wizard.app.find("text", within=choose.parent)

    def state(self, panel):
        """What the panel shows: the folder field's text and whether "Next..." can be pressed."""
        return self.wizard.app.text_of(self.field(panel)), self.wizard.app.is_enabled(self.wizard.button("Next..."))

    def assert_state(self, panel, expected, when):
        wait_equal(lambda: self.state(panel), expected, "panel %d %s" % (panel.number, when))

    def choose(self, panel, path):
        self.wizard.choose(panel.choose, panel.chooser, path)

    def cancel(self, panel, close_box=False):
        self.wizard.cancel_chooser(panel.choose, panel.chooser, close_box)

    def to_job_editor(self):
        self.wizard.press("Next...")
        self.wizard.button("Begin Patching Process")
