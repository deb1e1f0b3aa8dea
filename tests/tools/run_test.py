#!/usr/bin/env python3
"""tools/run as a user runs it: its words, the simulated console that starts its mix engine and
whose choice lasts one run only, and the exit codes and lines of a console that already runs. It runs the
programs of the build given (the test build) from a build folder of its own, made of links to
them, with --no-build; each test has its own console home and namespace."""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1))
BUILD = os.path.abspath(sys.argv.pop(1))
RUN = os.path.join(SOURCE, "tools", "run")
PROGRAMS = ["Startel", "GUI", "Mixcore", "kestro-reg", "kestro-dspsim", "kestro-screenshot",
            "kestro-msgbox", "GUIRes.pack"]
KEY = "HKCU\\Software\\Halvorn\\Kestro"
# Generous: CI is a loaded 2-core machine, and the programs are sanitizer builds.
BOUND = 120


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


class RunTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="kestro-run-test-")
        root = self.folder.name
        # The programs find their folder through their own path: hard links, not symbolic ones.
        self.build = os.path.join(root, "build")
        self.bin = os.path.join(self.build, "bin")
        os.makedirs(self.bin)
        for program in PROGRAMS:
            link_or_copy(os.path.join(BUILD, "bin", program), os.path.join(self.bin, program))
        os.makedirs(os.path.join(self.build, "lib"))
        os.symlink(os.path.join(BUILD, "lib", "libQEL.so"),
                   os.path.join(self.build, "lib", "libQEL.so"))
        os.symlink(os.path.join(BUILD, "share"), os.path.join(self.build, "share"))
        self.home = os.path.join(root, "home")
        self.namespace = "kt-run-%d" % os.getpid()
        self.env = dict(os.environ, KESTRO_HOME=self.home, KESTRO_BUILD_DIR=self.build,
                        KESTRO_NAMESPACE=self.namespace,
                        XDG_DATA_HOME=os.path.join(root, "xdg-data"))
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "KESTRO_GUI_HEADLESS", "KESTRO_GUI_SCREENSHOT"):
            self.env.pop(name, None)
        self.screen = os.path.join(self.home, "screen.png")

    def runtime_folder(self, memory=False):
        """The namespace's folder of pipes and events, or with memory of its shared memory."""
        runtime = os.environ.get("XDG_RUNTIME_DIR", "")
        base = runtime + "/kestro" if runtime.startswith("/") else \
            os.path.join("/dev/shm" if memory else tempfile.gettempdir(),
                         "kestro-%d" % os.geteuid())
        return os.path.join(base, "n-" + self.namespace)

    def tearDown(self):
        subprocess.run([os.path.join(self.bin, "kestro-dspsim"), "remove"], env=self.env,
                       capture_output=True)
        # Programs that a test killed could not remove their named objects.
        shutil.rmtree(self.runtime_folder(memory=True), ignore_errors=True)
        shutil.rmtree(self.runtime_folder(), ignore_errors=True)
        self.folder.cleanup()

    def leftovers(self):
        """What the programs that ended left of their named objects and of the registry's
        journal."""
        folder = self.runtime_folder()
        # The simulated cards' memory ("d.") outlives the programs, as a card's does; it is
        # beside the pipes under XDG_RUNTIME_DIR.
        left = sorted(name for name in os.listdir(folder) if not name.startswith("d.")) \
            if os.path.isdir(folder) else []
        registry = os.path.join(self.home, "Config", "registry.db")
        return left + [path for path in (registry + "-wal", registry + "-shm")
                       if os.path.exists(path)]

    def run_tool(self, *args):
        return subprocess.run([RUN, *args], env=self.env, capture_output=True, text=True,
                              timeout=BOUND)

    def start_tool(self, *args):
        # In a session of its own, so that the test can send it the terminal's Ctrl+C.
        return subprocess.Popen([RUN, *args], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, start_new_session=True)

    def reg(self, *args):
        return subprocess.run([os.path.join(self.bin, "kestro-reg"), *args], env=self.env,
                              capture_output=True, text=True)

    def standalone_mode(self):
        result = self.reg("get", KEY, "Standalone Mode")
        return result.stdout.strip() if result.returncode == 0 else None

    def log_sizes(self):
        """How far each run log has been written: for logs(since=...)."""
        folder = os.path.join(self.home, "Kestro", "Logs")
        if not os.path.isdir(folder):
            return {}
        return {name: os.path.getsize(os.path.join(folder, name))
                for name in os.listdir(folder) if name.endswith(".log")}

    def logs(self, since=None):
        """The run logs' text; with since (from log_sizes()), only what was written after it."""
        since = since or {}
        folder = os.path.join(self.home, "Kestro", "Logs")
        text = ""
        for name in sorted(os.listdir(folder)):
            if name.endswith(".log"):
                with open(os.path.join(folder, name), "rb") as log:
                    log.seek(since.get(name, 0))
                    text += log.read().decode(errors="replace")
        return text

    def screenshot(self):
        """Waits until the console's GUI is in sync (the data model has then started whole)."""
        shot = subprocess.run([os.path.join(self.bin, "kestro-screenshot"), "60"], env=self.env,
                              capture_output=True, text=True, timeout=BOUND)
        self.assertEqual(shot.returncode, 0, shot.stderr)

    def close(self, console):
        """The terminal's Ctrl+C: every program closes in order."""
        os.killpg(console.pid, signal.SIGINT)
        _, errors = console.communicate(timeout=BOUND)
        self.assertEqual(console.returncode, 0, errors)

    def kill_everything(self, console):
        """Kills tools/run and every program of this build at once, as a power cut would."""
        pids = []
        for entry in os.listdir("/proc"):
            try:
                if entry.isdigit() and os.readlink("/proc/%s/exe" % entry).startswith(self.bin):
                    pids.append(int(entry))
            except OSError:
                pass
        # Each program's end, to wait on; one that has ended already needs no waiting.
        ends = []
        for pid in pids:
            try:
                ends.append(os.pidfd_open(pid))
            except ProcessLookupError:
                pass
        os.killpg(console.pid, signal.SIGKILL)
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        console.communicate(timeout=BOUND)
        for end in ends:
            self.assertTrue(select.select([end], [], [], BOUND)[0], "a program outlived SIGKILL")
            os.close(end)

    def test_wrong_words_are_named_before_anything_is_built_or_started(self):
        configs = os.path.join(SOURCE, "Platform", "DSPSim", "Configs")
        ready = ", ".join(sorted(name[:-4] for name in os.listdir(configs) if name.endswith(".cfg")))
        cases = [
            (["--engine", "sim", "mix-rak-hub"],
             "no configuration named 'mix-rak-hub': a file, or one of " + ready),
            (["--headless", "--engine", "sim", "mix-rak-hub"], "no configuration named"),
            (["frobnicate"], "unknown word 'frobnicate'"),
            (["--engine", "real"], "--engine takes sim, not 'real'"),
            (["--headless", "/nonexistent/dir/x.png"],
             "cannot write the screen to /nonexistent/dir/x.png: there is no folder "
             "/nonexistent/dir"),
            # The kernel's files, which root may write, are no place for a screen.
            (["--headless", "/proc/kestro.png"],
             "cannot write the screen to /proc/kestro.png: the folder cannot be written"),
            (["--headless", "/sys/kernel/kestro.png"],
             "cannot write the screen to /sys/kernel/kestro.png: the folder cannot be written"),
            (["noresync", "wait"], "the launcher takes one word"),
            (["--fast"], "unknown option '--fast'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = self.run_tool(*args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stderr.count("\n"), 1, result.stderr)
                self.assertIn("tools/run: " + message, result.stderr)
        self.assertFalse(os.path.exists(self.home), "something was started")
        help = self.run_tool("--no-build", "--help")
        self.assertEqual(help.returncode, 0)
        self.assertTrue(help.stdout.startswith("usage: tools/run "), help.stdout)
        self.assertIn("--engine sim [CONFIG]", help.stdout)

    def test_a_simulated_console_lasts_one_run_and_a_plain_start_after_it_is_clean(self):
        self.assertEqual(self.reg("set", KEY, "Standalone Mode", "dword", "1").returncode, 0)
        # The options in either order. The data model starts the mix engine on the simulated
        # cards, and the console runs until the terminal's Ctrl+C.
        for args, environment in (
                (["--engine", "sim", "--headless", self.screen],
                 "HW Environment: FOH Rack, 2 Mix Engines, TeskMainIO."),
                (["--headless", self.screen, "--engine", "sim", "mix-rack-hub"],
                 "HW Environment: TN48, 2 Mix Engines, Brel48A, TeskMainIO.")):
            with self.subTest(args=args):
                before = self.log_sizes()
                console = self.start_tool("--no-build", *args)
                try:
                    shot = subprocess.run([os.path.join(self.bin, "kestro-screenshot"), "60"],
                                          env=self.env, capture_output=True, text=True,
                                          timeout=BOUND)
                    self.assertEqual(shot.returncode, 0, shot.stderr)
                    dump = subprocess.run([os.path.join(self.bin, "kestro-dspsim"), "dump"],
                                          env=self.env, capture_output=True, text=True)
                    self.assertIn('"Master Mix Engine DSP"', dump.stdout)
                    self.assertIn("running, protocol on", dump.stdout)
                finally:
                    os.killpg(console.pid, signal.SIGINT)
                    _, errors = console.communicate(timeout=BOUND)
                self.assertEqual(console.returncode, 0, errors)
                self.assertEqual(self.standalone_mode(), "1")
                self.assertFalse(os.path.lexists(os.path.join(self.bin, "libQEL.so")))
                # Mended: the registry's journal and nine lock files stayed behind.
                self.assertEqual([], self.leftovers())
                logs = self.logs(since=before)
                self.assertIn(environment, logs)
                self.assertIn("DSP usage: ", logs)
        logs = self.logs()
        self.assertNotIn("InitSADriver failed", logs)
        self.assertNotIn("Can't Initialize Hardware", logs)
        self.assertNotIn("No display", logs)
        dump = subprocess.run([os.path.join(self.bin, "kestro-dspsim"), "dump"], env=self.env,
                              capture_output=True, text=True)
        self.assertIn('cards "mix-rack-hub"', dump.stdout)

        # A simulated run that was killed left its choice and its note: the next start mends it.
        self.assertEqual(self.reg("set", KEY, "Standalone Mode", "dword", "0").returncode, 0)
        with open(os.path.join(self.home, "Config", "standalone-mode-before-sim"), "w") as note:
            note.write("1\n")
        os.symlink("../lib/libQEL.so", os.path.join(self.bin, "libQEL.so"))
        console = self.start_tool("--no-build", "--headless", self.screen)
        try:
            shot = subprocess.run([os.path.join(self.bin, "kestro-screenshot"), "60"],
                                  env=self.env, capture_output=True, text=True, timeout=BOUND)
            self.assertEqual(shot.returncode, 0, shot.stderr)
            self.assertTrue(os.path.exists(self.screen))
            second = self.run_tool("--no-build", "--headless", self.screen)
            self.assertEqual(second.returncode, 3, second.stderr)
            self.assertEqual(second.stderr.splitlines()[-1], "Startel: the console is already "
                             "running under another launcher: nothing was started")
        finally:
            os.killpg(console.pid, signal.SIGINT)
            _, errors = console.communicate(timeout=BOUND)
        self.assertEqual(console.returncode, 0, errors)
        self.assertEqual(self.standalone_mode(), "1")
        self.assertNotIn("isQelDllPresent", self.logs())

    def test_the_largest_system_builds_what_is_asked_and_a_killed_run_is_taken_over(self):
        def start():
            return self.start_tool("--no-build", "--headless", self.screen, "--engine", "sim",
                                   "foh-five-card")

        # The first start builds the default configuration of its cards and writes it.
        os.makedirs(self.home)
        before = self.log_sizes()
        console = start()
        try:
            self.screenshot()
        finally:
            self.close(console)
        self.assertIn("Number of input channels: 48\r\n", self.logs(since=before))

        # 96 channels with stage 2, asked for as the README says.
        for name, value in (("Config Channel Count", "96"), ("Config Enable Stage2", "1")):
            self.assertEqual(self.reg("set", KEY, name, "dword", value).returncode, 0)
        before = self.log_sizes()
        console = start()
        try:
            self.screenshot()
        finally:
            self.kill_everything(console)
        logs = self.logs(since=before)
        self.assertIn("Number of input channels: 96\r\n", logs)
        self.assertIn("Stage 2: Stage 2 enabled\r\n", logs)
        self.assertIn("DSP usage: 25, 1, 0, M, S, C, C, C, C, C, C, C, C, C, C, C, C, F, F, OH, O, "
                      "G, G\r\n", logs)

        # After the kill the cards run on: the next start takes over their DSPs.
        before = self.log_sizes()
        console = start()
        try:
            self.screenshot()
        finally:
            self.close(console)
        logs = self.logs(since=before)
        self.assertIn("/Mixcore reconnect", logs)
        self.assertIn("Reconnect succeeded!", logs)
        self.assertNotIn("Won't try to reconnect", logs)
        self.assertNotIn("Could not Resume", logs)
        self.assertIn("Number of input channels: 96\r\n", logs)


if __name__ == "__main__":
    unittest.main()
