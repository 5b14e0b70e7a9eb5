"""The host's run sequence and exit codes, on small hosts built around test texts."""
import os
import subprocess
import sys
import unittest

BUILD = os.path.join(os.environ["TARVOLIN_BUILD"], "tests", "host")
TARVOLIN = os.environ["TARVOLIN"]


def run(exe, args=(), env=None):
    result = subprocess.run([exe, *args], capture_output=True, timeout=60,
                            env=env if env is not None else os.environ)
    return result.returncode, result.stdout, result.stderr


def host(name):
    return os.path.join(BUILD, name)


class ExitCodes(unittest.TestCase):
    def test_texts(self):
        cases = [
            # host, exit code, stdout
            ("host_syntax_error", 1, b""),
            ("host_raises", 1, b"before the error\n"),
            ("host_probe", 0, b""),
            ("host_closes_itself", 0, b""),
        ]
        for name, code, out in cases:
            with self.subTest(name):
                self.assertEqual(run(host(name)), (code, out, b""))

    def test_arguments_are_ignored(self):
        self.assertEqual(run(host("host_probe"), ["--help", "x", ""]), (0, b"", b""))

    def test_no_display_panics(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        code, out, err = run(TARVOLIN, env=env)
        self.assertEqual((code, out), (1, b""))
        self.assertEqual(err, b"PANIC: unprotected error in call to Lua API (IupOpen: could not initialize)\n")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
