// The global functions: wrong argument counts, the variables' names, Wait, Ask with its labels
// and its time limit, and TraceTo.
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_MessageBox.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSFixture.h"

#include <string>
#include <thread>

namespace
{
using KtJS::EngineFixture;
using JS_GlobalFunctions = EngineFixture;

TEST_F(JS_GlobalFunctions, AWrongCountEndsTheScriptWithItsText)
{
    struct Case
    {
        const char* mCall;
        const char* mText;
    };
    const Case cases[] = {
        {"Trace()", "Trace - Wrong number of parameters.  Got 0, Expected 1"},
        {"StoreVar('a')", "StoreVar - Wrong number of parameters.  Got 1, Expected 2"},
        {"LoadVar('a', 1, 2)", "LoadVar - Wrong number of parameters.  Got 3, Expected 2"},
        {"Restart(true)", "Restart - Wrong number of parameters.  Got 1, Expected 2"},
        {"Ask('t', 'm')", "Ask - Wrong number of parameters.  Got 2, Expected 3 to 6"},
        {"TraceTo('x.log')", "TraceTo - Wrong number of parameters.  Got 1, Expected 2"},
    };
    for (const Case& test : cases)
    {
        ASSERT_TRUE(LoadAndRun("count.js", std::string(test.mCall) + ";\nTrace('after');\n"));
        EXPECT_EQ(TraceText(), std::string("Error in count.js at line 0.  ") + test.mText)
            << test.mCall;
    }
    // Wait ends the script without a word.
    ASSERT_TRUE(LoadAndRun("wait.js", "Wait(1, 2);\nTrace('after');\n"));
    EXPECT_EQ(TraceText(), "");
}

TEST_F(JS_GlobalFunctions, AFunctionWithoutAResultGivesUndefined)
{
    // Not the function itself, which is what the call's result slot holds until it is set.
    ASSERT_TRUE(LoadAndRun("none.js", "Trace(typeof Trace('x') + ' ' + StoreVar('a', 'b'));\n"));
    // The inner Trace runs while the outer one's argument is still being built, so 'x' comes
    // first.
    EXPECT_EQ(TraceText(), "x\nundefined undefined\n");
}

TEST_F(JS_GlobalFunctions, VariablesAreTextAndTheirNamesHeedCase)
{
    ASSERT_TRUE(LoadAndRun("vars.js",
                           "StoreVar('gain', 10);\n"
                           "Trace(LoadVar('gain', 'd') + ' ' + typeof LoadVar('gain', 0));\n"
                           "Trace(LoadVar('Gain', 'd'));\n"
                           "Trace(LoadVar('never', 'd') + LoadVar('never', 'e'));\n"
                           "Trace(null); Trace({toString() { throw 1; }});\n"));
    // The number 10 comes back as text, and 'Gain' misses 'gain' and yields its default. A
    // toString that throws costs the trace an empty line, not an error text.
    EXPECT_EQ(TraceText(), "10 string\nd\nde\nnull\n\n");
    // A new run starts without them.
    ASSERT_TRUE(LoadAndRun("again.js", "Trace(LoadVar('gain', 'gone'));\n"));
    EXPECT_EQ(TraceText(), "gone\n");
}

TEST_F(JS_GlobalFunctions, WaitLastsItsTimeAndAStopEndsIt)
{
    for (const char* none : {"Wait(0);", "Wait(-5);", "Wait('x');"})
    {
        ASSERT_TRUE(LoadAndRun("now.js", std::string(none) + "\nTrace('done');\n"));
        EXPECT_EQ(TraceText(), "done\n") << none;
    }
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    ASSERT_TRUE(LoadAndRun("wait.js", "Wait(250);\nTrace('done');\n"));
    EXPECT_GE(Cmn_Time::GetInMilliseconds() - start, 250u);
    EXPECT_EQ(TraceText(), "done\n");
    // While a long wait runs, the event thread serves its work; a stop ends the script.
    WriteScript("long.js", "Trace('waiting');\nWait(600000);\nTrace('never');\n");
    OnEventThread([] { ASSERT_TRUE(gJS_ScriptEngine.Load("long.js")); });
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    // Each empty call is a round trip through the event thread, so this poll also needs that
    // thread to be free while the script waits.
    while (TraceText().find("waiting") == std::string::npos)
        OnEventThread([] {});
    // The trace is read right after Stop with no wait for a state, so the script must have ended
    // by the time Stop returns; its own wait would last ten minutes.
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
    EXPECT_EQ(TraceText(), "waiting\n");
}

class JS_GlobalAsk : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        mPrevious = Plt_SetMessageBoxBackend(&mBox);
    }
    void TearDown() override
    {
        // The base goes first because it stops the script, which may still be held in a box. Then
        // the earlier backend is put back, before mBox is destroyed with the fixture.
        EngineFixture::TearDown();
        Plt_SetMessageBoxBackend(mPrevious);
    }
    // Returns while the script still runs, unlike LoadAndRun, because a held box needs the test to
    // press it. Clear stands between load and start so that a state told by the load is not taken
    // for the end of the run.
    void StartScript(const std::string& inText)
    {
        WriteScript("ask.js", inText);
        OnEventThread([] { ASSERT_TRUE(gJS_ScriptEngine.Load("ask.js")); });
        sMonitor.Clear();
        OnEventThread([] { gJS_ScriptEngine.Start(); });
    }
    Plt_ScriptedMessageBox mBox;
    Plt_MessageBoxBackend* mPrevious = nullptr;
};

TEST_F(JS_GlobalAsk, TheAnswerIsTheLabelOfThePressedButton)
{
    struct Case
    {
        const char* mLabels;
        int mButton;
        uint32_t mStyle;
        const char* mAnswer;
    };
    const Case cases[] = {
        {"", 0, 0, ""},
        {", 'Go', 'Wait'", 1, 4, "Wait"},
        {", 'Go'", 0, 4, "Go"},
        {", 'Stop', 'Again', 'Skip'", 2, 2, "Skip"},
    };
    for (const Case& test : cases)
    {
        mBox.QueueAnswer(Plt_ScriptedMessageBox::kHold);
        // The second case becomes Ask('Title', 'Go on?', 0, 'Go', 'Wait'), where button 1, counted
        // from zero, answers 'Wait'. The brackets make the empty answer of the first case visible
        // as [].
        StartScript(std::string("Trace('[' + Ask('Title', 'Go on?', 0") + test.mLabels +
                    ") + ']');\n");
        ASSERT_TRUE(mBox.WaitUntilHeld(30000)) << test.mLabels;
        // The mask keeps the low four bits and bit 0x40000, so other flags may differ; for a style
        // of 4 the result must be 0x40004.
        EXPECT_EQ(mBox.GetShown().back().mFlags & 0x4000Fu, 0x40000u | test.mStyle);
        ASSERT_TRUE(mBox.Press(test.mButton));
        ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
        EXPECT_EQ(TraceText(), std::string("[") + test.mAnswer + "]\n") << test.mLabels;
    }
}

TEST_F(JS_GlobalAsk, ATimeLimitOrAStopClosesTheBox)
{
    mBox.QueueAnswer(Plt_ScriptedMessageBox::kHold);
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    StartScript("Trace('[' + Ask('T', 'Still there?', 1, 'Yes', 'No') + ']');\n");
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    // The limit is given in seconds: 1 must hold the box for at least 1000 ms, counted from before
    // the load. Running out gives the empty answer, and the script goes on.
    EXPECT_GE(Cmn_Time::GetInMilliseconds() - start, 1000u);
    EXPECT_EQ(TraceText(), "[]\n");
    EXPECT_FALSE(mBox.Press(0));

    mBox.QueueAnswer(Plt_ScriptedMessageBox::kHold);
    StartScript("Ask('T', 'Forever?', 0, 'Yes', 'No');\nTrace('never');\n");
    ASSERT_TRUE(mBox.WaitUntilHeld(30000));
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
    EXPECT_EQ(TraceText(), "");
    EXPECT_FALSE(mBox.Press(0));
}

TEST_F(JS_GlobalFunctions, TraceToChoosesAFileOfTheLogFolder)
{
    ASSERT_TRUE(LoadAndRun("to.js", "TraceTo('Other.log', false);\nTrace('one');\n"
                                    "TraceTo('other.LOG', true);\nTrace('two');\n"
                                    "TraceTo('../escape.log', false);\n"));
    // Both spellings lead to one file: false empties it, true appends, so 'two' follows 'one'. The
    // refused name leaves the trace where it was, which is why its message lands here too.
    EXPECT_EQ(TraceText("Other.log"),
              "one\ntwo\nTraceTo: the trace file '../escape.log' is not a file name of the log "
              "folder.\n");
    ASSERT_TRUE(LoadAndRun("to.js", "TraceTo('Other.log', false);\nTrace('three');\n"));
    EXPECT_EQ(TraceText("Other.log"), "three\n");
    // The next plain start goes back to an emptied "Script.log".
    ASSERT_TRUE(LoadAndRun("plain.js", "Trace('plain');\n"));
    EXPECT_EQ(TraceText(), "plain\n");
}
} // namespace
