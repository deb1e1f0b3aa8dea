#!/usr/bin/env python3
"""tools/buildtime: its totals and rankings from a small build folder, and its recording launcher."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "buildtime")

# start, end (ms), mtime, output, command hash
NINJA_LOG = """# ninja log v5
0\t9000\t1\tLSCmn/CMakeFiles/Corekit.dir/Cmn_String.cpp.o\taaaa
0\t4000\t1\ttests/Mixcore/CMakeFiles/kt_probe.dir/__/__/Mixcore/Public/DM_Console.cpp.o\tbbbb
100\t2100\t1\ttests/LSCmn/CMakeFiles/test_LSCmn.dir/Cmn_Log_test.cpp.o\tcccc
9000\t9500\t1\tlib/libCorekit.so\tdddd
9500\t9800\t1\ttests/test_LSCmn\teeee
9800\t9900\t1\tbin/kt_probe\tffff
0\t300\t1\tbuild.ninja\tgggg
50\t650\t1\tCorekit/Corekit_VersionData.cpp\thhhh
50\t650\t1\tCorekit/Corekit_Version.h\thhhh
0\t1000\t1\tLSCmn/CMakeFiles/Corekit.dir/Cmn_Log.cpp.o\tiiii
0\t3000\t1\tLSCmn/CMakeFiles/Corekit.dir/Cmn_Log.cpp.o\tjjjj
"""


def run_tool(*args, cwd=None):
    result = subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True, cwd=cwd)
    return result.returncode, result.stdout + result.stderr


class BuildTimeReport(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.build = self.folder.name
        with open(os.path.join(self.build, ".ninja_log"), "w") as log:
            log.write(NINJA_LOG)

    def tearDown(self):
        self.folder.cleanup()

    def totals(self, output):
        rows = {}
        for line in output.splitlines():
            fields = line.split()
            if fields and fields[0] in ("source", "test", "link", "other", "all"):
                rows[fields[0]] = [float(f) for f in fields[1:]]
        return rows

    def test_totals_count_each_step_once_in_its_kind(self):
        status, output = run_tool(self.build)
        self.assertEqual(status, 0, output)
        totals = self.totals(output)
        # The rebuilt Cmn_Log.cpp counts with its last time only; the two outputs of one step once.
        self.assertEqual(totals["source"], [2, 12.0])
        self.assertEqual(totals["test"], [2, 6.0])
        self.assertEqual(totals["link"], [3, 0.9])
        self.assertEqual(totals["other"], [2, 0.9])
        self.assertEqual(totals["all"], [9, 19.8])

    def test_units_are_ranked_with_their_source_path_and_target(self):
        _, output = run_tool(self.build, "-n", "2")
        ranked = output.split("slowest 2 translation units (wall s):\n")[1].splitlines()
        self.assertEqual(ranked, ["     9.0  LSCmn/Cmn_String.cpp (Corekit)",
                                  "     4.0  Mixcore/Public/DM_Console.cpp (kt_probe)"])

    def test_cpu_times_rank_when_recorded_and_a_library_adds_up(self):
        with open(os.path.join(self.build, "cpu-times.log"), "w") as log:
            log.write("1.5\tLSCmn/CMakeFiles/Corekit.dir/Cmn_String.cpp.o\n"
                      "3.3\ttests/LSCmn/CMakeFiles/test_LSCmn.dir/Cmn_Log_test.cpp.o\n"
                      "0.2\tlib/libCorekit.so\n0.5\tlib/libCorekit.so\n")
        _, output = run_tool(self.build, "-n", "1")
        self.assertEqual(self.totals(output)["link"], [3, 0.9, 0.7])
        self.assertIn("slowest 1 translation units (CPU s):\n"
                      "     3.3  tests/LSCmn/Cmn_Log_test.cpp (test_LSCmn)  (wall 2.0)", output)

    def test_a_folder_without_a_ninja_log_is_an_error(self):
        status, output = run_tool(os.path.join(self.build, "missing"))
        self.assertNotEqual(status, 0)
        self.assertIn("missing/.ninja_log", output)


class BuildTimeRecord(unittest.TestCase):
    def test_records_the_output_and_passes_the_status_on(self):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "cpu.log")
            script = "import sys; sum(range(3000000)); sys.exit(3)"
            status, _ = run_tool("record", log, "--", sys.executable, "-c", script, "-o", "x.o")
            self.assertEqual(status, 3)
            run_tool("record", log, "--", "true", "qc", "lib/libX.a", "a.o")
            with open(log) as records:
                lines = [line.rstrip("\n").split("\t") for line in records]
            self.assertEqual([output for _, output in lines], ["x.o", "lib/libX.a"])
            self.assertGreater(float(lines[0][0]), 0.0)


if __name__ == "__main__":
    unittest.main()
