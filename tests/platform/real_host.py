"""The program's own start-up, with the GTK binding, installs the platform layer."""
import os
import subprocess
import sys
import tempfile
import unittest

PROBE = os.path.join(os.environ["TARVOLIN_BUILD"], "tests", "platform", "platform_host_probe")


class RealHost(unittest.TestCase):
    def test_text_runs_with_the_layer(self):
        with tempfile.TemporaryDirectory() as cwd:
            os.mkdir(os.path.join(cwd, "made"))
            result = subprocess.run([PROBE], cwd=cwd, capture_output=True, timeout=60)
            self.assertEqual((result.returncode, result.stderr), (0, b""))
            with open(os.path.join(cwd, "made", "by text.txt"), "rb") as f:
                self.assertEqual(f.read(), b"a\r\nb\r\n")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
