"""Starts one of this folder's test hosts and reads the events it records.

Each Lua text of this folder writes what its callbacks received as lines to
events.txt in its working folder; the tests compare those lines."""
import os
import tempfile

from gui import App, GuiTimeout, wait_until

HOSTS = os.path.join(os.environ["TARVOLIN_BUILD"], "tests", "toolkit")


class Recorded:
    """A test host running in a fresh folder, with the lines it has recorded."""

    def __init__(self, host, env=None):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = self._folder.name
        # The texts share events.lua from this folder.
        lua_path = {"LUA_PATH": os.path.join(os.path.dirname(os.path.abspath(__file__)), "?.lua")}
        self.app = App.start(os.path.join(HOSTS, host), cwd=self.folder,
                             env={**os.environ, **lua_path, **(env or {})})

    def lines(self):
        try:
            with open(os.path.join(self.folder, "events.txt"), "rb") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def wait_lines(self, count):
        """The recorded lines once there are at least count of them."""
        try:
            wait_until(lambda: len(self.lines()) >= count, what="%d recorded lines" % count)
        except GuiTimeout as timeout:
            raise GuiTimeout("%s; recorded: %r" % (timeout, self.lines())) from None
        return self.lines()

    def close(self):
        self.app.__exit__()
        self._folder.cleanup()


def start_for(case, host, title, env=None):
    """Starts host for a test case, to be ended with it, and waits for its window
    with this title: gives the Recorded host and that window. The case fails if
    the host wrote to standard error, where GTK reports misuse (invalid UTF-8,
    wrong calls on a widget)."""
    recorded = Recorded(host, env)
    case.addCleanup(recorded.close)
    case.addCleanup(lambda: case.assertEqual(recorded.app.stderr(), b""))
    return recorded, recorded.app.window(title)
