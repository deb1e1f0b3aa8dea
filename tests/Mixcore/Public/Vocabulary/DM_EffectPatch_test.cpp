// Effect patches: the worked words of each form, the old stored layout, and invalid words.
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// In the packed words a strip takes 12 bits, the type above an 8-bit index: Channel 3 is 0x103, FX
// Return 1 is 0x201 and Aux 2 is 0x302.
const DM_StripType cChannel0(eStripType_Input_MicLine, 0);
const DM_StripType cChannel3(eStripType_Input_MicLine, 3);
const DM_StripType cFXReturn1(eStripType_Input_FXReturn, 1);
const DM_StripType cAux2(eStripType_Output_Aux, 2);
const DM_StripType cVCA1(eStripType_VCA, 1);

// Counts outputs from 1: output 1 packs as 0x100 and output 105 as 0x300.
DM_PatchBayIO Output(int32_t inNth)
{
    DM_PatchBayIO output;
    output.SetFromNthOutput(inNth);
    return output;
}

// Bits 30-31 hold the form, bits 18-29 the input strip, and bit 17 says whether the output is a
// strip in bits 0-11 or physical outputs, with the first in bits 4-15 and their count in bits 0-3.
// An insert keeps its slot in bits 0-3.
TEST(DM_EffectPatch, EachFormPacksItsWorkedWord)
{
    // One patch is reused for every form, so bits left over from the previous form would show up
    // in the next raw word.
    DM_EffectPatch patch;
    EXPECT_EQ(patch.GetRaw(), 0x0000000Fu);
    EXPECT_FALSE(patch.IsInputDefined());

    // Slot 5 is not accepted and is stored as 15, which reads back as -1 and leaves the output
    // undefined. The input strip is kept: 0x103 shifted left by 18 is 0x040C0000.
    patch.InitAsInsert(cChannel3, 5);
    EXPECT_EQ(patch.GetRaw(), 0x040C000Fu);
    EXPECT_EQ(patch.GetInsertSlot(), -1);
    EXPECT_FALSE(patch.IsOutputDefined());
    patch.InitAsInsert(cChannel3, 2);
    EXPECT_EQ(patch.GetInsertSlot(), 2);
    EXPECT_TRUE(patch.IsOutputDefined());
    patch.InitAsInsert(cVCA1, 1); // not an audio strip: no input
    EXPECT_EQ(patch.GetRaw(), 0x00000001u);
    EXPECT_FALSE(patch.IsInputDefined());

    // With the last argument false the channel is not recorded as input, so bits 18-29 stay zero.
    // With true the form changes to strip feed and 0x100 << 18 adds 0x04000000. An aux is recorded
    // even with false.
    patch.InitAsStripOutput(cChannel0, cFXReturn1, false);
    EXPECT_EQ(patch.GetRaw(), 0x40020201u);
    EXPECT_TRUE(patch.GetInputStripType().IsNone());
    EXPECT_EQ(patch.GetOutputStripType(), cFXReturn1);
    patch.InitAsStripOutput(cChannel0, cFXReturn1, true);
    EXPECT_EQ(patch.GetRaw(), 0x84020201u);
    EXPECT_EQ(patch.GetInputType(), eEffectsPatchInput_StripFeed);
    patch.InitAsStripOutput(cAux2, cFXReturn1, false);
    EXPECT_EQ(patch.GetInputStripType(), cAux2);
    EXPECT_TRUE(patch.IsOutputDefined());

    // Output 105 is FOH analog 1 (group 3, index 0).
    patch.InitAsAToDOutput(cAux2, Output(105), 2, false);
    EXPECT_EQ(patch.GetRaw(), 0x40000000u | 0x302u << 18 | 0x300u << 4 | 2u);
    EXPECT_EQ(patch.GetAToDOutput(), Output(105));
    EXPECT_EQ(patch.GetAToDOutputChannel(), 2);
    EXPECT_TRUE(patch.IsValid() && patch.IsOutputDefined());

    // A monitor patch counts as having an input although it names no input strip.
    patch.InitAsMonitor(cFXReturn1);
    EXPECT_EQ(patch.GetRaw(), 0xC0020201u);
    EXPECT_TRUE(patch.IsInputDefined());
    EXPECT_TRUE(patch.GetInputStripType().IsNone());
    patch.InitAsMonitor(Output(1), 8);
    EXPECT_EQ(patch.GetRaw(), 0xC0001008u);
    EXPECT_TRUE(patch.IsValid() && patch.IsOutputDefined());
}

TEST(DM_EffectPatch, OldStoredLayoutConverts)
{
    // The old layout has one form bit, 31, where the new one has two, so the input strip and the
    // strip-output flag each move down one bit: from 19 to 18 and from 18 to 17. The low 16 bits
    // keep their places.
    const struct
    {
        uint32_t mOld;
        uint32_t mNew;
    } cases[] = {
        // bit 31: an insert on Channel 3 (old bits 19-30) in slot 2.
        {0x80000000u | 0x103u << 19 | 2u, 0x040C0002u},
        // bit 18: a strip output into FX Return 1, fed by Aux 2.
        {0x302u << 19 | 0x40000u | 0x201u, 0x40000000u | 0x302u << 18 | 0x20000u | 0x201u},
        // neither: physical outputs from output 1, four of them.
        {0x302u << 19 | 0x100u << 4 | 4u, 0x40000000u | 0x302u << 18 | 0x100u << 4 | 4u},
    };
    for (const auto& test : cases)
    {
        DM_EffectPatch patch;
        EXPECT_TRUE(patch.SetFromOldFormat(test.mOld, true)) << std::hex << test.mOld;
        EXPECT_EQ(patch.GetRaw(), test.mNew) << std::hex << test.mOld;
    }
    DM_EffectPatch insert;
    insert.SetFromOldFormat(0x80000000u | 0x103u << 19 | 2u, true);
    EXPECT_EQ(insert.GetInsertSlot(), 2);

    // Set after the good conversions so that the log holds only what the bad word causes.
    KtLog::Mark mark;
    DM_EffectPatch bad;
    // An input strip of type 9 and a physical output of group 6.
    EXPECT_TRUE(bad.SetFromOldFormat(0x900u << 19 | 0x600u << 4 | 1u, true));
    EXPECT_EQ(bad.GetRaw(), 0x40000001u);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'inputStripType.SetFrom12Bits(data)' failed"), std::string::npos);
    EXPECT_NE(log.find("'aToD.SetFrom12Bits(data, false)' failed"), std::string::npos);
}

TEST(DM_EffectPatch, InvalidStoredWordsBecomeTheDefault)
{
    const struct
    {
        uint32_t mWord;
        bool mValid;
    } cases[] = {
        {0x040C000Fu, true},
        {0x0000000Fu, true},
        {0x24000000u, false},                                   // insert on strip type 9
        {0x40020F00u, false},                                   // strip output to type 15
        {0x40006000u, false},                                   // physical output group 6
        {0x40000000u | 0x302u << 18 | 0x300u << 4 | 9u, false}, // nine outputs
        {0x40000000u | 0x302u << 18 | 9u, true}, // count unchecked while no output is set
        {0xC0007000u, false},                    // monitor to output group 7
        {0xC0020103u, true},
    };
    KtLog::Mark mark;
    for (const auto& test : cases)
    {
        DM_EffectPatch patch;
        // Starts from a valid insert, so a refused word must actively reset the patch to
        // 0x0000000F; merely leaving the old contents would fail.
        patch.InitAsInsert(cChannel3, 1);
        EXPECT_EQ(patch.SetFromRaw(test.mWord, true), test.mValid) << std::hex << test.mWord;
        EXPECT_EQ(patch.GetRaw(), test.mValid ? test.mWord : 0x0000000Fu) << std::hex << test.mWord;
    }

    DM_EffectPatch patch;
    // Without the check the word is kept although its output strip has type 15. The getters must
    // then cope with it: each returns none or 0 and reports the problem.
    EXPECT_TRUE(patch.SetFromRaw(0x40020F00u, false)); // stored unchecked
    EXPECT_TRUE(patch.GetOutputStripType().IsNone());
    EXPECT_TRUE(patch.GetAToDOutput().IsNone());
    EXPECT_EQ(patch.GetAToDOutputChannel(), 0);
    // Asking for the slot of a patch that is not an insert gives 0, not the -1 that an insert
    // without a slot gives, so callers should test the form first.
    EXPECT_EQ(patch.GetInsertSlot(), 0);
    // The mark dates from before the table, so this log also contains whatever the invalid rows
    // reported.
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'this->IsValid()' failed"), std::string::npos);
    EXPECT_NE(log.find("'stripType.SetFrom12Bits(GetRawOutputStripType())' failed"),
              std::string::npos);
    EXPECT_NE(log.find("'!this->IsStripNotAToDOutput()' failed"), std::string::npos);
    EXPECT_NE(log.find("'GetInputType() == eEffectsPatchInput_Insert' failed"), std::string::npos);
}

const DM_StripType cChannel4(eStripType_Input_MicLine, 4);

DM_EffectPatch Insert(DM_StripType inStrip, int32_t inSlot)
{
    DM_EffectPatch patch;
    patch.InitAsInsert(inStrip, inSlot);
    return patch;
}

// Passes true so that the input strip is stored even when it is a channel; with false a channel
// would be dropped, as the worked words show.
DM_EffectPatch StripOutput(DM_StripType inInput, DM_StripType inOutput)
{
    DM_EffectPatch patch;
    patch.InitAsStripOutput(inInput, inOutput, true);
    return patch;
}

// The first output counts from 1, so 1 with a count of 4 means outputs 1-4.
DM_EffectPatch AToD(DM_StripType inInput, int32_t inFirstOutput, int32_t inCount)
{
    DM_EffectPatch patch;
    patch.InitAsAToDOutput(inInput, Output(inFirstOutput), inCount, true);
    return patch;
}

TEST(DM_EffectPatch, PlugInCompatibilityWithThePatchesChannels)
{
    // PlugInIsCompatible receives only channel counts, so linking and stereo state come from this
    // fake, which has to outlive the calls. Channel 3 stays mono, Channel 4 is linked and FX
    // Return 1 is stereo.
    Kt::Kt_FakeStripQueries strips;
    strips.mLinked.insert(cChannel4.mValue);
    strips.mStereo[cFXReturn1.mValue] = true;
    DM_EffectPatch monitor;
    monitor.InitAsMonitor(Output(1), 2);
    const struct
    {
        const char* mWhat;
        DM_EffectPatch mPatch;
        // Channel counts of the plug-in. They must match the patch exactly: a linked channel
        // accepts 2/2, a mono one refuses both 2/2 and 1/2. A side the patch leaves undefined is
        // not compared, so the default patch accepts 5/7.
        int32_t mInputs, mOutputs;
        bool mCompatible;
    } cases[] = {
        {"mono insert 2/2", Insert(cChannel3, 0), 2, 2, false},
        {"mono insert 1/1", Insert(cChannel3, 0), 1, 1, true},
        {"mono insert 1/2", Insert(cChannel3, 0), 1, 2, false},
        {"linked mono insert 2/2", Insert(cChannel4, 1), 2, 2, true},
        {"stereo aux insert 2/2", Insert(cAux2, 3), 2, 2, true},
        {"no input", DM_EffectPatch(), 5, 7, true},
        {"monitor 2 in, 2 outputs", monitor, 2, 2, true},
        {"monitor 1 in", monitor, 1, 2, false},
        {"monitor 2 outputs, plug-in 3", monitor, 2, 3, false},
        {"outputs 1-4 from 4", AToD(cChannel3, 1, 4), 1, 4, true},
        {"outputs 1-4 from 2", AToD(cChannel3, 1, 4), 1, 2, false},
        {"a count of 0 with plug-in outputs 3", AToD(cChannel3, 1, 0), 1, 3, false},
        {"undefined output", StripOutput(cChannel3, DM_StripType()), 1, 6, true},
        {"into a stereo return, 2", StripOutput(cChannel3, cFXReturn1), 1, 2, true},
        {"into a mono channel, 2", StripOutput(cChannel3, cChannel0), 1, 2, false},
        {"into a mono channel, 1", StripOutput(cChannel3, cChannel0), 1, 1, true},
        {"into a return, 3", StripOutput(cChannel3, cFXReturn1), 1, 3, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.mPatch.PlugInIsCompatible(test.mInputs, test.mOutputs), test.mCompatible)
            << test.mWhat;

    KtLog::Mark mark;
    // A plug-in may feed only an input strip, so an aux as target is refused and reported even
    // though the counts are 1/1.
    EXPECT_FALSE(StripOutput(cChannel3, cAux2).PlugInIsCompatible(1, 1));
    EXPECT_NE(mark.Since().find("'typeOfStripBeingFedByPlugIn.IsAnInput()' failed"),
              std::string::npos);
}

TEST(DM_EffectPatch, RackSlotsAndUnavailableStrips)
{
    Kt::Kt_FakeStripQueries strips;
    Kt::Kt_FakeRack rack;
    // Positions 7 and 100 hold a mono and a stereo plug-in, and the other positions stay empty.
    // The mono insert fits 7 but not 100, while a patch without input fits 100 as well.
    rack.mPlugIns[7] = DM_RackPlugIn{1, 1, Cmn_String("Delay")};
    rack.mPlugIns[100] = DM_RackPlugIn{2, 2, Cmn_String("Reverb")};
    const DM_EffectPatch monoInsert = Insert(cChannel3, 0);
    EXPECT_TRUE(monoInsert.IsValidForRackPos(7));
    EXPECT_FALSE(monoInsert.IsValidForRackPos(100));
    EXPECT_TRUE(monoInsert.IsValidForRackPos(8)); // empty slot
    EXPECT_TRUE(DM_EffectPatch().IsValidForRackPos(100));

    KtLog::Mark mark;
    EXPECT_FALSE(monoInsert.IsValidForRackPos(0));
    // The position is checked even for the default patch, which would accept any plug-in: 101 is
    // refused although no counts could conflict.
    EXPECT_FALSE(DM_EffectPatch().IsValidForRackPos(101));
    EXPECT_NE(mark.Since().find("'inRackPos >= 1 && inRackPos <= cMaxNumberRackEffects' failed"),
              std::string::npos);

    strips.mUnavailable.insert(cAux2.mValue);
    const struct
    {
        const char* mWhat;
        uint32_t mWord;
        // A word that cannot be decoded counts as dependent, just like one naming the missing Aux
        // 2. Adding 1 to the raw word with 8 outputs makes the count 9, which is one too many.
        bool mDepends;
    } cases[] = {
        {"default", DM_EffectPatch::cDefault, false},
        {"insert on channel 3", Insert(cChannel3, 1).GetRaw(), false},
        {"insert on the missing aux", Insert(cAux2, 1).GetRaw(), true},
        {"input strip type 15", 0x3C000001u, true},
        {"fed strip missing", StripOutput(cChannel3, cAux2).GetRaw(), true},
        {"fed strip type 12", 0x800A0C00u, true},
        {"outputs from FOH 1", AToD(cChannel3, 105, 8).GetRaw(), false},
        {"9 outputs", AToD(cChannel3, 105, 8).GetRaw() + 1, true},
        {"output group 6", 0x800C6001u, true},
        {"monitor into a channel", 0xC0020100u, false},
    };
    for (const auto& test : cases)
    {
        DM_EffectPatch patch;
        // Loaded unchecked on purpose: with the check, a malformed word would be replaced by the
        // default, which depends on nothing, and the row would not reach the case it describes.
        patch.SetFromRaw(test.mWord, false);
        EXPECT_EQ(patch.DependsOnUnavailableStrip(), test.mDepends) << test.mWhat;
    }
}
} // namespace
