"""What the user should see is in view: the log pane's newest line, also when it
is the first line wider than the pane and while a long run goes on."""
import os
import sys
import unittest

from gui import wait_until
from road import COMPLETE, RoadTest
from wizard import DEBUG_CONFIG, SINGLE

MAIN_LUA = b"print('hello')\n"
REFUSAL = ("Tarvolin does not support importing mods that are already compatible with Brimstead. "
           "Please select a different mod to patch.")
# Folder names long enough that every line naming them is wider than the pane.
LONG = "a_folder_name_long_enough_to_run_far_past_the_right_edge_of_the_log_pane"


class NewestLine(RoadTest):
    def test_refusal_of_a_folder_with_a_long_path(self):
        wizard = self.start(DEBUG_CONFIG, {LONG: {"compatible": {"main.lua": MAIN_LUA, "settings.ini": b""}}})
        wizard.press("Agree")
        # Back and forth until the pane holds more lines than it shows, none of them wide.
        for _ in range(4):
            self.open_panel(SINGLE)
            wizard.press("Cancel")
            wizard.button(SINGLE.opener)
        self.open_panel(SINGLE)
        log = wizard.log()
        self.choose(SINGLE, self.mod(LONG, "compatible"))
        wizard.wait_log(log + "\n" + REFUSAL)
        wizard.assert_newest_line_in_view("after the refusal")
        wizard.app.screenshot("refusal_in_view")
        wizard.assert_newest_line_in_view("after the refusal, a moment later")
        # Choosing folders leaves no trace for the next run.
        self.assertFalse(os.path.exists(os.path.join(os.environ["HOME"], ".local", "share", "recently-used.xbel")))

    def test_end_of_a_run_with_long_paths(self):
        wizard = self.start(DEBUG_CONFIG, {LONG: {"addon": {"main.lua": MAIN_LUA}}})
        wizard.press("Agree")
        self.open_panel(SINGLE)
        self.pick(self.mod(LONG, "addon"))
        self.begin()
        self.assertEqual(wizard.log().rsplit("\n", 1)[1], COMPLETE)
        wizard.assert_newest_line_in_view("after the run")
        wizard.app.screenshot("run_end_in_view")
        wizard.assert_newest_line_in_view("after the run, a moment later")


class RunInProgress(RoadTest):
    ADDONS = 600

    def test_the_pane_follows_the_run(self):
        wizard = self.start(tree={"plugins": {"addon_%03d" % n: {"main.lua": MAIN_LUA} for n in range(self.ADDONS)}})
        app = wizard.app
        wizard.press("Agree")
        self.scan(self.mod("plugins"))
        pane = app.extents(wizard.log_pane())
        before = app.grab(pane)
        wizard.press("Begin Patching Process")
        # What the pane shows, screen by screen, until the last add-on is patched
        # on disk (the program may not answer questions while the run goes on).
        entry_files = [self.mod("plugins", name, "main.lua") for name in os.listdir(self.mod("plugins"))]
        seen = []
        while any(self.read(path) == MAIN_LUA for path in entry_files):
            seen.append(app.grab(pane))
        wait_until(lambda: wizard.log().endswith("\n" + COMPLETE), what="the end of the run")
        wizard.assert_newest_line_in_view("after the run")
        after = app.grab(pane)
        app.screenshot("run_followed")
        between = {shot for shot in seen if shot not in (before, after)}
        self.assertGreaterEqual(len(between), 2, "the pane showed no new line while the run went on")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
