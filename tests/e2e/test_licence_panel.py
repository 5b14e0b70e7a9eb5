"""The first panel as a person meets it: the program's licence, the viewer of the
libraries' licences (mouse, arrow keys, "Close", the close box, a modal window),
"Don't Agree" and "Agree"."""
import os
import subprocess
import sys
import tempfile
import unittest

import pyatspi

from wizard import DEBUG_CONFIG, PANEL_2_TEXT, Wizard, wait_equal

HERE = os.path.dirname(os.path.abspath(__file__))
VIEWER = "Tarvolin dependency licenses"
ITEMS = ["Lua", "IUP", "LFS", "inifile"]
# Lines that show each item's text is the notice of that library and not another's.
DISTINCTIVE = {
    "Lua": ["Lua 5.1", "Copyright (C) 1994-2012 Lua.org, PUC-Rio."],
    "IUP": ["GTK 3", "GNU Lesser General Public License", "version 2.1 of the License, or (at your option) any later version"],
    "LFS": ["LuaFileSystem 1.8.0", "The Kepler Project"],
    "inifile": ["Redistribution and use in source and binary forms, with or without modification, are permitted"],
}
# The notices that Debian publishes with the libraries the executable links.
PUBLISHED = {"Lua": "/usr/share/doc/liblua5.1-0/copyright", "LFS": "/usr/share/doc/lua-filesystem/copyright"}


def application_licences():
    """The text behind each list item, read out of the embedded application text by the headless host."""
    with tempfile.TemporaryDirectory() as folder:
        host = os.path.join(os.environ["TARVOLIN_BUILD"], "tests", "support", "headless", "tarvolin_headless")
        env = {**os.environ, "TARVOLIN_TEST": os.path.join(HERE, "licence_texts.lua")}
        subprocess.run([host], cwd=folder, env=env, check=True, stdin=subprocess.DEVNULL)
        texts = {}
        for item in ITEMS:
            with open(os.path.join(folder, item + ".txt"), "rb") as f:
                texts[item] = f.read().decode("utf-8")
        return texts


def words(text):
    """The words of a notice, whatever its line breaks, blank-line dots and copyright sign."""
    return " ".join(word for word in text.replace("\u00a9", "(C)").split() if word != ".")


class Viewer:
    """One open licence viewer."""

    def __init__(self, wizard):
        self.app = wizard.app
        wizard.press("View licenses of dependencies")
        self.window = self.app.window(VIEWER)

    def cell(self, item):
        return self.app.find("table cell", item, within=self.window)

    def selected(self):
        return [item for item in ITEMS if self.app.is_selected(self.cell(item))]

    def text(self):
        return self.app.text_of(self.app.find("text", within=self.window))

    def wait_text(self, expected):
        wait_equal(self.text, expected, "the viewer's text")

    def close(self):
        self.app.click(self.app.find("push button", "Close", within=self.window))

    def wait_closed(self):
        self.app.wait_closed(VIEWER)


class LicenceViewer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.licences = application_licences()

    def assert_fresh(self, viewer):
        self.assertEqual(viewer.text(), " ")
        self.assertEqual(viewer.selected(), [])

    def test_application_texts_are_the_libraries_notices(self):
        for item, lines in DISTINCTIVE.items():
            with self.subTest(item=item):
                for line in lines:
                    self.assertIn(line, self.licences[item])
        self.assertTrue(self.licences["Lua"].startswith("Lua 5.1\n"))
        for item, path in PUBLISHED.items():
            with self.subTest(published=item):
                with open(path, encoding="utf-8") as f:
                    published = words(f.read())
                heading, copyright, terms = self.licences[item].split("\n", 2)
                self.assertIn(words(copyright.replace("Copyright (C)", "")), published)
                self.assertIn(words(terms), published)

    def test_each_item_by_mouse_and_by_arrow_keys(self):
        wizard = Wizard(self)
        viewer = Viewer(wizard)
        self.assert_fresh(viewer)
        wizard.app.screenshot("licence_viewer_open")
        for item in ITEMS:
            with self.subTest(by="mouse", item=item):
                wizard.app.click(viewer.cell(item))
                viewer.wait_text(self.licences[item])
                self.assertEqual(viewer.selected(), [item])
                wizard.app.screenshot("licence_viewer_" + item)
        # The list kept the focus from the last click.
        for key, item in [("Up", "LFS"), ("Up", "IUP"), ("Up", "Lua"), ("Down", "IUP"), ("Down", "LFS")]:
            with self.subTest(by=key, item=item):
                wizard.app.press(key)
                viewer.wait_text(self.licences[item])
                self.assertEqual(viewer.selected(), [item])
        # The text view wraps the long lines instead of scrolling sideways.
        sideways = [bar for bar in wizard.app.find_all("scroll bar", within=viewer.window)
                    if wizard.app.has_state(bar, pyatspi.STATE_HORIZONTAL)]
        self.assertEqual(sideways, [])

    def test_viewer_keeps_its_size_whatever_it_shows(self):
        wizard = Wizard(self)
        viewer = Viewer(wizard)
        size = wizard.app.extents(viewer.window)[2:]
        for item in ITEMS + ITEMS:
            with self.subTest(item=item):
                wizard.app.click(viewer.cell(item))
                viewer.wait_text(self.licences[item])
                self.assertEqual(wizard.app.extents(viewer.window)[2:], size)

    def test_close_and_close_box_end_it_and_the_next_starts_fresh(self):
        wizard = Wizard(self)
        ways = [("Close", Viewer.close), ("close box", lambda viewer: wizard.app.close_window(VIEWER))]
        for name, close in ways:
            with self.subTest(closed_by=name):
                viewer = Viewer(wizard)
                self.assert_fresh(viewer)
                wizard.app.click(viewer.cell("inifile"))
                viewer.wait_text(self.licences["inifile"])
                close(viewer)
                viewer.wait_closed()
                self.assertEqual(wizard.app.windows(), ["Tarvolin v2.2.0"])
                self.assertTrue(wizard.has_button("Agree"))
        self.assert_fresh(Viewer(wizard))

    def test_main_window_takes_no_input_meanwhile(self):
        wizard = Wizard(self, DEBUG_CONFIG)
        start_log = wizard.start_log()
        wizard.wait_log(start_log)
        viewer = Viewer(wizard)
        # Drag the viewer off the main window, so that "Agree" can be clicked at all.
        wizard.app.move_window(VIEWER, 0, 0)
        agree = wizard.button("Agree")
        wizard.app.click(agree)
        # Events are handled in order: once the viewer has answered a later click,
        # the click on "Agree" has been dealt with.
        wizard.app.click(viewer.cell("LFS"))
        viewer.wait_text(self.licences["LFS"])
        wizard.app.screenshot("licence_viewer_modal")
        self.assertEqual(wizard.log(), start_log)
        self.assertTrue(wizard.has_button("Agree"))
        self.assertFalse(wizard.has_button("Patch all mods"))

        viewer.close()
        viewer.wait_closed()
        wizard.app.click(agree)
        wizard.button("Patch all mods")
        wizard.wait_log(start_log + "\nadvancing to frame 2")


class LicencePanel(unittest.TestCase):
    def test_licence_text_and_dont_agree(self):
        wizard = Wizard(self)
        wizard.app.find("label", "License Agreement:", within=wizard.window)
        with open(os.path.join(HERE, "..", "..", "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        shown = wizard.panel_text()
        self.assertTrue(shown.startswith("MIT License\n\nCopyright (c) 2027 the Tarvolin developers\n"), shown[:80])
        self.assertEqual(shown.split(), licence.split())
        wizard.app.screenshot("panel_1")
        wizard.press("Don't Agree")
        self.assertEqual(wizard.app.wait_exit(), 0)
        self.assertEqual((wizard.app.stdout(), wizard.app.stderr()), (b"", b""))

    def test_agree_shows_panel_two(self):
        wizard = Wizard(self)
        wizard.press("Agree")
        wizard.button("Patch all mods")
        self.assertEqual(wizard.panel_text(), PANEL_2_TEXT)
        buttons = wizard.app.find_all("push button", within=wizard.window)
        self.assertEqual([b.name for b in buttons], ["Patch a specific mod...", "Patch all mods"])
        # Without debug lines the log pane stays as it was.
        self.assertEqual(wizard.log(), "")
        wizard.app.screenshot("panel_2")
        wizard.app.close_window("Tarvolin v2.2.0")
        self.assertEqual(wizard.app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
