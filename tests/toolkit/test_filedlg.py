"""The folder dialog in a real window: its start folder, OK, Cancel and the close
box, the chosen folder's bytes, and the main window blocked while it is open."""
import os
import sys
import tempfile
import unittest

from gui import GuiTimeout, wait_until
from recorded import start_for

TITLE = "Pick a folder"
# A name that is not valid UTF-8 (Latin-1 "café"), as GTK lists it, and one that is.
LATIN1 = b"caf\xe9"
LATIN1_SHOWN = "caf\ufffd (invalid encoding)"
UTF8 = "Grüße"
RECENT = os.path.join(os.environ["HOME"], ".local", "share", "recently-used.xbel")


class FolderDialog(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.start = os.fsencode(folder.name)
        for name in (b"alpha", b"beta", LATIN1, UTF8.encode()):
            os.mkdir(os.path.join(self.start, name))
        self.host, self.window = start_for(self, "toolkit_filedlg", "Folder test", {"START_FOLDER": folder.name})
        self.app = self.host.app

    def popup(self, button="Choose", title=TITLE):
        # On a loaded machine the first click after a chooser closed is at times
        # not taken; while a chooser is open a second click cannot reach the
        # main window, so clicking again opens at most one.
        press = self.app.find("push button", button, within=self.window)
        for _ in range(3):
            self.app.click(press)
            try:
                return self.app.window(title, timeout=5)
            except GuiTimeout:
                continue
        return self.app.window(title)

    def entries(self):
        return wait_until(lambda: self.app.chooser_entries(TITLE), what="the chooser's rows")

    def press_in_chooser(self, button):
        self.app.click(self.app.find("push button", button, within=self.app.window(TITLE)))

    def outcome(self, directory=None, title=TITLE, before=None):
        """The value that the popup just closed left, as bytes, or None; before is
        the number of lines recorded before it closed, when it may have closed already."""
        count = len(self.host.lines()) if before is None else before
        line = self.host.wait_lines(count + 1)[count]
        self.app.wait_closed(title)
        kind, value, shown_directory = line.split(b" ", 2)
        # The dialog keeps its directory as it was given, backslashes and all.
        self.assertEqual((kind, shown_directory), (b"value", directory or self.start.replace(b"/", b"\\")))
        return None if value == b"nil" else value[1:-1]

    def test_ok_cancel_and_close_box(self):
        alpha = os.path.join(self.start, b"alpha")
        beta = os.path.join(self.start, b"beta")
        self.popup()
        self.app.choose_folder(TITLE, os.fsdecode(alpha))
        self.assertEqual(self.outcome(), alpha)
        for close in (lambda: self.press_in_chooser("Cancel"), lambda: self.app.close_window(TITLE)):
            # Every popup opens at the start folder again, not at the last choice.
            self.popup()
            self.assertEqual(sorted(self.entries()), sorted(["alpha", "beta", LATIN1_SHOWN, UTF8]))
            close()
            self.assertIsNone(self.outcome())
            self.popup()
            self.app.choose_folder(TITLE, os.fsdecode(beta))
            self.assertEqual(self.outcome(), beta)
        # The choices leave no trace for the next run.
        self.assertFalse(os.path.exists(RECENT))

    def test_typed_folder_that_does_not_exist_is_refused(self):
        missing = os.path.join(self.start, b"alphabet")
        existing = os.path.join(self.start, b"beta")
        self.popup()
        self.type_location(missing)
        before = len(self.host.lines())
        self.press_in_chooser("OK")
        # Events come in order: a Cancel that ends the popup shows the refusal kept it open.
        self.press_in_chooser("Cancel")
        self.assertIsNone(self.outcome(before=before))
        self.assertFalse(os.path.exists(missing))
        # A typed folder that exists is taken.
        self.popup()
        self.type_location(existing)
        before = len(self.host.lines())
        self.press_in_chooser("OK")
        self.assertEqual(self.outcome(before=before), existing)
        self.assertFalse(os.path.exists(RECENT))

    def type_location(self, path):
        """Types path into the open chooser's location entry, completions taken back."""
        chooser = self.app.window(TITLE)
        self.app.focus(self.app.find("table", "Files", within=chooser))
        self.app.press("Control_L+l")
        entry = self.app.find("text", within=chooser)
        self.app.type_text(os.fsdecode(path), into=entry)
        # Inline completion leaves selected text behind what was typed; take it out.
        self.app.press("Delete")
        wait_until(lambda: self.app.text_of(entry) == os.fsdecode(path), what="the typed location")

    def test_names_come_back_byte_for_byte(self):
        self.popup()
        self.assertIn(LATIN1_SHOWN, self.entries())
        self.app.click(self.app.find("table cell", LATIN1_SHOWN, within=self.app.window(TITLE)))
        self.press_in_chooser("OK")
        self.assertEqual(self.outcome(), os.path.join(self.start, LATIN1))
        for path in (os.path.join(os.fsdecode(self.start), UTF8), "/"):
            self.popup()
            self.app.choose_folder(TITLE, path)
            self.assertEqual(self.outcome(), path.encode())

    def test_main_window_takes_no_input_meanwhile(self):
        chooser = self.popup()
        self.entries()
        # Both windows open centred: move the chooser aside to reach the main window.
        self.app.move_window(TITLE, 0, 600)
        poke = self.app.find("push button", "Poke", within=self.window)
        x, y, width, height = self.app.extents(poke)
        left, top, _, _ = self.app.extents(chooser)
        self.assertTrue(x + width < left or y + height < top, "the chooser still covers Poke")
        self.app.click(poke)
        self.app.screenshot("filedlg-open")
        self.app.close_window(TITLE)
        self.assertIsNone(self.outcome())
        self.app.click(self.app.find("push button", "Poke", within=self.window))
        self.assertEqual(self.host.wait_lines(2), [b"value nil " + self.start.replace(b"/", b"\\"), b"poked"])

    def test_missing_start_folder_opens_the_working_folder(self):
        nowhere = "Pick from nowhere"
        self.popup("Choose elsewhere", nowhere)
        self.app.close_window(nowhere)
        self.assertIsNone(self.outcome(b"C:\\No such folder\\", nowhere))
        self.popup("Choose elsewhere", nowhere)
        wait_until(lambda: "events.txt" in self.app.chooser_entries(nowhere), what="the working folder listed")
        ok = self.app.find("push button", "OK", within=self.app.window(nowhere))
        self.assertTrue(self.app.is_enabled(ok))
        self.app.click(ok)
        self.assertEqual(self.outcome(b"C:\\No such folder\\", nowhere), os.fsencode(os.path.realpath(self.host.folder)))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
