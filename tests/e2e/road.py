"""The last part of the wizard's road as its tests meet it: the job editor's list
and fields, the patching run's bar and buttons, and the bytes that a patched
main.lua must hold."""
import os

from gui import wait_until
from wizard import ROOT, SINGLE, SelectionTest

COMPLETE = "Patching process is complete!"
FAILURE = "There was an error while processing jobs. Tarvolin has aborted further processing."
LABELS = ("Mod Directory: ", "Internal Name: ", "Mod Version: ", "Mod Name: ", "Mod Author: ")
KEYS = ("directory", "id", "version", "name", "author")


def registration_block():
    """Rows 13 to 41 of a patched main.lua, one per LF in the file that the engine
    tests read too; both "%s" in them stand for the add-on's folder name."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.normpath(os.path.join(here, os.pardir, "support", "registration_block.txt"))
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    assert "\r" not in text and text.endswith("\n"), "%s: rows end in LF alone" % path
    return text.split("\n")[:-1]


BLOCK = registration_block()


def job(directory, **edits):
    """The job that adding the folder gives, with edits to its fields."""
    root = directory.rsplit("/", 1)[1]
    fields = {"directory": directory, "id": root.lower() + "_patched", "version": "0 -patched",
              "name": root, "author": "unknown (made with Tarvolin)"}
    fields.update(edits)
    return fields


def patched(fields, previous):
    """The bytes on disk of the main.lua that patching the job gives, from the
    previous bytes: rows 1 to 42, then the previous text, CR LF throughout."""
    root = fields["directory"].rsplit("/", 1)[1]
    rows = ["--[[", "[modreg]", "API=3"]
    rows += ["%s=%s" % (key, fields[key]) for key in ("id", "version", "name", "author")]
    rows += ["", "[metadata]", "description=This plugin was patched with Tarvolin", "]]--", ""]
    rows += [row.replace("%s", root) for row in BLOCK]
    rows += [""]
    assert len(rows) == 42
    text = "".join(row + "\n" for row in rows).encode("utf-8") + previous.replace(b"\r\n", b"\n")
    return text.replace(b"\n", b"\r\n")


class RoadTest(SelectionTest):
    """A wizard in a fresh folder, its add-ons under <cwd>/mods."""

    def backup(self):
        return os.path.join(self.wizard.cwd, "backup")

    # -- reaching the job editor ----------------------------------------------------

    def scan(self, root):
        """Agree (once), "Patch all mods", the root folder, "Next...": the job editor."""
        self.open_panel(ROOT)
        self.choose(ROOT, root)
        self.to_job_editor()

    def pick(self, folder):
        """On panel 3: the folder, then "Next...": the job editor."""
        self.choose(SINGLE, folder)
        self.to_job_editor()

    # -- the job editor ---------------------------------------------------------------

    def editor_field(self, label):
        """The text field in the row of this label."""
        app = self.wizard.app
        return app.find("text", within=app.find("label", label, within=self.wizard.window).parent)

    def fields(self):
        """What the five fields show: their texts and whether each can be used."""
        app = self.wizard.app
        shown = [self.editor_field(label) for label in LABELS]
        return [app.text_of(f) for f in shown], [app.is_enabled(f) for f in shown]

    def assert_fields(self, texts, enabled, what):
        expected = (list(texts), [enabled] * len(LABELS))
        try:
            wait_until(lambda: self.fields() == expected, what="the fields")
        except AssertionError:
            self.fail("%s: the fields show %r, expected %r" % (what, self.fields(), expected))

    def assert_job_shown(self, fields, what):
        self.assert_fields([fields[key] for key in KEYS], True, what)

    def cells(self):
        return self.wizard.app.find_all("table cell", within=self.wizard.window)

    def select(self, row):
        """Clicks the row with this number (from 1) and waits until it is selected."""
        app = self.wizard.app
        app.click(self.cells()[row - 1])
        wait_until(lambda: app.is_selected(self.cells()[row - 1]), what="row %d selected" % row)

    def edit(self, label, text):
        """Replaces the text of the field with this label by typing, as a person does."""
        app = self.wizard.app
        entry = self.editor_field(label)
        app.focus(entry)
        app.press("Control_L+a", "BackSpace")
        wait_until(lambda: app.text_of(entry) == "", what="%r emptied" % label)
        app.type_text(text, into=entry)

    # -- the patching run -------------------------------------------------------------

    def bar(self):
        """The shown fraction of the progress bar."""
        app = self.wizard.app
        return app.value_of(app.find("progress bar", within=self.wizard.window))

    def begin(self):
        """"Begin Patching Process", then waits for the run's last line."""
        log = self.wizard.log()
        self.wizard.press("Begin Patching Process")
        wait_until(lambda: self.wizard.log() != log and self.wizard.log().rsplit("\n", 1)[1] in (COMPLETE, FAILURE),
                   what="the end of the run")

    def assert_dead_end(self):
        """Panel 6 with "Next..." greyed, and no other button."""
        app = self.wizard.app
        wait_until(lambda: app.find_all("progress bar", within=self.wizard.window), what="panel 6")
        self.assertFalse(app.is_enabled(self.wizard.button("Next...")))
        names = [b.name for b in app.find_all("push button", within=self.wizard.window)]
        self.assertEqual(names, ["Next..."])

    def read(self, *parts):
        with open(os.path.join(*parts), "rb") as f:
            return f.read()
