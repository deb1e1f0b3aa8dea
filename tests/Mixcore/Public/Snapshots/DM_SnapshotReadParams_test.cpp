// The conversions that carry stored sources into a console of another layout.
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Snapshots/Kt_SnapshotStreams.h"

#include <gtest/gtest.h>

namespace
{
// Stored sources are converted by two free functions: DM_ConvertSourceIndex renumbers an index in
// place between bus and panning layouts, and DM_ConvertExternalSource moves a channel source to
// where the convertor puts that channel. Both return whether the source was accepted. An accepted
// index may still become 0 when the new layout has no place for it.
TEST(DM_SnapshotReadParams, SourceIndexesMoveBetweenBusLayouts)
{
    struct Case
    {
        int32_t mFileBus, mFileLCR, mBus, mLCR, mIndex, mResult;
        bool mAccepted;
    };
    // From bus mode 0 to 1, index 12 moves up by 8 to 20, and 20 moves back to 12. Index 5 has no
    // counterpart and gives 0. Out-of-range values such as 36 and -1 are refused and left as they
    // were.
    const Case cases[] = {
        {0, 0, 0, 0, 7, 7, true},   {0, 0, 1, 0, 5, 0, true},    {0, 0, 1, 0, 12, 20, true},
        {0, 0, 2, 0, 19, 27, true}, {0, 0, 1, 0, 20, 0, true},   {1, 0, 0, 0, 20, 12, true},
        {1, 0, 0, 0, 19, 0, true},  {1, 0, 2, 0, 19, 19, true},  {0, 0, 1, 0, 3, 3, true},
        {0, 1, 0, 0, 3, 0, true},   {0, 0, 0, 0, 36, 36, false}, {0, 0, 0, 0, -1, -1, false},
    };
    for (const Case& c : cases)
    {
        // A copy, since the function overwrites its argument.
        int32_t index = c.mIndex;
        EXPECT_EQ(DM_ConvertSourceIndex(c.mFileBus, c.mFileLCR, c.mBus, c.mLCR, index), c.mAccepted)
            << c.mIndex;
        EXPECT_EQ(index, c.mResult) << c.mFileBus << "->" << c.mBus << " index " << c.mIndex;
    }
}

TEST(DM_SnapshotReadParams, ChannelSourcesMoveWithTheConvertor)
{
    Kt::Kt_StripCountConsole console;
    console.mCounts = {{eStripType_Input_MicLine, 48}};
    DM_MicLineConvertor convertor;
    DM_MicLineConvertor::Entry split;
    split.mType = eConversionType_Split;
    split.mLeft = {10, true};
    split.mRight = {11, true};
    convertor.SetEntry(3, split);
    EXPECT_EQ(convertor.GetConversionType(3), eConversionType_Split);
    EXPECT_EQ(convertor.GetConversionType(96), -1);

    DM_ExternalSource right;
    // The false picks the right side, so channel index 3 must follow the split's mRight to 11 and
    // not mLeft to 10.
    right.InitFromStrip(DM_StripType(eStripType_Input_MicLine, 3).mValue, false,
                        eExternalSourcePickOffPoint_PreFader);
    DM_ExternalSource moved;
    ASSERT_TRUE(DM_ConvertExternalSource(&convertor, right, moved));
    EXPECT_EQ(moved.GetStripType().mValue, DM_StripType(eStripType_Input_MicLine, 11).mValue);
    EXPECT_EQ(moved.GetPickOffPoint(), eExternalSourcePickOffPoint_PreFader);

    // An unmapped channel, and a channel the configuration does not have.
    DM_ExternalSource other;
    other.InitFromStrip(DM_StripType(eStripType_Input_MicLine, 4).mValue, true,
                        eExternalSourcePickOffPoint_PreFader);
    // Index 4 was given no entry in the convertor.
    EXPECT_FALSE(DM_ConvertExternalSource(&convertor, other, moved));
    other.InitFromStrip(DM_StripType(eStripType_Input_MicLine, 60).mValue, true,
                        eExternalSourcePickOffPoint_PreFader);
    // Without a convertor the console decides: index 60 is beyond its 48 channels.
    EXPECT_FALSE(DM_ConvertExternalSource(nullptr, other, moved));
    // A default source names no channel, so there is nothing to refuse.
    EXPECT_TRUE(DM_ConvertExternalSource(&convertor, DM_ExternalSource(), moved));
}
} // namespace
