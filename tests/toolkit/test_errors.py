"""An error raised in a callback, in a real window: the error dialog shows the
located message and a traceback, blocks the other dialog, copies the text,
lets the program go on, or ends it with exit code 1."""
import os
import sys
import unittest

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

from gui import wait_until  # noqa: E402
from recorded import start_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def line_of(text):
    with open(os.path.join(HERE, "errors.lua")) as f:
        return next(n for n, line in enumerate(f, 1) if text in line)


MESSAGE = '[string "embedded_script"]:%d: boom\nstack traceback:\n' % line_of('error("boom")')


class Errors(unittest.TestCase):
    def setUp(self):
        self.host, self.main = start_for(self, "toolkit_errors", "Errors test")
        self.app = self.host.app

    def click(self, title, window):
        self.app.click(self.app.find("push button", title, within=window))

    def raise_error(self):
        self.click("Boom", self.main)
        dialog = self.app.window("Error")
        self.assertEqual(self.host.wait_lines(1), [b"before"])
        return dialog, self.app.text_of(self.app.find("text", within=dialog))

    def test_message_with_traceback_then_continue(self):
        dialog, text = self.raise_error()
        self.assertTrue(text.startswith(MESSAGE), text)
        self.assertIn("in function 'fail'", text)
        self.app.screenshot("toolkit_error_dialog")
        self.click("Copy", dialog)
        clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
        wait_until(lambda: clipboard.wait_for_text() == text, what="the message on the clipboard")
        # A ping that got through would be recorded before the one after Continue.
        self.click("Ping", self.main)
        self.click("Continue", dialog)
        wait_until(lambda: "Error" not in self.app.windows(), what="the error dialog to close")
        self.click("Ping", self.main)
        self.assertEqual(self.host.wait_lines(2), [b"before", b"ping"])
        self.app.close_window("Errors test")
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertEqual(self.host.lines(), [b"before", b"ping", b"main loop returned"])

    def test_exit_ends_the_process_with_1(self):
        dialog, _ = self.raise_error()
        self.click("Exit", dialog)
        self.assertEqual(self.app.wait_exit(), 1)
        self.assertEqual(self.host.lines(), [b"before"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
