"""The wizard's window as a person meets it: title, banner, layout, the log pane, the close box."""
import os
import sys
import tempfile
import unittest

from gui import App

TARVOLIN = os.environ["TARVOLIN"]
TITLE = "Tarvolin v2.2.0"


class MainWindow(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.cwd = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def start(self):
        app = App.start(TARVOLIN, cwd=self.cwd)
        self.addCleanup(app.__exit__)
        return app

    def log_pane(self, app, window):
        # The log pane is the lowest text of the window.
        app.find("text", within=window)
        return max(app.find_all("text", within=window), key=lambda acc: app.extents(acc)[1])

    def test_window_banner_and_empty_log_then_close_box(self):
        app = self.start()
        window = app.window(TITLE)
        banner = app.find("label", "Tarvolin", within=window)
        log = self.log_pane(app, window)
        self.assertEqual(app.text_of(log), "")
        app.screenshot("main_window")

        wx, wy, ww, wh = app.extents(window)
        bx, by, bw, bh = app.extents(banner)
        # The text's own extents leave out the scroll bars around it.
        self.assertEqual(log.parent.getRoleName(), "scroll pane")
        lx, ly, lw, lh = app.extents(log.parent)
        # The banner is centred at the top, the log pane spans the bottom edge to edge.
        self.assertLess(abs((bx + bw / 2) - (wx + ww / 2)), 3)
        self.assertLess(by - wy, bh + 10)
        self.assertLessEqual(abs(lx - wx), 2)
        self.assertLessEqual(abs(lw - ww), 3)
        self.assertLessEqual(abs((ly + lh) - (wy + wh)), 2)

        app.close_window(TITLE)
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(app.stderr(), b"")

    def test_debug_lines_at_start_up(self):
        with open(os.path.join(self.cwd, "config.ini"), "w") as f:
            f.write("[config]\ndebug=YES\n")
        app = self.start()
        window = app.window(TITLE)
        log = self.log_pane(app, window)
        expected = "\nLua 5.1\nIUP Version 3.31\nWorking out of " + os.path.realpath(self.cwd)
        app.screenshot("main_window_debug")
        self.assertEqual(app.text_of(log), expected)
        app.close_window(TITLE)
        self.assertEqual(app.wait_exit(), 0)

    def test_font_sizes_out_of_range_are_clamped(self):
        def points(label):
            attributes = dict(pair.split(":", 1) for pair in label.queryText().getDefaultAttributes().split(";"))
            return attributes["family-name"], float(attributes["size"])
        cases = [
            # fontsize, panel 1's title and the banner in whole points; the banner is 10 larger
            ("12", 12, 22),
            ("9.5", 9, 19),
            ("715", 715, 720),
            ("2100000", 720, 720),
            ("1e10", 720, 720),
            ("0", 1, 10),
            ("0.25", 1, 10),
            ("-5", 1, 5),
            ("-1e10", 1, 1),
        ]
        for text, title_size, banner_size in cases:
            with self.subTest(fontsize=text):
                with open(os.path.join(self.cwd, "config.ini"), "w") as f:
                    f.write("[config]\nfontsize=%s\n" % text)
                app = self.start()
                window = app.window(TITLE)
                title = app.find("label", "License Agreement:", within=window)
                banner = app.find("label", "Tarvolin", within=window)
                self.assertEqual((points(title), points(banner)), (("Arial", title_size), ("Arial", banner_size)))
                app.close_window(TITLE)
                self.assertEqual(app.wait_exit(), 0)
                self.assertEqual((app.stdout(), app.stderr()), (b"", b""))

    def test_fatal_config_shows_nothing(self):
        for text in ["fontsize=12\n", "[config]\nfontsize=large\n"]:
            with self.subTest(text=text):
                with open(os.path.join(self.cwd, "config.ini"), "w") as f:
                    f.write(text)
                app = self.start()
                self.assertEqual(app.wait_exit(), 1)
                self.assertEqual((app.stdout(), app.stderr()), (b"", b""))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
