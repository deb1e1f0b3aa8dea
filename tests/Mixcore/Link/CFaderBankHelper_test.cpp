// The control surface's fader-bank tables on a simulated master DSP: a Kestro surface (8 main
// faders) with sidecar modules of kinds 3 and 5 beside it, the banking the console works out for
// it, and what the helper writes for its banks, bank indexes, bank-safe states, FX returns and
// custom bank; the linker's banking rows on a fresh start and on a reconnect.
#include "Mixcore/Link/CFaderBankHelper.h"

#include "Mixcore/Link/DM_BankingInforms.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <memory>
#include <string>

namespace
{
constexpr uint32_t kNoStrip = CFaderBankHelper::cNoStrip;
constexpr int32_t kFadersInBank = 40; // 8 main, 16 and 16 on the sidecars
constexpr uint32_t kBankTables = 345216, kCustomBank = 350592, kBankSafe = 352320;
constexpr uint32_t kMainIndex = 345072, kKind3Index = 345096, kKind5Index = 345144;
constexpr const char* kSending = "Sending fader banking tables to DSPs...";
constexpr const char* kInconsistent = "Control surface types inconsistent.";

uint16_t ChannelWord(int32_t inIndex)
{
    return DM_StripType(eStripType_Input_MicLine, inIndex).mValue;
}

class FaderBankHelper : public Kt::InformImages
{
protected:
    void SetUp() override
    {
        Kt::InformImages::SetUp();
        mConsole = std::make_unique<DM_SharedConsole>(nullptr);
        // Layout positions 1-60 hold channels 1-60.
        DM_InputStripLayout layout;
        for (int32_t p = 0; p < 60; ++p)
            layout.mStrips[p] = DM_StripType(eStripType_Input_MicLine, p);
        layout.mCount = 60;
        mConsole->mInputStripLayout.SetValue(layout);
        mSurface.SetUnit(eFOHUnit_Main, eFOHModule_Main, false);
        mSurface.mLayout.SetUnit(1, 3, false);
        mSurface.mLayout.SetUnit(2, 5, false);
        mBanking = DM_FaderBankingInfo(eControlSurfaceType_Kestro, 60, 2, kFadersInBank, 2, 1, 1);
        mBanking.mEntries.fill(-1);
        const int32_t units[] = {eFOHUnit_Main, 1, 1, 2, 2};
        std::copy(std::begin(units), std::end(units), mBanking.mEntries.begin());
    }
    void TearDown() override
    {
        mConsole.reset();
        Kt::InformImages::TearDown();
    }
    // The helper given the surface and the banking while held, then released: the tables once.
    void SendTables()
    {
        mHelper.HoldBankingTables(true);
        mHelper.SetSurface(mSurface);
        mHelper.SetBankingInfo(mBanking);
        mHelper.HoldBankingTables(false);
    }
    static uint32_t Entry(uint32_t inBit) { return DSPWord(kMaster, inBit / 24); }

    std::unique_ptr<DM_SharedConsole> mConsole;
    DM_FOHCS mSurface;
    DM_FaderBankingInfo mBanking;
    CFaderBankHelper mHelper;
};
} // namespace

// Each bank table holds the main unit's 8 faders, then 16 for each sidecar module kind 3, 4 and
// 5 (a kind no unit holds: 16 entries of no strip), each from the layout position where its unit
// starts in that bank; positions past the layout show no strip. The faders get the slots of that
// order, and the FX-return table of the offered bank holds FX returns 1-8.
TEST_F(FaderBankHelper, EachBankTableHoldsTheMainUnitThenTheSidecarModulesInKindOrder)
{
    SendTables();
    for (int32_t bank = 0; bank < 4; ++bank)
    {
        SCOPED_TRACE("bank " + std::to_string(bank));
        const uint32_t table = kBankTables + 1344 * uint32_t(bank);
        const auto expected = [&](int32_t inPosition) // 0-based layout position
        {
            return inPosition < 60 ? uint32_t(ChannelWord(inPosition)) : kNoStrip;
        };
        for (int32_t k = 0; k < 8; ++k)
            EXPECT_EQ(expected(bank * kFadersInBank + k), Entry(table + 24 * uint32_t(k))) << k;
        for (int32_t j = 0; j < 16; ++j)
        {
            EXPECT_EQ(expected(bank * kFadersInBank + 8 + j), Entry(table + 24 * (8 + j))) << j;
            EXPECT_EQ(kNoStrip, Entry(table + 24 * (24 + j))) << "kind 4, " << j;
            EXPECT_EQ(expected(bank * kFadersInBank + 24 + j), Entry(table + 24 * (40 + j))) << j;
        }
    }
    const auto& slots = mHelper.GetFaderSlots();
    EXPECT_EQ(0, slots[0]);
    EXPECT_EQ(8 + 15, slots[23]);      // the kind-3 sidecar's last fader
    EXPECT_EQ(8 + 32 + 15, slots[39]); // the kind-5 sidecar's last fader
    EXPECT_EQ(CFaderBankHelper::cNoSlot, slots[40]);
    for (int32_t k = 0; k < 8; ++k)
    {
        EXPECT_EQ(DM_StripType(eStripType_Input_FXReturn, k).mValue,
                  Entry(351936 + 24 * uint32_t(k)));
        EXPECT_EQ(kNoStrip, Entry(352128 + 24 * uint32_t(k))) << "FX-return bank 2 not offered";
    }
}

// The surface and the banking come through two properties: a banking of another surface type is
// refused with a trace, and the surface that matches it then sends everything; while held,
// nothing goes out and the release sends once.
TEST_F(FaderBankHelper, TablesGoOutOnceBothNameOneSurfaceAndNotWhileHeld)
{
    mHelper.SetSurface(mSurface);
    DM_FOHCS other;
    other.SetUnit(eFOHUnit_Main, eFOHModule_SarvelMain, false);
    const KtLog::Mark log;
    const std::vector<uint64_t> marks = Marks();
    mBanking.mSurfaceKind = eControlSurfaceType_Sarvel;
    mHelper.SetBankingInfo(mBanking);
    EXPECT_EQ(1u, KtLog::Count(log.Since(), kInconsistent));
    EXPECT_EQ(Writes{}, WritesSince(marks, kMaster));
    mHelper.SetSurface(other);
    EXPECT_EQ(1u, KtLog::Count(log.Since(), kSending));
    EXPECT_EQ(uint32_t(ChannelWord(0)), Entry(kBankTables)) << "the Sarvel's first fader";

    const KtLog::Mark held;
    const std::vector<uint64_t> heldMarks = Marks();
    mHelper.HoldBankingTables(true);
    mHelper.SetBankingInfo(mBanking);
    mHelper.ResendBankingTables();
    mHelper.SetSurface(other);
    EXPECT_EQ(Writes{}, WritesSince(heldMarks, kMaster));
    mHelper.HoldBankingTables(false);
    EXPECT_EQ(1u, KtLog::Count(held.Since(), kSending));
    mHelper.HoldBankingTables(false);
    EXPECT_EQ(1u, KtLog::Count(held.Since(), kSending)) << "no release, no send";
}

// A unit's bank index goes to the place of the module kind it holds; the main unit shows the
// custom bank (index 4) while that is active, keeping its own index for later; a flagged unit
// writes nothing.
TEST_F(FaderBankHelper, AUnitsBankIndexGoesToItsModuleKindsPlaceAndTheCustomBankOverridesTheMain)
{
    SendTables();
    mHelper.SetUnitBankIndex(1, 3);
    EXPECT_EQ(3u, Entry(kKind3Index));
    mHelper.SetUnitBankIndex(2, 1);
    EXPECT_EQ(1u, Entry(kKind5Index));

    DM_CustomBank custom{};
    custom.mStrips[0] = DM_StripType(eStripType_Output_Group, 2);
    custom.mStrips[39] = DM_StripType(eStripType_VCA, 1);
    custom.mIsActive = 1;
    mConsole->mCustomBank.SetValue(custom);
    mHelper.SendCustomBank(custom);
    EXPECT_EQ(custom.mStrips[0].mValue, Entry(kCustomBank));
    EXPECT_EQ(custom.mStrips[39].mValue, Entry(kCustomBank + 24 * 55)) << "fader 39 in slot 55";
    EXPECT_EQ(kNoStrip, Entry(kCustomBank + 24 * 1));
    mHelper.SetUnitBankIndex(0, 2);
    EXPECT_EQ(2, mHelper.GetUnitBankIndex(0));
    EXPECT_EQ(4u, Entry(kMainIndex));
    custom.mIsActive = 0;
    mConsole->mCustomBank.SetValue(custom);
    mHelper.SendCustomBank(custom);
    EXPECT_EQ(2u, Entry(kMainIndex)) << "back to its own bank";

    mSurface.mLayout.SetUnit(2, 5, true);
    mHelper.SetSurface(mSurface);
    const std::vector<uint64_t> marks = Marks();
    mHelper.SetUnitBankIndex(2, 3);
    EXPECT_EQ(Writes{}, WritesSince(marks, kMaster)) << "a flagged unit";
}

// A bank-safe state lands at its fader's slot; a fader without a slot is neither kept nor
// written, and one beyond the 56 is refused with its report.
TEST_F(FaderBankHelper, ABankSafeStateLandsAtItsFadersSlotOnly)
{
    SendTables();
    mHelper.SetBankSafeState(30, 2);
    EXPECT_EQ(2u, Entry(kBankSafe + 24 * (8 + 32 + 6))) << "fader 30: the kind-5 sidecar's 7th";
    EXPECT_EQ(2, mHelper.GetBankSafeState(30));
    const KtLog::Mark log;
    const std::vector<uint64_t> marks = Marks();
    mHelper.SetBankSafeState(45, 1);
    mHelper.SetBankSafeState(60, 1);
    EXPECT_EQ(Writes{}, WritesSince(marks, kMaster));
    EXPECT_EQ(0, mHelper.GetBankSafeState(45));
    EXPECT_EQ(0, mHelper.GetBankSafeState(60));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "inIndex >= 0 && inIndex < cMaxNumberPhysicalFaders"));
}

namespace
{
// The linker's banking rows, with the process's helper.
class BankingLink : public FaderBankHelper
{
protected:
    void SetUp() override
    {
        FaderBankHelper::SetUp();
        GetFaderBankHelper() = CFaderBankHelper();
        mConsole->mConsoleType.SetValue(mSurface);
        mConsole->mNumberFadersInBank.SetValue(mBanking);
    }
    void TearDown() override
    {
        GetFaderBankHelper() = CFaderBankHelper();
        FaderBankHelper::TearDown();
    }
};
} // namespace

// A fresh start sends the tables once with the console's values and primes every row; a later
// change of a row reaches the master DSP through its behaviour.
TEST_F(BankingLink, AFreshStartSendsTheTablesOnceAndEachRowFollowsItsProperty)
{
    mConsole->mFaderBankIndexes[1].SetValue(2);
    mConsole->mBankSafeTypes[3].SetValue(static_cast<EBankSafeType>(1));
    DM_FaderBanksAreLinked(*mConsole).SetValue(true);
    const KtLog::Mark log;
    LinkControlSurfaceBanking(*mConsole);
    EXPECT_EQ(1u, KtLog::Count(log.Since(), kSending));
    EXPECT_EQ(uint32_t(ChannelWord(8)), Entry(kBankTables + 24 * 8));
    EXPECT_EQ(2u, Entry(kKind3Index));
    EXPECT_EQ(1u, Entry(kBankSafe + 24 * 3));
    EXPECT_EQ(1u, Entry(345048)) << "banks linked";

    DM_InputStripLayout layout = mConsole->mInputStripLayout.GetValue();
    layout.mStrips[8] = DM_StripType(eStripType_Input_MicLine, 90);
    mConsole->mInputStripLayout.SetValue(layout);
    EXPECT_EQ(uint32_t(ChannelWord(90)), Entry(kBankTables + 24 * 8));
    mConsole->mFXReturnsInBank[1].SetValue(2);
    EXPECT_EQ(2u, Entry(345192));
    DM_FaderBanksAreLinked(*mConsole).SetValue(false);
    EXPECT_EQ(0u, Entry(345048));
}

// On a reconnect the bank indexes, the FX returns in bank and the bank-safe states are the
// running engine's: read back into the properties, and written back as they were.
TEST_F(BankingLink, AReconnectTakesTheBankIndexesAndBankSafeStatesFromTheMasterDSP)
{
    auto& dsp = State(NodeOf(kMaster)).mImage[0];
    dsp[kMainIndex / 24] = 3;
    dsp[kKind5Index / 24] = 1;
    dsp[345168 / 24] = 2;
    dsp[(kBankSafe + 24 * (8 + 32 + 2)) / 24] = 2; // fader 26
    gResyncWithMixEngine = true;
    LinkControlSurfaceBanking(*mConsole);
    gResyncWithMixEngine = false;
    EXPECT_EQ(3, mConsole->mFaderBankIndexes[0].GetValue());
    EXPECT_EQ(1, mConsole->mFaderBankIndexes[2].GetValue());
    EXPECT_EQ(2, mConsole->mFXReturnsInBank[0].GetValue());
    EXPECT_EQ(2, int32_t(mConsole->mBankSafeTypes[26].GetValue()));
    EXPECT_EQ(0, int32_t(mConsole->mBankSafeTypes[25].GetValue()));
    EXPECT_EQ(3u, Entry(kMainIndex));
    EXPECT_EQ(2u, Entry(kBankSafe + 24 * (8 + 32 + 2)));
}
