#!/usr/bin/env python3
"""tools/check-deps on small trees: what its table allows passes, and each kind of offence fails
with the offending line named; the project's own table refuses what its layers forbid; and two
files of one target that declare one name at file scope fail."""
import os
import subprocess
import sys
import tempfile
import unittest

PROJECT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TOOL = os.path.join(PROJECT, "tools", "check-deps")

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
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        return root

    def run_tool(self, files, readme=README):
        result = subprocess.run([sys.executable, TOOL, self.tree({"README.md": readme, **files})],
                                capture_output=True, text=True)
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


class ProjectLayers(CheckDeps):
    """The project's own table: the script commands reach the server console only through its
    narrow interfaces, and the server console reaches no client code."""

    def setUp(self):
        with open(os.path.join(PROJECT, "README.md"), encoding="utf-8") as readme:
            self.readme = readme.read()

    def test_includes_against_the_layers_fail(self):
        cases = [
            ("Mixcore/ScriptEngine/Commands/Snapshots/SE_Planted.cpp",
             "Mixcore/ServerConsole/DM_ServerConsole.h"),
            ("Mixcore/ScriptEngine/Commands/Strips/SE_Planted.cpp", "Mixcore/Program/DM_Mixcore.h"),
            ("Mixcore/ScriptEngine/Commands/Snapshots/SE_Planted.cpp",
             "Mixcore/ScriptEngine/Commands/Strips/SE_CommandStrip.h"),
            ("Mixcore/ScriptEngine/Core/SE_Planted.cpp",
             "Mixcore/ScriptEngine/Commands/Strips/SE_CommandStrip.h"),
            ("Mixcore/JS_ScriptEngine/Host/JS_Planted.cpp",
             "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"),
            ("Mixcore/ServerConsole/DM_Planted.cpp", "Mixcore/Clients/DM_ClientNotifier.h"),
            ("Mixcore/ServerConsole/Interfaces/DM_Planted.h",
             "Mixcore/ServerConsole/DM_ServerConsole.h"),
        ]
        for path, target in cases:
            with self.subTest(path=path):
                code, out = self.run_tool({path: f'#include "{target}"\n'}, self.readme)
                self.assertEqual(code, 1)
                self.assertIn(f"{path}:1: ", out)
                self.assertIn(f"must not include {target}", out)

    def test_the_narrow_interfaces_and_the_layers_below_pass(self):
        code, out = self.run_tool({
            "Mixcore/ScriptEngine/Commands/Snapshots/SE_Planted.cpp":
                '#include "Mixcore/ServerConsole/Interfaces/DM_IF_SnapshotOperations.h"\n'
                '#include "Mixcore/ScriptEngine/Commands/Arguments/SE_Planted.h"\n'
                '#include "Mixcore/ScriptEngine/Core/SE_Planted.h"\n',
            "Mixcore/JS_ScriptEngine/Classes/JS_Planted.cpp":
                '#include "Mixcore/JS_ScriptEngine/Host/JS_Planted.h"\n'
                '#include "Mixcore/ServerConsole/Interfaces/DM_IF_StripOperations.h"\n'}, self.readme)
        self.assertEqual((code, out), (0, ""))


class FileScopeNames(CheckDeps):
    """The build compiles a target's files in batches: a name two of them declare at file scope
    collides as soon as one batch holds both."""

    def run_pair(self, first, second, targets=("lib", "lib")):
        files = {"Low/a.cpp": first, "Low/b.cpp": second}
        for index, (name, target) in enumerate(zip(list(files), targets)):
            batch = f"build/test/Low/{target}_batch_{index}.cpp"
            files[batch] = files.get(batch, "// Generated\n") + f'#include "{name}"\n'
        return self.run_tool(files)

    def test_names_that_collide_in_a_batch_fail(self):
        cases = [
            ("functions of anonymous namespaces",
             "namespace {\nint Helper(int x) { return x; }\n}\n",
             "namespace\n{\nbool Helper(const char* inText)\n{\n    return true;\n}\n} // namespace\n",
             "Helper"),
            ("a static constant and a constant",
             "static const int kLimit = 3;\n", "constexpr double kLimit = 2.5;\n", "kLimit"),
            ("test fixtures",
             "namespace {\nclass Fixture : public testing::Test\n{\n};\n}\n",
             "namespace {\nstruct Fixture\n{\n    int m;\n};\n}\n", "Fixture"),
            ("an enumerator and a variable",
             "enum EStep\n{\n    eStep_First,\n    eStep_Last\n};\n",
             "namespace {\nint eStep_Last = 1;\n}\n", "eStep_Last"),
            ("a variable after a declaration macro",
             "static Cmn_Lock sLock Cmn_LIBRARY_GLOBAL(2);\n", "namespace { Cmn_Lock sLock; }\n",
             "sLock"),
            ("templates", "template <class T> T At(int i) { return T(i); }\n",
             "namespace {\ntemplate <class T>\nT At(const T* p)\n{\n    return *p;\n}\n}\n", "At"),
            ("aliases of different types", "using Bytes = std::vector<uint8_t>;\n",
             "namespace {\ntypedef std::string Bytes;\n}\n", "Bytes"),
            ("macros left defined", "#define LIMIT 3\n", "#define LIMIT 4\n", "LIMIT"),
            ("names of one named namespace", "namespace Art {\nstruct Well {};\n}\n",
             "namespace Art\n{\nstatic int Well = 2;\n}\n", "Art::Well"),
        ]
        for name, first, second, clash in cases:
            with self.subTest(name):
                code, out = self.run_pair(first, second)
                self.assertEqual(code, 1)
                self.assertIn(f"Low/a.cpp: {clash} is declared at file scope here and in Low/b.cpp "
                              "(target lib)", out)

    def test_names_that_cannot_collide_pass(self):
        cases = [
            ("one alias twice", "using Bytes = std::vector<uint8_t>;\n",
             "namespace {\nusing Bytes = std::vector<uint8_t>;\n}\n"),
            ("members defined outside their class",
             "void Pane::Draw() {}\nint Pane::sCount = 0;\n",
             "void Pane::Draw(int) {}\nconst int Pane::sCount;\n"),
            ("names inside bodies", "void A()\n{\n    static int sX = 0;\n}\nstruct S { int sX; };\n",
             "int B()\n{\n    constexpr int sX = 1;\n    return sX;\n}\n"),
            ("external functions, which the linker checks", "int Shared() { return 1; }\n",
             "int Shared();\nextern const int kShared;\n"),
            ("other namespaces", "namespace A {\nconst int kX = 1;\n}\n",
             "namespace B {\nconst int kX = 1;\n}\n"),
            ("a macro undefined at the end", "#define LIMIT 3\nint a[LIMIT];\n#undef LIMIT\n",
             "#define LIMIT 4\n"),
            ("comments and texts", "// static int kX = 1;\nconst char* Text() { return \"static int kX;\"; }\n",
             "/* namespace { int kX; } */\nnamespace {\nint kY;\n}\n"),
            ("scoped enumerators", "enum class EA { eOn, eOff };\n", "enum class EB\n{\n    eOn\n};\n"),
        ]
        for name, first, second in cases:
            with self.subTest(name):
                self.assertEqual(self.run_pair(first, second), (0, ""))

    def test_a_file_that_left_the_tree_since_a_build_was_configured_is_passed_over(self):
        files = {"Low/a.cpp": "namespace {\nint Helper() { return 1; }\n}\n",
                 "build/run/Low/lib_batch_0.cpp":
                     '// Generated\n#include "Low/a.cpp"\n#include "Low/gone.cpp"\n'}
        self.assertEqual(self.run_tool(files), (0, ""))

    def test_files_of_two_targets_may_share_names(self):
        text = "namespace {\nint Helper() { return 1; }\n}\n"
        self.assertEqual(self.run_pair(text, text, ("one", "two")), (0, ""))
        code, out = self.run_pair(text, text)
        self.assertEqual(code, 1)


if __name__ == "__main__":
    unittest.main()
