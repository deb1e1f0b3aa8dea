#!/usr/bin/env python3
"""tools/check-deps on small trees: what its table allows passes, and each kind of offence fails
with the offending line named."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-deps")

README = """# A tree

## Dependence

| folder | may include |
|---|---|
| `Platform/` | (nothing) |
| `Low/` | `Platform/` |
| `Mid/` | `Low/` |
| `Mid/Inner/` | `Mid/` |
| `Top/` | `Mid/Inner/` |
| `Side/` | `Low/` |

## After
| `Other/` | `Top/` |
"""


class CheckDeps(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ["rm", "-rf", root])
        for path, text in {"README.md": README, **files}.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        return root

    def run_tool(self, files):
        result = subprocess.run([sys.executable, TOOL, self.tree(files)], capture_output=True,
                                text=True)
        return result.returncode, result.stdout

    def test_includes_downward_and_through_what_is_reached_pass(self):
        code, out = self.run_tool({
            "Platform/p.cpp": "#include <unistd.h>\n",
            "Low/a.h": '#include <vector>\n#include <zlib.h>\n#include "Platform/p.h"\n',
            "Mid/b.h": '#include "Low/a.h"\n#include "Mid/c.h"\n',
            "Mid/Inner/d.cpp": '#include "Mid/b.h"\n',
            "Top/e.cpp": '#include "Low/a.h"\n#include "Mid/Inner/d.h"\n',
            "tests/t.cpp": '#include "Top/e.h"\n#include <unistd.h>\n'})
        self.assertEqual((code, out), (0, ""))

    def test_each_offence_is_named_by_its_line(self):
        cases = [
            ({"Low/a.h": '\n#include "Mid/b.h"\n'}, "Low/a.h:2: Low/ must not include Mid/b.h (Mid/)"),
            ({"Mid/b.h": '#include "Mid/Inner/d.h"\n'}, "Mid/b.h:1: Mid/ must not include"),
            ({"Side/f.h": '#include "Mid/b.h"\n'}, "Side/f.h:1: Side/ must not include"),
            ({"Top/e.h": '#include "Side/f.h"\n'}, "Top/e.h:1: Top/ must not include Side/f.h"),
            ({"New/g.cpp": "int x;\n"}, "New/g.cpp: its folder has no row"),
            ({"Mid/b.cpp": "#include <sys/stat.h>\n"}, "Mid/b.cpp:1: <sys/stat.h> is the system's"),
        ]
        for files, expected in cases:
            with self.subTest(expected=expected):
                code, out = self.run_tool(files)
                self.assertEqual(code, 1)
                self.assertIn(expected, out)

    def test_a_table_only_the_dependence_section_counts(self):
        # The row of the later section is not read: Other/ has no row.
        code, out = self.run_tool({"Other/h.cpp": '#include "Top/e.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("Other/h.cpp: its folder has no row", out)


if __name__ == "__main__":
    unittest.main()
