#!/usr/bin/env python3
# The include check (check_includes.py) on small planted trees: each tree breaks one rule, or
# none, and the check must say so by its exit status and name the include it refuses.
# Registered as the test layers.include_check; runs with Python alone.
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")
# A product of four levels, its stand-ins for tests beside a peer on the ports, and a test folder
# above all.
LEVELS = ["src/common", "src/port", "src/zip src/fakes", "src/app", "tests/unit"]
TEST_SIDE = "src/fakes"
FILES = {
    "src/common/text.h": "#pragma once\n",
    "src/port/port.h": '#pragma once\n#include "common/text.h"\n#include <string>\n',
    "src/zip/zip.h": '#pragma once\n#include <port/port.h>\n',
    "src/fakes/fake_port.h": '#pragma once\n#include "port/port.h"\n',
    "src/fakes/fake_port.cpp": '#include "fakes/fake_port.h"\n#include "fake_port.h"\n',
    "src/app/app.cpp": '#include "port/port.h"\n#include <common/text.h>\n#include <vector>\n',
    "tests/unit/app_test.cpp": '#include "fakes/fake_port.h"\n#include <app/app.cpp>\n',
}


def run_check(planted):
    """The check's exit status and output on the tree FILES with `planted` (path -> line) added."""
    with tempfile.TemporaryDirectory(prefix="include-check-") as root:
        for path, text in FILES.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as file:
                file.write(text)
        for path, line in planted.items():
            with open(os.path.join(root, path), "a") as file:
                file.write(line + "\n")
        done = subprocess.run([sys.executable, CHECK, "--test-side", TEST_SIDE, root] + LEVELS,
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class IncludeCheck(unittest.TestCase):
    def test_a_tree_that_keeps_every_rule_passes(self):
        status, output = run_check({})
        self.assertEqual(status, 0, output)

    def test_each_broken_rule_is_refused_with_its_include_named(self):
        cases = [
            ("quoted, upwards", "src/port/port.h", '#include "app/app.cpp"', "reaches up to src/app"),
            ("in angle brackets, upwards", "src/port/port.h", "#include <app/app.cpp>", "reaches up to src/app"),
            ("in angle brackets, to a peer", "src/fakes/fake_port.h", "#include <zip/zip.h>", "are peers"),
            ("the product, quoted, to the stand-ins", "src/app/app.cpp", '#include "fakes/fake_port.h"',
             "only tests/ includes the tests' stand-ins"),
            ("the product, in angle brackets, to the stand-ins", "src/app/app.cpp", "#include <fakes/fake_port.h>",
             "only tests/ includes the tests' stand-ins"),
            ("src/ to tests/", "src/app/app.cpp", "#include <unit/app_test.cpp>", "src/ never includes tests/"),
        ]
        for what, path, line, why in cases:
            with self.subTest(what):
                status, output = run_check({path: line})
                self.assertEqual(status, 1, output)
                self.assertIn(f"{path}:", output)
                self.assertIn(line.split(" ", 1)[1] + ": ", output)
                self.assertIn(why, output)
                self.assertIn("1 include(s) against the order", output)

    def test_a_test_side_folder_on_no_level_is_a_mistake_in_the_levels(self):
        with tempfile.TemporaryDirectory(prefix="include-check-") as root:
            os.makedirs(os.path.join(root, "src/common"))
            done = subprocess.run([sys.executable, CHECK, "--test-side", "src/fakes", root, "src/common"],
                                  capture_output=True, text=True)
        self.assertEqual(done.returncode, 2, done.stdout)
        self.assertIn("src/fakes is declared test-side but is on no level", done.stdout)


if __name__ == "__main__":
    unittest.main()
