"""The job editor in the real window: when its fields can be used, which selections
save an edit and which do not, and a list that "Cancel" has replaced. The debug
lines show each selection the program took ("edited flag is ...")."""
import os
import sys
import unittest

from gui import wait_until
from road import COMPLETE, LABELS, RoadTest, job, patched
from wizard import DEBUG_CONFIG, SINGLE

MAIN_LUA = b"print('hello')\n"
TREE = {"plugins": {name: {"main.lua": MAIN_LUA} for name in ("one", "two", "three")}}


class EditorTest(RoadTest):
    def start_debug(self):
        wizard = self.start(DEBUG_CONFIG, tree=TREE)
        self.plugins = self.mod("plugins")
        wizard.press("Agree")
        self.scan(self.plugins)
        self.names = [name for name in os.listdir(self.plugins)]
        wizard.wait_rows(self.names)
        return wizard

    def dir(self, row):
        return "%s/%s" % (self.plugins, self.names[row - 1])

    def expect_lines(self, act, lines):
        """Runs act and waits until the log has gained exactly these lines."""
        log = self.wizard.log()
        act()
        self.wizard.wait_log(log + "".join("\n" + line for line in lines))


class Selections(EditorTest):
    def test_fields_wake_at_the_first_selection_and_edits_wait_for_the_next(self):
        wizard = self.start_debug()
        app = wizard.app
        self.assert_fields([""] * 5, False, "before any selection")

        self.expect_lines(lambda: self.select(1), ["edited flag is PRE"])
        self.assert_job_shown(job(self.dir(1)), "row 1")

        # Selecting the selected row is no selection; the arrow key moves it.
        def again_then_down():
            self.select(1)
            app.press("Down")
        self.expect_lines(again_then_down, ["edited flag is NO"])
        self.assert_job_shown(job(self.dir(2)), "row 2 by the arrow key")

        # An edit goes into its job only at the next selection of another row.
        renamed = job(self.dir(2), name="Renamed")
        self.edit("Mod Name: ", "Renamed")
        self.expect_lines(lambda: (self.select(2), self.select(3)),
                          ["edited flag is YES", "Updated job " + self.dir(2)])
        self.assert_job_shown(job(self.dir(3)), "row 3")
        # The row keeps its text until the panel is shown again.
        wizard.wait_rows(self.names)
        self.expect_lines(lambda: self.select(2), ["edited flag is NO"])
        self.assert_job_shown(renamed, "row 2 after the save")

        # Typing the old text back is an edit all the same.
        self.edit("Mod Version: ", "0 -patched")
        self.expect_lines(lambda: self.select(1), ["edited flag is YES", "Updated job " + self.dir(2)])

        # No edit pending: the run saves nothing and patches the saved values.
        self.begin()
        lines = wizard.log().split("\n")
        self.assertEqual(lines[lines.index("advancing to frame 6") - 1], "Updated job " + self.dir(2))
        self.assertEqual(lines[-1], COMPLETE)
        for row in (1, 2, 3):
            fields = renamed if row == 2 else job(self.dir(row))
            self.assertEqual(self.read(self.dir(row), "main.lua"), patched(fields, MAIN_LUA))

    def test_editable_fields_take_the_directory_field_width(self):
        wizard = self.start_debug()
        app = wizard.app
        self.select(1)
        directory = app.extents(self.editor_field(LABELS[0]))
        for label in LABELS[1:]:
            with self.subTest(label):
                self.assertLessEqual(abs(app.extents(self.editor_field(label))[2] - directory[2]), 2)


class ReplacedList(EditorTest):
    """After "Cancel" the editor starts afresh: an edit of the old list never goes
    into a job of the new one."""

    def cancel_with_pending_edit(self, row):
        self.select(row)
        self.edit("Mod Author: ", "left behind")
        self.wizard.press("Cancel")
        self.wizard.button("Patch all mods")

    def test_same_folder_again_then_begin_writes_no_stale_edit(self):
        wizard = self.start_debug()
        self.cancel_with_pending_edit(2)
        log = wizard.log()
        self.scan(self.plugins)
        wizard.wait_rows(self.names)
        self.assert_fields([""] * 5, False, "the new list")
        wizard.app.screenshot("editor_after_cancel")
        self.begin()
        self.assertNotIn("Updated job", wizard.log()[len(log):])
        self.assertEqual(wizard.log().rsplit("\n", 1)[1], COMPLETE)
        for row in (1, 2, 3):
            self.assertEqual(self.read(self.dir(row), "main.lua"), patched(job(self.dir(row)), MAIN_LUA))

    def test_shorter_list_then_selection_saves_nothing_and_raises_nothing(self):
        wizard = self.start_debug()
        self.cancel_with_pending_edit(3)
        self.open_panel(SINGLE)
        self.pick(self.dir(1))
        wizard.wait_rows([self.names[0]])
        self.assert_fields([""] * 5, False, "the new list")
        self.expect_lines(lambda: self.select(1), ["edited flag is PRE"])
        self.assert_job_shown(job(self.dir(1)), "the new list's job")
        self.assertEqual(wizard.app.windows(), [wizard.window.name])
        self.assertEqual(wizard.app.stderr(), b"")


class ListSize(RoadTest):
    """The list keeps the width it asks for; long rows and many rows scroll inside it."""
    LONG = "a_long_add_on_name_" + "n" * 111
    MANY = 320

    def layout(self):
        """The list's width, the panel text's height and the directory field's width."""
        app = self.wizard.app
        texts = app.find_all("text", within=self.wizard.window)
        panel_text = min(texts, key=lambda acc: app.extents(acc)[1])
        return (app.extents(app.find("table", within=self.wizard.window))[2], app.extents(panel_text)[3],
                app.extents(self.editor_field(LABELS[0]))[2])

    def wait_row_count(self, count):
        table = self.wizard.app.find("table", within=self.wizard.window)
        wait_until(lambda: table.queryTable().nRows == count, what="%d rows" % count)

    def test_a_long_row_and_many_rows_change_no_size(self):
        self.assertEqual(len(self.LONG), 130)
        plugins = {"addon_%03d" % n: {"main.lua": MAIN_LUA} for n in range(self.MANY)}
        wizard = self.start(tree={"short": {"main.lua": MAIN_LUA}, self.LONG: {"main.lua": MAIN_LUA},
                                  "plugins": plugins})
        wizard.press("Agree")
        self.open_panel(SINGLE)
        self.pick(self.mod("short"))
        wizard.wait_rows(["short"])
        short = self.layout()
        wizard.press("Add another mod")
        self.pick(self.mod(self.LONG))
        wizard.wait_rows(["short", self.LONG])
        self.assertEqual(self.layout(), short, "with a row of 130 characters")
        wizard.app.screenshot("job_editor_long_row")
        wizard.press("Cancel")
        self.scan(self.mod("plugins"))
        self.wait_row_count(self.MANY)
        self.assertEqual(self.layout(), short, "with %d rows" % self.MANY)
        wizard.app.screenshot("job_editor_many_rows")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
