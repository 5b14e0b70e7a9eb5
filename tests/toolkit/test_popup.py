"""A modal popup in a real window: it blocks the main dialog, and hiding it or
its close box ends it; the main dialog's close box ends the main loop."""
import sys
import unittest

import pyatspi

from recorded import start_for

SCREEN = (1280, 1024)


class Popup(unittest.TestCase):
    def setUp(self):
        self.host, self.main = start_for(self, "toolkit_popup", "Main test")
        self.app = self.host.app

    def click(self, title, window):
        self.app.click(self.app.find("push button", title, within=window))

    def open(self, count):
        self.click("Open", self.main)
        popup = self.app.window("Popup test")
        self.assertEqual(self.host.wait_lines(count)[-1], b"opening")
        return popup

    def test_popup_blocks_the_main_dialog_until_hidden(self):
        popup = self.open(1)
        x, y, width, height = self.app.extents(popup)
        self.assertLessEqual(abs(x + width / 2 - SCREEN[0] / 2), 1)
        self.assertLessEqual(abs(y + height / 2 - SCREEN[1] / 2), 1)
        self.assertFalse(self.app.has_state(popup, pyatspi.STATE_RESIZABLE))
        self.app.screenshot("toolkit_popup")
        # A poke that got through would be recorded before the popup returns.
        self.click("Poke", self.main)
        self.click("Hide me", popup)
        self.assertEqual(self.host.wait_lines(3), [b"opening", b"hiding 120x40", b"returned"])
        self.click("Poke", self.main)
        self.assertEqual(self.host.wait_lines(4)[3:], [b"poke"])

    def test_close_boxes_end_the_popup_and_then_the_main_loop(self):
        self.open(1)
        self.app.close_window("Popup test")
        self.assertEqual(self.host.wait_lines(2), [b"opening", b"returned"])
        self.open(3)
        self.app.close_window("Popup test")
        self.app.close_window("Main test")
        self.assertEqual(self.host.wait_lines(5)[3:], [b"returned", b"main loop returned"])
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertEqual(self.app.stderr(), b"")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
