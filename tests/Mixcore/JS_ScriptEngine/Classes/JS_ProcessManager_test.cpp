// ProcessManager: the plug-in host's figures with no host and with this process as the host, a
// stop that ends a measurement, and the text preferences.
#include "IPC/IPC_SingletonProcess.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSFixture.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <atomic>
#include <thread>

namespace
{
using JS_ProcessManager = KtJS::EngineFixture;

// With no IPC_SingletonProcess alive in the test, the script's four calls still answer: three
// zeros and false. The load call is given a huge argument, so a zero here also shows that it
// returns before measuring.
TEST_F(JS_ProcessManager, WithoutAHostEveryFigureIsZeroAtOnce)
{
    // A measurement that waited would outlast the test.
    ASSERT_TRUE(LoadAndRun("nohost.js", "var p = new ProcessManager();\n"
                                        "Trace([p.GetPHCPULoad(100000000),\n"
                                        "       p.GetPHMemoryUsage('CurrentMemory'),\n"
                                        "       p.GetGDICount(), p.GetIsXPEmbedded()]);\n"));
    EXPECT_EQ(TraceText(), "0,0,0,false\n");
}

TEST_F(JS_ProcessManager, TheHostsLoadAndMemoryAreItsOwn)
{
    // This process plays the host, with a thread that keeps a processor busy meanwhile.
    IPC_SingletonProcess host("Kestro Process Palisk");
    // An atomic flag lets the loop in the other thread see the change made here; with a plain bool
    // that would be a data race, and the loop might never end.
    std::atomic<bool> spin{true};
    std::thread busy(
        [&]
        {
            while (spin)
            {
            }
        });
    // The order of the reads makes the comparisons hold: a peak read after the current figure
    // can't be lower than it, and a later peak can't fall below an earlier one. The mixed
    // spellings show that case doesn't matter.
    ASSERT_TRUE(LoadAndRun("host.js",
                           "var p = new ProcessManager();\n"
                           "var load = p.GetPHCPULoad(1000);\n"
                           "var now = p.GetPHMemoryUsage('CurrentMemory');\n"
                           "var peak = p.GetPHMemoryUsage('PeakMemory');\n"
                           "var later = p.GetPHMemoryUsage('peakmemory');\n"
                           "Trace([load > 0 && load <= 100, now > 0, peak >= now, later >= peak,\n"
                           "       p.GetPHMemoryUsage('CURRENTPAGEFILE') > 0,\n"
                           "       p.GetPHMemoryUsage('PeakPageFile') > 0]);\n"
                           "Trace(p.GetPHMemoryUsage('Peak'));\n"));
    // The flag has to be cleared before the join, which would otherwise wait forever on the loop.
    spin = false;
    busy.join();
    // An unknown figure name writes its message without a line end and yields 0, so the outer
    // Trace puts that 0 right behind the message.
    EXPECT_EQ(TraceText(), "true,true,true,true,true,true\nBad parameter, 'Peak'.0\n");
}

TEST_F(JS_ProcessManager, AStopEndsAMeasurement)
{
    IPC_SingletonProcess host("Kestro Process Palisk");
    // The first Trace tells the test that the script has got as far as the measurement; the last
    // one must never show up.
    WriteScript("long.js", "Trace('measuring');\n"
                           "new ProcessManager().GetPHCPULoad(100000000);\n"
                           "Trace('after');\n");
    bool loaded = false;
    OnEventThread([&] { loaded = gJS_ScriptEngine.Load("long.js"); });
    ASSERT_TRUE(loaded);
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    // A stop before this text appears could end the script ahead of the measurement and prove
    // nothing about it.
    ASSERT_TRUE(Kt::WaitUntil([&] { return TraceText() == "measuring\n"; }, 60000));
    // Stop returns once the script has ended.
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
    EXPECT_FALSE(gJS_ScriptEngine.IsRunning());
    EXPECT_EQ(TraceText(), "measuring\n");
}

TEST_F(JS_ProcessManager, PreferencesAreTextValues)
{
    // A missing preference gives a message and an empty string, which the brackets make visible.
    // CheckParamImage with its three arguments returns undefined.
    ASSERT_TRUE(LoadAndRun("prefs.js", "var p = new ProcessManager();\n"
                                       "p.SetPreference('Kt Script Pref', 'a value');\n"
                                       "Trace(p.GetPreference('Kt Script Pref'));\n"
                                       "Trace('[' + p.GetPreference('Kt Missing Pref') + ']');\n"
                                       "Trace(typeof p.CheckParamImage(1, 'x', true));\n"));
    EXPECT_EQ(TraceText(),
              "a value\nCould not read preference 'Kt Missing Pref'.\n[]\nundefined\n");
    Cmn_String stored;
    // Reading the same key without the script shows that the value went into the registry
    // preferences, not just into the ProcessManager object.
    ASSERT_TRUE(Cmn_Preferences::Registry.Read("Kt Script Pref", stored));
    EXPECT_STREQ(stored.c_str(), "a value");
}

TEST_F(JS_ProcessManager, WrongCountsEndTheScript)
{
    // Each pair holds a call and the part of the message that follows the class name.
    const char* const cases[][2] = {
        {"GetPHCPULoad()", "GetPHCPULoad - Wrong number of parameters.  Got 0, Expected 1"},
        {"GetPHMemoryUsage()", "GetPHMemoryUsage - Wrong number of parameters.  Got 0, Expected 1"},
        {"SetPreference('a')", "SetPreference - Wrong number of parameters.  Got 1, Expected 2"},
        {"GetPreference()", "GetPreference - Wrong number of parameters.  Got 0, Expected 1"},
        {"CheckParamImage(1, 2)",
         "CheckParamImage - Wrong number of parameters.  Got 2, Expected 3"},
    };
    for (const auto& test : cases)
    {
        ASSERT_TRUE(LoadAndRun("count.js", std::string("new ProcessManager().") + test[0] +
                                               ";\nTrace('after');\n"));
        EXPECT_EQ(TraceText(),
                  std::string("Error in count.js at line 0.  ProcessManager::") + test[1]);
    }
}
} // namespace
