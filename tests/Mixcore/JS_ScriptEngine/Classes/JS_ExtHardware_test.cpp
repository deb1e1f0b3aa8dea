// ExtHardware: input kinds to console inputs, stage switches, and the kinds it does not know.
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

#include <vector>

namespace
{
using JS_ExtHardware = KtJS::ConsoleFixture;

// Scripts set and read input gains by kind and number, and switch the phantom power and pads of
// the stage inputs. The tests compare the traced text and then look at the console's own controls,
// where the kinds share one run of input numbers.
TEST_F(JS_ExtHardware, AKindAndNumberReachOneConsoleInput)
{
    EXPECT_EQ(Run("var h = new ExtHardware();\n"
                  "h.SetInputGain('Stage 1', 3, 20); h.SetInputGain('stage-2', 1, 10);\n"
                  "h.SetInputGain('FOH Talk', 1, 5); h.SetInputGain('fohaes', 8, 7);\n"
                  "Trace([h.GetInputGain('stage1', 3), h.GetInputGain('foh', 1),\n"
                  // Beyond its count a kind reaches the next kind's inputs.
                  "       h.GetInputGain('fohtalk', 2) == h.GetInputGain('fohcom', 1)]);\n"),
              "20,5,true\n");
    // Gains are stored times ten, so 20 becomes 200. Stage 2 follows the 48 inputs of stage 1, so
    // its first is input 49, and 'FOH Talk' 1 is input 97, the one that 'foh' 1 reads too.
    EXPECT_EQ(mConsole->GetNthInputGainControl(3)->GetValue(), 200);
    EXPECT_EQ(mConsole->GetNthInputGainControl(49)->GetValue(), 100);
    EXPECT_EQ(mConsole->GetNthInputGainControl(97)->GetValue(), 50);
    EXPECT_EQ(mConsole->GetNthInputGainControl(129)->GetValue(), 70);
}

TEST_F(JS_ExtHardware, UnknownKindsAndInputsAreTracedAndChangeNothing)
{
    // The gains of the whole input range are kept, so a refused call that hit some other input
    // would be noticed.
    std::vector<int32_t> before;
    for (int32_t input = 1; input <= cMaxNumberInputs; ++input)
        before.push_back(mConsole->GetNthInputGainControl(input)->GetValue());
    // The messages carry no line end and the script goes on after them. Input 33 is one past the
    // 32 of 'fohtrackmill', and reading an unknown kind gives 0.
    EXPECT_EQ(Run("var h = new ExtHardware();\n"
                  "h.SetInputGain('stage3', 1, 10); h.SetInputGain('fohtrackmill', 33, 10);\n"
                  "h.SetInputGain('stage1', 0, 10);\n"
                  "Trace(h.GetInputGain('mic', 1));\n"),
              "Invalid input type: 'stage3'"
              "Invalid inputNum '33' for type 'fohtrackmill'."
              "Invalid inputNum '0' for type 'stage1'."
              "Invalid input type: 'mic'0\n");
    for (int32_t input = 1; input <= cMaxNumberInputs; ++input)
        EXPECT_EQ(mConsole->GetNthInputGainControl(input)->GetValue(), before[input - 1]) << input;
}

TEST_F(JS_ExtHardware, StageSwitchesTakeAnyNonZeroAsOn)
{
    // Switched on beforehand, so that SetStagePad(96, 0) has something to switch off.
    mConsole->mPads[95].SetValue(true);
    EXPECT_EQ(Run("var h = new ExtHardware();\n"
                  "h.SetStage48V(5, 2); h.SetStage48V(6, 1); h.SetStage48V(6, 0);\n"
                  "h.SetStagePad(96, 0); h.SetStagePad(1, -1); h.SetStage48V(97, 1);\n"
                  "Trace([h.GetStage48V(5), h.GetStage48V(6), h.GetStagePad(1),\n"
                  "       h.GetStagePad(96), h.GetStagePad(0)]);\n"),
              "Invalid stage input '97'.Invalid stage input '0'.true,false,true,false,false\n");
    // Stage input 5 is index 4 in the console's arrays.
    EXPECT_TRUE(mConsole->mPhantomPowers[4].GetValue());
    EXPECT_FALSE(mConsole->mPhantomPowers[5].GetValue());
    EXPECT_TRUE(mConsole->mPads[0].GetValue());
    EXPECT_FALSE(mConsole->mPads[95].GetValue());
}

TEST_F(JS_ExtHardware, TheKindsAndTheirCounts)
{
    // 'foh' is in the list of kinds but has no count of its own: it gives -1 and a message, which
    // comes first because map finishes before Trace writes.
    EXPECT_EQ(Run("var h = new ExtHardware();\n"
                  "var kinds = h.GetInputTypeArray();\n"
                  "Trace(kinds.map(function (k) { return k + '=' + h.GetNumInputsOfType(k); }));\n"
                  "Trace(h.GetNumInputsOfType('FOH Track-mill'));\n"),
              "Invalid input type: 'foh'"
              "stage1=48,stage2=48,foh=-1,foh2track=4,fohtalk=1,fohcom=1,fohanalog=16,"
              "fohaes=8,fohtrackmill=32\n32\n");
}

TEST_F(JS_ExtHardware, WrongCountsEndTheScript)
{
    const char* const cases[][2] = {
        {"SetInputGain('stage1', 1)", "SetInputGain - Wrong number of parameters.  Got 2, "
                                      "Expected 3"},
        {"GetInputGain('stage1')", "GetInputGain - Wrong number of parameters.  Got 1, Expected 2"},
        {"SetStage48V(1)", "SetStage48V - Wrong number of parameters.  Got 1, Expected 2"},
        {"GetStagePad()", "GetStagePad - Wrong number of parameters.  Got 0, Expected 1"},
        {"GetNumInputsOfType()",
         "GetNumInputsOfType - Wrong number of parameters.  Got 0, Expected 1"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Run(std::string("new ExtHardware().") + test[0] + ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 0.  ExtHardware::") + test[1]);
}
} // namespace
