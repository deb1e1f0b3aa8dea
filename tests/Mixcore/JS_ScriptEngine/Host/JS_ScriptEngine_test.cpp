// The engine host: includes and the file and line of errors, states, the baton under a script
// that never ends, pause and stop, scripts that throw, recurse or allocate without end, and the
// variables carried across a restart.
#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"
#include "Storage/St_Document.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSFixture.h"

#include <filesystem>
#include <string>

namespace
{
using KtJS::EngineFixture;

class JS_ScriptEngineHost : public EngineFixture
{
protected:
    // Each line ends in a newline, so the text pushes whatever follows it down by exactly inCount
    // lines.
    std::string Lines(int inCount, const std::string& inLine = "var x = 1;")
    {
        std::string text;
        for (int i = 0; i < inCount; ++i)
            text += inLine + "\n";
        return text;
    }
    void Include(const std::string& inName, const std::string& inText)
    {
        WriteScript("ScriptIncludes/" + inName, inText);
    }
};

TEST_F(JS_ScriptEngineHost, ErrorsNameTheirFileAndLine)
{
    struct Case
    {
        const char* mWhat;
        std::string mMain;
        std::string mFirstInclude;
        std::string mExpected;
    };
    const std::string twoIncludes = "// #include \"a.js\"\n// #include \"b.js\"\n";
    const Case cases[] = {
        // Compiled line 20 after includes of 10 and 5 lines: line 5 of the main file.
        {"main after includes", twoIncludes + Lines(3) + "undefinedName();\n", Lines(10),
         "Error in main.js at line 5.  undefinedName is not defined"},
        {"first line of an include", twoIncludes + Lines(3), "missing();\n" + Lines(9),
         "Error in a.js at line 0.  missing is not defined"},
        {"a native's wrong count", "Trace(1, 2);\n", Lines(1),
         "Error in main.js at line 0.  Trace - Wrong number of parameters.  Got 2, Expected 1"},
        {"a thrown text", "\n\nthrow 'gone';\n", Lines(1),
         "Error in main.js at line 2.  uncaught exception: gone"},
    };
    Include("b.js", Lines(5));
    for (const Case& test : cases)
    {
        Include("a.js", test.mFirstInclude);
        ASSERT_TRUE(LoadAndRun("main.js", test.mMain)) << test.mWhat;
        EXPECT_EQ(TraceText(), test.mExpected) << test.mWhat;
    }
}

TEST_F(JS_ScriptEngineHost, AnIncludeEntersTheTextOnceAndAMissingOneIsTold)
{
    // c.js comes through both a.js and the main file, and includes itself.
    Include("c.js", "// #include \"c.js\"\nTrace('c');\n");
    Include("a.js", "// #include \"c.js\"\nTrace('a');\n");
    // The directive's word is taken in either case: the upper-case one for gone.js is acted on, as
    // its message below shows.
    WriteScript("main.js", "// #include \"a.js\"\n// #include \"c.js\"\n"
                           "// #INCLUDE \"gone.js\"\n// #include \"../../x.js\"\n"
                           "Trace('main');\n");
    // Loaded by hand because LoadAndRun starts the script at once, and the start empties the trace
    // that holds the load's messages. An include that is missing does not fail the load.
    bool loaded = false;
    OnEventThread([&] { loaded = gJS_ScriptEngine.Load("main.js"); });
    ASSERT_TRUE(loaded);
    // The load tells of what it could not include; the run's own trace starts afresh.
    const std::string told = TraceText();
    EXPECT_NE(
        told.find("ERROR:  Couldn't open script include 'gone.js' in '" + mScripts + "/main.js'."),
        std::string::npos)
        << told;
    // A name that leaves the script folders is not looked for there.
    EXPECT_NE(told.find("Couldn't open script include '../../x.js'"), std::string::npos);
    sMonitor.Clear();
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    // a.js brings in c.js ahead of its own text, so c comes first; its include of itself and the
    // main file's later one add nothing.
    EXPECT_EQ(TraceText(), "c\na\nmain\n");
}

TEST_F(JS_ScriptEngineHost, ACompileErrorRefusesToStart)
{
    WriteScript("bad.js", "var a = ;\n");
    bool loaded = true;
    OnEventThread([&] { loaded = gJS_ScriptEngine.Load("bad.js"); });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(gJS_ScriptEngine.GetState(), eSE_State_Error);
    EXPECT_NE(TraceText().find("Error in bad.js at line 0.  "), std::string::npos);
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    EXPECT_EQ(gJS_ScriptEngine.GetState(), eSE_State_Error);
    EXPECT_FALSE(gJS_ScriptEngine.IsRunning());
    OnEventThread([&] { loaded = gJS_ScriptEngine.Load("not-there.js"); });
    EXPECT_FALSE(loaded);
}

TEST_F(JS_ScriptEngineHost, AnEndlessLoopKeepsTheTickAndStops)
{
    WriteScript("loop.js", "Trace('in');\nwhile (true) {}\n");
    OnEventThread([] { ASSERT_TRUE(gJS_ScriptEngine.Load("loop.js")); });
    uint64_t ticks = 0;
    uint64_t gap = 0;
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    // The loop has begun once it traced; from then on the tick must go on beside it.
    while (TraceText().find("in\n") == std::string::npos)
        OnEventThread([] {});
    // Taking the ticks also resets them, which drops those counted before the loop began.
    TakeTicks(ticks, gap);
    for (int served = 0; served < 200; ++served)
        OnEventThread([] {});
    uint64_t total = 0;
    // Each take resets the count, so the ticks are summed here. Ten ticks of 20 ms need about 200
    // ms; if the script held up the event thread, this loop would not end.
    while (total < 10)
    {
        TakeTicks(ticks, gap);
        total += ticks;
        OnEventThread([] {});
    }
    EXPECT_TRUE(gJS_ScriptEngine.IsRunning());
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
    // Checked without a wait: Stop returns once the script has ended, even one that never gives
    // way by itself.
    EXPECT_FALSE(gJS_ScriptEngine.IsRunning());
    EXPECT_EQ(gJS_ScriptEngine.GetState(), eSE_State_Loaded);
    // It runs again from the start.
    sMonitor.Clear();
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Running));
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
    EXPECT_EQ(gJS_ScriptEngine.GetState(), eSE_State_Loaded);
}

TEST_F(JS_ScriptEngineHost, StartOrLoadWhileAScriptRunsLeavesNothingHalfDone)
{
    WriteScript("loop.js", "Trace('in');\nwhile (true) {}\n");
    OnEventThread([] { ASSERT_TRUE(gJS_ScriptEngine.Load("loop.js")); });
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    while (TraceText().find("in\n") == std::string::npos)
        OnEventThread([] {});
    // A second start leaves the running script as it is.
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    EXPECT_TRUE(gJS_ScriptEngine.IsRunning());
    EXPECT_EQ(TraceText(), "in\n");
    // A load stops it first, then takes the new script.
    ASSERT_TRUE(LoadAndRun("next.js", "Trace('next');\n"));
    EXPECT_EQ(TraceText(), "next\n");
}

TEST_F(JS_ScriptEngineHost, PauseParksTheScriptUntilResume)
{
    WriteScript("count.js", "var n = 0;\nwhile (true) { ++n; }\n");
    OnEventThread([] { ASSERT_TRUE(gJS_ScriptEngine.Load("count.js")); });
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    OnEventThread([] { gJS_ScriptEngine.Pause(); });
    // The test waits for the report instead of relying on Pause to have parked the script by its
    // return, as it does with Stop.
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Paused));
    // WaitFor searches all the states told since the last Clear, and the start tells Running too;
    // without this the wait below could pass before the resume.
    sMonitor.Clear();
    OnEventThread([] { gJS_ScriptEngine.Resume(); });
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Running));
    // A stop while paused ends it too.
    OnEventThread([] { gJS_ScriptEngine.Pause(); });
    // No Clear is needed before this pause, since Paused has not been told since the last one.
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Paused));
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
    EXPECT_EQ(gJS_ScriptEngine.GetState(), eSE_State_Loaded);
}

TEST_F(JS_ScriptEngineHost, RunawayScriptsEndWithAReportAndTheEngineGoesOn)
{
    struct Case
    {
        const char* mScript;
        const char* mExpected;
    };
    const Case cases[] = {
        {"function f(n) { return f(n + 1) + 1; }\nf(0);\n", "too much recursion"},
        {"var a = [];\nwhile (true) a.push({n: a.length});\n", "out of memory"},
        {"var s = 'x';\nwhile (true) s += s;\n", "Error in"},
        {"new Error('plain');\nthrow new TypeError('typed');\n", "at line 1.  typed"},
    };
    for (const Case& test : cases)
    {
        ASSERT_TRUE(LoadAndRun("runaway.js", test.mScript)) << test.mScript;
        EXPECT_NE(TraceText().find(test.mExpected), std::string::npos)
            << test.mScript << ": " << TraceText();
    }
    ASSERT_TRUE(LoadAndRun("after.js", "Trace('still here');\n"));
    EXPECT_EQ(TraceText(), "still here\n");
}

TEST_F(JS_ScriptEngineHost, EachRunBeginsInAFreshWorld)
{
    // The var is hoisted, so typeof gives 'undefined' at the first line of a fresh world; in a
    // world kept from the run before it would give 'object'.
    const char* script = "Trace(typeof leftover);\nvar leftover = new TimeCode(1, 2, 3, 4);\n";
    ASSERT_TRUE(LoadAndRun("fresh.js", script));
    sMonitor.Clear();
    // Started again without a load, so it is the start itself that must provide the new world.
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    EXPECT_EQ(TraceText(), "undefined\n");
}

TEST_F(JS_ScriptEngineHost, ATooLongTraceIsCut)
{
    ASSERT_TRUE(LoadAndRun("long.js", "Trace('y'.repeat(50000));\n"));
    const std::string trace = TraceText();
    const std::string note = "...\nA script attempted to trace a too long string...\n";
    // The note is 53 characters long, which leaves 40905 of the 50000 letters.
    EXPECT_EQ(trace.size(), 40958u);
    EXPECT_EQ(trace.substr(trace.size() - note.size()), note);
    EXPECT_EQ(trace.find_first_not_of('y'), trace.size() - note.size());
}

TEST_F(JS_ScriptEngineHost, TheEditorOfAScriptHeedsTheCaseOfItsExtension)
{
    Plt_RecordingSystemActions desktop;
    WriteScript("lower.js", "Trace(1);\n");
    WriteScript("UPPER.JS", "Trace(1);\n");
    OnEventThread(
        []
        {
            gJS_ScriptEngine.EditScript("lower.js");
            gJS_ScriptEngine.EditScript("UPPER.JS");
            EXPECT_FALSE(gJS_ScriptEngine.EditScript("absent.js"));
            gJS_ScriptEngine.Trace("traced\n");
            gJS_ScriptEngine.ShowTrace();
        });
    std::vector<std::string> requests;
    for (const Plt_RecordingSystemActions::Request& request : desktop.Requests())
        requests.push_back(request.mVerb + " " +
                           std::filesystem::path(request.mFile).filename().string());
    // The lower-case extension gives edit, the upper-case one open, like the trace file.
    EXPECT_EQ(requests,
              (std::vector<std::string>{"edit lower.js", "open UPPER.JS", "open Script.log"}));
}

// Does nothing, so a script may ask for a restart and the test process goes on.
void NoRestart() {}

TEST_F(JS_ScriptEngineHost, VariablesStoredBeforeARestartAreThereAfterIt)
{
    LS_Startel::SetSoftwareRestartCallback(&NoRestart);
    // The script takes two ways: the first run finds no 'gain', stores it and restarts; the
    // resumed run reads 10, skips the block and so does not restart again.
    const char* script = "Trace('gain ' + LoadVar('gain', 'none'));\n"
                         "if (LoadVar('gain', 'none') == 'none') {\n"
                         "  StoreVar('gain', 10); StoreVar('Name', 'a b');\n"
                         "  Restart(false, true);\n"
                         "}\n";
    ASSERT_TRUE(LoadAndRun("resume.js", script));
    EXPECT_EQ(TraceText(), "gain none\n");
    // The next start of the data model.
    sMonitor.Clear();
    // AutoRun loads and starts the script marked by Restart with its variables, and the resumed
    // run adds to the trace, which is why the first line is still there.
    OnEventThread([] { gJS_ScriptEngine.AutoRun(false); });
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    EXPECT_EQ(TraceText(), "gain none\ngain 10\n");
    // Resumed once: the mark and the saved variables are gone.
    sMonitor.Clear();
    OnEventThread([] { gJS_ScriptEngine.AutoRun(false); });
    EXPECT_FALSE(gJS_ScriptEngine.IsRunning());
    Cmn_Registry settings(Cmn_Preferences::Registry, "JavaScript Engine Settings");
    Cmn_String name;
    EXPECT_FALSE(settings.Read("autoRun", name));
}

TEST_F(JS_ScriptEngineHost, TheStateDocumentOfTheFirstVersionOnlyGivesItsVariables)
{
    Cmn_String folder;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, true));
    const std::string state = std::string(folder.c_str()) + "/JS_ScriptEngine.State";
    // Both versions resume the script, so each trace has two lines; the variable saved as 'old'
    // comes through for version 1 and is passed over for version 2.
    for (const auto& [version, expected] :
         {std::pair<int32_t, const char*>{1, "v none\nv old\n"}, {2, "v none\nv none\n"}})
    {
        ASSERT_TRUE(LoadAndRun("state.js", "Trace('v ' + LoadVar('v', 'none'));\n"));
        // No name is given, yet the script loaded last is what gets marked: the test with cut.js
        // reads that name back from the settings.
        OnEventThread([] { gJS_ScriptEngine.SetAutoRun(nullptr); });
        // The document as a console of that version would have saved it.
        St_Document document(Cmn_String("State"));
        document.SetPath(state.c_str());
        document.GetDescription().ProvideElement<St_Int32>("Version")->mValue = version;
        // The variables lie in a row: a 32-bit count, then name and value, each with its closing
        // zero. Here that is 4 + 2 + 4 = 10 bytes, well within the 32 reserved.
        St_Serial* variables = document.GetDocument().ProvideElement<St_Serial>("Local Variables");
        const int32_t count = 1;
        variables->Reserve(32);
        variables->Write(&count, sizeof count);
        variables->Write("v", 2);
        variables->Write("old", 4);
        St_SaveParameters parameters;
        ASSERT_EQ(document.ImmediateSave(&parameters), eSTResult_Success);
        sMonitor.Clear();
        OnEventThread([] { gJS_ScriptEngine.AutoRun(false); });
        ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
        // The resumed run appends to the trace; the document is read once.
        EXPECT_EQ(TraceText(), expected) << version;
        // The document goes even when its version is not accepted, so it cannot be met again.
        EXPECT_FALSE(std::filesystem::exists(state)) << version;
    }
}

TEST_F(JS_ScriptEngineHost, VariablesThatCannotBeReadLeaveTheResumeUndone)
{
    Cmn_String folder;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, true));
    const std::string state = std::string(folder.c_str()) + "/JS_ScriptEngine.State";
    ASSERT_TRUE(LoadAndRun("cut.js", "Trace('ran');\n"));
    OnEventThread([] { gJS_ScriptEngine.SetAutoRun(nullptr); });
    // Three variables announced, one written.
    St_Document document(Cmn_String("State"));
    document.SetPath(state.c_str());
    document.GetDescription().ProvideElement<St_Int32>("Version")->mValue = 1;
    St_Serial* variables = document.GetDocument().ProvideElement<St_Serial>("Local Variables");
    // The reader is promised three pairs and finds the data at its end after the first, so the
    // whole resume is given up and not done with one variable.
    const int32_t count = 3;
    variables->Reserve(32);
    variables->Write(&count, sizeof count);
    variables->Write("v", 2);
    variables->Write("old", 4);
    St_SaveParameters parameters;
    ASSERT_EQ(document.ImmediateSave(&parameters), eSTResult_Success);
    sMonitor.Clear();
    OnEventThread([] { gJS_ScriptEngine.AutoRun(false); });
    EXPECT_FALSE(gJS_ScriptEngine.IsRunning());
    // No state was reported at all since Clear, so the script was not even begun.
    EXPECT_TRUE(sMonitor.Told().empty());
    // Both stay for a look.
    EXPECT_TRUE(std::filesystem::exists(state));
    Cmn_Registry settings(Cmn_Preferences::Registry, "JavaScript Engine Settings");
    Cmn_String name;
    EXPECT_TRUE(settings.Read("autoRun", name));
    EXPECT_STREQ(name.c_str(), "cut.js");
    // The mark and the document outlive the test, and a later AutoRun in the same home would pick
    // them up.
    settings.Delete("autoRun");
    std::filesystem::remove(state);
}

TEST_F(JS_ScriptEngineHost, WithThePKeyHeldAResumedScriptIsLoadedNotStarted)
{
    // The P key held: loaded, not started.
    ASSERT_TRUE(LoadAndRun("plain.js", "Trace('v ' + LoadVar('v', 'none'));\n"));
    OnEventThread([] { gJS_ScriptEngine.SetAutoRun(nullptr); });
    // The flag holds back the start alone; the marked script is still loaded.
    OnEventThread([] { gJS_ScriptEngine.AutoRun(true); });
    EXPECT_EQ(gJS_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_FALSE(gJS_ScriptEngine.IsRunning());
    // Another script loaded instead runs as a new one, with a trace of its own.
    ASSERT_TRUE(LoadAndRun("other.js", "Trace('fresh');\n"));
    // A resumed run would add to the trace of plain.js, so the lone line shows that the pending
    // resume does not pass to another script.
    EXPECT_EQ(TraceText(), "fresh\n");
}
} // namespace
