"""The patching run when it cannot finish: a job that fails, an empty job list and
a backup that meets a folder path too long to list. Each leaves panel 6 a dead
end, and nothing after the point of failure is touched."""
import os
import sys
import unittest

from gui import wait_until
from road import FAILURE, RoadTest, job, patched
from wizard import SINGLE, snapshot

MAIN_LUA = b"print('hello')\n"
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "script", "tarvolin.lua")
# The listing refuses folder paths of this many bytes or more.
TOO_LONG = 259


def listing_line():
    """The number of the application text's line that lists a folder for a backup."""
    with open(SCRIPT, "rb") as f:
        lines = f.read().split(b"\n")
    return next(n for n, line in enumerate(lines, 1) if b"lfs.dir(source_dir)" in line)


class PatchingRun(RoadTest):
    def pick_each(self, folders):
        """Agree, then each folder through panel 3, "Add another mod" between them."""
        self.wizard.press("Agree")
        self.open_panel(SINGLE)
        for n, folder in enumerate(folders):
            if n:
                self.wizard.press("Add another mod")
            self.pick(folder)
        self.wizard.wait_rows([os.path.basename(f) for f in folders])

    def test_second_of_three_fails_and_stops_the_run(self):
        wizard = self.start(tree={"first": {"main.lua": MAIN_LUA},
                                  "second": {"readme.txt": b"no entry file\n"},
                                  "third": {"main.lua": MAIN_LUA}})
        folders = [self.mod(name) for name in ("first", "second", "third")]
        before = snapshot(self.mods)
        self.pick_each(folders)
        self.begin()
        wizard.wait_log("".join("\nAdded job " + f for f in folders) +
                        "".join("\nProcessing job " + f for f in folders[:2]) + "\n" + FAILURE)
        self.assertEqual(self.bar(), 1.0)
        self.assert_dead_end()
        wizard.app.screenshot("run_failed_job")

        # Only the first is patched; the failing one is backed up, the third is not.
        expected = dict(before)
        expected[os.path.join("first", "main.lua")] = patched(job(folders[0]), MAIN_LUA)
        self.assertEqual(snapshot(self.mods), expected)
        self.assertEqual(sorted(os.listdir(self.backup())), ["first", "second"])
        self.assertEqual(snapshot(os.path.join(self.backup(), "second")), snapshot(folders[1]))

        wizard.app.close_window(wizard.window.name)
        self.assertEqual(wizard.app.wait_exit(), 0)

    def test_empty_job_list_runs_nothing(self):
        wizard = self.start(tree={"plugins": {"no_entry": {"init.lua": MAIN_LUA}, "notes.txt": b""}})
        plugins = self.mod("plugins")
        wizard.press("Agree")
        self.scan(plugins)
        wizard.wait_rows([])
        log = wizard.log()
        self.begin()
        wizard.wait_log(log + "\n" + FAILURE)
        self.assertEqual(self.bar(), 0.0)
        self.assert_dead_end()
        wizard.app.screenshot("run_empty_list")
        self.assertFalse(os.path.exists(self.backup()))
        wizard.app.close_window(wizard.window.name)
        self.assertEqual(wizard.app.wait_exit(), 0)


class PathTooLong(RoadTest):
    """A good add-on, then one whose nested folders reach a path the listing refuses."""

    def start_run(self):
        wizard = self.start(tree={"good": {"main.lua": MAIN_LUA}, "deep": {"main.lua": MAIN_LUA}})
        self.good, self.deep = self.mod("good"), self.mod("deep")
        # The backup lists each sub-folder by the add-on's path and backslash-joined names.
        listed, names = self.deep, []
        while len(listed) < TOO_LONG:
            length = min(60, TOO_LONG - len(listed) - 1)
            if TOO_LONG - len(listed) - length == 2:
                # Leave room for a last name of one byte.
                length -= 1
            names.append("n" * length)
            listed += "\\" + names[-1]
        os.makedirs(os.path.join(self.deep, *names))
        self.listed = listed
        self.before = snapshot(self.mods)
        wizard.press("Agree")
        self.open_panel(SINGLE)
        self.pick(self.good)
        wizard.press("Add another mod")
        self.pick(self.deep)
        wizard.wait_rows(["good", "deep"])
        wizard.press("Begin Patching Process")
        wizard.app.window("Error")
        return wizard

    def assert_stopped_at_the_deep_job(self):
        expected = dict(self.before)
        expected[os.path.join("good", "main.lua")] = patched(job(self.good), MAIN_LUA)
        self.assertEqual(snapshot(self.mods), expected)

    def test_error_dialog_then_continue_leaves_a_dead_end(self):
        wizard = self.start_run()
        app = wizard.app
        self.assertEqual(len(self.listed), TOO_LONG)
        dialog = app.window("Error")
        message = app.text_of(app.find("text", within=dialog))
        located = '[string "embedded_script"]:%d: path too long: %s\n' % (listing_line(), self.listed)
        self.assertTrue(message.startswith(located), message)
        self.assertRegex(message[len(located):], r"^stack traceback:\n(\t.+\n?)+$")
        self.assertIn("in function 'do_job'", message)
        app.screenshot("run_error_dialog")

        app.click(app.find("push button", "Continue", within=dialog))
        wait_until(lambda: app.windows() == [wizard.window.name], what="the error dialog to close")
        wizard.wait_log("\nAdded job %s\nAdded job %s\nProcessing job %s\nProcessing job %s"
                        % (self.good, self.deep, self.good, self.deep))
        wizard.assert_newest_line_in_view("after Continue")
        self.assertEqual(self.bar(), 0.5)
        self.assert_dead_end()
        app.screenshot("run_after_error")
        self.assert_stopped_at_the_deep_job()
        app.close_window(wizard.window.name)
        self.assertEqual(app.wait_exit(), 0)

    def test_exit_in_the_error_dialog_ends_with_1(self):
        wizard = self.start_run()
        app = wizard.app
        app.click(app.find("push button", "Exit", within=app.window("Error")))
        self.assertEqual(app.wait_exit(), 1)
        self.assert_stopped_at_the_deep_job()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
