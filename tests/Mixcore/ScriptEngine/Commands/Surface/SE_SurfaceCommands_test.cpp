// The control-surface commands against a console whose surface the test sets: the module
// requests the surface program would receive, the waits on module states, the banks and bank
// safes of the physical faders, the spill and the layout read-back.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Vocabulary/DM_FaderBankingTables.h"
#include "Mixcore/ScriptEngine/Commands/Surface/SE_SurfaceWords.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include "LSCmn/Cmn_Time.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Fixture for the command tests. A test sets up the console's properties, runs script text through
// the shared engine, then checks the script's variables, the console's properties or the messages
// recorded by mSender.
class SE_SurfaceCommands : public KtSE::ConsoleScripts
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the next line already uses mConsole.
        KtSE::ConsoleScripts::SetUp();
        gSE_ScriptEngine.SetStripOperations(&mConsole->GetStripOperations());
        DM_PropertyBase::SetMsgSender(&mSender);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The sender is a member of this fixture, so the
        // pointer registered in DM_PropertyBase must be cleared before the fixture is destroyed.
        DM_PropertyBase::SetMsgSender(nullptr);
        gSE_ScriptEngine.SetStripOperations(nullptr);
        KtSE::ConsoleScripts::TearDown();
    }
    // A surface of the kind with sidecars left and right of its main unit, banked on the
    // console's layout.
    void SetSurface(int32_t inKind, int32_t inLeft, int32_t inRight)
    {
        DM_FOHCS surface;
        surface.mCSType = inKind;
        mConsole->mConsoleType.SetValue(surface);
        // The layout is read, changed and written back so that its other fields keep their values.
        // The count packs the left sidecars in the low 16 bits and the right ones above them: 2
        // left and 1 right give 2 + 65536 = 65538.
        DM_FOHUnitsLayout units = mConsole->mFOHUnitsLayout.GetValue();
        units.mCount = inLeft | (inRight << 16);
        mConsole->mFOHUnitsLayout.SetValue(units);
        // The strips and the banking are rebuilt only after both the kind and the units are set,
        // so neither is worked out from the previous surface.
        mConsole->ResetInputStripLayout();
        mConsole->UpdateFaderBankingInfo(true);
    }
    // The texts the surface program was sent on module control properties, bus by bus.
    std::vector<std::string> ModuleTexts()
    {
        std::vector<std::string> texts;
        // Messages form the outer loop, so the texts come out in the order of sending; the bus and
        // module loops only find which property a message belongs to. The ID is compared on the
        // low 24 bits of the header, and messages for other properties are dropped. The last byte
        // of a matching message is left out of its text, so such a message must hold at least one
        // byte.
        for (const Kt::Kt_Message& message : mSender.mMessages)
            for (int32_t bus = 0; bus < 4; ++bus)
                for (int32_t module = 0; module < 10; ++module)
                    if ((message.mHeader & 0xFFFFFF) ==
                        DM_DeviceRequest(*mConsole, bus, module).GetPropertyID())
                        texts.push_back(
                            std::to_string(bus) + "/" + std::to_string(module) + " " +
                            std::string(message.mBytes.begin(), message.mBytes.end() - 1) +
                            " mask " + std::to_string(message.mMask));
        return texts;
    }
    void SetModuleUp(int32_t inBus, int32_t inModule, bool inUp)
    {
        SModuleStateInformation state{};
        const uint32_t words[2] = {inUp ? 2u : 0u, inUp ? 0x3FFFu : 0u};
        // Only the first two 32-bit words of the state are written, the rest staying zero from the
        // initialisation. A module that is down has both words zero.
        std::memcpy(static_cast<void*>(&state), words, sizeof words);
        DM_DeviceStatus(*mConsole, inBus, inModule).SetValue(state);
    }
    int32_t Number(const char* inName) { return Variable(inName).AsInteger(); }
    // Runs the script to its end, bounded by time rather than turns since its commands wait on
    // the clock or on the modules; inBetweenTurns runs before each turn.
    void RunTimed(const std::string& inScript, const std::function<void(int)>& inBetweenTurns = {})
    {
        WriteScript("run.txt", inScript);
        ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
        gSE_ScriptEngine.Reset(false);
        gSE_ScriptEngine.SetState(eSE_State_Running);
        EXPECT_TRUE(KtSE::ScriptHarness::RunTimed(inBetweenTurns)) << "the script did not end";
        // A script that outlasted the time bound is still running here; it is put back to loaded
        // so that it does not go on into whatever the test does next.
        if (gSE_ScriptEngine.GetState() == eSE_State_Running)
            gSE_ScriptEngine.SetState(eSE_State_Loaded);
    }

    Kt::Kt_RecordingSender mSender;
};

TEST_F(SE_SurfaceCommands, ResetsReachEveryModuleInTheirRangeAndHoldTheScript)
{
    RunTimed("CSReset");
    // Without arguments the reset covers 4 buses of 10 modules each, hence 40 requests, sent from
    // bus 0 module 0 to bus 3 module 9.
    EXPECT_EQ(ModuleTexts().size(), 40u);
    EXPECT_EQ(ModuleTexts().front(), "0/0 1 mask 2");
    EXPECT_EQ(ModuleTexts().back(), "3/9 1 mask 2");
    // The sender keeps adding to its list across runs, so it is emptied before each run whose
    // requests are compared.
    mSender.mMessages.clear();
    RunTimed("CSResetToBootSector 2");
    const std::vector<std::string> stageMain = ModuleTexts();
    ASSERT_EQ(stageMain.size(), 10u);
    EXPECT_EQ(stageMain[0], "1/0 2 mask 2");
    EXPECT_EQ(stageMain[9], "1/9 2 mask 2");
    mSender.mMessages.clear();
    // Bus 1 becomes index 0. Bus 5 is past the four buses, so the second command adds no request.
    RunTimed("CSReset 1 0\nCSReset 5 3");
    EXPECT_EQ(ModuleTexts(), std::vector<std::string>{"0/0 1 mask 2"})
        << "the bus counts from 1, the module from 0";

    const uint64_t before = Cmn_Time::GetInMilliseconds();
    int turns = 0;
    // The callback's turn number starts at 0, so adding one gives the number of turns begun. More
    // than one shows that the hold is spread over turns and does not block inside a single call.
    RunTimed("CSReset 5 3", [&](int inTurn) { turns = inTurn + 1; });
    EXPECT_GE(Cmn_Time::GetInMilliseconds() - before, 40u) << "held 40 ms with nothing sent";
    EXPECT_GT(turns, 1) << "the first call only sends";
}

TEST_F(SE_SurfaceCommands, DownloadsRequestTheirFirmwareOrSendTheFileTheScriptNames)
{
    // One command can reach several modules: the first gives a single request, to bus 0 module 4,
    // while the second goes to module 2 on both bus 1 and bus 3.
    RunTimed("CSDownload \"Main\" \"Sidecar 2\"\nCSDownload \"BOOT\" \"ZK 9\"");
    EXPECT_EQ(ModuleTexts(),
              (std::vector<std::string>{"0/4 4 mask 2", "1/2 3 mask 2", "3/2 3 mask 2"}));
    mSender.mMessages.clear();
    // With a file named, the request is no longer a number but the command, the firmware and the
    // file joined by carriage returns.
    RunTimed("CSDownload \"Fader\" \"Stage 2\" \"special.bin\"");
    EXPECT_EQ(ModuleTexts(), std::vector<std::string>{"3/0 CSDownload\rFader\rspecial.bin mask 2"});
}

TEST_F(SE_SurfaceCommands, AWaitForBothSidesEndsWithEitherWhilePresenceNeedsBoth)
{
    // "Stage" stands for module 0 on buses 1 and 3, and "Stage 2" for the one on bus 3 alone. With
    // just bus 3 up, presence of "Stage" is 0, yet the wait for it may end.
    SetModuleUp(3, 0, true);
    Run("IsModulePresent \"Stage\" both\nIsModulePresent \"Stage 2\" two\nWaitForModule \"Stage\"");
    EXPECT_EQ(Number("both"), 0);
    EXPECT_EQ(Number("two"), 1);
    // With the second side up as well, presence turns to 1; the lower-case name finds the same
    // modules.
    SetModuleUp(1, 0, true);
    Run("IsModulePresent \"stage\" both");
    EXPECT_EQ(Number("both"), 1);
}

TEST_F(SE_SurfaceCommands, AWaitForAModuleLastsUntilItComesUp)
{
    // Starts below any turn number, so the last check also fails if the callback never runs.
    int upAt = -1;
    RunTimed("WaitForModule \"Stage 2\"\nSet done 1\n",
             [&](int inTurn)
             {
                 if (inTurn == 3)
                     SetModuleUp(1, 0, true); // the other side does not count
                 if (inTurn == 6)
                     SetModuleUp(3, 0, true);
                 // Turn 6 is still included: the callback runs before the turn, so the script has
                 // not yet had a chance to see the module that was just brought up.
                 if (inTurn <= 6)
                 {
                     EXPECT_NE(Number("done"), 1) << "ended before the module came up";
                 }
                 upAt = inTurn;
             });
    EXPECT_EQ(Number("done"), 1);
    EXPECT_GE(upAt, 6);
}

TEST_F(SE_SurfaceCommands, TheStageCardsAndTheSurfaceKindAreRead)
{
    SStageCards<PStageRackCards> cards = mConsole->mStageCards[1].GetValue();
    // The script counts racks and cards from 1, so rack 2 card 12 is read from index 1 and slot
    // 11.
    cards.mCards[11] = 1;
    mConsole->mStageCards[1].SetValue(cards);
    SetSurface(2, 0, 0);
    Run("GetStageCardName 2 12 card\nGetConsoleType kind");
    EXPECT_EQ(Variable("card").AsString(), DM_PatchBayIO::GetStageIOCardTypeName(1, false).c_str());
    EXPECT_EQ(Variable("kind").AsString(), "Sarvel");
}

TEST_F(SE_SurfaceCommands, TheMonitoringAndTestSwitchesGoToTheirProperties)
{
    Run("CSMonitorChanges 1\nCSTest \"cantest2\"");
    EXPECT_EQ(DM_SurfaceChangeCount(*mConsole).GetValue(), 0);
    EXPECT_EQ(mConsole->mDiagnosticType.GetValue(), 2);
    // The diagnostic type is still 2 from the first run, so the 0 below shows that an unknown name
    // clears it.
    Run("CSMonitorChanges 0\nCSTest \"CANTest3\"");
    EXPECT_EQ(DM_SurfaceChangeCount(*mConsole).GetValue(), -10);
    EXPECT_EQ(mConsole->mDiagnosticType.GetValue(), 0) << "an unknown test is none";
}

TEST_F(SE_SurfaceCommands, FaderBanksCountFromOneAndGEQBanksFromTheSurfacesOwnBanks)
{
    SetSurface(1, 0, 0);
    // The surface shows the GEQ bank of an output target only.
    DM_StripTarget(*mConsole, false).SetValue(DM_StripType(eStripType_Output_Aux, 0));
    mConsole->GetTargetSideSwitch().SetValue(false);
    Run("SetFaderBank 0 2\nGetFaderBank 0 bank\nSetGEQBank 3\nGetGEQBank geq");
    // The script's bank 2 is stored as index 1, whereas the GEQ bank 3 of this surface is stored
    // unchanged.
    EXPECT_EQ(mConsole->mFaderBankIndexes[0].GetValue(), 1);
    EXPECT_EQ(Number("bank"), 2);
    EXPECT_EQ(mConsole->m31BandEQBankUnderControl.GetValue(), 3);
    EXPECT_EQ(Number("geq"), 3);

    SetSurface(2, 0, 0);
    // On this kind the script's bank 2 is stored as 3, and both the command and the $GEQBank
    // operand turn it back into 2. Bank 0 stays 0.
    Run("SetGEQBank 2\nGetGEQBank geq\nSet op $GEQBank");
    EXPECT_EQ(mConsole->m31BandEQBankUnderControl.GetValue(), 3) << "the third of four";
    EXPECT_EQ(Number("geq"), 2);
    EXPECT_EQ(Number("op"), 2);
    EXPECT_NE(Run("SetGEQBank 3").find("Invalid GEQ bank: 3 (2 max)."), std::string::npos);
    Run("SetGEQBank 0");
    EXPECT_EQ(mConsole->m31BandEQBankUnderControl.GetValue(), 0);
}

TEST_F(SE_SurfaceCommands, ABankSafeTogglesTheStripOfItsFadersBankOrSetsIt)
{
    SetSurface(1, 2, 0);
    // The fader numbers below depend on this total: the two left sidecars take faders 1 to 32, so
    // the main unit starts at 33.
    ASSERT_EQ(mConsole->mNumberFadersInBank.GetValue().mNumberFadersInBank, 40);
    EXPECT_NE(Run("BankSafe 41").find("Invalid input fader number: 41 (1-40)."), std::string::npos);
    // Fader 33 is the main unit's first: its bank is the main unit's.
    mConsole->mFaderBankIndexes[0].SetValue(0);
    const DM_StripType strip = mConsole->mInputStripLayout.GetValue().mStrips[32];
    // A fader without a strip would leave nothing to make safe, so the test stops here in that
    // case.
    ASSERT_NE(strip.GetType(), eStripType_None);
    Run("BankSafe 33 1");
    EXPECT_TRUE(mConsole->IsStripBankSafe(strip));
    Run("BankSafe 33 1");
    EXPECT_TRUE(mConsole->IsStripBankSafe(strip)) << "already safe: left alone";
    Run("GetBankSafe 33 safe");
    EXPECT_EQ(Number("safe"), 1);
    // Without a value the command flips the state, here from safe to not safe; with a value it
    // sets it.
    Run("BankSafe 33");
    EXPECT_FALSE(mConsole->IsStripBankSafe(strip)) << "toggled off";
}

TEST_F(SE_SurfaceCommands, AnFXReturnIsSafedOnItsOwnBank)
{
    // The returns are configured before the surface, so that the strip layout rebuilt by
    // SetSurface is made with all 16. Return 12 is index 11.
    Configure([](CME_ConfigDescriptor& ioConfiguration) { ioConfiguration.mNumFXReturns = 16; });
    SetSurface(1, 0, 0);
    const DM_StripType fx12(eStripType_Input_FXReturn, 11);
    const std::string trace = Run("BankSafeStrip \"FX Return\" 12");
    ASSERT_TRUE(mConsole->IsStripBankSafe(fx12)) << trace;
    Run("BankSafeStrip \"FX Return\" 12 0");
    EXPECT_FALSE(mConsole->IsStripBankSafe(fx12));
}

TEST_F(SE_SurfaceCommands, SpillsTakeAVCAOrAGroupAndEndWithNone)
{
    Run("SpillStrip \"VCA\" 3");
    EXPECT_EQ(DM_SpillTarget(*mConsole).GetValue(), DM_StripType(eStripType_VCA, 2));
    Run("SpillStrip \"none\"");
    EXPECT_EQ(DM_SpillTarget(*mConsole).GetValue().GetType(), eStripType_None);
}

TEST_F(SE_SurfaceCommands, TheLayoutReadBackIgnoresTheBankButForTheCustomOne)
{
    SetSurface(1, 0, 0);
    // Fader 5 is position 4 in the layout. Banks 1 and 3 must both report this strip, its index
    // raised by one.
    const DM_StripType strip = mConsole->mInputStripLayout.GetValue().mStrips[4];
    Run("GetCSLayoutStripOnBank 1 5 k1 n1\nGetCSLayoutStripOnBank 3 5 k3 n3");
    EXPECT_EQ(Variable("k1").AsString(), Variable("k3").AsString());
    EXPECT_EQ(Number("n1"), Number("n3"));
    EXPECT_EQ(Number("n1"), static_cast<int32_t>(strip.GetIndex()) + 1);
    // Bank 5 is the custom bank. Its first strip is VCA index 1, which the script reads as "VCA"
    // and 2.
    DM_CustomBank custom;
    custom.mStrips[0] = DM_StripType(eStripType_VCA, 1);
    custom.mIsActive = 1;
    mConsole->mCustomBank.SetValue(custom);
    Run("GetCSLayoutStripOnBank 5 1 k n");
    EXPECT_EQ(Variable("k").AsString(), "VCA");
    EXPECT_EQ(Number("n"), 2);
}
} // namespace

namespace
{
TEST_F(SE_SurfaceCommands, TheStandAloneEditorSwitchesItsSurfaceAndRackType)
{
    Run("SetConsoleType \"kestro\" 2 1\nGetNumberActiveSideCars n");
    EXPECT_EQ(mConsole->mConsoleType.GetValue().mCSType, 1);
    EXPECT_EQ(mConsole->mFOHUnitsLayout.GetValue().mCount, 2 | (1 << 16));
    Run("SetMainRackType \"Mix Rack\"");
    EXPECT_EQ(mConsole->mCurrentHWEnvironment.GetValue().mMainRackType, 1);
    // A TN48 rack brings its own surface.
    Run("SetMainRackType \"TN48\"");
    EXPECT_EQ(mConsole->mCurrentHWEnvironment.GetValue().mMainRackType, 2);
    EXPECT_EQ(mConsole->mConsoleType.GetValue().mCSType, 3);
    EXPECT_EQ(Variable("n").AsString(), "") << "no sidecars to count stand-alone";
}

// One expected lookup: surface kind, meter, index within that meter, and the resulting word.
struct MeterCase
{
    int32_t mKind;
    ESE_SurfaceMeter mMeter;
    int32_t mIndex;
    int32_t mWord;
};

TEST(SE_SurfaceMeters, EachMeterHasItsWordInTheImage)
{
    // The cases sit on the breaks in the numbering. Input words run in groups of eight with five
    // words between them: on kind 1, index 7 is 551 and 8 is 557, then 15 is 564 and 16 is 570.
    // The mains of kind 3 do not follow their index: 0, 1 and 2 are at 699, 701 and 700.
    const MeterCase cases[] = {
        {3, eSE_SurfaceMeter_Mains, 2, 700},  {3, eSE_SurfaceMeter_Mains, 1, 701},
        {3, eSE_SurfaceMeter_Mains, 0, 699},  {1, eSE_SurfaceMeter_Mains, 2, 541},
        {2, eSE_SurfaceMeter_Input, 15, 650}, {2, eSE_SurfaceMeter_Input, 16, 656},
        {1, eSE_SurfaceMeter_Input, 7, 551},  {1, eSE_SurfaceMeter_Input, 8, 557},
        {1, eSE_SurfaceMeter_Input, 15, 564}, {1, eSE_SurfaceMeter_Input, 16, 570},
        {1, eSE_SurfaceMeter_Input, 24, 583}, {1, eSE_SurfaceMeter_Output, 7, 536},
        {1, eSE_SurfaceMeter_ACS, 1, 538},    {2, eSE_SurfaceMeter_ACS, 0, 651},
        {3, eSE_SurfaceMeter_Input, 15, 690}, {2, eSE_SurfaceMeter_Mains, 1, 674},
    };
    for (const MeterCase& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mKind) + " " + std::to_string(test.mMeter) + " " +
                     std::to_string(test.mIndex));
        EXPECT_EQ(SE_GetSurfaceMeterWord(test.mKind, test.mMeter, test.mIndex), test.mWord);
    }
}

TEST(SE_SurfaceMeters, TheLEDsAreTheThirdFieldOfTheMetersWidth)
{
    // The third field starts at twice the width. For 320, width 3 gives 320 >> 6 = 5 and width 4
    // gives 320 >> 8 = 1; for 0x7C00, width 5 gives 0x7C00 >> 10 = 31.
    EXPECT_EQ(SE_CountMeterLEDs(320, 3), 5u);
    EXPECT_EQ(SE_CountMeterLEDs(320, 4), 1u);
    EXPECT_EQ(SE_CountMeterLEDs(0x7C00, 5), 31u);
    EXPECT_EQ(SE_GetSurfaceMeterWidth(1, eSE_SurfaceMeter_Input), 4);
    EXPECT_EQ(SE_GetSurfaceMeterWidth(1, eSE_SurfaceMeter_Mains), 5);
    EXPECT_EQ(SE_GetSurfaceMeterWidth(3, eSE_SurfaceMeter_Input), 3);
    EXPECT_EQ(SE_GetSurfaceMeterWidth(2, eSE_SurfaceMeter_ACS), 4);
}

TEST(SE_SurfaceMeters, TheNetworkStripsAreThoseTheLinkLastPublished)
{
    DM_FaderBankingTables::Slots slots;
    // A slot of -1 has no strip, so just the two slots set below should give an index.
    slots.fill(-1);
    slots[16] = 0;
    slots[0] = 8;
    DM_FaderBankingTables::Publish(slots);
    EXPECT_EQ(DM_FaderBankingTables::GetCANStripIndex(16), 0);
    EXPECT_EQ(DM_FaderBankingTables::GetCANStripIndex(0), 8);
    EXPECT_EQ(DM_FaderBankingTables::GetCANStripIndex(1), -1);
    EXPECT_EQ(DM_FaderBankingTables::GetCANStripIndex(56), -1);
    // The published table outlives this test, so an empty one is published to keep these slots out
    // of later tests.
    slots.fill(-1);
    DM_FaderBankingTables::Publish(slots);
}
} // namespace
