// Patchbay: the four kinds, the patch words they request, the names they look up and the
// numbers they refuse. The console has no behaviours here, so each request stores its value (the
// directs' assignment command stays readable as the record sent). The hardware has both stage
// racks and the full front-of-house I/O.
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"

namespace
{
// The fake hardware is a member so that it exists before a test's body runs and outlasts each Run
// in it. As a member of the derived class it is constructed after the ConsoleFixture part and
// destroyed before it.
class JS_Patchbay : public KtJS::ConsoleFixture
{
protected:
    Kt::Kt_FakePatchBayHardware mHardware;
};

// Gives the patch word as a number. In the words expected below, 0x100 is stage1, 0x200 stage2,
// 0x300 foh and 0x400 fohmisc, and the low bits hold the I/O number counted from 0: fohmisc 3 is
// 0x400 | 2. The input patches also carry 0x800.
uint16_t Raw(const DM_Property<DM_PatchBayIO>& inPatch)
{
    return inPatch.GetValue().GetRaw();
}

// The left side is mInput[0] and the right side mInput[1]; 'm' goes to mInput[0] as well. The aux
// call is ignored without a message. The last argument decides between patching and clearing: with
// false the whole word returns to 0, whatever I/O was named.
TEST_F(JS_Patchbay, AnInputsPatchbayPatchesChannelAndFXReturnInputs)
{
    DM_MicLineInputStrip& channel5 = mConsole->mStrips.mMicLineStrips[4];
    EXPECT_EQ(Run("var p = new Patchbay('INPUTS');\n"
                  "p.SetPatchPoint('input', 5, 'left', 'top', 'stage1', 12, true);\n"
                  "p.SetPatchPoint('Input', 5, 'Right', '', 'Stage-2', 3, true);\n"
                  "p.SetPatchPoint('fx return', 2, 'm', '', 'FOH Misc', 9, true);\n"
                  "p.SetPatchPoint('aux', 1, 'l', '', 'stage1', 1, true);\n"),
              "");
    EXPECT_EQ(Raw(channel5.mInput[0]), 0x100 | 0x800 | 11);
    EXPECT_EQ(Raw(channel5.mInput[1]), 0x200 | 0x800 | 2);
    EXPECT_EQ(Raw(mConsole->mStrips.mFXReturnStrips[1].mInput[0]), 0x400 | 0x800 | 8);
    Run("new Patchbay('inputs').SetPatchPoint('input', 5, 'l', 'top', 'stage 1', 12, false);\n");
    EXPECT_EQ(Raw(channel5.mInput[0]), 0);
}

TEST_F(JS_Patchbay, NamesAndNumbersItRefusesChangeNothing)
{
    // Each case has one bad argument. An unknown side gives two messages without a newline, the
    // others one line each. The strip limit depends on the type: 17 is refused for FX returns and
    // 97 for inputs. The I/O limit depends on the rack: fohmisc accepts 9, as used above, but not
    // 10.
    const char* const cases[][2] = {
        {"'input', 5, 'centre', 'top', 'stage1', 1",
         "Invalid side: 'centre'Invalid channel side count for 'centre'."},
        {"'channel', 5, 'l', 'top', 'stage1', 1",
         "JS_Patchbay::GetStripTypeByName: The parameter \"channel\" isn't valid.\n"},
        {"'input', 5, 'l', 'top', 'stage3', 1", "Invalid patchbay name: 'stage3'\n"},
        {"'input', 97, 'l', 'top', 'stage1', 1",
         "Patchbay::SetPatchPoint: The strip number 97 isn't valid.\n"},
        {"'input', 0, 'l', 'top', 'stage1', 1",
         "Patchbay::SetPatchPoint: The strip number 0 isn't valid.\n"},
        {"'fxreturn', 17, 'l', 'top', 'stage1', 1",
         "Patchbay::SetPatchPoint: The strip number 17 isn't valid.\n"},
        {"'input', 1, 'l', 'top', 'fohmisc', 10",
         "Patchbay::SetPatchPoint: The I/O number 10 isn't valid.\n"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(
            Run(std::string("new Patchbay('inputs').SetPatchPoint(") + test[0] + ", true);\n"),
            test[1]);
    for (const DM_MicLineInputStrip& strip : mConsole->mStrips.mMicLineStrips)
        EXPECT_EQ(Raw(strip.mInput[0]), 0);
}

// Both kinds write mHWInsertPatch, and without the 0x800 of the input patches. 'vca' is known as a
// strip type but has no strip to patch here, so even number 1 is refused.
TEST_F(JS_Patchbay, InsertsAndOutputsPatchTheHardwareInsert)
{
    EXPECT_EQ(Run("new Patchbay('inserts').SetPatchPoint('aux', 3, 'r', '', 'stage2', 4, true);\n"
                  "new Patchbay('outputs').SetPatchPoint('mains', 1, 'l', '', 'foh', 2, true);\n"
                  "new Patchbay('inserts').SetPatchPoint('vca', 1, 'l', '', 'foh', 2, true);\n"),
              "Patchbay::SetPatchPoint: The strip number 1 isn't valid.\n");
    EXPECT_EQ(Raw(mConsole->mStrips.mAuxStrips[2].mHWInsertPatch[1]), 0x200 | 3);
    EXPECT_EQ(Raw(mConsole->mStrips.mLCRStrips[0].mHWInsertPatch[0]), 0x300 | 1);
    // The inserts patchbay turns foh down, while the outputs patchbay takes it. Only one message
    // appears for the two questions about 'nowhere', because the outputs patchbay answers true
    // without looking the name up.
    EXPECT_EQ(Run("var i = new Patchbay('inserts'), o = new Patchbay('outputs');\n"
                  "Trace([i.CanHandleIOType('foh'), o.CanHandleIOType('foh'),\n"
                  "       i.CanHandleIOType('Stage 1'), i.CanHandleIOType('nowhere'),\n"
                  "       o.CanHandleIOType('nowhere')]);\n"),
              "Invalid patchbay name: 'nowhere'\nfalse,true,true,false,true\n");
}

// The pick-off is stored as its place in the list top, insert, prepostfader: 'insert' is 1 and
// 'Pre Post Fader' 2. The assignment itself goes out as a command record.
TEST_F(JS_Patchbay, ADirectsPatchbaySetsThePickOffAndSendsTheAssignment)
{
    DM_AuxMasterStrip& aux2 = mConsole->mStrips.mAuxStrips[1];
    // Starts from 0 so that the 1 found afterwards must come from the script. The pick-off is set
    // although the call passes false; in the command, false shows as a default strip type beside
    // the output to be freed.
    aux2.mDirectOutPickOffPoint.SetValue(0);
    Run("new Patchbay('directs').SetPatchPoint('aux', 2, 'l', 'insert', 'fohmisc', 3, false);\n");
    EXPECT_EQ(aux2.mDirectOutPickOffPoint.GetValue(), 1);
    DM_StripOutputAssignCommand command = mConsole->mStripOutputAssignCommand.GetValue();
    EXPECT_EQ(command.mStripType, DM_StripType());
    EXPECT_TRUE(command.mDirectOut);
    EXPECT_EQ(command.mOutput.GetRaw(), 0x400 | 2);

    Run("new Patchbay('directs').SetPatchPoint('input', 7, 'l', 'Pre Post Fader', 'stage1', 5, "
        "true);\n");
    command = mConsole->mStripOutputAssignCommand.GetValue();
    EXPECT_EQ(command.mStripType, DM_StripType(eStripType_Input_MicLine, 6));
    EXPECT_EQ(command.mSide, eSide_Left);
    EXPECT_EQ(command.mOutput.GetRaw(), 0x100 | 4);
    EXPECT_EQ(mConsole->mStrips.mMicLineStrips[6].mDirectOutPickOffPoint.GetValue(), 2);
    // A mono channel has no right direct output: the command names no strip, freeing the output.
    Run("new Patchbay('directs').SetPatchPoint('input', 7, 'r', 'top', 'stage1', 6, true);\n");
    command = mConsole->mStripOutputAssignCommand.GetValue();
    EXPECT_EQ(command.mStripType, DM_StripType());
    EXPECT_EQ(command.mSide, eSide_Right);
    EXPECT_EQ(command.mOutput.GetRaw(), 0x100 | 5);

    // A pick-off it does not know changes nothing, not even the pick-off.
    EXPECT_EQ(
        Run("new Patchbay('directs').SetPatchPoint('aux', 2, 'l', 'post', 'foh', 1, true);\n"),
        "Invalid pick-off point name: 'post'");
    EXPECT_EQ(aux2.mDirectOutPickOffPoint.GetValue(), 1);
    // Still equal to the record of the previous call, so the refused call sent no command at all.
    EXPECT_EQ(mConsole->mStripOutputAssignCommand.GetValue(), command);
}

TEST_F(JS_Patchbay, CountsArraysAndWrongCalls)
{
    // The two counts differ for fohmisc: 9 patch points but 8 outputs. An unknown patchbay gives 0
    // and a message, which comes first because the array is evaluated before Trace prints it.
    EXPECT_EQ(
        Run("var p = new Patchbay('Directs');\n"
            "Trace([p.GetNumPatchPoints('fohmisc'), p.GetNumPatchbayOutputsAvailable('fohmisc'),\n"
            "       p.GetNumPatchPoints('stage1'), p.GetNumPatchPoints('x')]);\n"
            "Trace(p.GetPositionTypeArray(1)); Trace(p.GetPatchbayTypesArray());\n"),
        "Invalid patchbay name: 'x'\n9,8,48,0\ntop,insert,prepostfader\n"
        "stage1,stage2,foh,fohmisc,trackmill\n");
    // The constructor also ends the script for an unknown kind: 'input' is refused where 'inputs'
    // is accepted. The call with (1, 2) reports only its count, so the count is checked before the
    // arguments are read as names.
    const char* const cases[][2] = {
        {"new Patchbay()",
         "Patchbay::Constructor - Wrong number of parameters.  Got 0, Expected 1"},
        {"new Patchbay('input')", "Patchbay::Constructor - Invalid Patchbay type"},
        {"new Patchbay('inputs').SetPatchPoint('input', 1, 'l', 'top', 'stage1', 1)",
         "Patchbay::SetPatchPoint - Wrong number of parameters.  Got 6, Expected 7"},
        {"new Patchbay('inputs').GetNumPatchPoints()",
         "Patchbay::GetNumPatchPoints - Wrong number of parameters.  Got 0, Expected 1"},
        {"new Patchbay('inputs').GetNumPatchbayOutputsAvailable(1, 2)",
         "Patchbay::GetNumPatchbayOutputsAvailable - Wrong number of parameters.  Got 2, Expected "
         "1"},
        {"new Patchbay('inputs').CanHandleIOType()",
         "Patchbay::CanHandleIOType - Wrong number of parameters.  Got 0, Expected 1"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Run(std::string(test[0]) + ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 0.  ") + test[1]);
}
} // namespace
