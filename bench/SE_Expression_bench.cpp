// A quoted infix expression of 20 terms over 23 script variables, evaluated from the engine's
// cache, beside the same expression in Tcl's `expr` (tclsh 8.6, a line-oriented command language
// of the same kind) in the same run. The peer is given its fastest form: its braced expression is
// compiled to byte code once (as ours is compiled once into a tree) inside a procedure, whose
// variables are local slots found without a name lookup, where ours are read by name from the
// script's scopes; its loop (a counter, a compare and the result's assignment, in byte code too)
// is timed with it. At the global level, where Tcl also looks its variables up by name, the peer
// takes about twice as long. The peer times itself with its microsecond clock, so that neither its
// start nor the pipe to it counts; the subject is timed on the wall clock around the same number
// of evaluations.
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"
#include "bench/Kt_TclPeer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

namespace
{
constexpr int cBlock = 10000;
const char* const cVariables = "abcdefghijklmnopqrstuvw";
const char* const cExpression = "'(a+2)*b-c/4+d*3-e*2+f^2-g+h*3-i/2+j+k*l-m+n/5+o-p*q+r-s+t+sqrt(u)"
                                "-v*2+w'";
const char* const cTclExpression = "($a+2)*$b-$c/4.0+$d*3-$e*2+$f**2-$g+$h*3-$i/2.0+$j+$k*$l-$m+"
                                   "$n/5.0+$o-$p*$q+$r-$s+$t+sqrt($u)-$v*2+$w";

// The peer's procedure: the variables set, then the expression evaluated inCount times; its answer
// is the microseconds one evaluation took.
std::string TclScript()
{
    std::string script = "proc evaluate {_count} {\n";
    for (const char* name = cVariables; *name; ++name)
        script += "set " + std::string(1, *name) + " " +
                  std::to_string(static_cast<double>(*name - 'a' + 1)) + "\n";
    return script +
           "set _start [clock microseconds]\n"
           "for {set _x 0} {$_x < $_count} {incr _x} { set _r [expr {" +
           cTclExpression +
           "}] }\n"
           "return [expr {([clock microseconds] - $_start) / double($_count)}]\n}\n";
}

double EvaluateOurs(int inCount)
{
    const auto start = std::chrono::steady_clock::now();
    double sum = 0;
    for (int i = 0; i < inCount; ++i)
        sum += gSE_ScriptEngine.EvaluateExpression(cExpression);
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
               .count() /
           inCount;
}

void ExpressionBesideTcl(benchmark::State& ioState)
{
    KtBench::Pin(false);
    gSE_ScriptEngine.ResetVariables();
    for (const char* name = cVariables; *name; ++name)
        gSE_ScriptEngine.GetVariable(Cmn_String(std::string(1, *name).c_str()))
            .SetNumber(*name - 'a' + 1);
    // The value Tcl gives the expression with these variables.
    if (std::abs(gSE_ScriptEngine.EvaluateExpression(cExpression) + 66.86742430504415) > 1e-9)
        return ioState.SkipWithError("the expression does not give Tcl's value");
    KtBench::TclPeer tcl(TclScript());
    const auto peer = [&]
    {
        return tcl.Ask("evaluate " + std::to_string(cBlock)) * 1000.0;
    };
    if (peer() < 0)
        return ioState.SkipWithError("tclsh8.6 did not answer (is tcl8.6 installed?)");
    KtBench::InterleaveTimed(
        ioState, [] { return EvaluateOurs(cBlock); }, peer);
}
// 10 blocks of 10,000 evaluations each side: 100,000 evaluations.
BENCHMARK(ExpressionBesideTcl)->Iterations(KtBench::Runs(10))->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
