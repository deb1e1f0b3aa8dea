// The snapshot list's edits: where new records go, what a duplicate and a delete leave selected,
// moves and resorts that keep the current and the last recalled snapshot by identity.
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

namespace
{
class DM_SnapshotList : public Kt::SnapshotConsole
{
protected:
    // The names in list order, separated by blanks.
    std::string Names() const
    {
        std::string names;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
            names +=
                (n > 1 ? " " : "") + std::string(mConsole->GetSnapshotRecord(n)->GetName().c_str());
        return names;
    }
    int32_t Current() const { return mConsole->mCurrentSnapshot.GetValue().mValue; }
    int32_t LastRecalled() const { return mConsole->mLastRecalledSnapshotNumber.GetValue(); }
    // Snapshot inCurrent current and inRecalled last recalled, by number.
    void Mark(int32_t inCurrent, int32_t inRecalled)
    {
        mConsole->RefreshSnapshotMaps();
        SetCurrent(inCurrent);
        mConsole->mLastRecalledSnapshotNumber.SetValue(inRecalled);
    }
};

TEST_F(DM_SnapshotList, ANewSnapshotFollowsTheLastSelectedOneAndHoldsTheConsole)
{
    MakeSnapshots("00");
    Channel(5).mFader.SetValue(-70);
    EXPECT_EQ(mConsole->CreateSnapshot(), 3);
    EXPECT_EQ(static_cast<int16_t>(*Snapshot(3).GetStripData().GetStripVolume(5)), -70);

    MakeSnapshots("00101");
    EXPECT_EQ(mConsole->CreateSnapshot(), 6);
    EXPECT_EQ(Selected(), "000001");
    EXPECT_EQ(Current(), 6);
    EXPECT_EQ(Names(), "S1 S2 S3 S4 S5 <Untitled>");
    // It takes the scopes the console shows for the current snapshot.
    EXPECT_EQ(*Snapshot(6).GetDataTypeScope(), mConsole->mEditedDataTypeScope.GetValue());

    // The 1,000th is refused and changes nothing.
    MakeSnapshots(std::string(cMaxNumberSnapshots, '0'));
    EXPECT_EQ(mConsole->CreateSnapshot(), 0);
    EXPECT_EQ(mConsole->GetNumberSnapshots(), static_cast<int32_t>(cMaxNumberSnapshots));
}

TEST_F(DM_SnapshotList, DuplicatesFollowTheLastSelectedAndBecomeTheSelection)
{
    MakeSnapshots("01010", "00010");
    mConsole->DuplicateSelectedSnapshots();
    EXPECT_EQ(Names(), "S1 S2 S3 S4 S2+ S4+ S5");
    EXPECT_EQ(Selected(), "0000110");
    EXPECT_EQ(Current(), 5);
    EXPECT_FALSE(Snapshot(6).IsLocked());
    EXPECT_NE(Snapshot(6).GetSnapshotUID(), Snapshot(4).GetSnapshotUID());
}

TEST_F(DM_SnapshotList, ALockedSnapshotSurvivesItsDeletionAndTakesTheCurrentPlace)
{
    MakeSnapshots("01110", "00100");
    Mark(2, 4);
    mConsole->DeleteSelectedSnapshots();
    EXPECT_EQ(Names(), "S1 S3 S5");
    EXPECT_EQ(Selected(), "010");
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(LastRecalled(), 0);
}

TEST_F(DM_SnapshotList, MovesAndResortsKeepTheCurrentAndLastRecalledSnapshots)
{
    MakeSnapshots("11000");
    Mark(1, 3);
    mConsole->MoveSelectedSnapshots(5);
    EXPECT_EQ(Names(), "S3 S4 S1 S2 S5");
    EXPECT_EQ(Selected(), "00110");
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(LastRecalled(), 1);

    // Backwards, a run from behind lands before the destination.
    mConsole->SelectSnapshots(0, 0, false, false);
    mConsole->SelectSnapshot(5, true, false);
    mConsole->MoveSelectedSnapshots(1);
    EXPECT_EQ(Names(), "S5 S3 S4 S1 S2");

    MakeSnapshots("000");
    const auto code = [](int32_t inMinutes, int32_t inSeconds)
    {
        return DM_TimeCode::Make(0, inMinutes, inSeconds, 0, 0);
    };
    Snapshot(1).SetTimeCode(code(1, 0));
    Snapshot(2).SetTimeCode(code(0, 30));
    Snapshot(3).SetTimeCode(code(1, 0));
    Mark(3, 2);
    mConsole->ResortSnapshotsByTimeCode();
    EXPECT_EQ(Names(), "S2 S1 S3");
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(LastRecalled(), 1);
}

TEST_F(DM_SnapshotList, AttributeEditsChangeOnlyWhatDiffers)
{
    MakeSnapshots("110", "010");
    mConsole->RenameSnapshot(1, Cmn_String("S1"));
    EXPECT_FALSE(mConsole->HasHistoryComments());
    EXPECT_EQ(ListNotifications(), 0);
    const uint32_t serial = Snapshot(1).GetChangeSerial();
    mConsole->RenameSnapshot(1, Cmn_String("Intro"));
    EXPECT_TRUE(mConsole->HasHistoryComments());
    EXPECT_NE(Snapshot(1).GetChangeSerial(), serial);

    // The locked snapshot keeps its cross-fade; 1,500 tenths become 999.
    mConsole->SetSelectedSnapshotsXFadeTime(1500);
    EXPECT_EQ(Snapshot(1).GetXFadeTime(), 999);
    EXPECT_EQ(Snapshot(2).GetXFadeTime(), 0);
}
// The new snapshot holds the plug-in alone in its scope, is named after slot and type, and is
// current.
TEST_F(DM_SnapshotList, APlugInSnapshotHoldsTheSlotsPlugInUnderItsName)
{
    MakeSnapshots("10");
    SetCurrent(1);
    {
        const DM_EffectTypesLock lock;
        DM_EffectTypesBlock* types = mConsole->GetEffectTypesBlock();
        std::strcpy(types->mRecords[1].mName, "Plate Reverb");
        types->mCount = 2;
    }
    mConsole->mRackSlots[29].mEffectType.SetValue(2);
    EXPECT_EQ(mConsole->CreateRackPlugInSnapshot(30), 2);
    EXPECT_EQ(Names(), "S1 PI 2-5: Plate Reverb S2");
    EXPECT_EQ(Current(), 2);
    EXPECT_TRUE(Snapshot(2).HasPlugIn(30));
    DM_SnapshotDataTypeScope plugIns(false);
    plugIns.Set(eSnapshotDataType_PlugIns, true);
    EXPECT_EQ(*Snapshot(2).GetDataTypeScope(), plugIns);
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), plugIns);

    // An empty slot gives the slot's name alone; a slot outside the rack makes nothing.
    EXPECT_EQ(mConsole->CreateRackPlugInSnapshot(31), 3);
    EXPECT_EQ(std::string(Snapshot(3).GetName().c_str()), "PI 2-6: ");
    EXPECT_THAT(TakeReports(), testing::HasSubstr("'effectTypeNum > 0'"));
    EXPECT_EQ(mConsole->CreateRackPlugInSnapshot(101), 0);
    EXPECT_THAT(TakeReports(),
                testing::HasSubstr("'inRackPos >= 1 && inRackPos <= cMaxNumberRackEffects'"));
    EXPECT_EQ(mConsole->GetNumberSnapshots(), 4);
}

// Clearing forgets the stored gain, pad and phantom power of the channels in range in every
// snapshot, locked ones too, keeping the switches' bits; a word that stores no gain stays.
TEST_F(DM_SnapshotList, ClearingGainPadAndPhantomForgetsThemInEverySnapshot)
{
    MakeSnapshots("00", "01");
    constexpr uint32_t kStored = DM_SnapshotPreAmp::kPhase | DM_SnapshotPreAmp::kPad | 0x00A0055u;
    constexpr uint32_t kUnstoredGain = DM_SnapshotPreAmp::kGainNotStored | 0x123u;
    for (int32_t n = 1; n <= 2; ++n)
        for (int32_t channel = 0; channel < 4; ++channel)
            Snapshot(n).GetStripData().GetInputStripPreAmp(channel)->mValue = kStored;
    Snapshot(1).GetStripData().GetInputStripPreAmp(2)->mValue = kUnstoredGain;
    const uint32_t serial = Snapshot(2).GetChangeSerial();
    mConsole->ClearSnapshotGainPadPhantom(1, 2);
    const auto word = [&](int32_t inNumber, int32_t inChannel)
    {
        return Snapshot(inNumber).GetStripData().GetInputStripPreAmp(inChannel)->mValue;
    };
    constexpr uint32_t kCleared = DM_SnapshotPreAmp::kPhase | DM_SnapshotPreAmp::kPad |
                                  DM_SnapshotPreAmp::kGainNotStored |
                                  DM_SnapshotPreAmp::kPadAndPhantomNotStored;
    EXPECT_EQ(word(1, 0), kStored);
    EXPECT_EQ(word(1, 1), kCleared);
    EXPECT_EQ(word(1, 2), kUnstoredGain);
    EXPECT_EQ(word(2, 2), kCleared);
    EXPECT_EQ(word(2, 3), kStored);
    EXPECT_GT(Snapshot(2).GetChangeSerial(), serial);
    EXPECT_EQ(ListNotifications(), 1);
    DM_HistoryDescription description;
    ASSERT_TRUE(mConsole->MakeHistoryDescription(description));
    EXPECT_EQ(std::string(description.mComment.c_str()),
              "Console state prior to clearing all snapshot gain/pad/phantom settings for "
              "channels 2-3.");
    mConsole->ClearSnapshotGainPadPhantom(3, 2);
    EXPECT_THAT(TakeReports(), testing::HasSubstr("inFirst <= inLast"));
}
} // namespace
