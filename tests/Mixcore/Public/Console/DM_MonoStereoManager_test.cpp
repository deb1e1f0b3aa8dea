// The layout of the input channels on the channel DSPs' slots: mono channels take one slot, stereo
// channels two of one group of eight, in channel order; the channels whose place changed are sent
// to the mix engine again.
#include "Mixcore/Public/Console/DM_MonoStereoManager.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A layout from the channels' stereo flags, one character a channel ('s' stereo, 'm' mono).
DM_MonoStereoManager Lay(int32_t inChannels, const std::string& inFlags)
{
    DM_MonoStereoManager manager(inChannels);
    for (size_t channel = 0; channel < inFlags.size(); ++channel)
        manager.mNewIsStereo[channel] = inFlags[channel] == 's';
    manager.AssignChans();
    return manager;
}

std::vector<int32_t> FirstSlots(const DM_MonoStereoManager& inManager, size_t inCount)
{
    return std::vector<int32_t>(inManager.mNewLeftChan, inManager.mNewLeftChan + inCount);
}

TEST(DM_MonoStereoManager, ChannelsTakeTheFirstFreeSlotsOfTheLowestGroupThatHasRoom)
{
    using testing::ElementsAre;
    EXPECT_THAT(FirstSlots(Lay(16, "ms"), 2), ElementsAre(0, 1));
    // The stereo channel cannot split across groups; the slot it leaves goes to the next mono one.
    EXPECT_THAT(FirstSlots(Lay(16, "mmmmmmmsmm"), 10), ElementsAre(0, 1, 2, 3, 4, 5, 6, 8, 7, 10));
    // No room for the second stereo channel of a single group, but a mono channel still fits.
    EXPECT_THAT(FirstSlots(Lay(8, "sssssm"), 6), ElementsAre(0, 2, 4, 6, -1, -1));
    EXPECT_THAT(FirstSlots(Lay(8, "sssmsm"), 6), ElementsAre(0, 2, 4, 6, -1, 7));
    // The slots of an incomplete last group are never given.
    EXPECT_THAT(FirstSlots(Lay(12, "mmmmmmmmmm"), 10), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, -1, -1));

    const DM_MonoStereoManager mono = Lay(96, std::string(96, 'm'));
    for (int32_t channel = 0; channel < 96; ++channel)
        ASSERT_EQ(mono.mNewLeftChan[channel], channel);

    const DM_MonoStereoManager stereo = Lay(96, std::string(96, 's'));
    for (int32_t channel = 0; channel < 96; ++channel)
    {
        ASSERT_EQ(stereo.mNewLeftChan[channel], channel < 48 ? 2 * channel : -1) << channel;
        ASSERT_EQ(stereo.HasChans(channel), channel < 48);
    }
    for (int32_t slot = 0; slot < 96; ++slot)
        ASSERT_EQ(stereo.mNewChanUsage[slot], slot / 2);

    // A configuration above 96 channels is handled as 96.
    EXPECT_EQ(DM_MonoStereoManager(128).mNumStrips, 96u);
    EXPECT_EQ(DM_MonoStereoManager(-1).mNumStrips, 0u);

    // The search counts the free slots of a group whether or not they are neighbours; the
    // layout never leaves a hole that would let it matter.
    DM_MonoStereoManager search(16);
    std::fill(search.mNewChanUsage, search.mNewChanUsage + 16, -1);
    search.mNewChanUsage[0] = 0;
    EXPECT_EQ(search.FindFreeChans(2), 1);
    search.mNewChanUsage[2] = 1;
    EXPECT_EQ(search.FindFreeChans(2), 2);
    std::fill(search.mNewChanUsage, search.mNewChanUsage + 15, 0);
    EXPECT_EQ(search.FindFreeChans(1), 15);
    EXPECT_EQ(search.FindFreeChans(2), -1);
}

// Records the strips the link is asked to send again.
struct Kt_FakeLink : DM_IF_SignalPathUpdater
{
    Kt_FakeLink() { sUpdater = this; }
    ~Kt_FakeLink() { sUpdater = nullptr; }
    void UpdateSignalPath(DM_Strip& inStrip) override
    {
        mStrips.push_back(inStrip.GetStripType().GetIndex());
    }
    std::vector<int32_t> mStrips;
};

using DM_MonoStereoInform = Kt::ConsoleInBlock;

TEST_F(DM_MonoStereoInform, OnlyChangedChannelsWithASlotAreSentAgain)
{
    Kt_FakeLink link;
    // The engine ran channel 0 mono in slot 0 and channel 1 stereo in slots 1-2; channel 2 mono
    // in slot 3 and channel 3 nowhere.
    DM_MonoStereoManager manager(8);
    const bool oldStereo[4] = {false, true, false, false};
    const int32_t oldFirst[4] = {0, 1, 3, -1};
    for (int32_t channel = 0; channel < 8; ++channel)
    {
        manager.mOldIsStereo[channel] = channel < 4 && oldStereo[channel];
        manager.mOldLeftChan[channel] = channel < 4 ? oldFirst[channel] : channel;
    }
    // Now channel 1 is mono: channels 2 and 3 move, channel 0 and channels 4-7 stay.
    manager.AssignChans();
    manager.InformChangedStrips();
    EXPECT_THAT(link.mStrips, testing::ElementsAre(1, 2, 3));
    EXPECT_FALSE(manager.IsChanged(0));
    EXPECT_FALSE(manager.IsChanged(4));

    // Stereo everywhere: channels 4-7 find no slot and are not sent.
    link.mStrips.clear();
    for (bool& stereo : manager.mNewIsStereo)
        stereo = true;
    manager.AssignChans();
    manager.InformChangedStrips();
    EXPECT_THAT(link.mStrips, testing::ElementsAre(0, 1, 2, 3));
}
} // namespace
