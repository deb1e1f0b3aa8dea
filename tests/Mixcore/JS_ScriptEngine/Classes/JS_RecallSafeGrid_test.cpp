// RecallSafeGrid: scope names and strip keywords to grid bits, the console-wide off switch and a
// strip's own safe switch, the scopes each kind of strip has, and what it refuses.
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

namespace
{
using JS_RecallSafeGrid = KtJS::ConsoleFixture;

// Strip indexes count from 0, so index 4 is the strip that scripts call input 5.
const DM_StripType kChannel5(eStripType_Input_MicLine, 4);

// Counts the set bits over every strip and scope, so a test can show that no bit was set beside
// the expected ones.
uint32_t SetBits(const DM_SnapshotRecallSafe& inGrid)
{
    uint32_t count = 0;
    for (uint32_t bit = 0; bit < cMaxNumberStrips * eRecallSafeDataScope_TotalNumber; ++bit)
        count += inGrid.Get(bit) ? 1 : 0;
    return count;
}

// The names are written with other case, with spaces and with hyphens, and still reach the same
// scope and strip. The grid is then read from the console itself, not through the script class.
TEST_F(JS_RecallSafeGrid, ABitSetByNameIsTheConsolesBit)
{
    EXPECT_EQ(
        Run("var g = new RecallSafeGrid();\n"
            "g.SetRecallSafe('Fader', 'input', 5, true);\n"
            "g.SetRecallSafe('Aux Mon', 'FX Return', 2, true);\n"
            "g.SetRecallSafe('aux-mon', 'fx-return', 3, true);\n"
            "g.SetRecallSafe('HPF', 'AUX', 16, true);\n"
            "Trace([g.GetRecallSafe('fader', 'Input', 5), g.GetRecallSafe('Fader', 'input', 6),\n"
            "       g.GetRecallSafe('HPF', 'aux', 16), g.GetRecallSafe('AUXMON', 'fxreturn', "
            "3)]);\n"),
        "true,false,true,true\n");
    const DM_SnapshotRecallSafe grid = mConsole->mRecallSafe[0].GetValue();
    EXPECT_TRUE(grid.IsSafe(eRecallSafeDataScope_Fader, kChannel5));
    EXPECT_TRUE(
        grid.IsSafe(eRecallSafeDataScope_AuxMon, DM_StripType(eStripType_Input_FXReturn, 1)));
    EXPECT_TRUE(grid.IsSafe(eRecallSafeDataScope_HPF, DM_StripType(eStripType_Output_Aux, 15)));
    // Four calls set four different bits: Fader for input 5, AuxMon for FX returns 2 and 3, and
    // HPF for aux 16.
    EXPECT_EQ(SetBits(grid), 4u);

    // Off console-wide, only a strip's own safe switch keeps it safe.
    mConsole->mRecallSafeOn.SetValue(true);
    // Index 5 is input 6, which has no bit in the grid. It reads safe through its own switch,
    // while input 5, whose Fader bit was set above, now reads false.
    mConsole->mStrips.mMicLineStrips[5].mIsAutoIsolated.SetValue(true);
    EXPECT_EQ(Run("var g = new RecallSafeGrid();\n"
                  "Trace([g.GetRecallSafe('Fader', 'input', 5), g.GetRecallSafe('Mute', 'input', "
                  "6)]);\n"),
              "false,true\n");
}

TEST_F(JS_RecallSafeGrid, TheScopesEachKindOfStripHas)
{
    // The same script runs under two configurations. Under the second, a group loses Pan and gains
    // ChSends; the answers for vca, input and aux stay as they were.
    const char* const script = "var g = new RecallSafeGrid();\n"
                               "Trace([g.IsRecallSafable('Members', 'vca'),\n"
                               "       g.IsRecallSafable('Members', 'input'),\n"
                               "       g.IsRecallSafable('Pan', 'group'),\n"
                               "       g.IsRecallSafable('ChSends', 'group'),\n"
                               "       g.IsRecallSafable('ChSends', 'aux')]);\n";
    EXPECT_EQ(Run(script), "true,false,true,false,true\n");
    Configure(2);
    EXPECT_EQ(Run(script), "true,false,false,true,true\n");
}

TEST_F(JS_RecallSafeGrid, UnknownNamesAndStripsChangeNothing)
{
    // The refusals cover an unknown scope, an unknown strip name and numbers on both sides of the
    // range: 9 is too high for a group or a vca, 0 too low for the mains. Each gives a message and
    // the script goes on, with false for the reads. Some messages have no line end, so the
    // expected text runs together.
    EXPECT_EQ(Run("var g = new RecallSafeGrid();\n"
                  "g.SetRecallSafe('Faders', 'input', 1, true);\n"
                  "g.SetRecallSafe('Fader', 'channel', 1, true);\n"
                  "g.SetRecallSafe('Fader', 'group', 9, true);\n"
                  "g.SetRecallSafe('Fader', 'mains', 0, true);\n"
                  "Trace([g.GetRecallSafe('Mix', 'vca', 9), g.IsRecallSafable('EQ', 'bus')]);\n"),
              "Invalid recall safe data scope name: 'Faders'"
              "JS_RecallSafeGrid::GetStripTypeByName: The parameter \"channel\" isn't valid.\n"
              "Invalid strip number '9' for type 'group'."
              "Invalid strip number '0' for type 'mains'."
              "Invalid strip number '9' for type 'vca'."
              "JS_RecallSafeGrid::GetStripTypeByName: The parameter \"bus\" isn't valid.\n"
              "false,false\n");
    // The grid is counted as a whole because a refused name or number might otherwise have set a
    // bit of some other strip.
    EXPECT_EQ(SetBits(mConsole->mRecallSafe[0].GetValue()), 0u);
}

// The 22 scopes and 8 strip types give 176 pairs, and each one reads back as set. SetRecallSafe
// therefore also stores pairs that IsRecallSafable denies, such as Members for an input.
TEST_F(JS_RecallSafeGrid, TheListsNameWhatTheLookupsTake)
{
    // Every listed name goes back into the lookups as it is.
    EXPECT_EQ(Run("var g = new RecallSafeGrid();\n"
                  "var scopes = g.GetRecallSafeTypeArray(), types = g.GetStripTypeArray();\n"
                  "Trace(scopes); Trace(types);\n"
                  "var n = 0;\n"
                  "scopes.forEach(function (s) { types.forEach(function (t) {\n"
                  "  g.SetRecallSafe(s, t, 1, true); if (g.GetRecallSafe(s, t, 1)) ++n; }); });\n"
                  "Trace(n);\n"),
              "Pre,EQIn,EQ,AuxMon,AuxFX,Pan,Fader,Mute,Members,Name,Bus,In,Out,HW,Mix,HPF,Delay,"
              "GateIn,Gate,CompIn,Comp,ChSends\n"
              "input,fxreturn,aux,group,matrix,zk,mains,vca\n176\n");
}

TEST_F(JS_RecallSafeGrid, WrongCountsEndTheScript)
{
    const char* const cases[][2] = {
        {"SetRecallSafe('Fader', 'input', 1)",
         "SetRecallSafe - Wrong number of parameters.  Got 3, Expected 4"},
        {"GetRecallSafe('Fader', 'input')",
         "GetRecallSafe - Wrong number of parameters.  Got 2, Expected 3"},
        {"IsRecallSafable('Fader')",
         "IsRecallSafable - Wrong number of parameters.  Got 1, Expected 2"},
    };
    // Every case runs in a script of its own, since the wrong count ends it before the Trace on
    // the second line.
    for (const auto& test : cases)
        EXPECT_EQ(Run(std::string("new RecallSafeGrid().") + test[0] + ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 0.  RecallSafeGrid::") + test[1]);
}
} // namespace
