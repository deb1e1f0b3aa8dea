// Writing the edits of the snapshot edit mode into a snapshot: only modified controls, absolute or
// relative to the edit reference, packed as the record keeps them.
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <memory>

namespace
{
// The tests share one path: a value is put on a console control with SetValue, which marks it
// modified, then Write carries the modified controls into mDestination and the packed record is
// read back through Stored. Reference gives the values the edits are measured from. A test that
// needs a value present but unmodified sets it and then clears the flags again.
class DM_EditWrite : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        // The flags are cleared last, after the base class has set up its console, because a
        // control written during set-up would otherwise count as an edit and be written over the
        // values a test stores.
        mDestination = std::make_unique<DM_Snapshot>();
        // The edit mode begins: nothing is modified from here on.
        DM_PropertyBase::ClearWrittenOfflineFlags();
    }
    DM_SnapshotStripData& Stored() { return mDestination->GetStripData(); }
    DM_SnapshotStripData& Reference() { return mConsole->mEditReferenceSnapshot.GetStripData(); }
    // Writing does not use up the edits: the first test calls this again without touching the
    // fader, and the fader's value is stored again. With inRelative true the distance from the
    // reference is added to the stored value; with false the control's value replaces it.
    void Write(bool inRelative)
    {
        mConsole->WriteEditsToSnapshot(*mDestination, mConsole->mEditReferenceSnapshot, inRelative);
    }
    // The record holds the level as an unsigned word, so the sign comes back only through the
    // cast: -70 is kept as 65466 and would fail a direct comparison.
    static int16_t Volume(const DM_SnapshotStripData& inData, int32_t inLinear)
    {
        return static_cast<int16_t>(*inData.GetStripVolume(inLinear));
    }

    std::unique_ptr<DM_Snapshot> mDestination;
};

TEST_F(DM_EditWrite, AFaderMovesByItsDistanceFromTheReferenceOrTakesItsValue)
{
    *Stored().GetStripVolume(0) = static_cast<uint16_t>(-100);
    *Reference().GetStripVolume(0) = 0;
    Channel(0).mFader.SetValue(30);
    // The distance is 30 - 0 = 30, and the stored -100 moves by it to -70.
    Write(true);
    EXPECT_EQ(Volume(Stored(), 0), -70);

    *Stored().GetStripVolume(0) = static_cast<uint16_t>(-100);
    Write(false);
    EXPECT_EQ(Volume(Stored(), 0), 30);

    // Beyond the fader's range the stored value stops at its end.
    *Stored().GetStripVolume(0) = 100;
    *Reference().GetStripVolume(0) = static_cast<uint16_t>(-500);
    Channel(0).mFader.SetValue(0);
    // Here the distance is 0 - (-500) = 500, so the stored 100 would become 600 without the limit.
    Write(true);
    EXPECT_EQ(Volume(Stored(), 0), Channel(0).mFader.mMaximum);
    // Three writes have run by here, two relative and one absolute, and they all count.
    EXPECT_EQ(mConsole->mChangeCounter, 3u);
}

TEST_F(DM_EditWrite, AnUntouchedControlKeepsTheSnapshotsValue)
{
    Channel(1).mFader.SetValue(-200);
    // The fader stays at -200 but no longer counts as modified. A write that copied values without
    // asking for the flag would store -200 over the -300.
    DM_PropertyBase::ClearWrittenOfflineFlags();
    *Stored().GetStripVolume(1) = static_cast<uint16_t>(-300);
    *Stored().GetStripMute(1) = 1;
    Write(false);
    EXPECT_EQ(Volume(Stored(), 1), -300);
    EXPECT_EQ(*Stored().GetStripMute(1), 1);
}

TEST_F(DM_EditWrite, OnlyTheVCABitsSomeStripChangedAreCarriedOver)
{
    const auto bits = [](uint8_t inBits)
    {
        Cmn_SimpleBitMask<8, unsigned char> mask;
        mask.mBits = inBits;
        return mask;
    };
    // Channel 1 holds bits that differ from its record, yet the clearing below makes them old
    // values instead of edits.
    Channel(1).mVCAMembership.SetValue(bits(0x05));
    DM_PropertyBase::ClearWrittenOfflineFlags();
    *Reference().GetAudioStripVCAMembership(0) = 0x01;
    Channel(0).mVCAMembership.SetValue(bits(0x03));
    *Stored().GetAudioStripVCAMembership(0) = 0x04;
    *Stored().GetAudioStripVCAMembership(1) = 0x08;
    // Against the reference 0x01, channel 0's 0x03 changes bit 0x02 alone. Its record takes that
    // bit and keeps the others: 0x04 becomes 0x06, without 0x01, although the channel has that bit
    // set. Channel 1 differs from its record in bits 0x01, 0x04 and 0x08, none of them the changed
    // one, so 0x08 stands.
    Write(false);
    EXPECT_EQ(*Stored().GetAudioStripVCAMembership(0), 0x06);
    EXPECT_EQ(*Stored().GetAudioStripVCAMembership(1), 0x08);
}

TEST_F(DM_EditWrite, ALinkedAuxPairStoresOneSendOnBothSides)
{
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    DM_AuxSendPair& pair = Channel(0).mAuxSends[0];
    pair.mSends[0].mIsOn.SetValue(true);
    pair.mSends[0].mLevel.SetValue(-60);
    pair.mPan.SetValue(20);
    Write(false);
    const DM_SnapshotAuxPair& stored = *Stored().GetInputStripAuxSet(0)->GetPair(0);
    // A side packs the level into its low twelve bits and the on flag into 0x4000: -60 masks to
    // 0xFC4, which gives 0x4FC4.
    EXPECT_EQ(stored.mSides[0].mValue, (uint16_t(-60) & 0xFFF) | 0x4000);
    // Side 1 was never edited; it matches because the link makes the write store the first send on
    // both sides.
    EXPECT_EQ(stored.mSides[1].mValue, stored.mSides[0].mValue);
    EXPECT_EQ(stored.mPan, 20);
    // An unlinked pair's sides go their own ways.
    DM_AuxSendPair& other = Channel(0).mAuxSends[1];
    other.mSends[1].mIsPre.SetValue(true);
    Write(false);
    const DM_SnapshotAuxPair& unlinked = *Stored().GetInputStripAuxSet(0)->GetPair(1);
    // The pre flag is the top bit, and neither the on flag nor the level was modified, so the rest
    // of the word stays zero.
    EXPECT_EQ(unlinked.mSides[1].mValue, 0x8000);
    EXPECT_EQ(unlinked.mSides[0].mValue, 0);
}

TEST_F(DM_EditWrite, PackedSectionsTakeTheirModifiedParts)
{
    DM_MicLineInputStrip& ch = Channel(0);
    ch.mDirectOutIsOn.SetValue(true);
    ch.mDelay.mTime.SetValue(480);
    ch.mHPF.mIsIn.SetValue(true);
    ch.mCompLim.mThreshold.SetValue(-150);
    ch.mMainPan.SetValue(-40);
    *Stored().GetAudioStripDelay(0) = 0x80000010u;
    *Stored().GetMicLineStripHPF(0) = 80;
    // The width is preset to 55 so that the zero expected at the end can come only from the write.
    Stored().GetAudioStripPan(0)->mWidth = 55;
    Write(false);
    EXPECT_EQ(*Stored().GetAudioStripDirectOut(0) & 0x8000, 0x8000);
    // The delay keeps its in flag, the high-pass filter its frequency.
    EXPECT_EQ(*Stored().GetAudioStripDelay(0), 0x80000000u | 480u);
    // The flag joins the stored frequency: 80 is 0x50, so the word becomes 0x8050.
    EXPECT_EQ(*Stored().GetMicLineStripHPF(0), 0x8000 | 80);
    EXPECT_EQ(static_cast<int16_t>(Stored().GetMicLineStripCompLim(0)->mThreshold), -150);
    // A mono strip stores no width.
    EXPECT_EQ(Stored().GetAudioStripPan(0)->mPan, -40);
    EXPECT_EQ(Stored().GetAudioStripPan(0)->mWidth, 0);
}
} // namespace
