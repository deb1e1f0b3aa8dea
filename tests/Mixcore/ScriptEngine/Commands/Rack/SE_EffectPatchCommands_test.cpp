// Effects patched by scripts through the rack-slot patch properties, and graphic EQs assigned and
// set: what each command stores, and the checks that the channel counts of strips and plug-ins
// must pass.
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"
#include "tests/Mixcore/ScriptEngine/Commands/Rack/Kt_RackScripts.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
using testing::HasSubstr;

class SE_EffectPatchCommands : public KtSE::RackScripts
{
protected:
    void SetUp() override
    {
        KtSE::RackScripts::SetUp();
        // Eight graphic EQs are configured because the tests assign and set them by number, up to
        // the pair 5 and 6.
        Configure([](CME_ConfigDescriptor& ioConfiguration) { ioConfiguration.mNumGEQs = 8; });
        // Hall (2 in, 2 out) at number 1, Delay (1, 1) at 2, Summer (2, 1) at 3: slots 1, 26, 51.
        RunWithHost("ConfigMode 1\nSetEffectType 1 1\nSetEffectType 2 2\nSetEffectType 3 3\n");
        TakeHostLog();
    }
    // Slots count from 1, as in the host's log, while the console's array starts at 0.
    DM_EffectPatch Patch(int32_t inSlot) const
    {
        return mConsole->mRackSlots[inSlot - 1].mEffectPatch.GetValue();
    }
    // The index counts from 0, so the script's position 2 is expected here as 1.
    static DM_EffectPatch Insert(DM_StripType inStrip, int32_t inIndex)
    {
        DM_EffectPatch patch;
        patch.InitAsInsert(inStrip, inIndex);
        return patch;
    }
    DM_31BandEQsAssigned GEQs(DM_AudioMasterStrip& inStrip) const
    {
        return inStrip.m31BandEQsAssigned.GetValue();
    }
};

TEST_F(SE_EffectPatchCommands, AnInsertTakesTheStripsPositionAndOnlyAMatchingSymmetricEffect)
{
    // The Delay in slot 26 has one input and one output, so the channel must be mono for the
    // insert to be accepted.
    Channel(0).mIsStereo.SetValue(false);
    EXPECT_EQ(RunWithHost("InsertEffectOnStrip \"ch\" 1 2 2\n"), "");
    EXPECT_EQ(Patch(26), Insert(Channel(0).GetStripType(), 1));
    // A position outside 1 to 4 is stored as none.
    RunWithHost("InsertEffectOnStrip \"ch\" 1 5 2\n");
    // The low four bits of the raw patch hold the insert position.
    EXPECT_EQ(Patch(26).GetRaw() & 0xF, uint32_t(DM_EffectPatch::cNoInsertSlot));

    // Number 1 is the Hall, with two inputs and two outputs, so its refusal comes from the
    // channel's input count. Number 3 is the Summer, whose two inputs and one output fail the
    // symmetry rule.
    const std::string trace = RunWithHost("InsertEffectOnStrip \"ch\" 2 1 1\n"
                                          "InsertEffectOnStrip \"ch\" 2 1 3\n");
    EXPECT_THAT(trace, HasSubstr("The number of inputs of the strip and the plug-in don't "
                                 "match. \n"));
    EXPECT_THAT(trace, HasSubstr("Effect must be symmetric in inputs and outputs to be placed "
                                 "as an insert. \n"));
    EXPECT_EQ(Patch(1), DM_EffectPatch());
    EXPECT_EQ(Patch(51), DM_EffectPatch());
}

TEST_F(SE_EffectPatchCommands, ABusFeedsAnEffectThatFeedsAnInputStripOrOutputs)
{
    Kt::Kt_FakePatchBayHardware patchBay;
    // A stereo aux gives the two channels that both the Summer and the Hall take in. Channel 2 is
    // stereo and channel 3 mono, to receive one plug-in output and to refuse two.
    Aux(0).mIsStereo.SetValue(true);
    Channel(1).mIsStereo.SetValue(true);
    Channel(2).mIsStereo.SetValue(false);
    // One plug-in output into a stereo channel is enough.
    EXPECT_EQ(RunWithHost("PatchBusFedEffect 3 \"aux\" 1 \"ch\" 2 1\n"), "");
    DM_EffectPatch expected;
    expected.InitAsStripOutput(Aux(0).GetStripType(), Channel(1).GetStripType(), false);
    EXPECT_EQ(Patch(51), expected);

    std::string trace = RunWithHost("PatchBusFedEffect 1 \"aux\" 1 \"ch\" 3 1\n");
    EXPECT_THAT(trace, HasSubstr("Number of outputs of plug-in must be greater than input "
                                 "strip's input number.\n"));
    const int32_t outputs = DM_PatchBayIO::GetNumberOutputsInGroup(3);
    // Output 3 is patched further down, so the group must have at least three.
    ASSERT_GT(outputs, 2);
    // The two numbers lie just outside the range at either end, 0 and one past the last.
    trace = RunWithHost("PatchBusFedEffect 1 \"aux\" 1 \"FOH\" 0 0\n"
                        "PatchBusFedEffect 1 \"aux\" 1 \"FOH\" " +
                        std::to_string(outputs + 1) + " 0\n");
    const std::string range =
        "Invalid patch bay IO number. Must be between 1 and " + std::to_string(outputs) + ".\n";
    // Both lines give the same message, so a single search would pass if one of them were
    // accepted; the second search starts after the first match.
    const size_t first = trace.find(range);
    ASSERT_NE(first, std::string::npos) << trace;
    EXPECT_NE(trace.find(range, first + 1), std::string::npos) << trace;
    EXPECT_EQ(RunWithHost("PatchBusFedEffect 1 \"aux\" 1 \"FOH\" 3 0\n"), "");
    // FOH 3 is the raw point 0x302, whose low digit counts from 0.
    expected.InitAsAToDOutput(Aux(0).GetStripType(), DM_PatchBayIO::FromRaw(0x302), 2, false);
    EXPECT_EQ(Patch(1), expected);
}

TEST_F(SE_EffectPatchCommands, UnpatchingEverythingClearsTheUsableSlotsOnly)
{
    UseFortySlotRack();
    DM_EffectPatch patch = Insert(Channel(0).GetStripType(), 0);
    // Slot 11 lies beyond the ten rows of a column that this rack offers.
    for (int32_t slot : {11, 85})
        mConsole->mRackSlots[slot - 1].mEffectPatch.SetValue(patch);
    RunWithHost("UnpatchEffect 0\n");
    // With ten usable rows in each of four columns and 25 slots from one column to the next, 85 is
    // 3 * 25 + 10, the last usable slot.
    EXPECT_EQ(Patch(85), DM_EffectPatch());
    EXPECT_EQ(Patch(11), patch);
}

TEST_F(SE_EffectPatchCommands, AGraphicEQPairGoesToBothSidesOfALinkedPairWithTheFirstInCircuit)
{
    DM_AudioMasterStrip& left = mConsole->mStrips.mLCRStrips[0];
    DM_AudioMasterStrip& right = mConsole->mStrips.mLCRStrips[1];
    left.mIsStereo.SetValue(false);
    right.mIsStereo.SetValue(false);
    // Main 2 is the right side of the pair, yet the named EQ 3 goes to the left strip and the next
    // one, 4, to the right. With the last argument left out, EQ 3 is switched in.
    EXPECT_EQ(RunWithHost("InsertGEQOnStrip \"main\" 2 3\n"), "");
    EXPECT_EQ(GEQs(right), DM_31BandEQsAssigned(4, 0));
    EXPECT_EQ(GEQs(left), DM_31BandEQsAssigned(3, 0));
    EXPECT_TRUE(mConsole->m31BandEQs[2].mInCircuit.GetValue());

    Aux(1).mIsStereo.SetValue(true);
    EXPECT_THAT(RunWithHost("InsertGEQOnStrip \"aux\" 2 2\n"),
                HasSubstr("GEQ index must be an odd number for a linked stereo strip.\n"));
    // A stereo strip holds both EQs itself, 5 and 6, which is why the number must be odd. The
    // final 0 leaves EQ 5 switched out.
    RunWithHost("InsertGEQOnStrip \"aux\" 2 5 0\n");
    EXPECT_EQ(GEQs(Aux(1)), DM_31BandEQsAssigned(5, 6));
    EXPECT_FALSE(mConsole->m31BandEQs[4].mInCircuit.GetValue());
    // Both -1 and 0 take the EQs away, and naming main 1 clears main 2 as well.
    RunWithHost("InsertGEQOnStrip \"aux\" 2 -1\nInsertGEQOnStrip \"main\" 1 0\n");
    EXPECT_EQ(GEQs(Aux(1)), DM_31BandEQsAssigned());
    EXPECT_EQ(GEQs(left), DM_31BandEQsAssigned());
    EXPECT_EQ(GEQs(right), DM_31BandEQsAssigned());
}

TEST_F(SE_EffectPatchCommands, AllBandsTakeAGainComputedFromTheirOwnNumber)
{
    // The quoted expression is worked out anew for each band, with the variable holding the band's
    // number. Gains are stored in tenths: band 1 gives 0.5 - 8 = -7.5, stored as -75, and band 31
    // gives 7.5, stored as 75.
    RunWithHost("Set band 0\nSetGEQ 2 1 -6.25 band 'band / 2 - 8'\n");
    const DM_31BandEQ& eq = mConsole->m31BandEQs[1];
    EXPECT_TRUE(eq.mInCircuit.GetValue());
    // The trim is kept in tenths too, and the remaining half of a tenth in -6.25 is dropped toward
    // zero.
    EXPECT_EQ(eq.mOutputTrim.GetValue(), -62);
    for (int32_t band = 1; band <= 31; ++band)
        EXPECT_EQ(eq.mBandGains[band - 1].GetValue(), band * 5 - 80) << band;
    // The variable has its old value back after the sweep, not the last band's number.
    EXPECT_EQ(Variable("band").AsInteger(), 0);
    // One band, without a gain: 0. An invalid band leaves the bands, not the switch and trim.
    RunWithHost("SetGEQ 2 1 0 7\n");
    EXPECT_EQ(eq.mBandGains[6].GetValue(), 0);
    EXPECT_THAT(RunWithHost("SetGEQ 2 0 3 32 1\n"),
                HasSubstr("Invalid GEQ band. Must be between 0 (for all bands) and 31.\n"));
    // The refused line asked for switch 0 and trim 3, and both were stored before the band was
    // turned down, the trim as 30.
    EXPECT_FALSE(eq.mInCircuit.GetValue());
    EXPECT_EQ(eq.mOutputTrim.GetValue(), 30);
}
} // namespace
