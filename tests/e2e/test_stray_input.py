"""Input the user did not mean for what the window shows: the rest of a
double-click on a button that shows another panel, a click made while a long
scan works, the accessibility action of a button on a hidden panel. None of it
may patch or back up an add-on. Keys typed fast into the job editor all arrive."""
import os
import sys
import time
import unittest

from gui import wait_until
from road import COMPLETE, RoadTest, job, patched
from wizard import ROOT, SINGLE, TITLE, snapshot

MAIN_LUA = b"print('hello')\n"
# Enough add-ons that scanning their root takes well over a second.
MANY = 12000


def add_ons(count):
    return {"plugins": {"mod%04d" % n: {"main.lua": MAIN_LUA} for n in range(count)}}


class StrayInput(RoadTest):
    def assert_job_editor_and_nothing_written(self, before):
        """Panel 5 is shown once every click sent so far has been handled, and the
        add-ons are as they were, with no backup made."""
        app = self.wizard.app
        # A click on a row comes after the clicks before it: once the row is
        # selected, those have been handled.
        app.click(self.wizard.row(1))
        wait_until(lambda: app.is_selected(self.wizard.row(1)), what="row 1 selected")
        self.assertTrue(self.wizard.has_button("Begin Patching Process"))
        self.assertNotIn("Processing job", self.wizard.log())
        self.assertFalse(os.path.exists(self.backup()))
        self.assertEqual(snapshot(self.mods), before)


class DoubleClick(StrayInput):
    def test_double_click_on_next_shows_the_job_editor(self):
        wizard = self.start(tree={"single": {"main.lua": MAIN_LUA}, **add_ons(3)})
        before = snapshot(self.mods)
        wizard.press("Agree")
        for panel, folder, rows in ((SINGLE, self.mod("single"), ["single"]),
                                    (ROOT, self.mod("plugins"), os.listdir(self.mod("plugins")))):
            with self.subTest(panel=panel.number):
                self.open_panel(panel)
                self.choose(panel, folder)
                wizard.app.double_click(wizard.button("Next..."))
                wizard.wait_rows(rows)
                self.assert_job_editor_and_nothing_written(before)
                wizard.app.screenshot("double_click_panel_%d" % panel.number)
                wizard.press("Cancel")
                wizard.button(ROOT.opener)


class ClickDuringScan(StrayInput):
    def test_second_click_and_close_box_during_a_long_scan_are_dropped(self):
        wizard = self.start(tree=add_ons(MANY))
        before = snapshot(self.mods)
        wizard.press("Agree")
        self.open_panel(ROOT)
        self.choose(ROOT, self.mod("plugins"))
        next_button = wizard.button("Next...")
        wizard.app.click(next_button)
        started = time.monotonic()
        wizard.app.click_again(0.5)
        wizard.app.close_window(TITLE)
        # The program answers no question while it scans.
        wizard.button("Begin Patching Process")
        self.assertGreater(time.monotonic() - started, 0.7, "the scan ended before the second click")
        self.assertIn(TITLE, wizard.app.windows())
        self.assertEqual(wizard.log().count("\nAdded job "), MANY)
        self.assert_job_editor_and_nothing_written(before)


class HiddenButton(StrayInput):
    def test_accessibility_click_on_hidden_begin_does_nothing(self):
        count = 3000
        wizard = self.start(tree=add_ons(count))
        app = wizard.app
        plugins = self.mod("plugins")
        originals = snapshot(plugins)
        wizard.press("Agree")
        self.scan(plugins)
        # Hidden, it leaves the accessible tree; found now, it can still be acted on.
        begin = wizard.button("Begin Patching Process")
        pane = wizard.log_pane()

        def log_ended():
            return app.text_of(pane).endswith("\n" + COMPLETE)

        # Another panel shown: no run.
        wizard.press("Cancel")
        wizard.button(ROOT.opener)
        log = app.text_of(pane)
        app.do_action(begin)
        self.assertTrue(wizard.has_button(ROOT.opener))
        self.assertEqual(app.text_of(pane), log)
        self.assertFalse(os.path.exists(self.backup()))

        # During the run, which answers a question now and then while it paints its bar.
        self.scan(plugins)
        app.click(begin)
        wait_until(lambda: not app.is_showing(begin), what="the run to start")
        app.do_action(begin)
        self.assertFalse(log_ended(), "the run ended before the action")
        wait_until(log_ended, what="the end of the run")

        # After the run, panel 6 shown: nothing more.
        log = app.text_of(pane)
        app.do_action(begin)
        self.assertEqual(app.text_of(pane), log)
        self.assertEqual(log.count("\nProcessing job "), count)
        expected = {path: (patched(job("%s/%s" % (plugins, path.split(os.sep)[0])), content)
                           if path.endswith("main.lua") else content)
                    for path, content in originals.items()}
        self.assertEqual(snapshot(plugins), expected)
        self.assertEqual(snapshot(self.backup()), originals)


class FastTyping(StrayInput):
    def test_keys_typed_in_one_burst_all_arrive(self):
        wizard = self.start(tree=add_ons(2))
        app = wizard.app
        plugins = self.mod("plugins")
        wizard.press("Agree")
        self.scan(plugins)
        names = os.listdir(plugins)
        wizard.wait_rows(names)
        self.select(1)
        typed = "Quick Brown Fox, v2 (42 keys: fast & plain)"
        field = self.editor_field("Mod Name: ")
        app.focus(field)
        app.press("Control_L+a", "BackSpace")
        wait_until(lambda: app.text_of(field) == "", what="the field emptied")
        # Every key at once, none waiting for the one before to show.
        app.type_text(typed)
        wait_until(lambda: app.text_of(field) == typed, what="%r in the field" % typed)
        self.select(2)
        self.begin()
        directory = "%s/%s" % (plugins, names[0])
        self.assertEqual(self.read(self.mod("plugins", names[0], "main.lua")),
                         patched(job(directory, name=typed), MAIN_LUA))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
