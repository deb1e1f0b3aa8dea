// Rack moves and copies, aux-bus copies and clears, the main mix as an aux mix, the clearing of a
// mix's sources and of one output, on a console in its real block.
#include "Mixcore/Public/Engine/FX_EffectSetting.h"

#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;

void GiveSetting(Kt_FakeRack& ioRack, int32_t inSlot, const std::string& inBytes)
{
    FX_EffectSetting setting;
    setting.InitFromPtr(inBytes.data(), static_cast<uint32_t>(inBytes.size()));
    ioRack.SetEffectSetting(inSlot, setting, false);
}
// Takes ownership of the setting and deletes it, so the caller must not use the pointer
// afterwards. A null pointer gives an empty string, which fails a comparison with expected text
// instead of crashing.
std::string SettingText(const FX_EffectSetting* inSetting)
{
    if (inSetting == nullptr)
        return "";
    // The bytes carry no terminator, so the string is built from the explicit size, and before the
    // setting that holds them is deleted.
    std::string bytes(reinterpret_cast<const char*>(inSetting->GetDataPtr()),
                      inSetting->GetDataSize());
    delete inSetting;
    return bytes;
}

// Records every value requested of a property, then stores it.
template <class T> struct Kt_RequestLog : DM_SetValueBehavior<T>
{
    explicit Kt_RequestLog(std::vector<T>& outValues) : mValues(outValues) {}
    bool SetRequestedValue(DM_Property<T>* inProperty, const T* inValue) override
    {
        // Values are logged in the order of the requests, so a test can see intermediate ones that
        // the final value hides.
        mValues.push_back(*inValue);
        return inProperty->SetValue(*inValue);
    }
    std::vector<T>& mValues;
};

class DM_RackMoves : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        // The global points at a member of this fixture, so TearDown has to reset it before the
        // rack is destroyed.
        gFXRack = &mRack;
        Slot(3).mEffectType.SetValue(7);
        Slot(3).mUserActive.SetValue(true);
        Slot(3).mInCircuit.SetValue(false);
        mPatch.InitAsInsert(DM_StripType(eStripType_Input_MicLine, 2), 1);
        Slot(3).mEffectPatch.SetValue(mPatch);
        mSideChain.InitFromStrip(DM_StripType(eStripType_Input_MicLine, 6).mValue, true, 3);
        Slot(3).mExternalSource.SetValue(mSideChain);
        GiveSetting(mRack, 3, "moved");
        Slot(5).mEffectType.SetValue(9);
        GiveSetting(mRack, 5, "replaced");
        // The log goes on after type 9 is stored, so it starts out empty and holds just what the
        // test itself requests.
        Slot(5).mEffectType.SetSetValueBehavior(new Kt_RequestLog<int32_t>(mDestinationTypes));
        // Snapshot 1 holds both slots' plug-ins, snapshot 2 only the one that moves.
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(3);
        // The list counts from 0, so list[0] is what Snapshot(1) returns. Slot 5 gets an empty
        // patch, which tells its entry from the one of slot 3 after the move.
        list[0].SetPlugIn(3, true, mPatch, nullptr);
        list[0].SetPlugIn(5, true, DM_EffectPatch(), nullptr);
        list[1].SetPlugIn(3, false, mPatch, nullptr);
    }
    void TearDown() override
    {
        gFXRack = nullptr;
        Kt::ConsoleInBlock::TearDown();
    }
    // Rack slots are numbered from 1, so slot 3 is element 2 of the array, and 0 is no valid
    // argument.
    DM_RackSlot& Slot(int32_t inSlot) { return mConsole->mRackSlots[inSlot - 1]; }
    const DM_Snapshot& Snapshot(int32_t inNumber) { return *mConsole->GetSnapshotRecord(inNumber); }

    Kt_FakeRack mRack;
    DM_EffectPatch mPatch;
    DM_ExternalSource mSideChain;
    std::vector<int32_t> mDestinationTypes;
};

TEST_F(DM_RackMoves, AMoveOntoAnOccupiedSlotReplacesItsPlugInEverywhere)
{
    const uint32_t changes = mConsole->mChangeCounter;
    EXPECT_TRUE(mConsole->MoveRackEffect(true, 3, 5));
    // Type 9 is first taken down to 0 and then 7 is set, so the replaced plug-in goes before the
    // new one comes.
    EXPECT_EQ(mDestinationTypes, (std::vector<int32_t>{0, 7}));
    EXPECT_TRUE(Slot(5).mUserActive.GetValue());
    EXPECT_FALSE(Slot(5).mInCircuit.GetValue());
    EXPECT_EQ(Slot(5).mEffectPatch.GetValue(), mPatch);
    EXPECT_EQ(Slot(5).mExternalSource.GetValue(), mSideChain);
    EXPECT_EQ(SettingText(mRack.CopyEffectSetting(5)), "moved");
    EXPECT_EQ(Slot(3).mEffectType.GetValue(), 0);
    EXPECT_TRUE(Slot(3).mUserActive.GetValue());

    // One entry per slot: the replaced plug-in's entry goes.
    EXPECT_EQ(Snapshot(1).GetNumberPlugIns(), 1u);
    int32_t rackPos = 0;
    bool inCircuit = false;
    DM_EffectPatch patch;
    bool hasSettings = false;
    ASSERT_TRUE(Snapshot(1).GetNthPlugIn(1, rackPos, inCircuit, patch, hasSettings));
    EXPECT_EQ(rackPos, 5);
    EXPECT_EQ(patch, mPatch);
    EXPECT_FALSE(Snapshot(2).HasPlugIn(3));
    EXPECT_TRUE(Snapshot(2).HasPlugIn(5));
    EXPECT_EQ(mConsole->mChangeCounter, changes + 1);
}

TEST_F(DM_RackMoves, ACopyLeavesTheSourceAndTheSnapshotsAsTheyWere)
{
    const uint32_t changes = mConsole->mChangeCounter;
    EXPECT_TRUE(mConsole->MoveRackEffect(false, 3, 5));
    EXPECT_EQ(Slot(3).mEffectType.GetValue(), 7);
    EXPECT_EQ(Slot(5).mEffectType.GetValue(), 7);
    // A copy takes the type, side chain and setting but not the insert patch, so slot 5 ends up
    // with an empty one.
    EXPECT_EQ(Slot(5).mEffectPatch.GetValue(), DM_EffectPatch());
    EXPECT_EQ(Slot(5).mExternalSource.GetValue(), mSideChain);
    EXPECT_EQ(SettingText(mRack.CopyEffectSetting(5)), "moved");
    EXPECT_EQ(SettingText(mRack.CopyEffectSetting(3)), "moved");
    EXPECT_TRUE(Snapshot(1).HasPlugIn(3));
    EXPECT_EQ(Snapshot(1).GetNumberPlugIns(), 2u);
    EXPECT_EQ(mConsole->mChangeCounter, changes);
}

TEST_F(DM_RackMoves, ABadSlotOrAnEmptySourceIsRefusedAndChangesNothing)
{
    struct Case
    {
        int32_t from, to;
        const char* report;
    };
    const Case cases[] = {{0, 5, "IsRackSlotValid(inSrcSlot)"},
                          {3, 101, "IsRackSlotValid(inDstSlot)"},
                          {4, 5, "fxTypeNumber > 0"}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(mConsole->MoveRackEffect(true, c.from, c.to)) << c.report;
        EXPECT_THAT(TakeReports(), HasSubstr(c.report));
    }
    // A move onto itself succeeds without doing anything. The log sits on slot 5, so it covers the
    // refused moves, while the type of slot 3 covers this one.
    EXPECT_TRUE(mConsole->MoveRackEffect(true, 3, 3));
    EXPECT_TRUE(mDestinationTypes.empty());
    EXPECT_EQ(Slot(3).mEffectType.GetValue(), 7);
}

class DM_AuxSendCopies : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        Configure([](CME_ConfigDescriptor& outConfiguration)
                  { outConfiguration.mBusConfigMode = 1; });
    }
    DM_AuxSend& Send(int32_t inChannel, int32_t inBus)
    {
        return Channel(inChannel).mAuxSends[inBus / 2].mSends[inBus % 2];
    }
    void SetSend(int32_t inChannel, int32_t inBus, bool inOn, bool inPre, int32_t inLevel)
    {
        Send(inChannel, inBus).mIsOn.SetValue(inOn);
        Send(inChannel, inBus).mIsPre.SetValue(inPre);
        Send(inChannel, inBus).mLevel.SetValue(inLevel);
    }
    // Puts a send into one string, such as "on pre -120", so that a single comparison checks all
    // three values and a failure shows them together.
    std::string Describe(int32_t inChannel, int32_t inBus)
    {
        DM_AuxSend& send = Send(inChannel, inBus);
        return std::string(send.mIsOn.GetValue() ? "on" : "off") +
               (send.mIsPre.GetValue() ? " pre " : " post ") +
               std::to_string(send.mLevel.GetValue());
    }
    DM_FXReturnInputStrip& FXReturn(int32_t inIndex)
    {
        return mConsole->mStrips.mFXReturnStrips[inIndex];
    }
    // Takes a pair, not a bus: Link(3) joins buses 6 and 7.
    void Link(int32_t inPair) { mConsole->mAuxBusPairLinks[0][inPair].SetValue(true); }
};

TEST_F(DM_AuxSendCopies, ABusCopyTakesEverySendAndALinkedPairItsPanToo)
{
    SetSend(0, 1, true, true, -120);
    SetSend(47, 1, false, false, -30);
    // This is bus 1 of an FX return: pair 0, second send. Its copy has to land on bus 4, which is
    // pair 2, first send.
    FXReturn(7).mAuxSends[0].mSends[1].mIsOn.SetValue(true);
    mConsole->CopyAuxSendBus(1, 4);
    EXPECT_EQ(Describe(0, 4), "on pre -120");
    EXPECT_EQ(Describe(47, 4), "off post -30");
    EXPECT_TRUE(FXReturn(7).mAuxSends[2].mSends[0].mIsOn.GetValue());
    EXPECT_FALSE(Send(0, 5).mIsOn.GetValue());

    Link(3);
    Link(5);
    SetSend(3, 7, true, false, -70);
    Channel(3).mAuxSends[3].mPan.SetValue(25);
    // With both pairs linked, the copy from bus 6 to bus 10 also takes bus 7 to bus 11 and the pan
    // of pair 3 to pair 5.
    mConsole->CopyAuxSendBus(6, 10);
    EXPECT_EQ(Describe(3, 11), "on post -70");
    EXPECT_EQ(Channel(3).mAuxSends[5].mPan.GetValue(), 25);
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_AuxSendCopies, CopiesAndClearsThatDoNotFitTheBusesAreRefused)
{
    // Buses 0 and 1 are linked, and so are 4 and 5. A linked pair has to be named by its even bus,
    // so 1 to 4 and 0 to 5 fail. Both sides must be linked or neither, so 0 to 6 fails.
    Link(0);
    Link(2);
    SetSend(0, 1, true, true, -120);
    struct Case
    {
        int32_t from, to;
        const char* report;
    };
    const Case cases[] = {
        {1, 4, "!srcIsLinked || !(inSrcAuxSendBusIndex%2)"},
        {0, 5, "!dstIsLinked || !(inDstAuxSendBusIndex%2)"},
        {0, 6, "srcIsLinked == dstIsLinked"},
        {6, 6, "inSrcAuxSendBusIndex != inDstAuxSendBusIndex"},
        {16, 2, "inSrcAuxSendBusIndex >= 0 && inSrcAuxSendBusIndex < numberAuxSends"},
        {6, -1, "inDstAuxSendBusIndex >= 0 && inDstAuxSendBusIndex < numberAuxSends"},
    };
    for (const Case& c : cases)
    {
        mConsole->CopyAuxSendBus(c.from, c.to);
        EXPECT_THAT(TakeReports(), HasSubstr(c.report)) << c.from << " to " << c.to;
    }
    mConsole->ClearAuxSendBus(1);
    EXPECT_THAT(TakeReports(), HasSubstr("!isLinked || !(inAuxSendBusIndex%2)"));
    // Main 2 counts as unlinked and so does not fit the linked buses 4 and 5. Main 1 belongs to
    // the linked left/right pair, which has to be named by its left half, index 0.
    mConsole->CopyMainBusToAuxSendBus(2, 4);
    EXPECT_THAT(TakeReports(), HasSubstr("srcIsLinked == dstIsLinked"));
    mConsole->CopyMainBusToAuxSendBus(1, 4);
    EXPECT_THAT(TakeReports(), HasSubstr("(inSrcMainBusIndex==eMainBus_Left)"));
    EXPECT_EQ(Describe(0, 1), "on pre -120");
    EXPECT_EQ(Describe(0, 4), "off post " + std::to_string(Send(0, 4).mLevel.mDefault));
}

TEST_F(DM_AuxSendCopies, TheLeftMainBecomesAPreFaderAuxMixThatSoundsLikeIt)
{
    Link(1);
    DM_MicLineInputStrip& assigned = Channel(0);
    assigned.mLRBusIsAssigned.SetValue(true);
    assigned.mFader.SetValue(-100);
    assigned.mMainPan.SetValue(30);
    DM_MicLineInputStrip& muted = Channel(1);
    muted.mLRBusIsAssigned.SetValue(true);
    // Muting turns the send off, but the level still follows the fader: off pre -40.
    muted.mIsMuted.SetValue(true);
    muted.mFader.SetValue(-40);
    DM_MicLineInputStrip& elsewhere = Channel(2);
    elsewhere.mFader.SetValue(-60);
    elsewhere.mMainPan.SetValue(-30);
    // This send is on, post-fader and at -10 beforehand. Channel 2 is not assigned to the main
    // bus, so the copy has to switch it off and give it the fader's default level, not the fader's
    // -60.
    SetSend(2, 3, true, false, -10);

    mConsole->CopyMainBusToAuxSendBus(0, 2);
    EXPECT_EQ(Describe(0, 2), "on pre -100");
    EXPECT_EQ(Describe(0, 3), "on pre -100");
    EXPECT_EQ(assigned.mAuxSends[1].mPan.GetValue(), 30);
    EXPECT_EQ(Describe(1, 3), "off pre -40");
    const int32_t faderDefault = elsewhere.mFader.mDefault;
    EXPECT_EQ(Describe(2, 2), "off pre " + std::to_string(faderDefault));
    EXPECT_EQ(Describe(2, 3), "off pre " + std::to_string(faderDefault));
    EXPECT_EQ(elsewhere.mAuxSends[1].mPan.GetValue(), elsewhere.mMainPan.mDefault);

    // Clearing the even bus of the linked pair resets both sends and the shared pan. The sends
    // return to post-fader and to their own default level.
    mConsole->ClearAuxSendBus(2);
    EXPECT_EQ(Describe(0, 3), "off post " + std::to_string(Send(0, 3).mLevel.mDefault));
    EXPECT_EQ(assigned.mAuxSends[1].mPan.GetValue(), assigned.mAuxSends[1].mPan.mDefault);
}

TEST_F(DM_AuxSendCopies, AMixLosesItsSourcesAndAnOutputItsUser)
{
    DM_MatrixMasterStrip& matrix = mConsole->mStrips.mMatrixStrips[2];
    for (DM_MatrixSend& send : matrix.mSends)
        send.mSource.SetValue(5);
    // The on flag is the bystander: clearing the sources must reset each send's source to 0
    // without switching the send off.
    matrix.mSends[0].mIsOn.SetValue(true);
    mConsole->ClearMixSources(matrix.GetStripType());
    for (DM_MatrixSend& send : matrix.mSends)
        EXPECT_EQ(send.mSource.GetValue(), 0);
    EXPECT_TRUE(matrix.mSends[0].mIsOn.GetValue());
    mConsole->ClearMixSources(Aux(0).GetStripType());
    EXPECT_THAT(TakeReports(), HasSubstr("false"));

    DM_PatchBayIO output;
    ASSERT_NE(output.SetFromNthOutput(12), 0);
    DM_OutputUser user;
    ASSERT_TRUE(user.InitAsStripOutput(Aux(0).GetStripType(), eSide_Left, false));
    // The assignments are one value: the test takes a copy, changes it and sets it back whole,
    // since a change to the copy alone would not reach the console.
    DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
    assignments.SetAssignment(output, user);
    mConsole->mOutputAssignments.SetValue(assignments);
    mConsole->UnassignOutput(output);
    DM_OutputUser found;
    EXPECT_FALSE(mConsole->mOutputAssignments.GetValue().GetAssignment(output, found));
    mConsole->UnassignOutput(DM_PatchBayIO());
    EXPECT_THAT(TakeReports(), HasSubstr("inOutput.IsRealOutput()"));
}
} // namespace
