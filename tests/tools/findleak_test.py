#!/usr/bin/env python3
"""tools/find-leak with a stand-in for a fuzz target: a program that, like a sanitized target run
on files, reports a leak at its end when the inputs it ran hold the marks that make it leak."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "find-leak")

# Leaks when an input holds "LEAK", or when inputs holding "HALF-A" and "HALF-B" both ran.
TARGET = """#!/usr/bin/env python3
import sys
texts = [open(path).read() for path in sys.argv[1:] if not path.startswith("-")]
alone = any("LEAK" in text for text in texts)
together = any("HALF-A" in t for t in texts) and any("HALF-B" in t for t in texts)
if alone or together:
    print("==7==ERROR: LeakSanitizer: detected memory leaks")
    sys.exit(23)
"""


class FindLeak(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])
        self.corpus = os.path.join(self.folder, "corpus")
        os.mkdir(self.corpus)
        self.target = os.path.join(self.folder, "target")
        with open(self.target, "w") as out:
            out.write(TARGET)
        os.chmod(self.target, 0o755)
        self.prefix = os.path.join(self.folder, "findings-")

    def run_tool(self, inputs):
        for name, text in inputs.items():
            with open(os.path.join(self.corpus, name), "w") as out:
                out.write(text)
        result = subprocess.run([sys.executable, TOOL, self.target, self.corpus, self.prefix,
                                 "-timeout=120"], capture_output=True, text=True)
        kept = sorted(name for name in os.listdir(self.folder) if name.startswith("findings-"))
        return result.returncode, kept

    def test_the_one_input_that_leaks_is_kept_among_many(self):
        inputs = {f"input-{i:02d}": f"plain {i}" for i in range(23)}
        inputs["input-17"] = "a LEAK here"
        code, kept = self.run_tool(inputs)
        self.assertEqual((code, kept), (1, ["findings-leak-input-17"]))
        with open(self.prefix + "leak-input-17") as found:
            self.assertEqual(found.read(), "a LEAK here")

    def test_inputs_that_leak_only_together_keep_nothing(self):
        inputs = {f"input-{i:02d}": f"plain {i}" for i in range(8)}
        inputs["input-01"] = "HALF-A"
        inputs["input-06"] = "HALF-B"
        self.assertEqual(self.run_tool(inputs), (2, []))

    def test_inputs_that_do_not_leak_again_keep_nothing(self):
        self.assertEqual(self.run_tool({"a": "plain", "b": "plain too"}), (0, []))


if __name__ == "__main__":
    unittest.main()
