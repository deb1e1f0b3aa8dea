// Console on a console with its behaviours and command handler installed: the objects it builds,
// the names it takes, the GUI page, the input strip layout and its blank strips, the bank safes
// of the physical faders and the stereo pairing of the selection.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

#include <string>

namespace
{
// Runs short scripts against a console and compares the whole traced text, then often reads the
// console's own values to confirm what the script did. Set-up installs the behaviours first, then
// points the global script engine at this console's strip and rack operations, which the script's
// calls go through. Tear-down takes those pointers away again before the base fixture finishes.
// Script positions and numbers start at 1, while the console's arrays start at 0.
class JS_ConsoleClass : public KtJS::ConsoleFixture
{
protected:
    void SetUp() override
    {
        KtJS::ConsoleFixture::SetUp();
        DM_InstallBehaviours(mConsole);
        gJS_ScriptEngine.SetStripOperations(&mConsole->GetStripOperations());
        gJS_ScriptEngine.SetRackOperations(&mConsole->GetRackOperations());
    }
    void TearDown() override
    {
        // The engine is a global that outlives the test, so its pointers into this console are
        // cleared before the base tear-down.
        gJS_ScriptEngine.SetStripOperations(nullptr);
        gJS_ScriptEngine.SetRackOperations(nullptr);
        KtJS::ConsoleFixture::TearDown();
    }
    // Input channels 1 to inCount in layout slots 1 to inCount, a blank strip at inBlank (1-based,
    // 0 none) moving the rest one on.
    void Layout(int32_t inCount, int32_t inBlank)
    {
        DM_InputStripLayout layout;
        int32_t slot = 0;
        for (int32_t channel = 0; channel < inCount; ++channel, ++slot)
        {
            // The blank is made by skipping a slot. With Layout(48, 3), channel index 2 finds slot
            // 2, moves on to slot 3 and so appears at position 4. A blank after the last channel
            // is never made, because the check runs only before a channel is placed.
            if (slot + 1 == inBlank)
                ++slot;
            layout.mStrips[slot] = DM_StripType(eStripType_Input_MicLine, channel);
        }
        // After the loop slot is one past the last strip: 49 in the example, giving last index 48,
        // which scripts see as position 49.
        layout.SetLastUsedIndex(slot - 1);
        mConsole->mInputStripLayout.SetValue(layout);
    }
};

TEST_F(JS_ConsoleClass, TheGettersBuildTheOtherClassesObjects)
{
    EXPECT_EQ(Run("var c = new Console();\n"
                  "var s = c.GetStrip('FX Return', 2);\n"
                  "Trace([s.GetType(), s.GetNumber(), c.GetSnapshotList().GetNumSnapshots(),\n"
                  "       c.GetEventList().GetNumEvents(), c.GetConfig().numChannels]);\n"
                  "Trace([c.GetStripTypeArray().join(), c.GetPatchbayTypeArray().join()]);\n"
                  "Trace(typeof c.GetOptions() + typeof c.GetRecallSafeGrid() +\n"
                  "      typeof c.GetExtHardware());\n"
                  "c.GetStrip('channel');\n"),
              "FX Return,2,0,0,48\n"
              "channel,fxreturn,aux,group,matrix,zk,mains,vca,inputs,directs,inserts,outputs\n"
              "objectobjectobject\n"
              "Error in console.js at line 7.  Console::GetStrip - Failed to construct Strip "
              "object");
}

TEST_F(JS_ConsoleClass, StripNamesIgnoreBlanksDashesAndCase)
{
    // An unknown type is traced and counts as 0 without ending the script.
    EXPECT_EQ(Run("var c = new Console();\n"
                  "Trace([c.GetNumStripsOfType('FX Return'), c.GetNumStripsOfType('fx-return'),\n"
                  "       c.GetNumStripsOfType('channel')]);\n"
                  "Trace(c.GetNumStripsOfType('drums'));\n"),
              "8,8,48\n"
              "JS_Console::GetStripTypeByName: The parameter \"drums\" isn't valid.\n"
              "0\n");
}

TEST_F(JS_ConsoleClass, TheGUIPageIsNamedByItsBeginningOrItsNumber)
{
    // A number or a string of digits counts pages from 1, so 3 gives page 2 and '7' gives page 6.
    // 'PATCHBAY' and 'routing' name the same page.
    const char* const cases[][2] = {
        {"'PATCHBAY'", "4"}, {"'routing'", "4"}, {"'Inputs'", "0"}, {"'in'", "0"},
        {"3", "2"},          {"'7'", "6"},       {"'snap'", "3"},   {"'Options'", "6"},
    };
    for (const auto& test : cases)
    {
        // Page 5 is the result of none of the cases, so a call that did nothing would show.
        mConsole->mGUIActivePage.SetValue(5);
        EXPECT_EQ(Run(std::string("new Console().SetGUIPage(") + test[0] + ");\n"), "");
        EXPECT_EQ(std::to_string(mConsole->mGUIActivePage.GetValue()), test[1]) << test[0];
    }
    mConsole->mGUIActivePage.SetValue(5);
    EXPECT_EQ(Run("new Console().SetGUIPage(9);\n"), "GUIPage target not recognized: '9'\n");
    EXPECT_EQ(mConsole->mGUIActivePage.GetValue(), 5);
}

TEST_F(JS_ConsoleClass, TheInputLayoutTellsItsBlankStripsAndLosesThem)
{
    Layout(48, 3);
    // Removing the blank moves the last position from 49 to 48. Position 60 is in range but empty,
    // which has a different error from a position out of range.
    EXPECT_EQ(
        Run("var c = new Console();\n"
            "Trace([c.IsBlankStripAtPosition(3), c.IsBlankStripAtPosition(4),\n"
            "       c.GetStripFromInputLayout(4).GetNumber(), c.GetLastInputStripPosition()]);\n"
            "c.RemoveAllBlankStrips();\n"
            "Trace([c.IsBlankStripAtPosition(3), c.GetLastInputStripPosition()]);\n"
            "c.GetStripFromInputLayout(60);\n"),
        "true,false,3,49\n"
        "false,48\n"
        "Error in console.js at line 5.  Console::GetStripFromInputLayout - No strip at "
        "this position");
    // The input layout refuses 97 and the bank safes refuse 57; 0 is refused because positions
    // start at 1.
    const char* const ranges[][2] = {
        {"GetStripFromInputLayout(97)",
         "Console::GetStripFromInputLayout - position out of range."},
        {"IsBlankStripAtPosition(0)", "Console::IsBlankStripAtPosition - position out of range"},
        {"RemoveBlankStrip(97)", "Console::RemoveBlankStrip - position out of range"},
        {"SetBankSafeTypeAtPosition(57, 'a')",
         "Console::SetBankSafeValueAtPosition - position out of range"},
        {"GetBankSafeTypeAtPosition(0)",
         "Console::GetBankSafeValueAtPosition - position out of range"},
        {"GetBankSafeTypeAtPosition()",
         "Console::GetBankSafeValueAtPosition - Wrong number of parameters.  Got 0, Expected 1"},
    };
    for (const auto& test : ranges)
        EXPECT_EQ(Run(std::string("new Console().") + test[0] + ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 0.  ") + test[1]);
}

TEST_F(JS_ConsoleClass, BankSafesAreSetReadAndClearedByName)
{
    // A default DM_FaderBankingInfo gives 24 physical faders, yet position 56 still takes a bank
    // safe.
    mConsole->mNumberFadersInBank.SetValue(DM_FaderBankingInfo{});
    EXPECT_EQ(Run("var c = new Console();\n"
                  "c.SetBankSafeTypeAtPosition(1, 'FX-1'); c.SetBankSafeTypeAtPosition(56, 'b');\n"
                  "Trace([c.GetBankSafeTypeAtPosition(1), c.GetBankSafeTypeAtPosition(56),\n"
                  "       c.GetBankSafeTypeAtPosition(2), c.GetNumPhysicalFaders()]);\n"
                  "c.ClearAllBankSafes();\n"
                  "Trace([c.GetBankSafeTypeAtPosition(1), c.GetBankSafeTypeAtPosition(56)]);\n"),
              "fx1,b,none,24\n"
              "none,none\n");
}

// Making stereo: a selected channel that is stereo already leaves the selection; the others stay
// and the console's stereo command is sent for them.
TEST_F(JS_ConsoleClass, MakeStereoLeavesOutTheChannelsThatAreStereoAlready)
{
    // Indexes 0 and 2 are channels 1 and 3. Both are selected and only the second is stereo, so
    // that flag alone decides which one leaves the selection.
    auto& channels = mConsole->mStrips.mMicLineStrips;
    channels[0].mIsSelected.SetValue(true);
    channels[2].mIsSelected.SetValue(true);
    channels[2].mIsStereo.SetValue(true);
    EXPECT_EQ(Run("new Console().MakeBreakStereo(true);\n"), "");
    EXPECT_TRUE(channels[0].mIsSelected.GetValue());
    EXPECT_FALSE(channels[2].mIsSelected.GetValue());
}
} // namespace
