// The set-value behaviours of a strip's own switches and of what the halves of a linked output pair
// share, on a console as the start-up installs them.
#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

class DM_StripLinkBehaviours : public Kt::InstalledConsole
{
protected:
    DM_MatrixMasterStrip& Matrix(int32_t inIndex)
    {
        return mConsole->mStrips.mMatrixStrips[inIndex];
    }
};

// Mute (control 3) and control 4 of auxes and matrices: one request switches a linked partner's
// once, and the partner's own behaviour does not come back; unlinked strips stay apart.
TEST_F(DM_StripLinkBehaviours, ALinkedPairsMutesFollowEachOtherOnce)
{
    DM_ServerConsole& c = *mConsole;
    c.mAuxBusPairLinks[0][1].SetValue(true);
    c.mAuxBusOptions[0].SetValue(true);
    struct Row
    {
        const char* mCase;
        DM_AudioMasterStrip& mStrip;
        DM_AudioMasterStrip& mPartner;
        bool mControl4;
        bool mFollows;
    };
    // Control 4 starts on, the mute off: each row asks for the other value.
    const Row rows[] = {
        {"aux 3 mute", Aux(2), Aux(3), false, true},
        {"matrix 2 control 4", Matrix(1), Matrix(0), true, true},
        {"unlinked aux 5 mute", Aux(4), Aux(5), false, false},
    };
    for (const Row& row : rows)
    {
        DM_Property<bool>& own = row.mControl4 ? row.mStrip.mExplicitMute : row.mStrip.mIsMuted;
        DM_Property<bool>& other =
            row.mControl4 ? row.mPartner.mExplicitMute : row.mPartner.mIsMuted;
        const bool requested = !own.GetValue();
        const bool otherBefore = other.GetValue();
        Published();
        EXPECT_TRUE(own.RequestSetValue(requested)) << row.mCase;
        EXPECT_EQ(other.GetValue(), row.mFollows ? requested : otherBefore) << row.mCase;
        const std::vector<std::string> published = Published();
        EXPECT_EQ(Count(published, own), 1) << row.mCase;
        EXPECT_EQ(Count(published, other), row.mFollows ? 1 : 0) << row.mCase;
    }
    // The partner's request reaches the first side alike.
    EXPECT_TRUE(Aux(3).mIsMuted.RequestSetValue(false));
    EXPECT_FALSE(Aux(2).mIsMuted.GetValue());
    EXPECT_EQ(TakeReports(), "");
}

// The direct out's pick-off point of a linked pair is one: the partner takes it unasked.
TEST_F(DM_StripLinkBehaviours, ALinkedPairsDirectOutPickOffPointIsOne)
{
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    const int32_t partnerPoint = Aux(3).mDirectOutPickOffPoint.GetValue();
    const int32_t point = Aux(1).mDirectOutPickOffPoint.GetValue() == 2 ? 1 : 2;
    EXPECT_TRUE(Aux(1).mDirectOutPickOffPoint.RequestSetValue(point));
    EXPECT_EQ(Aux(0).mDirectOutPickOffPoint.GetValue(), point);
    EXPECT_TRUE(Aux(2).mDirectOutPickOffPoint.RequestSetValue(point));
    EXPECT_EQ(Aux(3).mDirectOutPickOffPoint.GetValue(), partnerPoint);
    // The mains always pair: left and right.
    DM_LCRMasterStrip& left = mConsole->mStrips.mLCRStrips[0];
    DM_LCRMasterStrip& right = mConsole->mStrips.mLCRStrips[1];
    EXPECT_TRUE(right.mDirectOutPickOffPoint.RequestSetValue(point == 1 ? 2 : 1));
    EXPECT_EQ(left.mDirectOutPickOffPoint.GetValue(), point == 1 ? 2 : 1);
}

// The delay goes in only with a delay to add: its value, not a preview's live copy.
TEST_F(DM_StripLinkBehaviours, TheDelayGoesInOnlyWithADelayToAdd)
{
    DM_StripDelay& delay = Aux(2).mDelay;
    struct Row
    {
        const char* mCase;
        int32_t mDelay;
        bool mRequested;
        bool mStored;
    };
    for (const Row& row : {Row{"no delay", 0, true, false}, Row{"a delay", 48, true, true},
                           Row{"taken out", 48, false, false}})
    {
        delay.mTime.SetValue(row.mDelay);
        ASSERT_EQ(delay.mTime.GetValue(), row.mDelay) << row.mCase;
        delay.mIsIn.RequestSetValue(row.mRequested);
        EXPECT_EQ(delay.mIsIn.GetValue(), row.mStored) << row.mCase;
    }
    // During a preview's online edits the live copy has a delay, the value none.
    DM_MicLineInputStrip& channel = Channel(3);
    channel.mDelay.mTime.SetValue(0);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    channel.mDelay.mTime.SetValue(96);
    ASSERT_EQ(channel.mDelay.mTime.GetValue(), 96);
    channel.mDelay.mIsIn.RequestSetValue(true);
    EXPECT_FALSE(channel.mDelay.mIsIn.GetValue());
}

TEST_F(DM_StripLinkBehaviours, AStripNamedWithItsDefaultNameKeepsNoNameOfItsOwn)
{
    DM_Property<DM_Name<16>>& name = Aux(1).mName;
    EXPECT_TRUE(name.RequestSetValue(DM_Name<16>("Wedges")));
    EXPECT_EQ(name.GetValue(), DM_Name<16>("Wedges"));
    EXPECT_TRUE(name.RequestSetValue(DM_Name<16>(Aux(1).GetDefaultName().c_str())));
    EXPECT_EQ(name.GetValue(), DM_Name<16>());
    EXPECT_EQ(Aux(1).GetDisplayName(), Aux(1).GetDefaultName());
    // Another strip's default name is a name like any other.
    EXPECT_TRUE(name.RequestSetValue(DM_Name<16>(Aux(2).GetDefaultName().c_str())));
    EXPECT_EQ(name.GetValue(), DM_Name<16>(Aux(2).GetDefaultName().c_str()));
}

// A reset request resets every control of the strip, its fader too, whatever was requested;
// the request itself is not stored.
TEST_F(DM_StripLinkBehaviours, AResetRequestResetsTheWholeStrip)
{
    DM_MicLineInputStrip& channel = Channel(7);
    const int32_t fader = channel.mFader.GetValue();
    const int32_t pan = channel.mMainPan.GetValue();
    channel.mFader.SetValue(fader - 100);
    channel.mMainPan.SetValue(pan + 10);
    for (bool requested : {false, true})
    {
        EXPECT_TRUE(channel.mResetRequest.RequestSetValue(requested));
        EXPECT_EQ(channel.mFader.GetValue(), fader);
        EXPECT_EQ(channel.mMainPan.GetValue(), pan);
        EXPECT_FALSE(channel.mResetRequest.GetValue());
    }
}

// Auto-isolating the last channel raises the channels' all-strips-safe flag (every channel counts,
// those out of use too); one less clears it.
TEST_F(DM_StripLinkBehaviours, AutoIsolationKeepsTheAllStripsSafeFlagOfItsKind)
{
    DM_Property<bool>& allChannels = mConsole->mAllStripsSafe[1];
    for (int32_t i = 0; i < cMaxNumberMicLineInputStrips; ++i)
        Channel(i).mIsAutoIsolated.SetValue(i != 3);
    EXPECT_FALSE(allChannels.GetValue());
    EXPECT_TRUE(Channel(3).mIsAutoIsolated.RequestSetValue(true));
    EXPECT_TRUE(allChannels.GetValue());
    EXPECT_TRUE(Channel(5).mIsAutoIsolated.RequestSetValue(false));
    EXPECT_FALSE(allChannels.GetValue());
    EXPECT_FALSE(Channel(5).mIsAutoIsolated.RequestSetValue(false));
}
} // namespace
