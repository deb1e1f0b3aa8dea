// Effect patches: the worked words of each form, the old stored layout, and invalid words.
#include "Mixcore/Public/DM_EffectPatch.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const DM_StripType cChannel0(eStripType_Input_MicLine, 0);
const DM_StripType cChannel3(eStripType_Input_MicLine, 3);
const DM_StripType cFXReturn1(eStripType_Input_FXReturn, 1);
const DM_StripType cAux2(eStripType_Output_Aux, 2);
const DM_StripType cVCA1(eStripType_VCA, 1);

DM_PatchBayIO Output(int32_t inNth)
{
    DM_PatchBayIO output;
    output.SetFromNthOutput(inNth);
    return output;
}

TEST(DM_EffectPatch, EachFormPacksItsWorkedWord)
{
    DM_EffectPatch patch;
    EXPECT_EQ(patch.GetRaw(), 0x0000000Fu);
    EXPECT_FALSE(patch.IsInputDefined());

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
        patch.InitAsInsert(cChannel3, 1);
        EXPECT_EQ(patch.SetFromRaw(test.mWord, true), test.mValid) << std::hex << test.mWord;
        EXPECT_EQ(patch.GetRaw(), test.mValid ? test.mWord : 0x0000000Fu) << std::hex << test.mWord;
    }

    DM_EffectPatch patch;
    EXPECT_TRUE(patch.SetFromRaw(0x40020F00u, false)); // stored unchecked
    EXPECT_TRUE(patch.GetOutputStripType().IsNone());
    EXPECT_TRUE(patch.GetAToDOutput().IsNone());
    EXPECT_EQ(patch.GetAToDOutputChannel(), 0);
    EXPECT_EQ(patch.GetInsertSlot(), 0);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'this->IsValid()' failed"), std::string::npos);
    EXPECT_NE(log.find("'stripType.SetFrom12Bits(GetRawOutputStripType())' failed"),
              std::string::npos);
    EXPECT_NE(log.find("'!this->IsStripNotAToDOutput()' failed"), std::string::npos);
    EXPECT_NE(log.find("'GetInputType() == eEffectsPatchInput_Insert' failed"), std::string::npos);
}
} // namespace
