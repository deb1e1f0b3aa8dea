// A command-script loop of 100,000 lines of variable arithmetic, run by the engine as the data
// model's time slices run a script, beside the same loop in tclsh 8.6 (a line-oriented
// command language of the same kind) in the same run, per line. Both loops hold the same three
// lines per pass: the loop's test, a sum of products and an increment. The peer runs in two forms,
// both compiled to byte code once: at the global level, where Tcl, like the script engine, finds
// its variables by name in a table, and in a procedure, whose variables are local slots. It times
// itself with its microsecond clock, so that neither its start nor the pipe to it counts.
#include "LSCmn/Cmn_Time.h"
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
                                        << " <\n  Set sum sum i 2 * +\n  Set i i 1 +\nEndWhile\n";
    return folder;
}

// The whole script, line by line as a slice of its timer runs them (the clock read before each
// line, as the slice does); the time of one line in ns. The end of the script is not run: it
// would reset the engine and its variables.
double RunScript()
{
    SE_ScriptEngine& engine = gSE_ScriptEngine;
    if (!engine.Load("loop.txt"))
        return -1;
    engine.Reset(false);
    const auto start = std::chrono::steady_clock::now();
    uint64_t now = 0;
    while (engine.GetCurrentCommand() < engine.GetCommandCount())
    {
        now += Cmn_Time::GetInMilliseconds();
        engine.ExecuteCurrentLine();
    }
    benchmark::DoNotOptimize(now);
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
