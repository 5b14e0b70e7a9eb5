"""The wizard as its end-to-end tests meet it: the program started in a folder of
its own, its main window, the log pane and the folder chooser."""
import os
import tempfile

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

    # -- the folder chooser -------------------------------------------------------

    def open_chooser(self, choose_title, chooser_title):
        """Presses the choose button and gives the chooser once it can take a choice:
        a start folder that does not exist leaves it in "Recent", where OK stays
        greyed, so it is moved to the home folder first."""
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

