"""The core elements in a real window: attributes read back, callbacks, the zbox,
the log pane's caret, a new text shown from its top, single-line edits, sizes,
and closing from a callback."""
import sys
import unittest

import pyatspi

from gui import wait_until
from recorded import start_for


class Core(unittest.TestCase):
    def setUp(self):
        self.host, self.window = start_for(self, "toolkit_core", "Core test")
        self.app = self.host.app
        self.host.wait_lines(2)

    def button(self, title):
        return self.app.find("push button", title, within=self.window)

    def press(self, title):
        self.app.click(self.button(title))

    def text_starting(self, prefix):
        return wait_until(lambda: next((t for t in self.app.find_all("text", within=self.window)
                                        if self.app.text_of(t).startswith(prefix)), None),
                          what="a text starting with %r" % prefix)

    def log_pane(self):
        # The lowest text of the window.
        return max(self.app.find_all("text", within=self.window), key=lambda t: self.app.extents(t)[1])

    def new_lines(self, since, count):
        return self.host.wait_lines(since + count)[since:]

    def act(self, action, expected):
        """Runs action and checks that it records exactly the expected lines."""
        before = len(self.host.lines())
        action()
        self.press("Report")
        got = self.new_lines(before, len(expected) + 1)
        self.assertEqual(got[:-1], expected)
        return got[-1].split(b" ")

    def test_read_back_before_showing(self):
        # Every case read back as assigned: no "mismatch" line before "shown".
        self.assertEqual(self.host.lines(), [b"idle main loop returned", b"shown"])
        # GTK shows the bytes that are no UTF-8 as replacement characters.
        self.app.find("label", "caf\ufffd \ufffd", within=self.window)
        self.app.screenshot("toolkit_core")

    def test_callbacks_get_the_element_and_follow_reassignment(self):
        self.act(lambda: self.press("Press"), [b"press Press"])
        self.act(lambda: self.press("Reassign"), [b"reassigned"])
        self.act(lambda: self.press("Press"), [b"press again true true"])

    def test_zbox_switches_without_changing_the_layout(self):
        app = self.app
        small = app.find("label", "Small page", within=self.window)
        log_before = app.extents(self.log_pane())
        size_before = self.act(lambda: None, [])[1]
        size_after = self.act(lambda: self.press("Switch"), [b"switched true 160x40"])[1]
        self.assertEqual(size_after, size_before)
        self.text_starting("Big page")
        wait_until(lambda: not app.is_showing(small), what="the small page to hide")
        self.assertEqual(app.extents(self.log_pane()), log_before)

    def place_in_view(self, text, offset):
        """Where the character at offset stands from the top left corner of the
        text's pane, as (x, y), or None while it is out of view."""
        pane = self.app.extents(text.parent)
        x, y, _, height = text.queryText().getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        if pane[1] <= y and y + height <= pane[1] + pane[3]:
            return x - pane[0], y - pane[1]
        return None

    def fill_log(self):
        """Presses "Log" and waits until the pane shows its last line from the left;
        gives the pane."""
        length = sum(len("\nline %d " % i) + len("wide ") * 30 for i in range(1, 301))
        self.act(lambda: self.press("Log"), [b"logged %d" % length])
        log = self.log_pane()
        text = self.app.text_of(log)
        self.assertTrue(text.startswith("\nline 1 "))
        last = text.rindex("\n") + 1
        self.assertTrue(text[last:].startswith("line 300 "))

        def last_line_visible_at_left():
            place = self.place_in_view(log, last)
            return place is not None and 0 <= place[0] <= 6
        wait_until(last_line_visible_at_left, what="the last line at the left of the pane")
        return log

    def test_log_shows_its_last_line_from_the_left(self):
        self.fill_log()

    def test_a_new_value_starts_at_its_top(self):
        # A viewer that shows one text after another must not open the next one
        # where the reader left the last.
        log = self.fill_log()
        self.act(lambda: self.press("Renew"), [b"renewed"])
        wait_until(lambda: log.queryText().caretOffset == 0, what="the caret at 0")

        def first_line_at_top():
            place = self.place_in_view(log, 0)
            return place is not None and 0 <= place[0] <= 6 and 0 <= place[1] <= 6
        wait_until(first_line_at_top, what="the first line at the top of the pane")
        self.assertTrue(self.app.text_of(log).startswith("renewed 1\n"))

    def test_single_line_edits_run_the_action_before_they_take_effect(self):
        app = self.app
        # An inactive field takes no input: the focus stays on the button pressed before.
        locked = self.text_starting("locked")
        self.act(lambda: self.press("Press"), [b"press Press"])
        self.act(lambda: (app.click(locked), app.type_text("zz")), [])
        self.assertEqual(app.text_of(locked), "locked")

        entry = self.text_starting("caf")
        self.act(lambda: self.press("Set text"), [b"set from the program"])
        value = b"from the program"
        steps = [
            # keys, the value each action saw (the one before the edit), the value after
            (["End", "x"], [value], value + b"x"),
            (["End", "BackSpace"], [value + b"x"], value),
            (["Home", "BackSpace"], [value], value),  # removes nothing
            (["End", "Delete"], [value], value),  # removes nothing
            (["Control_L+a", "Control_L+x"], [value], b""),
            (["Control_L+v"], [b""], value),
        ]
        for keys, seen, after in steps:
            with self.subTest(keys=keys):
                # Pressing "Report" takes the focus: give it back first.
                report = self.act(lambda: (app.focus(entry), app.press(*keys)), [b"edit " + v for v in seen])
                self.assertEqual(b" ".join(report[4:]), after)

    def test_sizes_read_back_in_character_units(self):
        self.press("Sizes")
        size = self.host.wait_lines(3)[2].split(b" ")[1]
        self.assertRegex(size, rb"^\d+x\d+$")
        # Another element given that size has it once laid out; a fraction is cut off.
        report = self.act(lambda: None, [])
        self.assertEqual(report[2], size)
        self.assertTrue(report[3].startswith(b"133x"), report[3])

    def test_close_from_a_callback_ends_the_main_loop(self):
        self.press("Close")
        self.assertEqual(self.host.wait_lines(4)[2:], [b"closed true", b"main loop returned"])
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertEqual(self.app.stderr(), b"")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
