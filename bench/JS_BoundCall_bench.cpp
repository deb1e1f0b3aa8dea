// A JavaScript loop of a million calls of a bound function (the getter of a TimeCode object's
// hours), run by the engine with its baton and its binding, beside the same loop in a bare
// SpiderMonkey embedding of the same library written here (one class with the hours in a reserved
// slot, a plain getter, no baton, no class checks), in alternating blocks. The bench's thread acts
// as the event thread: it hands the script its turns back to back. Both loops are timed from
// inside the script, by a clock native each side has, so that the engine's start of a run (its
// fresh global object and compile) is not counted: the figure is the loop's, with the baton's
// hand-overs every 10 ms. Then the hand-over itself: one turn given to a script that hands the
// baton straight back.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Shared/LS_FolderFinder.h"
#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <js/CompilationAndEvaluation.h>
#include <js/Initialization.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/SourceText.h>
#include <jsapi.h>

// SpiderMonkey's stack roots link themselves into the context's list by design, and unlink
// when they go out of scope; the optimiser's warning about that address is a false one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{
constexpr int cCalls = 1000000;
const std::string cLoop = "var c = new BenchClock();\nvar t = new TimeCode(1, 2, 3, 4);\n"
                          "var s = 0;\nc.mark();\n"
                          "for (var i = 0; i < " +
                          std::to_string(cCalls) + "; ++i) s += t.hours;\nc.mark();\n";

// The clock of both sides: the time of the last two marks.
double sMarks[2] = {0, 0};
void Mark()
{
    sMarks[0] = sMarks[1];
    sMarks[1] = Cmn_Time::GetInMillisecondsFloat();
}
double LoopNsPerCall()
{
    return (sMarks[1] - sMarks[0]) * 1e6 / cCalls;
}

// The engine's clock class, for this bench only.
struct BenchClockRecord : JS_PrivateRecord
{
};
bool BenchClockConstruct(JS_Call& ioCall)
{
    return ioCall.SetPrivate(new BenchClockRecord);
}
bool BenchClockMark(JS_Call&)
{
    Mark();
    return true;
}
constexpr JS_FunctionDef cBenchClockFunctions[] = {{"mark", BenchClockMark, 0}};
const JS_ClassDef cBenchClock = {"BenchClock", BenchClockConstruct, cBenchClockFunctions, {}};
const JS_ClassRegistrar sBenchClockRegistration(cBenchClock);

std::string ScriptFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = std::string(temporary ? temporary : "/tmp") + "/kestro-js-bound-" +
                               std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/loop.js") << cLoop;
    std::ofstream(folder + "/yield.js") << "while (true) Wait(1000000000);\n";
    std::ofstream(folder + "/endless.js") << "var n = 0;\nwhile (true) { ++n; }\n";
    return folder;
}

// The engine's run, its turns handed over by this thread until it ends; ns per call.
double RunEngine()
{
    gJS_ScriptEngine.Start();
    while (gJS_ScriptEngine.IsRunning())
        gJS_ScriptEngine.RespondToEvent();
    return gJS_ScriptEngine.GetState() == eSE_State_Loaded ? LoopNsPerCall() : -1;
}

// The bare embedding.
void FinalizeHours(JS::GCContext*, JSObject* inObject)
{
    delete JS::GetMaybePtrFromReservedSlot<int32_t>(inObject, 0);
}
const JSClassOps cBareOps = {nullptr, nullptr,       nullptr, nullptr, nullptr,
                             nullptr, FinalizeHours, nullptr, nullptr, nullptr};
const JSClass cBareClass = {"TimeCode", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                            &cBareOps,  nullptr,
                            nullptr,    nullptr};
const JSClass cBareGlobal = {
    "Global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

bool BareConstruct(JSContext* inContext, unsigned inCount, JS::Value* ioValues)
{
    JS::CallArgs args = JS::CallArgsFromVp(inCount, ioValues);
    JS::RootedObject self(inContext, JS_NewObjectForConstructor(inContext, &cBareClass, args));
    if (!self)
        return false;
    JS::SetReservedSlot(self, 0, JS::PrivateValue(new int32_t(args.get(0).toInt32())));
    args.rval().setObject(*self);
    return true;
}

bool BareMark(JSContext*, unsigned inCount, JS::Value* ioValues)
{
    Mark();
    JS::CallArgsFromVp(inCount, ioValues).rval().setUndefined();
    return true;
}

bool BareClock(JSContext* inContext, unsigned inCount, JS::Value* ioValues)
{
    JS::CallArgs args = JS::CallArgsFromVp(inCount, ioValues);
    JS::RootedObject self(inContext, JS_NewPlainObject(inContext));
    if (!self || !JS_DefineFunction(inContext, self, "mark", BareMark, 0, 0))
        return false;
    args.rval().setObject(*self);
    return true;
}

bool BareHours(JSContext*, unsigned inCount, JS::Value* ioValues)
{
    JS::CallArgs args = JS::CallArgsFromVp(inCount, ioValues);
    args.rval().setInt32(*JS::GetMaybePtrFromReservedSlot<int32_t>(&args.thisv().toObject(), 0));
    return true;
}

class BareEmbedding
{
public:
    BareEmbedding()
    {
        mContext = JS_NewContext(JS::DefaultHeapMaxBytes);
        if (!mContext || !JS::InitSelfHostedCode(mContext))
            return;
        JS::RealmOptions options;
        mGlobal.emplace(mContext, JS_NewGlobalObject(mContext, &cBareGlobal, nullptr,
                                                     JS::FireOnNewGlobalHook, options));
        mRealm = JS::EnterRealm(mContext, *mGlobal);
        JS::RootedObject prototype(mContext, JS_InitClass(mContext, *mGlobal, nullptr, &cBareClass,
                                                          BareConstruct, 4, nullptr, nullptr,
                                                          nullptr, nullptr));
        if (!prototype || !JS::InitRealmStandardClasses(mContext) ||
            !JS_DefineProperty(mContext, prototype, "hours", BareHours, nullptr,
                               JSPROP_ENUMERATE) ||
            !JS_DefineFunction(mContext, *mGlobal, "BenchClock", BareClock, 0, JSFUN_CONSTRUCTOR))
            return;
        JS::CompileOptions compile(mContext);
        compile.setFileAndLine("bare.js", 1);
        JS::SourceText<mozilla::Utf8Unit> source;
        if (!source.init(mContext, cLoop.c_str(), cLoop.size(), JS::SourceOwnership::Borrowed))
            return;
        mScript.emplace(mContext, JS::Compile(mContext, compile, source));
    }
    ~BareEmbedding()
    {
        mScript.reset();
        if (mGlobal)
            JS::LeaveRealm(mContext, mRealm);
        mGlobal.reset();
        if (mContext)
            JS_DestroyContext(mContext);
    }
    // ns per call.
    double Run()
    {
        if (!mScript || !*mScript)
            return -1;
        JS::RootedScript script(mContext, *mScript);
        JS::RootedValue result(mContext);
        if (!JS_ExecuteScript(mContext, script, &result))
            return -1;
        return LoopNsPerCall();
    }

private:
    JSContext* mContext = nullptr;
    JS::Realm* mRealm = nullptr;
    std::optional<JS::PersistentRootedObject> mGlobal;
    std::optional<JS::PersistentRootedScript> mScript;
};

// The engine's world, its thread and the event manager its timer registers with, for the run.
// The event manager, served in turn as the data model's is; its thread runs only for the last
// benchmark, which hands the engine's operations to it.
class TurnManager : public Cmn_EventManager
{
public:
    TurnManager() { ServeInTurn(true); }
};

struct EngineSetup
{
    EngineSetup()
    {
        if (!gLSFolderFinder.IsInitialized())
            gLSFolderFinder.Init();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        gJS_ScriptEngine.Init(nullptr);
        gJS_ScriptEngine.SetScriptFolders({mFolder.c_str()});
    }
    ~EngineSetup() { std::filesystem::remove_all(mFolder); }
    TurnManager mManager;
    std::string mFolder = ScriptFolder();
};

EngineSetup& Setup()
{
    static EngineSetup sSetup;
    return sSetup;
}

void BoundCallBesideBareEmbedding(benchmark::State& ioState)
{
    KtBench::Pin(false);
    Setup();
    if (!gJS_ScriptEngine.Load("loop.js") || RunEngine() < 0)
    {
        ioState.SkipWithError("the engine did not run the loop");
        return;
    }
    BareEmbedding bare;
    if (bare.Run() < 0)
    {
        ioState.SkipWithError("the bare embedding did not run the loop");
        return;
    }
    KtBench::InterleaveTimed(ioState, RunEngine, [&] { return bare.Run(); });
}
BENCHMARK(BoundCallBesideBareEmbedding)
    ->Iterations(KtBench::Runs(15))
    ->Unit(benchmark::kMillisecond);

// One turn given to a script that hands the baton straight back (Wait's loop).
void BatonHandOver(benchmark::State& ioState)
{
    KtBench::Pin(false);
    Setup();
    if (!gJS_ScriptEngine.Load("yield.js"))
    {
        ioState.SkipWithError("the engine did not load the script");
        return;
    }
    gJS_ScriptEngine.Start();
    for (auto _ : ioState)
        gJS_ScriptEngine.RespondToEvent();
    gJS_ScriptEngine.Stop();
}
BENCHMARK(BatonHandOver)->Iterations(KtBench::Runs(20000))->Unit(benchmark::kMicrosecond);

// Work for the event thread, and the 20 ms tick whose gaps are kept.
class EventThreadWork : public IF_EventHandler
{
public:
    Plt_Waitable GetEventToWaitOn() override { return mRequest.GetHandle(); }
    void RespondToEvent() override
    {
        mWork();
        mDone.SetEvent();
    }
    void Run(void (*inWork)())
    {
        mWork = inWork;
        mRequest.SetEvent();
        mDone.WaitForEvent(Cmn_Thread::kInfinite);
    }

private:
    void (*mWork)() = nullptr;
    IPC_Event mRequest;
    IPC_Event mDone;
};

std::vector<double> sTickGaps;
double sLastTick = 0;
void OnTick(void*)
{
    const double now = Cmn_Time::GetInMillisecondsFloat();
    if (sLastTick > 0)
        sTickGaps.push_back(now - sLastTick);
    sLastTick = now;
}

// The 20 ms tick of the event thread while a script that never ends takes its turns: the
// median and the worst gap between two ticks, in ms (the data model's goal: within 2 periods).
void TickGapUnderEndlessScript(benchmark::State& ioState)
{
    EngineSetup& setup = Setup();
    EventThreadWork work;
    setup.mManager.RegisterHandler(&work);
    IPC_Timer tick(20, &OnTick, nullptr);
    setup.mManager.StartEventThread(Cmn_ThreadPriority());
    work.Run([] { gJS_ScriptEngine.Load("endless.js"); });
    work.Run([] { gJS_ScriptEngine.Start(); });
    for (auto _ : ioState)
        Cmn_Thread::Snooze(100);
    work.Run([] { gJS_ScriptEngine.Stop(); });
    setup.mManager.StopEventThread();
    setup.mManager.WaitForEventThread(Cmn_Thread::kInfinite);
    setup.mManager.UnregisterHandler(&work);
    if (sTickGaps.size() < 2)
    {
        ioState.SkipWithError("the tick did not run");
        return;
    }
    std::vector<double> gaps = sTickGaps;
    std::sort(gaps.begin(), gaps.end());
    ioState.counters["tick_gap_median_ms"] = gaps[gaps.size() / 2];
    ioState.counters["tick_gap_q3_ms"] = gaps[gaps.size() * 3 / 4];
    ioState.counters["tick_gap_worst_ms"] = gaps.back();
    ioState.counters["ticks"] = static_cast<double>(gaps.size());
}
BENCHMARK(TickGapUnderEndlessScript)->Iterations(KtBench::Runs(30))->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The engine's world before SpiderMonkey's end.
    gJS_ScriptEngine.Shutdown();
    return 0;
}
