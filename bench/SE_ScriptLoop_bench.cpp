// A command-script loop of 100,000 lines of variable arithmetic, run by the engine in the time
// slices that the data model's timer runs, beside the same loop in tclsh 8.6 (a line-oriented
// command language of the same kind) in the same run, per line. Both loops hold the same three
// lines per pass: the loop's test, a sum of products and an increment. The peer's loop is a
// procedure, compiled to byte code once, whose variables are local slots; both rows run it (the
// form named in the first row's capture is not passed to the peer). It times itself with its
// microsecond clock, so that neither its start nor the pipe to it counts.
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"
#include "bench/Kt_TclPeer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int cPasses = 33333;
// The two lines before the loop, its While, and three lines a pass.
constexpr double cLines = 3.0 + 3.0 * cPasses;

const char* const cTclLoop = "proc loop {n} {\n"
                             "set i 0\nset sum 0\n"
                             "set _start [clock microseconds]\n"
                             "while {$i < $n} {\n set sum [expr {$sum + $i * 2}]\n incr i\n}\n"
                             "return [expr {([clock microseconds] - $_start) * 1000.0}]\n}\n";

std::string ScriptFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = std::string(temporary ? temporary : "/tmp") +
                               "/kestro-script-loop-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/loop.txt") << "Set i 0\nSet sum 0\nWhile i " << cPasses
                                        << " <\n  Set sum sum i 2 * +\n  Set i i 1 +\nEndWhile\n"
                                        << "KtBenchHold\n";
    return folder;
}

// The script's last line: it waits for ever, so that its slice ends there and the end of the
// script, which would reset the engine and its variables, is not reached.
class KtBenchHold : public SE_Command
{
public:
    bool Execute() override { return false; }
    static SE_Command* Create(const SE_Parameters&) { return new KtBenchHold; }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration KtBenchHold::sRegistration("KtBenchHold", &KtBenchHold::Create,
                                                  "Holds the script.", nullptr);

// The whole script, slice after slice as its timer runs them, back to back; the time of one line
// in ns.
double RunScript()
{
    SE_ScriptEngine& engine = gSE_ScriptEngine;
    if (!engine.Load("loop.txt"))
        return -1;
    engine.Reset(false);
    const uint32_t hold = engine.GetCommandCount() - 1;
    const auto start = std::chrono::steady_clock::now();
    while (engine.GetCurrentCommand() < hold)
        engine.RespondToEvent();
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    SE_Value sum;
    engine.GetVariableValue("sum", sum, false);
    return sum.AsDouble() == static_cast<double>(cPasses) * (cPasses - 1) ? ns / cLines : -1;
}

void ScriptLoopBesideTcl(benchmark::State& ioState, const char* inPeerForm)
{
    KtBench::Pin(false);
    SE_RegisterCommands();
    SE_RegisterOperations();
    const std::string folder = ScriptFolder();
    gSE_ScriptEngine.SetScriptFolders({folder.c_str()});
    KtBench::TclPeer tcl(cTclLoop);
    const auto peer = [&]
    {
        return tcl.Ask("loop " + std::to_string(cPasses)) / cLines;
    };
    if (RunScript() < 0)
        ioState.SkipWithError("the script did not run to its sum");
    else if (peer() < 0)
        ioState.SkipWithError("tclsh8.6 did not answer (is tcl8.6 installed?)");
    else
        KtBench::InterleaveTimed(ioState, RunScript, peer);
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(ScriptLoopBesideTcl, TclAtTheGlobalLevel, "global")
    ->Iterations(KtBench::Runs(10))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptLoopBesideTcl, TclInAProcedure, "loop")
    ->Iterations(KtBench::Runs(10))
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
