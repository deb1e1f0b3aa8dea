// GEQ: whole dB in, tenths in the console, and the EQ numbers and bands it refuses.
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

#include <climits>

namespace
{
using JS_GEQ = KtJS::ConsoleFixture;

// Script numbers count from 1 and the console's arrays from 0, so GEQ(5) is m31BandEQs[4] and band
// 3 is mBandGains[2]. A gain is multiplied by ten on its way in: -6 is stored as -60.
TEST_F(JS_GEQ, GainsAreWholeDBOverTheConsolesTenths)
{
    DM_31BandEQ& eq = mConsole->m31BandEQs[4];
    // -35 tenths is -3.5 dB, which the script must read as -3: the getter cuts toward zero and
    // doesn't round down to -4.
    eq.mBandGains[0].SetValue(-35);
    EXPECT_EQ(Run("var g = new GEQ(5);\n"
                  "g.SetOutputGain(-6); g.SetBandGain(3, 4); g.SetInCircuit(true);\n"
                  "Trace([g.GetOutputGain(), g.GetBandGain(3), g.GetBandGain(1),\n"
                  "       g.GetInCircuit()]);\n"),
              "-6,4,-3,true\n");
    EXPECT_EQ(eq.mOutputTrim.GetValue(), -60);
    EXPECT_EQ(eq.mBandGains[2].GetValue(), 40);
    EXPECT_TRUE(eq.mInCircuit.GetValue());
    // Only the fifth EQ changed.
    EXPECT_EQ(mConsole->m31BandEQs[5].mOutputTrim.GetValue(), 0);
}

// Ten times 300000000 is 3000000000, more than an int32_t holds. Wrapped to 32 bits it would be
// -1294967296 and end at the minimum, so expecting the maximum shows that the sign survives the
// conversion.
TEST_F(JS_GEQ, AGainTooLargeForTenthsIsHeldToTheControlsRange)
{
    Run("var g = new GEQ(1); g.SetOutputGain(300000000); g.SetBandGain(31, -300000000);\n");
    const DM_31BandEQ& eq = mConsole->m31BandEQs[0];
    EXPECT_EQ(eq.mOutputTrim.GetValue(), eq.mOutputTrim.mMaximum);
    EXPECT_EQ(eq.mBandGains[30].GetValue(), eq.mBandGains[30].mMinimum);
}

// A refused call traces its message and the script goes on; refused getters return 0. The last
// Trace prints after both getter messages because its argument is evaluated first.
TEST_F(JS_GEQ, NumbersAndBandsOutsideTheConsoleChangeNothing)
{
    EXPECT_EQ(Run("new GEQ(0).SetOutputGain(3); new GEQ(25).SetInCircuit(true);\n"
                  "var g = new GEQ(2); g.SetBandGain(0, 3); g.SetBandGain(32, 3);\n"
                  "Trace(new GEQ(0).GetOutputGain() + ' ' + g.GetBandGain(32));\n"),
              "GEQ::SetOutputGain: Invalid graphic EQ number '0'.\n"
              "GEQ::SetInCircuit: Invalid graphic EQ number '25'.\n"
              "GEQ::SetBandGain: Invalid band '0'.\n"
              "GEQ::SetBandGain: Invalid band '32'.\n"
              "GEQ::GetOutputGain: Invalid graphic EQ number '0'.\n"
              "GEQ::GetBandGain: Invalid band '32'.\n"
              "0 0\n");
    for (const DM_31BandEQ& eq : mConsole->m31BandEQs)
    {
        EXPECT_EQ(eq.mOutputTrim.GetValue(), 0);
        EXPECT_FALSE(eq.mInCircuit.GetValue());
        for (const auto& band : eq.mBandGains)
            EXPECT_EQ(band.GetValue(), 0);
    }
}

TEST_F(JS_GEQ, WrongCountsEndTheScript)
{
    // A wrong count, too few or too many, stops the script, so 'after' is missing from the
    // expected text.
    const char* const cases[][2] = {
        {"new GEQ()", "GEQ::Constructor - Wrong number of parameters.  Got 0, Expected 1"},
        {"new GEQ(1).SetOutputGain()",
         "GEQ::SetOutputGain - Wrong number of parameters.  Got 0, Expected 1"},
        {"new GEQ(1).SetBandGain(1)",
         "GEQ::SetBandGain - Wrong number of parameters.  Got 1, Expected 2"},
        {"new GEQ(1).GetBandGain()",
         "GEQ::GetBandGain - Wrong number of parameters.  Got 0, Expected 1"},
        {"new GEQ(1).SetInCircuit(true, 1)",
         "GEQ::SetInCircuit - Wrong number of parameters.  Got 2, Expected 1"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Run(std::string(test[0]) + ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 0.  ") + test[1]);
}
} // namespace
