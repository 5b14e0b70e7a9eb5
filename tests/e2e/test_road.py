"""The whole road as a person takes it, from the licence to "Close", checked in the
window, in the log pane and byte for byte on disk: the add-ons' folders, their
backups and every patched main.lua."""
import os
import sys
import unittest

from gui import wait_until
from road import COMPLETE, RoadTest, job, patched
from wizard import ROOT, SINGLE, snapshot

BINARY = bytes(range(256)) * 3
# main.lua texts of every line-end kind; a 0x1A is no end of the text.
LF_ONLY = b"-- alpha\nlocal n = 1\nreturn n\n"
CRLF = b"-- beta\r\nprint('beta')\r\n\x1a-- after the 0x1A\r\n"
NO_FINAL_LINE_END = b"print('gamma')"


class WholeRoad(RoadTest):
    def test_patch_all_mods_from_licence_to_close(self):
        wizard = self.start(tree={
            "plugins": {
                "alpha": {"main.lua": LF_ONLY, "icon.bin": BINARY,
                          "data": {"levels": {"one.dat": b"\x00\x1a\r\n\n\r"}, "empty": {}}},
                "Beta Mod": {"main.lua": CRLF, "readme.txt": b"text\r\nwith\nmixed ends\r"},
                "gamma": {"main.lua": NO_FINAL_LINE_END, "empty": {}},
                "registered": {"main.lua": LF_ONLY, "info.txt": b"id=x\n[modreg]\n"},
                "no_entry": {"init.lua": LF_ONLY},
                "notes.txt": b"a plain file\n",
            },
        })
        plugins = self.mod("plugins")
        before = snapshot(plugins)
        app = wizard.app
        app.screenshot("road_1_licence")
        wizard.press("Agree")
        wizard.button("Patch all mods")
        app.screenshot("road_2_choice")
        self.open_panel(ROOT)
        self.choose(ROOT, plugins)
        app.screenshot("road_4_root_chosen")
        self.to_job_editor()

        # The scan's lines and the editor's rows follow the folder's listing order.
        listing = os.listdir(plugins)
        skips = {
            "registered": "skipping registered; mod registration found in info.txt",
            "no_entry": "skipping no_entry; does not appear to be a plugin (no main.lua)",
            "notes.txt": "skipping notes.txt; not a directory",
        }
        names = [name for name in listing if name not in skips]
        log = [""] + [skips.get(name) or "Added job %s/%s" % (plugins, name) for name in listing]
        wizard.wait_log("\n".join(log))
        wizard.wait_rows(names)
        self.assert_fields([""] * 5, False, "before any selection")
        app.screenshot("road_5_job_editor")

        # The user edits the second job's name and author, then starts the run.
        chosen = "%s/%s" % (plugins, names[1])
        edited = job(chosen, name="Renamed Mod", author="Zoë & friends")
        self.select(2)
        self.assert_job_shown(job(chosen), "after the selection")
        self.edit("Mod Name: ", edited["name"])
        self.edit("Mod Author: ", edited["author"])
        app.screenshot("readme_job_editor")
        self.begin()
        log += ["Updated job " + chosen]
        log += ["Processing job %s/%s" % (plugins, name) for name in names]
        log += [COMPLETE]
        wizard.wait_log("\n".join(log))
        self.assertEqual(self.bar(), 1.0)
        next_button = wizard.button("Next...")
        wait_until(lambda: app.is_enabled(next_button), what="Next... usable")
        app.screenshot("readme_finished_run")

        wizard.press("Next...")
        wizard.button("Close")
        app.screenshot("road_7_finished")
        wizard.press("Close")
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(app.stderr(), b"")

        # Each add-on has an exact copy under its folder name; nothing else is there.
        after = snapshot(plugins)
        backup = snapshot(self.backup())
        expected_backup = {}
        for name in names:
            for path, content in before.items():
                if path == name or path.startswith(name + os.sep):
                    expected_backup[path] = content
        self.assertEqual(backup, expected_backup)

        # Only the jobs' main.lua files changed, each to the exact patched text.
        expected_after = dict(before)
        for name in names:
            fields = edited if name == names[1] else job("%s/%s" % (plugins, name))
            expected_after[os.path.join(name, "main.lua")] = patched(fields, before[os.path.join(name, "main.lua")])
        self.assertEqual(after, expected_after)


class SameAddonTwice(RoadTest):
    def test_a_specific_mod_added_again_is_patched_twice(self):
        wizard = self.start(tree={"Solo": {"main.lua": CRLF, "lib": {"util.lua": LF_ONLY}}})
        solo = self.mod("Solo")
        before = snapshot(self.mods)
        app = wizard.app
        wizard.press("Agree")
        self.open_panel(SINGLE)
        self.pick(solo)
        wizard.wait_rows(["Solo"])

        # An edit still pending when the user goes for another add-on...
        first = job(solo, id="solo_first", version="1.2")
        self.select(1)
        self.edit("Internal Name: ", first["id"])
        self.edit("Mod Version: ", first["version"])
        wizard.press("Add another mod")
        wizard.button(SINGLE.choose)
        self.assertEqual(self.state(SINGLE), (solo, True))
        app.screenshot("road_3_back_on_panel_3")
        self.to_job_editor()
        wizard.wait_rows(["Solo", "Solo"])
        self.assertFalse(any(app.is_selected(cell) for cell in self.cells()))
        self.assert_job_shown(first, "back with the same list")

        # ...is saved into the first job when the new row is selected.
        self.select(2)
        self.assert_job_shown(job(solo), "the second job")
        self.begin()
        wizard.wait_log("\n".join(["", "Added job " + solo, "Added job " + solo, "Updated job " + solo,
                                   "Processing job " + solo, "Processing job " + solo, COMPLETE]))
        app.close_window(wizard.window.name)
        self.assertEqual(app.wait_exit(), 0)

        # The second pass puts its header in front of the first; its backup is the
        # folder as the first pass left it.
        once = patched(first, before[os.path.join("Solo", "main.lua")])
        self.assertEqual(self.read(solo, "main.lua"), patched(job(solo), once))
        self.assertEqual(snapshot(os.path.join(self.backup(), "Solo")),
                         {**snapshot(solo), "main.lua": once})


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
