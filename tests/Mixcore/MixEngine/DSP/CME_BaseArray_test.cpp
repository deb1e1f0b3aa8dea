// A DSP's signal list in the form the signal manager takes: arrays of a count and signals, ended
// by a count of -1, and the ROT index of an element over the whole list.
#include "Mixcore/MixEngine/DSP/CME_BaseArray.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CME_BaseArray, ListsEndWithATerminatorAndIndexOverAllArrays)
{
    CME_BaseArray list;
    EXPECT_EQ(-1, list.Data()[0]);
    list.AddValues({64, 65});
    list.AddRuns(2, 1, 1536);
    list.AddFilled(4, 4096 + 4 * 3);
    list.AddSplitFilled(5, 2, 2155, 1, 1, 0);
    const std::vector<int32_t> words(list.Data(), list.Data() + 20);
    EXPECT_EQ((std::vector<int32_t>{2,    64,   65, 1,    1536, 1, 1537, 4, 4108, 4109,
                                    4110, 4111, 5,  2155, 2156, 1, 1,    1, -1,   words[19]}),
              words);
    EXPECT_EQ(0, list.ROTIndex(0, 0));
    EXPECT_EQ(3, list.ROTIndex(2, 0));
    EXPECT_EQ(6, list.ROTIndexOfSignal(4110));
    EXPECT_EQ(8, list.ROTIndex(4, 0));
    EXPECT_EQ(1, list.At(4, 4));
}

TEST(CME_BaseArray, OutOfRangeIsAnInternalError)
{
    CME_BaseArray list;
    list.AddFilled(8, 0);
    EXPECT_THROW(list.At(0, 8), CLSTException);
    EXPECT_THROW(list.At(1, 0), CLSTException);
    EXPECT_THROW(list.ROTIndexOfSignal(99), CLSTException);
    EXPECT_THROW(list.AddSplitFilled(24, 25, 0, 1, 0, 0), CLSTException);
}
