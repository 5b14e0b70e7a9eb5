"""Choosing add-ons as a person does: panel 2's two ways, one add-on folder (with
the refusal of one that is already compatible), a root folder to scan, "Cancel"
back to panel 2, and the jobs that "Next..." adds as the job editor lists them."""
import os
import sys
import unittest

from wizard import DEBUG_CONFIG, PANEL_2_TEXT, ROOT, SINGLE, SelectionTest, snapshot, wait_equal

REFUSAL = ("Tarvolin does not support importing mods that are already compatible with Brimstead. "
           "Please select a different mod to patch.")
MAIN_LUA = b"-- an add-on\nprint('hello')\n"


class SingleModPanel(SelectionTest):
    def test_refused_accepted_and_cancelled_choices(self):
        wizard = self.start(tree={
            "plain": {"main.lua": MAIN_LUA},
            "with_ini_file": {"main.lua": MAIN_LUA, "settings.ini": b"[modreg]\n"},
            "with_ini_folder": {"main.lua": MAIN_LUA, "presets.ini": {}},
        })
        before = snapshot(self.mods)
        wizard.press("Agree")
        self.open_panel(SINGLE)
        self.assert_state(SINGLE, ("", False), "at first")
        wizard.app.screenshot("panel_3")
        plain = self.mod("plain")
        refused = "\n" + REFUSAL
        # Each step: what the user does, the field and "Next..." after it, the log, a screenshot's name.
        steps = [
            ("a file ending in .ini, nothing accepted yet", lambda: self.choose(SINGLE, self.mod("with_ini_file")),
             ("", False), refused, None),
            ("a cancel after a refusal", lambda: self.cancel(SINGLE), ("", False), refused, None),
            ("an accepted folder", lambda: self.choose(SINGLE, plain), (plain, True), refused, "panel_3_accepted"),
            ("Cancel after an accepted choice", lambda: self.cancel(SINGLE), (plain, True), refused, None),
            ("the close box after an accepted choice", lambda: self.cancel(SINGLE, close_box=True),
             (plain, True), refused, None),
            ("a folder ending in .ini after an accepted choice",
             lambda: self.choose(SINGLE, self.mod("with_ini_folder")), (plain, False), refused * 2, "panel_3_refused"),
            ("a cancel after that refusal", lambda: self.cancel(SINGLE), (plain, False), refused * 2, None),
        ]
        for what, act, expected, log, shot in steps:
            with self.subTest(what):
                act()
                self.assert_state(SINGLE, expected, "after " + what)
                wizard.wait_log(log)
                if shot:
                    wizard.app.screenshot(shot)
        self.assertEqual(snapshot(self.mods), before)

    def test_non_ascii_folder_name_reads_back(self):
        name = "Grüße Ωmega"
        wizard = self.start(tree={name: {"main.lua": MAIN_LUA}})
        path = self.mod(name)
        wizard.press("Agree")
        self.open_panel(SINGLE)
        self.choose(SINGLE, path)
        self.assert_state(SINGLE, (path, True), "after the choice")
        self.to_job_editor()
        wizard.wait_rows([name])
        wizard.wait_log("\nAdded job " + path)


class StartFolders(SelectionTest):
    def test_panel_three_opens_at_the_configured_folder_every_time(self):
        self.start("[config]\ndefault={mods}\n", tree={"alpha": {"main.lua": MAIN_LUA}, "beta": {}})
        self.wizard.press("Agree")
        self.open_panel(SINGLE)
        for attempt in ("first", "after a choice"):
            with self.subTest(attempt):
                self.wizard.press(SINGLE.choose)
                wait_equal(lambda: sorted(self.wizard.app.chooser_entries(SINGLE.chooser)), ["alpha", "beta"],
                           "the chooser's rows")
                self.wizard.app.choose_folder(SINGLE.chooser, self.mod("alpha"))
                self.wizard.app.wait_closed(SINGLE.chooser)
                self.assert_state(SINGLE, (self.mod("alpha"), True), "after the choice")


class RootFolderPanel(SelectionTest):
    def test_chosen_root_fills_the_field_and_a_cancel_keeps_it(self):
        wizard = self.start()
        wizard.press("Agree")
        self.open_panel(ROOT)
        self.assert_state(ROOT, ("", False), "at first")
        self.cancel(ROOT)
        self.assert_state(ROOT, ("", False), "after a cancel")
        self.choose(ROOT, self.mods)
        self.assert_state(ROOT, (self.mods, True), "after the choice")
        wizard.app.screenshot("panel_4")
        self.cancel(ROOT, close_box=True)
        self.assert_state(ROOT, (self.mods, True), "after a cancel")
        # Nothing is tested or scanned before "Next...".
        self.assertEqual(wizard.log(), "")


class CancelToPanelTwo(SelectionTest):
    def test_each_panel_keeps_its_folder_and_next_state(self):
        self.start(tree={"plain": {"main.lua": MAIN_LUA}, "compatible": {"mod.ini": b""}})
        self.wizard.press("Agree")
        cases = [
            # Panel 3 after an accepted folder and then a refused one: the field keeps the
            # accepted folder, "Next..." stays greyed.
            (SINGLE, [self.mod("plain"), self.mod("compatible")], (self.mod("plain"), False)),
            (ROOT, [self.mods], (self.mods, True)),
        ]
        for panel, choices, expected in cases:
            with self.subTest(panel=panel.number):
                self.open_panel(panel)
                for path in choices:
                    self.choose(panel, path)
                self.assert_state(panel, expected, "after the choices")
                self.wizard.press("Cancel")
                self.wizard.button("Patch all mods")
                self.assertEqual(self.wizard.panel_text(), PANEL_2_TEXT)
                self.open_panel(panel)
                self.assert_state(panel, expected, "back on the panel")
                self.wizard.press("Cancel")


class JobsAdded(SelectionTest):
    def test_single_mods_join_one_list_that_panel_two_empties(self):
        wizard = self.start(tree={"alpha": {"main.lua": MAIN_LUA}, "beta": {"readme.txt": b"no entry file\n"}})
        before = snapshot(self.mods)
        alpha, beta = self.mod("alpha"), self.mod("beta")
        wizard.press("Agree")
        self.open_panel(SINGLE)
        self.choose(SINGLE, alpha)
        self.to_job_editor()
        wizard.wait_rows(["alpha"])
        wizard.wait_log("\nAdded job " + alpha)

        # "Cancel" shows panel 2, which starts a new list; panel 3 still holds alpha.
        wizard.press("Cancel")
        self.open_panel(SINGLE)
        self.assert_state(SINGLE, (alpha, True), "back on panel 3")
        self.to_job_editor()
        wizard.wait_rows(["alpha"])

        # A folder without main.lua is taken too; its job joins the same list.
        wizard.press("Add another mod")
        self.assertEqual(wizard.panel_text(), SINGLE.text)
        self.choose(SINGLE, beta)
        self.to_job_editor()
        wizard.wait_rows(["alpha", "beta"])
        wizard.wait_log("\nAdded job " + alpha + "\nAdded job " + alpha + "\nAdded job " + beta)
        wizard.app.screenshot("panel_5_single_mods")
        # Choosing writes nothing: no backup, the add-ons untouched.
        self.assertEqual(snapshot(self.mods), before)
        self.assertFalse(os.path.exists(os.path.join(wizard.cwd, "backup")))

    def test_scan_adds_each_plugin_and_logs_what_it_skips(self):
        wizard = self.start(tree={
            "plugins": {
                "alpha": {"main.lua": MAIN_LUA},
                "delta": {"main.lua": MAIN_LUA, "sub": {"main.lua": MAIN_LUA}},
                "beta": {"readme.txt": b"not a plugin\n"},
                "gamma": {"main.lua": b"--[[\n[modreg]\nid=gamma\n]]\n" + MAIN_LUA},
                "notes.txt": b"a file\n",
            },
            "empty": {},
        })
        plugins = self.mod("plugins")
        wizard.press("Agree")
        self.open_panel(ROOT)
        self.choose(ROOT, plugins)
        self.to_job_editor()
        wizard.app.screenshot("panel_5_scan")
        lines = wizard.log().split("\n")
        self.assertEqual(lines[0], "")
        self.assertCountEqual(lines[1:], [
            "Added job " + plugins + "/alpha",
            "Added job " + plugins + "/delta",
            "skipping beta; does not appear to be a plugin (no main.lua)",
            "skipping gamma; mod registration found in main.lua",
            "skipping notes.txt; not a directory",
        ])
        # The list shows the jobs in the order in which they were added.
        added = [line.rsplit("/", 1)[1] for line in lines if line.startswith("Added job ")]
        wizard.wait_rows(added)

        # A root without add-ons adds nothing and still leads to the job editor.
        log = wizard.log()
        wizard.press("Cancel")
        self.open_panel(ROOT)
        self.choose(ROOT, self.mod("empty"))
        self.to_job_editor()
        wizard.wait_rows([])
        self.assertEqual(wizard.log(), log)


class DebugNavigation(SelectionTest):
    def test_each_navigation_press_logs_its_target(self):
        wizard = self.start(DEBUG_CONFIG, tree={"plain": {"main.lua": MAIN_LUA}})
        start = wizard.start_log()
        wizard.wait_log(start)
        wizard.press("Agree")
        self.open_panel(ROOT)
        wizard.press("Cancel")
        self.open_panel(SINGLE)
        self.choose(SINGLE, self.mod("plain"))
        self.to_job_editor()
        wizard.press("Add another mod")
        wizard.button(SINGLE.choose)
        wizard.press("Cancel")
        wizard.button("Patch all mods")
        frames = "".join("\nadvancing to frame %d" % n for n in (2, 4, 2, 3))
        wizard.wait_log(start + frames + "\nAdded job " + self.mod("plain") +
                        "\nadvancing to frame 5\nadvancing to frame 3\nadvancing to frame 2")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
