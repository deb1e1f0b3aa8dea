// Patch-bay points: the packed word, the 12-bit form, linear numbering, blocks, names and the
// stage card tables.
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Builds a point from its 12-bit word, whose second hex digit is the group and whose low byte is
// the zero-based index; the direction comes separately. The check is an EXPECT because gtest's
// ASSERT macros need a void function, so a rejected word is reported here and the caller still
// receives the point.
DM_PatchBayIO Point(uint16_t inValue, bool inInput)
{
    DM_PatchBayIO point;
    EXPECT_TRUE(point.SetFrom12Bits(inValue, inInput)) << std::hex << inValue;
    return point;
}

// Walks both linear ranges, which start at 1, and sends each point through its 12-bit form and
// back. That form carries no direction, so the loop has to hand back the matching flag for the
// copies to compare equal.
TEST(DM_PatchBayIO, EveryInputAndOutputRoundTripsThroughItsNumberAndPackedForm)
{
    for (int32_t n = 1; n <= cMaxNumberInputs; ++n)
    {
        DM_PatchBayIO input;
        input.SetFromNthInput(n);
        // This is an ASSERT, so a point that failed to become an input ends the test before the
        // later checks run on it.
        ASSERT_TRUE(input.IsRealInput()) << n;
        EXPECT_EQ(input.GetNthInput(), n);
        // The packed word leaves the top four bits clear: an input is its 12-bit form plus 0x0800,
        // so group digit and direction bit share the third nibble.
        EXPECT_EQ(input.GetRaw() & 0xF000, 0) << n;
        DM_PatchBayIO stored;
        EXPECT_TRUE(stored.SetFrom12Bits(input.Get12Bits(), true)) << n;
        EXPECT_EQ(stored, input);
        // A zero block mask is reserved for the none point, so a real input has to land in some
        // block.
        EXPECT_NE(input.GetIOBlockMask(), 0u);
    }
    for (int32_t n = 1; n <= cMaxNumberOutputs; ++n)
    {
        DM_PatchBayIO output;
        // The output setter also returns the number it accepted, and 0 when it refuses one.
        EXPECT_EQ(output.SetFromNthOutput(n), n);
        ASSERT_TRUE(output.IsRealOutput()) << n;
        EXPECT_EQ(output.GetNthOutput(), n);
        DM_PatchBayIO stored;
        EXPECT_TRUE(stored.SetFrom12Bits(output.Get12Bits(), false)) << n;
        EXPECT_EQ(stored, output);
    }
}

// Pins the group borders of the linear numbering. Inputs run 48 + 48 stage channels, then 9 FOH
// misc, 24 FOH and 32 assignable ones, which makes 161; outputs have 8 misc channels, so from
// there on they sit one lower and end at 160.
TEST(DM_PatchBayIO, LinearNumbersLandInTheirGroups)
{
    const struct
    {
        int32_t mNumber;
        bool mInput;
        EPatchBayType mType;
        int32_t mIndex;
        // Example: input 106 is the first FOH channel, because 96 + 9 = 105 numbers come before
        // it. It packs to 0x0B00, group 3 plus the 0x0800 input bit. The misc group is numbered
        // before FOH although its group digit is the higher one.
        uint16_t mRaw;
    } cases[] = {
        {1, true, ePatchBayType_Stage1, 0, 0x0900},
        {96, true, ePatchBayType_Stage2, 47, 0x0A2F},
        {97, true, ePatchBayType_FOHMisc, 0, 0x0C00},
        {105, true, ePatchBayType_FOHMisc, 8, 0x0C08},
        {106, true, ePatchBayType_FOH, 0, 0x0B00},
        {161, true, ePatchBayType_Assignables, 31, 0x0D1F},
        {97, false, ePatchBayType_FOHMisc, 0, 0x0400},
        {105, false, ePatchBayType_FOH, 0, 0x0300},
        {129, false, ePatchBayType_Assignables, 0, 0x0500},
        {160, false, ePatchBayType_Assignables, 31, 0x051F},
    };
    for (const auto& test : cases)
    {
        DM_PatchBayIO point;
        if (test.mInput)
            point.SetFromNthInput(test.mNumber);
        else
            point.SetFromNthOutput(test.mNumber);
        EXPECT_EQ(point.GetType(), test.mType) << test.mNumber;
        EXPECT_EQ(point.GetIndex(), test.mIndex) << test.mNumber;
        EXPECT_EQ(point.GetRaw(), test.mRaw) << test.mNumber;
    }
}

TEST(DM_PatchBayIO, OutOfRangeNumbersAndBadWordsGiveNone)
{
    // The mark is taken before the bad calls, since the log is later read from this position
    // onwards.
    KtLog::Mark mark;
    for (int32_t n : {0, 162, -5})
    {
        // The point starts out as a real output, so IsNone() below proves that the refused number
        // cleared it and not that it had been empty all along.
        DM_PatchBayIO point = Point(0x0101, false);
        point.SetFromNthInput(n);
        EXPECT_TRUE(point.IsNone()) << n;
    }
    DM_PatchBayIO output = Point(0x0101, false);
    EXPECT_EQ(output.SetFromNthOutput(161), 0);
    EXPECT_TRUE(output.IsNone());
    // Asking for a number in the wrong direction, or on a none point, yields 0. As linear numbers
    // start at 1, 0 cannot be mistaken for a channel.
    EXPECT_EQ(DM_PatchBayIO().GetNthInput(), 0);
    EXPECT_EQ(Point(0x0101, false).GetNthInput(), 0);
    EXPECT_EQ(Point(0x0101, true).GetNthOutput(), 0);
    const std::string log = mark.Since();
    // The searched text is the asserted expression as spelled in the code, so renaming a parameter
    // or constant there means changing these strings too.
    EXPECT_NE(log.find("'inNthInput > 0 && inNthInput <= cMaxNumberInputs' failed"),
              std::string::npos);
    EXPECT_NE(log.find("'inNthOutput > 0 && inNthOutput <= cMaxNumberOutputs' failed"),
              std::string::npos);
    EXPECT_NE(log.find("'IsRealInput()' failed"), std::string::npos);
    EXPECT_NE(log.find("'IsRealOutput()' failed"), std::string::npos);

    // Words at the edges of each group. 0x0408 is valid only as an input because misc has nine
    // inputs but eight outputs; 0x0317 is index 23, the last FOH channel, and 0x0130 is index 48,
    // one past a stage. Group 0 accepts even index 0xFF. 0x0900 is refused: the direction bit of
    // the packed word is not part of the 12-bit form.
    const struct
    {
        uint16_t mValue;
        bool mValidInput, mValidOutput;
    } words[] = {
        {0x0000, true, true},   {0x00FF, true, true},   {0x0408, true, false},
        {0x0407, true, true},   {0x0317, true, true},   {0x0318, false, false},
        {0x0130, false, false}, {0x051F, true, true},   {0x0520, false, false},
        {0x0600, false, false}, {0x0700, false, false}, {0x0900, false, false},
        {0x0F00, false, false},
    };
    for (const auto& test : words)
    {
        EXPECT_EQ(DM_PatchBayIO::IsValid12Bits(test.mValue, true), test.mValidInput)
            << std::hex << test.mValue;
        EXPECT_EQ(DM_PatchBayIO::IsValid12Bits(test.mValue, false), test.mValidOutput)
            << std::hex << test.mValue;
        // Starts from a real point so that the zero check below shows a refused word erasing the
        // old value, not leaving it in place.
        DM_PatchBayIO point = Point(0x0101, true);
        EXPECT_EQ(point.SetFrom12Bits(test.mValue, true), test.mValidInput);
        if (!test.mValidInput)
        {
            EXPECT_EQ(point.GetRaw(), 0);
        }
    }
}

TEST(DM_PatchBayIO, DirectionsBlocksAndFOHNumbers)
{
    const DM_PatchBayIO none;
    // The none point passes as both input and output. Code that needs an actual channel must use
    // the IsReal forms, which exclude it.
    EXPECT_TRUE(none.IsInput() && none.IsOutput());
    EXPECT_FALSE(none.IsRealInput() || none.IsRealOutput());

    EXPECT_TRUE(Point(0x030F, true).IsAnalog());
    EXPECT_FALSE(Point(0x0310, true).IsAnalog());
    // FOH numbers restart at the digital channels: index 15 is analog 16, index 16 is digital 1
    // and index 23 is digital 8.
    EXPECT_EQ(Point(0x030F, true).GetFOHNumber(), 16);
    EXPECT_EQ(Point(0x0310, true).GetFOHNumber(), 1);
    EXPECT_EQ(Point(0x0317, false).GetFOHNumber(), 8);
    // Among the misc inputs the analog part ends at index 5; index 6 starts the digital two-track
    // pair.
    EXPECT_TRUE(Point(0x0405, true).IsAnalog());
    EXPECT_FALSE(Point(0x0406, true).IsAnalog());

    // One bit per block. FOH analog is split after its eighth channel, so 0x0307 gives 0x1 and
    // 0x0308 gives 0x2, while a stage, misc or assignable point gives the single bit of its group.
    const struct
    {
        uint16_t mValue;
        uint32_t mMask;
    } masks[] = {{0x0000, 0},   {0x0105, 0x4},  {0x0205, 0x8}, {0x0307, 0x1},
                 {0x0308, 0x2}, {0x0403, 0x20}, {0x0510, 0x10}};
    for (const auto& test : masks)
        EXPECT_EQ(Point(test.mValue, true).GetIOBlockMask(), test.mMask) << std::hex << test.mValue;

    // Pairs of end points that may or may not count as one block. mOptionCard changes the answer
    // for the assignable channels: 0x0500 to 0x051F is one block without it and not one with it,
    // as option cards serve 16 channels each.
    const struct
    {
        uint16_t mFirst, mLast;
        // Both ends share mInput, and the direction matters for misc: outputs 2 and 3 are the
        // headphone pair, while inputs 0 and 1 are the unrelated Talkback and Intercom.
        bool mInput, mOptionCard, mSame;
    } blocks[] = {
        {0x0400, 0x0401, true, false, false}, {0x0402, 0x0403, false, false, true},
        {0x0404, 0x0405, true, false, true},  {0x0405, 0x0406, true, false, false},
        {0x0300, 0x030F, true, false, true},  {0x030F, 0x0310, true, false, false},
        {0x0500, 0x051F, true, false, true},  {0x0500, 0x051F, true, true, false},
        {0x0110, 0x0120, true, false, true},  {0x0110, 0x0210, true, false, false},
        {0x0000, 0x0000, true, false, true},
    };
    for (const auto& test : blocks)
        EXPECT_EQ(DM_PatchBayIO::IsSameBlock(Point(test.mFirst, test.mInput),
                                             Point(test.mLast, test.mInput), test.mOptionCard),
                  test.mSame)
            << std::hex << test.mFirst << " " << test.mLast;

    KtLog::Mark mark;
    // Analog or digital cannot be told from a stage point, as that depends on the card fitted. The
    // call logs a failed check and answers false.
    EXPECT_FALSE(Point(0x0101, true).IsAnalog());
    EXPECT_NE(mark.Since().find("'false' failed"), std::string::npos);
}

TEST(DM_PatchBayIO, FOHMiscellaneousNames)
{
    // The same word names different things per direction: 0x0403 is an unused input but the right
    // headphone output. Unused inputs still return a name, with "N/A" as the short form.
    const struct
    {
        uint16_t mValue;
        bool mInput;
        const char *mLong, *mShort;
    } cases[] = {
        {0x0400, true, "Talkback", "TLK"},
        {0x0401, true, "Intercom", "COM"},
        {0x0403, true, "Unused 2", "N/A"},
        {0x0408, true, "Oscillator", "OSC"},
        {0x0400, false, "Monitor Left", "MNL"},
        {0x0403, false, "Headphone Right", "HPR"},
        {0x0407, false, "2-Trk Digital Right", "2DR"},
    };
    for (const auto& test : cases)
    {
        const DM_PatchBayIO point = Point(test.mValue, test.mInput);
        EXPECT_STREQ(point.GetFOHMiscName(false).c_str(), test.mLong);
        EXPECT_STREQ(point.GetFOHMiscName(true).c_str(), test.mShort);
    }
}

TEST(DM_PatchBayIO, StageCardTables)
{
    // Type 0 stands for an empty slot: it has the name "-" but is not a known card type. Type 10
    // is a gap inside the range and is treated like the out-of-range 12 and -1.
    const struct
    {
        int32_t mType;
        const char *mGeneric, *mWithCode;
        bool mValid, mInput, mOutput;
    } cards[] = {
        {0, "-", "-", false, false, false},
        {1, "Analog Input", "Analog Input (KZU)", true, true, false},
        {5, "A-Net Output", "A-Net Output (KEW)", true, false, true},
        {9, "Analog/Digital Output", "Analog/Digital Output (KR16)", true, false, true},
        {10, "Unknown", "Unknown", false, false, false},
        {11, "A-Net Output", "A-Net Output (KN16)", true, false, true},
        {12, "Unknown", "Unknown", false, false, false},
        {-1, "Unknown", "Unknown", false, false, false},
    };
    for (const auto& test : cards)
    {
        // Passing true asks for the plain name, false for the name with the card code in brackets.
        EXPECT_STREQ(DM_PatchBayIO::GetStageIOCardTypeName(test.mType, true).c_str(),
                     test.mGeneric);
        EXPECT_STREQ(DM_PatchBayIO::GetStageIOCardTypeName(test.mType, false).c_str(),
                     test.mWithCode);
        EXPECT_STREQ(DM_StageIOCardTypeName(test.mType, false).c_str(), test.mWithCode);
        EXPECT_EQ(DM_IsKnownStageCardType(test.mType), test.mValid) << test.mType;
        EXPECT_EQ(DM_PatchBayIO::IsStageIOCardInput(test.mType), test.mInput) << test.mType;
        EXPECT_EQ(DM_PatchBayIO::IsStageIOCardOutput(test.mType), test.mOutput) << test.mType;
    }

    // Capability bits by card type and zero-based channel on that card. Type 1 has eight channels,
    // so channel 7 has a mask and channel 8 gives 0; type 7 has sixteen. Type 9 is mixed, so its
    // mask changes halfway: 0x202 up to channel 7, 0x002 from channel 8. Channels off the card and
    // types without a card give 0, never a stale mask.
    const struct
    {
        int32_t mType, mChannel;
        uint32_t mMask;
    } channels[] = {{1, 7, 0x21D}, {1, 8, 0},     {3, 0, 0x1E1},   {7, 15, 0x21D},
                    {7, 16, 0},    {9, 7, 0x202}, {9, 8, 0x002},   {9, 16, 0},
                    {10, 0, 0},    {0, 0, 0},     {11, 15, 0x002}, {2, -1, 0}};
    for (const auto& test : channels)
        EXPECT_EQ(DM_PatchBayIO::GetStageChannelCapabilities(test.mType, test.mChannel), test.mMask)
            << test.mType << "/" << test.mChannel;

    // The argument is not a card type: card type 3 has eight channels, yet 3 gives 16 here. The
    // values agree with the rack numbers in the slot table below, where rack 3 takes the
    // sixteen-channel cards. An unknown number gives 1.
    EXPECT_EQ(DM_PatchBayIO::GetChannelsPerCard(2), 8);
    EXPECT_EQ(DM_PatchBayIO::GetChannelsPerCard(3), 16);
    EXPECT_EQ(DM_PatchBayIO::GetChannelsPerCard(7), 1);

    // A card must suit both the rack and the slot. On racks 1 and 2 input cards stop at slot 5 and
    // an output card is accepted at 6, since 48 channels need six cards of eight. On rack 3 three
    // cards of sixteen suffice, so inputs stop at slot 2 and an output fits at 3. An empty slot,
    // type 0, is allowed on a known rack but not on rack 4.
    const struct
    {
        int32_t mType, mRack, mSlot;
        bool mAllowed;
    } slots[] = {{1, 1, 5, true},  {1, 1, 6, false},  {5, 2, 6, true},  {7, 1, 0, false},
                 {7, 3, 2, true},  {7, 3, 3, false},  {11, 3, 3, true}, {0, 2, 9, true},
                 {0, 4, 0, false}, {10, 3, 5, false}, {12, 1, 0, false}};
    for (const auto& test : slots)
        EXPECT_EQ(DM_IsStageCardSupported(test.mType, test.mRack, test.mSlot), test.mAllowed)
            << test.mType << "/" << test.mRack << "/" << test.mSlot;

    // The letters skip I: slot 7 is H and slot 8 is J, so twelve slots end at M. Adding the slot
    // to 'A' would be wrong from slot 8 onwards.
    EXPECT_EQ(DM_PatchBayIO::GetSlotLetter(0), 'A');
    EXPECT_EQ(DM_PatchBayIO::GetSlotLetter(7), 'H');
    EXPECT_EQ(DM_PatchBayIO::GetSlotLetter(8), 'J');
    EXPECT_EQ(DM_PatchBayIO::GetSlotLetter(11), 'M');
    EXPECT_EQ(DM_PatchBayIO::GetSlotLetter(12), '?');

    // Bit 0 decides between local and remote, so 0x6 is local although both higher bits are set.
    // With bit 0 set, 0x2 selects RSB 1 and 0x4 selects RSB 2; both or neither is reported as an
    // internal error in the text itself.
    EXPECT_STREQ(DM_PatchBayIO::GetCardLocationText(0x6).c_str(), "Local");
    EXPECT_STREQ(DM_PatchBayIO::GetCardLocationText(0x7).c_str(),
                 "Remote on RSBs 1&2 [INTERNAL ERROR]");
    EXPECT_STREQ(DM_PatchBayIO::GetCardLocationText(0x3).c_str(), "Remote on RSB 1");
    EXPECT_STREQ(DM_PatchBayIO::GetCardLocationText(0x5).c_str(), "Remote on RSB 2");
    EXPECT_STREQ(DM_PatchBayIO::GetCardLocationText(0x1).c_str(),
                 "Remote on NULL RSB [INTERNAL ERROR]");
}

using FakeHardware = Kt::Kt_FakePatchBayHardware;

// One label expectation. mFirst and mLast are 12-bit words sharing the direction mInput; for a
// single point they are equal and mRange is false. mDash asks for a dash between the ends of a
// range.
struct SLabelCase
{
    uint16_t mFirst, mLast;
    bool mInput, mRange, mDash;
    const char *mLong, *mShort;
};

// Formats the same pair twice, switching only the flag that selects the short form. The words are
// streamed in hex because a failure is reported at these lines, not at the table row that caused
// it.
void ExpectLabels(const SLabelCase& inCase)
{
    const DM_PatchBayIO first = Point(inCase.mFirst, inCase.mInput);
    const DM_PatchBayIO last = Point(inCase.mLast, inCase.mInput);
    EXPECT_STREQ(
        DM_PatchBayIO::FormatRangeLabel(first, last, inCase.mRange, false, inCase.mDash).c_str(),
        inCase.mLong)
        << std::hex << inCase.mFirst << " " << inCase.mLast;
    EXPECT_STREQ(
        DM_PatchBayIO::FormatRangeLabel(first, last, inCase.mRange, true, inCase.mDash).c_str(),
        inCase.mShort)
        << std::hex << inCase.mFirst << " " << inCase.mLast;
}

TEST(DM_PatchBayIO, LabelsOfSinglePointsAndRanges)
{
    // The fake is never passed to DM_PatchBayIO, yet changing its fields changes the next answer.
    // It therefore has to exist before the first label is asked for, and its fields can be altered
    // between calls.
    FakeHardware hardware;
    // Labels count from 1, so index 0x2F reads 48. Without mDash a range still gets a dash when
    // its ends are neighbours, as in 1-2, and a comma otherwise, as in 1,8. Stereo misc pairs
    // collapse to L-R. A range crossing groups names both ends in full. In the short form a single
    // stage input has a space, "S1 01", that the output "S101" lacks.
    const SLabelCase cases[] = {
        {0x0100, 0x0100, true, false, false, "Stage1 1", "S1 01"},
        {0x0100, 0x0100, false, false, false, "Stage1 1", "S101"},
        {0x0310, 0x0310, true, false, false, "FOH AES 1", "FD1"},
        {0x0300, 0x0300, false, false, false, "FOH Analog 1", "FA01"},
        {0x0400, 0x0400, true, false, false, "Talkback", "TLK"},
        {0x0000, 0x0000, true, false, false, "---", "-"},
        {0x0100, 0x0107, true, true, true, "Stage1 1-8", "S10108"},
        {0x0100, 0x0101, true, true, false, "Stage1 1-2", "S10102"},
        {0x0300, 0x0307, false, true, false, "FOH Analog 1,8", "FA0108"},
        {0x0402, 0x0403, false, true, false, "Headphone L-R", "HP L-R"},
        {0x0406, 0x0407, true, true, false, "2-Trk Digital L-R", "2D L-R"},
        {0x012F, 0x0200, true, true, true, "Stage1 48, Stage2 1", "S148S201"},
    };
    for (const SLabelCase& test : cases)
        ExpectLabels(test);

    // Option cards rename the stage halves and the option-card channels.
    hardware.mSource[0] = 1;
    // Index 1 is the second stage, index 0 the first. This renames stage 2 to plain "Stage", while
    // the source set above affects only the inputs of stage 1: its outputs keep their name.
    hardware.mBrel48[1] = true;
    hardware.mLurren[0] = true;
    // With a MADI card in the first half, assignable index 3 is shown as MADI channel 52, that is
    // 48 + 3 + 1, since the numbers continue after the 48 stage channels. Index 19 belongs to the
    // second half, which has no card, so it reads N/A with its plain number 20.
    const SLabelCase optionCases[] = {
        {0x0100, 0x0100, true, false, false, "Jessek1 1", "J1 01"},
        {0x0100, 0x0100, false, false, false, "Stage1 1", "S101"},
        {0x0205, 0x0205, true, false, false, "Stage 6", "S 06"},
        {0x0503, 0x0503, true, false, false, "MADI 1a 52", "m1 52"},
        {0x0513, 0x0513, true, false, false, "N/A 20", "NA 20"},
    };
    for (const SLabelCase& test : optionCases)
        ExpectLabels(test);
}

TEST(DM_PatchBayIO, GroupLabels)
{
    FakeHardware hardware;
    EXPECT_STREQ(DM_PatchBayIO::GetIOGroupLabel(true, 1).c_str(), "Stage1");
    EXPECT_STREQ(DM_PatchBayIO::GetIOGroupLabel(true, 4).c_str(), "FOH Misc");
    EXPECT_STREQ(DM_PatchBayIO::GetIOGroupLabel(false, 5).c_str(), "Trackmill");
    hardware.mBrel48[0] = true;
    hardware.mSource[1] = 2;
    hardware.mLurren[0] = hardware.mLurren[1] = true;
    hardware.mAssignablesLabel = eAssignablesLabel_MADI;
    EXPECT_STREQ(DM_PatchBayIO::GetIOGroupLabel(true, 1).c_str(), "Stage");
    EXPECT_STREQ(DM_PatchBayIO::GetIOGroupLabel(true, 2).c_str(), "MADI 2");
    // The source setting replaces stage inputs only, so the outputs of group 2 keep the stage name
    // while its inputs are called "MADI 2".
    EXPECT_STREQ(DM_PatchBayIO::GetIOGroupLabel(false, 2).c_str(), "Stage2");
    EXPECT_STREQ(DM_PatchBayIO::GetIOGroupLabel(true, 5).c_str(), "MADI");
    hardware.mAssignablesLabel = eAssignablesLabel_TrackmillAndMADI;
    EXPECT_STREQ(DM_PatchBayIO::GetIOGroupLabel(true, 5).c_str(), "Trackmill & MADI");

    KtLog::Mark mark;
    // An unknown label setting logs a failed check and falls back to "Trackmill"; an unknown group
    // logs one too but returns an empty label.
    hardware.mAssignablesLabel = 7;
    EXPECT_STREQ(DM_PatchBayIO::GetIOGroupLabel(true, 5).c_str(), "Trackmill");
    EXPECT_TRUE(DM_PatchBayIO::GetIOGroupLabel(true, 6).IsEmpty());
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'assignLabel == eAssignablesLabel_Trackmill' failed"), std::string::npos);
    EXPECT_NE(log.find("'false' failed"), std::string::npos);
}

TEST(DM_PatchBayIO, GroupSizesFollowTheMainRacksFeatures)
{
    FakeHardware hardware;
    // Only the stage groups shrink with the rack type: types 1 and 2 have 32 stage 1 outputs and
    // no stage 2. FOH still counts 24 inputs on type 2, although single FOH inputs can be
    // unavailable there, so a group size does not replace IsAvailable().
    const struct
    {
        int32_t mRackType, mGroup, mInputs, mOutputs;
    } cases[] = {
        {0, 1, 48, 48}, {1, 1, 48, 32}, {2, 1, 48, 32}, {0, 2, 48, 48}, {1, 2, 0, 0},
        {2, 2, 0, 0},   {0, 3, 24, 24}, {2, 3, 24, 24}, {1, 4, 9, 8},   {0, 5, 32, 32},
        {1, 5, 32, 32}, {2, 5, 32, 32}, {0, 0, 0, 0},
    };
    for (const auto& test : cases)
    {
        hardware.mRackType = test.mRackType;
        EXPECT_EQ(DM_PatchBayIO::GetNumberInputsInGroup(test.mGroup), test.mInputs)
            << test.mRackType << "/" << test.mGroup;
        EXPECT_EQ(DM_PatchBayIO::GetNumberOutputsInGroup(test.mGroup), test.mOutputs)
            << test.mRackType << "/" << test.mGroup;
    }

    KtLog::Mark mark;
    // Groups outside the known range log a failed check and count as empty, so a loop over their
    // channels does nothing.
    EXPECT_EQ(DM_PatchBayIO::GetNumberInputsInGroup(6), 0);
    EXPECT_EQ(DM_PatchBayIO::GetNumberOutputsInGroup(-1), 0);
    EXPECT_NE(mark.Since().find("'false' failed"), std::string::npos);
}

TEST(DM_PatchBayIO, AvailabilityByRackType)
{
    FakeHardware hardware;
    // Availability means what the rack type offers, whatever is plugged in. On type 1 the stage
    // outputs end at index 31, so 0x011F is available and 0x0120 is not. Misc inputs 2 and 3 are
    // the unused ones and are refused even on type 0, while the outputs with the same words exist.
    // The none point is available in either direction.
    const struct
    {
        int32_t mRackType;
        uint16_t mValue;
        bool mInput, mAvailable;
    } cases[] = {
        {0, 0x0000, true, true},  {2, 0x0000, false, true}, // None
        {0, 0x012F, false, true}, {1, 0x0120, false, false}, {1, 0x011F, false, true},
        {1, 0x0200, true, false}, {0, 0x022F, true, true},   {0, 0x0307, true, true},
        {2, 0x0307, true, false}, {2, 0x0308, false, true}, // FOH
        {0, 0x0401, true, true},  {2, 0x0401, true, false}, // Intercom
        {0, 0x0402, true, false}, {0, 0x0403, true, false},  {0, 0x0408, true, true},
        {0, 0x0402, false, true}, {2, 0x0401, false, true},  {2, 0x051F, true, true},
        {1, 0x051F, false, true},
    };
    for (const auto& test : cases)
    {
        hardware.mRackType = test.mRackType;
        EXPECT_EQ(Point(test.mValue, test.mInput).IsAvailable(), test.mAvailable)
            << test.mRackType << " " << std::hex << test.mValue << " " << test.mInput;
    }
}

TEST(DM_PatchBayIO, HardwarePresenceOfStageChannels)
{
    FakeHardware hardware;
    // Both stages share one card array: six cards of eight channels each, so entries 0 to 5 are
    // stage 1 and 6 to 11 are stage 2. Channel 9 has index 8 and falls to card 1, channel 17 has
    // index 16 and falls to card 2.
    hardware.mInputCards[0] = eStageIOCard_AnalogInput;
    hardware.mInputCards[1] = eStageIOCard_AnalogOutput; // an output card in an input slot
    hardware.mInputCards[6] = eStageIOCard_DigitalInput;
    hardware.mOutputCards[0] = eStageIOCard_ANetOutput;
    hardware.mStageRack[0] = true;
    const DM_PatchBayIO channel1 = Point(0x0100, true);
    const DM_PatchBayIO channel9 = Point(0x0108, true);
    const DM_PatchBayIO channel17 = Point(0x0110, true);
    const DM_PatchBayIO stage2Channel1 = Point(0x0200, true);
    const DM_PatchBayIO output1 = Point(0x0100, false);

    EXPECT_TRUE(channel1.IsHardwarePresent());
    EXPECT_FALSE(channel9.IsHardwarePresent());  // not allowed in its slot
    EXPECT_FALSE(channel17.IsHardwarePresent()); // empty slot
    EXPECT_TRUE(output1.IsHardwarePresent());
    EXPECT_FALSE(stage2Channel1.IsHardwarePresent()); // stage 2 not enabled
    // Stage 2 needs its card, the enable flag and its own rack flag together. They are switched on
    // one at a time so that each missing condition shows as absent.
    hardware.mStage2Enabled = true;
    EXPECT_FALSE(stage2Channel1.IsHardwarePresent()); // the second rack is not there
    hardware.mStageRack[1] = true;
    EXPECT_TRUE(stage2Channel1.IsHardwarePresent());

    hardware.mStageRack[0] = false;
    EXPECT_FALSE(channel1.IsHardwarePresent());
    // The option card makes the inputs present without rack or stage cards. Output 1 still depends
    // on the rack that was just removed.
    hardware.mSource[0] = 2; // the MADI card replaces stage inputs 1-48
    EXPECT_TRUE(channel17.IsHardwarePresent());
    EXPECT_FALSE(output1.IsHardwarePresent());

    // On a Brel48 hub the same card is 16 channels wide and needs no rack flag.
    hardware.mSource[0] = 0;
    // The source was set back to the stage first; otherwise the MADI card would make every input
    // present and hide the card check. With sixteen channels per card, index 8 now falls to card
    // 0, while index 16 falls to card 1, which holds an output card.
    hardware.mBrel48[0] = true;
    hardware.mInputCards[0] = eStageIOCard_AnalogInput16;
    EXPECT_TRUE(channel9.IsHardwarePresent());
    EXPECT_FALSE(channel17.IsHardwarePresent());

    // A stage point the main rack does not offer is never present.
    hardware.mRackType = 1;
    EXPECT_FALSE(stage2Channel1.IsHardwarePresent());
}

TEST(DM_PatchBayIO, HardwarePresenceOfFOHAndOptionCardChannels)
{
    FakeHardware hardware;
    EXPECT_TRUE(Point(0x0307, true).IsHardwarePresent()); // row 11 has code 3 on rack type 0
    // Without the expansion the ninth FOH input is absent although the eighth is present.
    EXPECT_FALSE(Point(0x0308, true).IsHardwarePresent());
    hardware.mFOHExpansion = true;
    EXPECT_TRUE(Point(0x0317, false).IsHardwarePresent());
    EXPECT_TRUE(Point(0x0400, false).IsHardwarePresent());

    // Assignable channels come in two halves of 16, each served by its own card, with the second
    // half also needing mSecondEnabled. A narrow MADI format covers only the first eight channels
    // of a half, so in the second half index 23 is present and 24 is not. The FireWire card is
    // used when no option card is fitted, here with 18 channels, indexes 0 to 17.
    const struct
    {
        const char* mWhat;
        bool mJessek0, mJessek1, mLurren0, mLurren1;
        int32_t mFormat0, mFormat1;
        bool mSecondEnabled, mYarrik;
        int32_t mIndex;
        bool mPresent;
    } cases[] = {
        {"no card, FireWire card absent", false, false, false, false, 0, 0, false, false, 3, false},
        {"FireWire channel", false, false, false, false, 0, 0, false, true, 17, true},
        {"beyond the FireWire channels", false, false, false, false, 0, 0, false, true, 18, false},
        {"first Jessek", true, false, false, false, 0, 0, false, false, 15, true},
        {"second half, not enabled", true, true, false, false, 0, 0, false, false, 16, false},
        {"second Jessek", true, true, false, false, 0, 0, true, false, 31, true},
        {"first MADI, narrow format", false, false, true, false, 0, 0, false, false, 7, true},
        {"first MADI, narrow format, 9th", false, false, true, false, 0, 0, false, false, 8, false},
        {"first MADI, wide format", false, false, true, false, 1, 0, false, false, 15, true},
        {"second MADI, narrow format", false, false, false, true, 0, 0, true, false, 23, true},
        {"second MADI, narrow, 9th", false, false, false, true, 0, 0, true, false, 24, false},
        {"second MADI wins over Jessek", false, true, false, true, 0, 0, true, false, 24, false},
        {"first half without a card", false, true, false, false, 0, 0, true, false, 0, false},
    };
    for (const auto& test : cases)
    {
        // Each row sets every field again, so nothing carries over from the row before and rows
        // can be reordered.
        hardware.mJessek[0] = test.mJessek0;
        hardware.mJessek[1] = test.mJessek1;
        hardware.mLurren[0] = test.mLurren0;
        hardware.mLurren[1] = test.mLurren1;
        hardware.mLurrenFormat[0] = test.mFormat0;
        hardware.mLurrenFormat[1] = test.mFormat1;
        hardware.mSecondCardEnabled = test.mSecondEnabled;
        hardware.mYarrikPresent = test.mYarrik;
        DM_PatchBayIO point = Point(static_cast<uint16_t>(0x0500 | test.mIndex), true);
        EXPECT_EQ(point.IsHardwarePresent(), test.mPresent) << test.mWhat;
    }
}

TEST(DM_PatchBayIO, StageInputsCardsAndGroups)
{
    FakeHardware hardware;
    // Capabilities are indexed across both stages: stage 2 input 3 has index 2, so its entry is 48
    // + 2 = 50.
    hardware.mCapabilities[50] = 0x21D;
    const DM_PatchBayIO stage2Input3 = Point(0x0202, true);
    // A zero mask asks only whether the point is a stage input; a nonzero one also asks for
    // features. 0x21D lacks bit 0x20, so that request fails, and the neighbour 0x0201 reads entry
    // 49, which has none set.
    EXPECT_TRUE(stage2Input3.IsStageInput(0));
    EXPECT_TRUE(stage2Input3.IsStageInput(cStageChannel_MicPreamp | cStageChannel_Analog));
    EXPECT_FALSE(stage2Input3.IsStageInput(0x20)); // a digital-input feature
    EXPECT_FALSE(Point(0x0201, true).IsStageInput(cStageChannel_MicPreamp));
    EXPECT_FALSE(Point(0x0300, true).IsStageInput(0));
    EXPECT_FALSE(DM_PatchBayIO().IsStageInput(0));
    // Once an option card feeds the stage 2 inputs they no longer count as stage inputs, even with
    // a zero mask.
    hardware.mSource[1] = 1;
    EXPECT_FALSE(stage2Input3.IsStageInput(0));

    EXPECT_TRUE(DM_PatchBayIO::HasCardsOfDirection(true, 2)); // the option card
    EXPECT_FALSE(DM_PatchBayIO::HasCardsOfDirection(false, 2));
    EXPECT_FALSE(DM_PatchBayIO::HasCardsOfDirection(true, 1));
    // Entry 5 is the last card of stage 1 and entry 11 the last of stage 2, which pins the border
    // between the two groups.
    hardware.mInputCards[5] = eStageIOCard_DigitalInput;
    hardware.mOutputCards[11] = eStageIOCard_DigitalOutput;
    EXPECT_TRUE(DM_PatchBayIO::HasCardsOfDirection(true, 1));
    EXPECT_FALSE(DM_PatchBayIO::HasCardsOfDirection(false, 1));
    EXPECT_TRUE(DM_PatchBayIO::HasCardsOfDirection(false, 2));

    // A group needs both a fitting mode and its hardware. Mode 1 goes with the rack of group 1,
    // mode 2 with that of group 2, which also needs stage 2 enabled, and mode 3 with the Brel48
    // hub. With the other stage's mode a group is absent even when all its hardware flags are set.
    const struct
    {
        int32_t mGroup;
        int32_t mMode;
        bool mRack, mStage2, mBrel48, mPresent;
    } groups[] = {
        {1, 1, true, false, false, true}, {1, 1, false, false, true, false},
        {1, 3, false, false, true, true}, {1, 2, true, true, true, false},
        {2, 2, true, true, false, true},  {2, 2, true, false, false, false},
        {2, 3, false, false, true, true}, {2, 1, true, true, true, false},
    };
    for (const auto& test : groups)
    {
        // The flag doubles as the array index: group 1 uses entry 0 and group 2 entry 1.
        const bool second = test.mGroup == 2;
        hardware.mSourceMode[second] = test.mMode;
        hardware.mStageRack[second] = test.mRack;
        hardware.mStage2Enabled = test.mStage2;
        hardware.mBrel48[second] = test.mBrel48;
        EXPECT_EQ(DM_PatchBayIO::IsGroupPresent(test.mGroup), test.mPresent)
            << test.mGroup << "/" << test.mMode;
    }
    EXPECT_FALSE(DM_PatchBayIO::IsGroupPresent(5));
    hardware.mYarrikPresent = true;
    EXPECT_TRUE(DM_PatchBayIO::IsGroupPresent(5));
    EXPECT_TRUE(DM_PatchBayIO::IsGroupPresent(3));

    KtLog::Mark mark;
    EXPECT_FALSE(DM_PatchBayIO::HasCardsOfDirection(true, 3));
    hardware.mBrel48[1] = true;
    EXPECT_FALSE(DM_PatchBayIO::HasCardsOfDirection(true, 2));
    // IsStageInput() expects an input; an output point logs a failed check and gives false.
    EXPECT_FALSE(Point(0x0100, false).IsStageInput(0));
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'false' failed"), std::string::npos);
    EXPECT_NE(log.find("'IsInput()' failed"), std::string::npos);
}

TEST(DM_PatchBayIO, StageChannelLabelsAndSlotLetters)
{
    FakeHardware hardware;
    // The letter comes from the slot the card sits in, not from the card index. Output channel 47
    // is on card 47 / 8 = 5, slot 11 makes that M, and 47 % 8 + 1 = 8 gives "M8".
    hardware.mOutputSlots[5] = 11;
    EXPECT_STREQ(DM_PatchBayIO::GetStageChannelLabel(true, 0).c_str(), "A1");
    EXPECT_STREQ(DM_PatchBayIO::GetStageChannelLabel(false, 47).c_str(), "M8");
    EXPECT_STREQ(DM_PatchBayIO::GetStageChannelLabel(true, 60).c_str(), "B5");
    // Channel 96 would be on card 12, past the last one, so the letter becomes '?' while the
    // number is still worked out.
    EXPECT_STREQ(DM_PatchBayIO::GetStageChannelLabel(true, 96).c_str(), "?1");
    // With the hub, cards are sixteen channels wide: channel 20 is on card 1 as number 5, and
    // channel 15 is still on card 0 as number 16.
    hardware.mBrel48[0] = true;
    EXPECT_STREQ(DM_PatchBayIO::GetStageChannelLabel(true, 20).c_str(), "B5");
    EXPECT_STREQ(DM_PatchBayIO::GetStageChannelLabel(true, 15).c_str(), "A16");

    hardware.mInputSlots[3] = 8;
    EXPECT_EQ(DM_PatchBayIO::GetStageCardSlotLetter(true, 3), 'J');
    EXPECT_EQ(DM_PatchBayIO::GetStageCardSlotLetter(false, 5), 'M');

    KtLog::Mark mark;
    // There are twelve cards per direction, so 12 is the first bad index. The two directions check
    // against separate constants, which is why two messages are expected.
    EXPECT_EQ(DM_PatchBayIO::GetStageCardSlotLetter(true, 12), '?');
    EXPECT_EQ(DM_PatchBayIO::GetStageCardSlotLetter(false, -1), '?');
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'inIOCardIndex >= 0 && inIOCardIndex < cMaxNumberStageInputCards' failed"),
              std::string::npos);
    EXPECT_NE(log.find("'inIOCardIndex >= 0 && inIOCardIndex < cMaxNumberStageOutputCards' failed"),
              std::string::npos);
}

TEST(DM_PatchBayIO, FireWireChannelCountFromTheVersionWord)
{
    // A stand-alone unit gives 32 whatever the version word. Otherwise 0x00010082 and 0x00010002
    // differ only in bit 0x80, and only the first gives 32. That bit alone is not enough, as
    // 0x00000082 gives 18. With the upper half zero, the count changes between 0x2300 and 0x2400.
    const struct
    {
        bool mStandAlone;
        uint32_t mVersion;
        int32_t mChannels;
    } cases[] = {
        {true, 0x00000000, 32},  {false, 0x00010082, 32}, {false, 0x00010002, 18},
        {false, 0x00011003, 18}, {false, 0x00002300, 18}, {false, 0x00002400, 32},
        {false, 0x00003000, 32}, {false, 0x00000082, 18},
    };
    for (const auto& test : cases)
        EXPECT_EQ(DM_OptionCardChannelCount(test.mStandAlone, test.mVersion), test.mChannels)
            << std::hex << test.mVersion;
}
// The tables are indexed by card type. A-Net cuts across the size families: types 5 and 6 have
// eight channels, type 11 has sixteen, and all three are outputs. Types 0 and 10 belong to no
// family.
TEST(DM_PatchBayIO, TheFamiliesOfTheStageCards)
{
    // Types 0 to 11: eight-channel, sixteen-channel, A-Net, input, output.
    const bool eight[] = {false, true,  true,  true,  true,  true,
                          true,  false, false, false, false, false};
    const bool sixteen[] = {false, false, false, false, false, false,
                            false, true,  true,  true,  false, true};
    const bool aNet[] = {false, false, false, false, false, true,
                         true,  false, false, false, false, true};
    const bool input[] = {false, true, false, true,  false, false,
                          false, true, false, false, false, false};
    const bool output[] = {false, false, true, false, true,  true,
                           true,  false, true, true,  false, true};
    for (int32_t type = 0; type < 12; ++type)
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(DM_IsEightChannelCardType(type), eight[type]);
        EXPECT_EQ(DM_IsSixteenChannelCardType(type), sixteen[type]);
        EXPECT_EQ(DM_IsANetOutputCardType(type), aNet[type]);
        // The count falls back to 8 for whatever is not a sixteen-channel type, including the
        // empty type 0 and the gap at 10, so it does not tell whether a card exists.
        EXPECT_EQ(DM_CardFamilyChannelCount(type), sixteen[type] ? 16 : 8);
        EXPECT_EQ(DM_IsInputCardType(type), input[type]);
        EXPECT_EQ(DM_IsOutputCardType(type), output[type]);
    }
}
} // namespace
