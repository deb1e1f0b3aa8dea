#!/usr/bin/env python3
"""tools/testtime: the summed time and the slowest tests of a ctest JUnit file."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "testtime")

# As ctest writes it: a failed test, a skipped one, and output that holds markup of its own.
JUNIT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="4" failures="1" disabled="0" skipped="1" hostname="" time="9">
\t<testcase name="A.Quick" classname="A.Quick" time="0.3" status="run">
\t\t<system-out>&lt;testcase time=&quot;99&quot;&gt;</system-out>
\t</testcase>
\t<testcase name="B.Slow" classname="B.Slow" time="6.5" status="fail">
\t\t<failure message=""/>
\t</testcase>
\t<testcase name="C.Skipped" classname="C.Skipped" time="0.05" status="notrun">
\t\t<skipped message="SKIP_RETURN_CODE=77"/>
\t</testcase>
\t<testcase name="D.Middle" classname="D.Middle" time="2.2" status="run">
\t</testcase>
</testsuite>
"""


def run_tool(*args):
    result = subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


class TestTimeReport(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        os.makedirs(os.path.join(self.folder.name, "Testing"))
        self.junit = os.path.join(self.folder.name, "Testing", "test-times.xml")
        with open(self.junit, "w") as out:
            out.write(JUNIT)

    def tearDown(self):
        self.folder.cleanup()

    def test_sums_every_test_and_ranks_the_slowest_with_their_verdicts(self):
        status, output = run_tool(self.junit, "-n", "3")
        self.assertEqual(status, 0, output)
        lines = output.splitlines()
        self.assertEqual("tests: 4, summed time 9 s (run took 9 s)", lines[0])
        self.assertEqual(["6.5  B.Slow  (failed)", "2.2  D.Middle", "0.3  A.Quick"],
                         [line.strip() for line in lines[2:]])

    def test_a_build_folder_is_read_through_its_kept_file(self):
        status, output = run_tool(self.folder.name)
        self.assertEqual(status, 0, output)
        self.assertIn("C.Skipped  (not run)", output)

    def test_a_missing_or_broken_file_is_an_error_that_names_it(self):
        missing = os.path.join(self.folder.name, "none.xml")
        status, output = run_tool(missing)
        self.assertNotEqual(status, 0)
        self.assertIn(missing, output)
        with open(self.junit, "w") as out:
            out.write(JUNIT[:200])
        status, output = run_tool(self.junit)
        self.assertNotEqual(status, 0)
        self.assertIn("not a JUnit file", output)


if __name__ == "__main__":
    unittest.main()
