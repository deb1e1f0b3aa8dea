#!/usr/bin/env python3
"""The build's optional parts: a configuration without the tests still builds, and the console's
target (what tools/run builds) holds none of the tests or benchmarks."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..")


class WithoutTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        result = subprocess.run(
            ["cmake", "-S", SOURCE, "-B", cls.folder.name, "-G", "Ninja",
             "-DKESTRO_TESTS=OFF", "-DKESTRO_BENCH=ON"],
            capture_output=True, text=True)
        cls.configured = result.returncode == 0
        cls.output = result.stdout + result.stderr
        path = os.path.join(cls.folder.name, "build.ninja")
        cls.ninja = open(path).read() if os.path.exists(path) else ""

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_configures_and_links_nothing_of_the_tests(self):
        self.assertTrue(self.configured, self.output)
        self.assertNotIn("kestro_test_main", self.ninja)

    def test_the_console_target_holds_no_test_or_benchmark(self):
        match = re.search(r"^build kestro_console: phony (.*)$", self.ninja, re.MULTILINE)
        self.assertIsNotNone(match, "no kestro_console target")
        parts = match.group(1).split()
        self.assertIn("bin/Mixcore", parts)
        self.assertIn("bin/GUI", parts)
        self.assertIn("bin/Startel", parts)
        built = [p for p in parts if re.search(r"(^|/)(tests|bench|fuzz)/|_bench$|^bin/test_", p)]
        self.assertEqual([], built)


if __name__ == "__main__":
    unittest.main()
