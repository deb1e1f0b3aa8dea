// Storing the console into a snapshot and applying it back: the scopes, recall safe, the
// quiet-first pass, the cross-fades on the 20 ms step and preview mode.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/ServerConsole/DM_IF_EventRunner.h"
#include "Storage/St_Serial.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace
{
constexpr uint32_t kFaderData = 1u << eSnapshotDataType_Fader;
constexpr uint32_t kMuteData = 1u << eSnapshotDataType_Mute;
constexpr uint32_t kName = 1u << eSnapshotDataType_Name;
constexpr uint32_t kPan = 1u << eSnapshotDataType_Pan;
constexpr uint32_t kDelay = 1u << eSnapshotDataType_Delay;
constexpr uint32_t kEQ = 1u << eSnapshotDataType_EQ;
constexpr uint32_t kAuxFX = 1u << eSnapshotDataType_AuxFX;
constexpr uint32_t kMatrix = 1u << eSnapshotDataType_Matrix;
constexpr uint32_t kVCA = 1u << eSnapshotDataType_VCA;
constexpr uint32_t kTempo = 1u << eSnapshotDataType_Tempo;
constexpr uint32_t kPlugIns = 1u << eSnapshotDataType_PlugIns;
constexpr uint32_t kOutput = 1u << eSnapshotDataType_Output;

DM_SnapshotDataTypeScope Scope(uint32_t inBits)
{
    DM_SnapshotDataTypeScope scope(false);
    scope.mWords[0] = inBits;
    return scope;
}

class Kt_SnapshotRunner : public DM_IF_EventRunner
{
public:
    explicit Kt_SnapshotRunner(const DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    void PerformEvent(int32_t) override {}
    void ResetEventByID(uint32_t) override {}
    void RefreshSnapshotReferences() override {}
    // "L3" or "U2", and "!" when the apply was not marked in progress at the call.
    void ReceiveSnapshotLoadTrigger(int32_t inNumber, bool inLoad) override
    {
        mCalls.push_back((inLoad ? "L" : "U") + std::to_string(inNumber) +
                         (mConsole.mApplyInProgress ? "" : "!"));
    }
    const DM_ServerConsole& mConsole;
    std::vector<std::string> mCalls;
};

// A behaviour that fails while armed, as a fault in a glide's step would.
class Kt_FailingStep final : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit Kt_FailingStep(const bool& inArmed) : mArmed(inArmed) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override
    {
        if (mArmed)
            throw std::runtime_error("a failing step");
    }

private:
    const bool& mArmed;
};

// Gives an output to a user the first time its property takes a value: a behaviour that moves
// the console's output table while a recall runs.
class Kt_AssignOnValue final : public DM_ValueChangedBehavior<int32_t>
{
public:
    Kt_AssignOnValue(DM_ServerConsole& inConsole, int32_t inValue, int32_t inNth,
                     DM_OutputUser inUser)
        : mConsole(inConsole), mValue(inValue), mNth(inNth), mUser(inUser)
    {
    }
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override
    {
        if (mDone || *inValue != mValue)
            return;
        mDone = true;
        DM_PatchBayIO output;
        output.SetFromNthOutput(mNth);
        mConsole.AssignOutput(output, mUser);
    }

private:
    DM_ServerConsole& mConsole;
    const int32_t mValue;
    const int32_t mNth;
    const DM_OutputUser mUser;
    bool mDone = false;
};

class DM_SnapshotApply : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        mSnapshot = std::make_unique<DM_Snapshot>();
    }
    void TearDown() override
    {
        mConsole->SetEventRunner(nullptr);
        if (DM_PropertyBase::GetPreviewMode() != ePreviewMode_Off)
            mConsole->SetPreviewMode(ePreviewMode_Off);
        Kt::SnapshotConsole::TearDown();
    }
    void StoreAll()
    {
        mConsole->StoreToSnapshot(*mSnapshot, DM_SnapshotDataTypeScope(true), All());
    }
    void Apply(uint32_t inScope, int32_t inNumber = 0, bool inRestart = false)
    {
        mConsole->ApplySnapshot(*mSnapshot, inNumber, Scope(inScope), All(), inRestart);
    }
    static DM_SnapshotStripScope All() { return DM_SnapshotStripScope(true); }
    static DM_OutputUser StripOutput(const DM_Strip& inStrip, ESide inSide, bool inDirectOut)
    {
        DM_OutputUser user;
        EXPECT_TRUE(user.InitAsStripOutput(inStrip.GetStripType(), inSide, inDirectOut));
        return user;
    }
    void Assign(int32_t inNth, DM_OutputUser inUser)
    {
        DM_PatchBayIO output;
        output.SetFromNthOutput(inNth);
        EXPECT_TRUE(mConsole->AssignOutput(output, inUser));
    }
    void Free(int32_t inNth)
    {
        DM_PatchBayIO output;
        output.SetFromNthOutput(inNth);
        mConsole->FreeOutput(output);
    }
    DM_OutputUser UserOf(int32_t inNth) const
    {
        return mConsole->mOutputAssignments.GetValue().GetNthAssignment(inNth);
    }
    // The time the running glides started, as the apply set them.
    uint64_t GlideStart() const
    {
        return mConsole->GetCrossFades(false).begin()->second.mStartTime;
    }
    long Notified(const DM_PropertyBase& inProperty) const
    {
        return std::count(Kt::gEvents.begin(), Kt::gEvents.end(),
                          "N" + std::to_string(inProperty.GetPropertyID()));
    }
    // Where the property's first notification stands among the events; -1 for none.
    long FirstNotification(const DM_PropertyBase& inProperty) const
    {
        const auto found = std::find(Kt::gEvents.begin(), Kt::gEvents.end(),
                                     "N" + std::to_string(inProperty.GetPropertyID()));
        return found == Kt::gEvents.end() ? -1 : found - Kt::gEvents.begin();
    }

    std::unique_ptr<DM_Snapshot> mSnapshot;
};

// What one data type brings back: the strip values it sets before the store, the values they
// take after it, and whether each is back after an apply.
struct ScopeCase
{
    const char* mName;
    uint32_t mScope;
    bool mFader, mMute, mName2, mPan, mDelay, mEQ, mSend, mMatrix;
};

TEST_F(DM_SnapshotApply, AStoreThenApplyBringsBackExactlyTheScopedDataTypes)
{
    const ScopeCase cases[] = {
        {"everything", DM_SnapshotDataTypeScope::cAll, true, true, true, true, true, true, true,
         true},
        {"fader alone", kFaderData, true, false, false, false, false, false, false, false},
        {"mute and name", kMuteData | kName, false, true, true, false, false, false, false, false},
        {"pan, delay and EQ", kPan | kDelay | kEQ, false, false, false, true, true, true, false,
         false},
        {"FX sends and matrix", kAuxFX | kMatrix, false, false, false, false, false, false, true,
         true},
        {"nothing", 0, false, false, false, false, false, false, false, false},
    };
    DM_MicLineInputStrip& ch = Channel(3);
    DM_MatrixMasterStrip& matrix = mConsole->mStrips.mMatrixStrips[0];
    const auto setValues = [&](int32_t inLevel, bool inMute, const char* inName, int32_t inPan,
                               int32_t inDelay, int32_t inGain, int32_t inSend, int32_t inSource)
    {
        ch.mFader.SetValue(inLevel);
        ch.mIsMuted.SetValue(inMute);
        ch.mName.SetValue(DM_Name<16>(inName));
        ch.mMainPan.SetValue(inPan);
        ch.mDelay.mTime.SetValue(inDelay);
        ch.mEQBands[0].mGain.SetValue(inGain);
        ch.mAuxSends[0].mSends[1].mLevel.SetValue(inSend);
        matrix.mSends[2].mLevel.SetValue(inSource);
    };
    for (const ScopeCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        setValues(-100, true, "Kick", -20, 50, 30, -50, -200);
        StoreAll();
        setValues(0, false, "Snare", 10, 0, 0, -300, 0);
        Apply(c.mScope);
        EXPECT_EQ(ch.mFader.GetValue(), c.mFader ? -100 : 0);
        EXPECT_EQ(ch.mIsMuted.GetValue(), c.mMute);
        EXPECT_EQ(ch.mName.GetValue(), DM_Name<16>(c.mName2 ? "Kick" : "Snare"));
        EXPECT_EQ(ch.mMainPan.GetValue(), c.mPan ? -20 : 10);
        EXPECT_EQ(ch.mDelay.mTime.GetValue(), c.mDelay ? 50 : 0);
        EXPECT_EQ(ch.mEQBands[0].mGain.GetValue(), c.mEQ ? 30 : 0);
        EXPECT_EQ(ch.mAuxSends[0].mSends[1].mLevel.GetValue(), c.mSend ? -50 : -300);
        EXPECT_EQ(matrix.mSends[2].mLevel.GetValue(), c.mMatrix ? -200 : 0);
    }
}

TEST_F(DM_SnapshotApply, RecallSafeAndStripsOutsideTheScopeKeepTheirValues)
{
    for (int32_t i = 0; i < 4; ++i)
        Channel(i).mFader.SetValue(-100);
    StoreAll();
    for (int32_t i = 0; i < 4; ++i)
    {
        Channel(i).mFader.SetValue(0);
        Channel(i).mIsMuted.SetValue(true);
    }
    // Channel 0: safe as a whole; channel 1: its fader safe; channel 2: outside the strip scope.
    Channel(0).mIsAutoIsolated.SetValue(true);
    DM_SnapshotRecallSafe grid;
    grid.SetSafe(eRecallSafeDataScope_Fader, DM_StripType(eStripType_Input_MicLine, 1), true);
    mConsole->mRecallSafe[0].SetValue(grid);
    DM_SnapshotStripScope strips(true);
    strips.SetStripInScope(DM_StripType(eStripType_Input_MicLine, 2), false);
    mConsole->ApplySnapshot(*mSnapshot, 0, Scope(kFaderData | kMuteData), strips, false);

    EXPECT_EQ(Channel(0).mFader.GetValue(), 0);
    EXPECT_TRUE(Channel(0).mIsMuted.GetValue());
    EXPECT_EQ(Channel(1).mFader.GetValue(), 0);
    EXPECT_FALSE(Channel(1).mIsMuted.GetValue());
    EXPECT_EQ(Channel(2).mFader.GetValue(), 0);
    EXPECT_TRUE(Channel(2).mIsMuted.GetValue());
    EXPECT_EQ(Channel(3).mFader.GetValue(), -100);
    EXPECT_FALSE(Channel(3).mIsMuted.GetValue());
}

TEST_F(DM_SnapshotApply, FallingLevelsAndNewMutesComeBeforeEverythingElse)
{
    // Channel 0 goes down and channel 2 mutes: early. Channel 1 goes up and channel 3 unmutes:
    // only after the pause, which the snapshot-applying switch marks.
    Channel(0).mFader.SetValue(-100);
    Channel(1).mFader.SetValue(0);
    Channel(2).mIsMuted.SetValue(true);
    StoreAll();
    Channel(0).mFader.SetValue(0);
    Channel(1).mFader.SetValue(-100);
    Channel(2).mIsMuted.SetValue(false);
    Channel(3).mIsMuted.SetValue(true);
    Kt::gEvents.clear();
    Apply(kFaderData | kMuteData);
    const long marker = FirstNotification(DM_SnapshotApplying(*mConsole));
    ASSERT_GE(marker, 0);
    EXPECT_LT(FirstNotification(Channel(0).mFader), marker);
    EXPECT_LT(FirstNotification(Channel(2).mIsMuted), marker);
    EXPECT_GT(FirstNotification(Channel(1).mFader), marker);
    EXPECT_GT(FirstNotification(Channel(3).mIsMuted), marker);

    // With a cross-fade no level moves early: the fall glides with the rest.
    mSnapshot->SetXFadeTime(10);
    Channel(0).mFader.SetValue(0);
    Kt::gEvents.clear();
    Apply(kFaderData);
    EXPECT_EQ(FirstNotification(Channel(0).mFader), -1);
    EXPECT_EQ(mConsole->GetCrossFades(false).size(), 1u);
}

TEST_F(DM_SnapshotApply, AGlideReachesItsTargetOnTheFiftiethStepOfASecond)
{
    Channel(0).mFader.SetValue(-400);
    StoreAll();
    mSnapshot->SetXFadeTime(10);
    Channel(0).mFader.SetValue(0);
    const bool finished = DM_CrossFadeFinished(*mConsole).GetValue();
    Apply(kFaderData);
    ASSERT_EQ(mConsole->GetCrossFades(false).size(), 1u);
    const uint64_t start = GlideStart();
    int32_t previous = 0;
    for (uint64_t step = 1; step < 50; ++step)
    {
        mConsole->StepCrossFadesAt(start + 20 * step);
        const int32_t level = Channel(0).mFader.GetValue();
        EXPECT_LE(level, previous) << step;
        EXPECT_GT(level, -400) << step;
        previous = level;
    }
    EXPECT_EQ(DM_CrossFadeFinished(*mConsole).GetValue(), finished);
    const bool tick = DM_CrossFadeTick(*mConsole).GetValue();
    mConsole->StepCrossFadesAt(start + 1000);
    EXPECT_EQ(Channel(0).mFader.GetValue(), -400);
    EXPECT_TRUE(mConsole->GetCrossFades(false).empty());
    // The last step tells the clients whatever the step count, and the end once.
    EXPECT_NE(DM_CrossFadeTick(*mConsole).GetValue(), tick);
    EXPECT_NE(DM_CrossFadeFinished(*mConsole).GetValue(), finished);
}

TEST_F(DM_SnapshotApply, ANewRecallOrTheUsersHandEndsAGlide)
{
    Channel(0).mFader.SetValue(-400);
    Channel(1).mFader.SetValue(-400);
    StoreAll();
    mSnapshot->SetXFadeTime(100);
    Channel(0).mFader.SetValue(0);
    Channel(1).mFader.SetValue(0);
    Apply(kFaderData, 5);
    mConsole->StepCrossFadesAt(GlideStart() + 3000);
    ASSERT_EQ(mConsole->GetCrossFades(false).size(), 2u);

    // The user takes channel 1 over: it keeps the user's value.
    Channel(1).mFader.RequestSetValue(-50);
    EXPECT_EQ(mConsole->GetCrossFades(false).size(), 1u);
    mConsole->StepCrossFadesAt(GlideStart() + 5000);
    EXPECT_EQ(Channel(1).mFader.GetValue(), -50);

    // Recalling snapshot 5 again while it fades completes the fade at once.
    Apply(kFaderData, 5);
    EXPECT_EQ(Channel(0).mFader.GetValue(), -400);
    EXPECT_EQ(Channel(1).mFader.GetValue(), -400);
    EXPECT_TRUE(mConsole->GetCrossFades(false).empty());

    // With the restart flag it glides again from where it is.
    Channel(0).mFader.SetValue(0);
    Apply(kFaderData, 5, true);
    EXPECT_EQ(mConsole->GetCrossFades(false).size(), 1u);
}

// A step that fails leaves the console as the steps found it: changes mark the last recalled
// snapshot modified again, and the user's hand still ends a glide.
TEST_F(DM_SnapshotApply, AFailingStepLeavesTheSnapshotWatchAndTheUsersHandWorking)
{
    Channel(0).mFader.SetValue(-400);
    Channel(1).mFader.SetValue(-400);
    StoreAll();
    mSnapshot->SetXFadeTime(10);
    Channel(0).mFader.SetValue(0);
    Channel(1).mFader.SetValue(0);
    Apply(kFaderData);
    ASSERT_EQ(mConsole->GetCrossFades(false).size(), 2u);
    bool armed = true;
    Channel(0).mFader.AddOnlineValueChangedBehavior(new Kt_FailingStep(armed));
    Channel(1).mFader.AddOnlineValueChangedBehavior(new Kt_FailingStep(armed));
    EXPECT_THROW(mConsole->StepCrossFadesAt(GlideStart() + 500), std::runtime_error);
    armed = false;

    mConsole->mLastRecalledSnapshotDirty.SetValue(false);
    Channel(5).mFader.SetValue(-100);
    EXPECT_TRUE(mConsole->mLastRecalledSnapshotDirty.GetValue()) << "the watch is on again";
    Channel(1).mFader.RequestSetValue(-50);
    EXPECT_EQ(mConsole->GetCrossFades(false).size(), 1u) << "the user took channel 2 over";
}

TEST_F(DM_SnapshotApply, TheMinimumCrossFadeIsReadOnTheFirstApplyAndKept)
{
    ASSERT_TRUE(Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"));
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Snapshot Minimum X-Fade Time", uint32_t{40}));
    Channel(0).mFader.SetValue(-100);
    StoreAll();
    for (const uint32_t preference : {40u, 0u})
    {
        Channel(0).mFader.SetValue(0);
        Apply(kFaderData);
        ASSERT_EQ(mConsole->GetCrossFades(false).size(), 1u);
        const DM_XFadeInfo glide = mConsole->GetCrossFades(false).begin()->second;
        EXPECT_EQ(glide.mEndTime - glide.mStartTime, 40u);
        Cmn_Preferences::Registry.Write("Snapshot Minimum X-Fade Time", preference);
        mConsole->StepCrossFadesAt(glide.mEndTime);
    }
    Cmn_Preferences::Delete("Snapshot Minimum X-Fade Time");
}

TEST_F(DM_SnapshotApply, EventsHearTheUnloadAndTheLoadWhileTheApplyStillRuns)
{
    Kt_SnapshotRunner runner(*mConsole);
    mConsole->SetEventRunner(&runner);
    mConsole->mLastRecalledSnapshotNumber.SetValue(2);
    StoreAll();
    Apply(kFaderData, 7);
    EXPECT_THAT(runner.mCalls, testing::ElementsAre("U2", "L7"));
    EXPECT_FALSE(mConsole->mApplyInProgress);

    // A record outside the list fires nothing; neither does an apply in preview mode 2, which
    // leaves the tempo alone too.
    runner.mCalls.clear();
    Apply(kFaderData, 0);
    mSnapshot->SetTempo(90000);
    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    const int32_t tempo = mConsole->mTapTempo.GetValue();
    Apply(kFaderData | kTempo, 7);
    EXPECT_TRUE(runner.mCalls.empty());
    EXPECT_EQ(mConsole->mTapTempo.GetValue(), tempo);
}

TEST_F(DM_SnapshotApply, VCAMembershipFollowsTheScopedVCAsOnly)
{
    DM_AudioStrip& ch = Channel(0);
    Cmn_SimpleBitMask<8, unsigned char> members;
    members.mBits = 0x05; // VCAs 1 and 3
    ch.mVCAMembership.SetValue(members);
    StoreAll();
    members.mBits = 0x0A; // VCAs 2 and 4
    ch.mVCAMembership.SetValue(members);
    DM_SnapshotStripScope strips(true);
    strips.SetStripInScope(DM_StripType(eStripType_VCA, 1), false);
    strips.SetStripInScope(DM_StripType(eStripType_VCA, 3), false);
    mConsole->ApplySnapshot(*mSnapshot, 0, Scope(kVCA), strips, false);
    // VCAs 1 and 3 follow the snapshot; 2 and 4, outside the scope, stay.
    EXPECT_EQ(ch.mVCAMembership.GetValue().mBits, 0x0F);
}

TEST_F(DM_SnapshotApply, PreviewKeepsGlidesInBothValueSetsAndIsRefusedWithTheSystemOff)
{
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    EXPECT_FALSE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Off);
    mConsole->mSnapshotSystemIsDisabled.SetValue(false);
    EXPECT_FALSE(mConsole->SetPreviewMode(ePreviewMode_Off));

    Channel(0).mFader.SetValue(-400);
    StoreAll();
    mSnapshot->SetXFadeTime(10);
    Channel(0).mFader.SetValue(0);
    Apply(kFaderData);
    const uint64_t start = GlideStart();
    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    EXPECT_FALSE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    EXPECT_EQ(mConsole->GetCrossFades(true).size(), 1u);
    mConsole->StepCrossFadesAt(start + 500);
    const int32_t half = Channel(0).mFader.GetOnlineValue();
    EXPECT_LT(half, 0);
    EXPECT_GT(half, -400);
    EXPECT_EQ(Channel(0).mFader.GetValue(), half);

    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Off));
    EXPECT_TRUE(mConsole->GetCrossFades(true).empty());
    EXPECT_EQ(mConsole->GetCrossFades(false).size(), 1u);
}

// A recall with the plug-in scope reaches the console's rack: the slot's record takes the
// snapshot's patch and in-circuit flag, and the effect rack the plug-in's settings.
TEST_F(DM_SnapshotApply, APlugInOfTheSnapshotIsLoadedIntoItsRackSlot)
{
    DM_EffectPatch patch;
    patch.InitAsStripOutput(Channel(1).GetStripType(),
                            mConsole->mStrips.mFXReturnStrips[0].GetStripType(), true);
    const uint8_t bytes[32] = {7, 7, 7};
    auto* settings = new FX_EffectSetting;
    ASSERT_TRUE(settings->InitFromPtr(bytes, sizeof bytes));
    ASSERT_TRUE(mSnapshot->SetPlugIn(6, true, patch, settings));
    mConsole->mRackSlots[5].mInCircuit.SetValue(false);

    Kt_FakeRack rack;
    FX_IF_Rack* const previous = gFXRack;
    gFXRack = &rack;
    Apply(kPlugIns);
    gFXRack = previous;
    EXPECT_TRUE(mConsole->mRackSlots[5].mInCircuit.GetValue());
    EXPECT_EQ(mConsole->mRackSlots[5].mEffectPatch.GetValue(), patch);
    ASSERT_EQ(rack.mSettings.count(6), 1u);
    EXPECT_EQ(rack.mSettings[6]->GetDataSize(), sizeof bytes);
    EXPECT_EQ(rack.mSettings[6]->GetDataPtr()[0], 7);
}

// The output scope gives every strip its stored main and direct outputs back, several per strip
// and across strips that swapped them; a strip outside the strip scope keeps its own.
TEST_F(DM_SnapshotApply, EachStripTakesItsStoredOutputsBackAndOnlyThose)
{
    DM_GroupMasterStrip& group = mConsole->mStrips.mGroupStrips[0];
    const DM_OutputUser aux1Main = StripOutput(Aux(0), eSide_Left, false);
    const DM_OutputUser aux1Direct = StripOutput(Aux(0), eSide_Left, true);
    const DM_OutputUser aux2Main = StripOutput(Aux(1), eSide_Left, false);
    const DM_OutputUser groupDirect = StripOutput(group, eSide_Left, true);
    const DM_OutputUser ch1Direct = StripOutput(Channel(0), eSide_Left, true);
    const DM_OutputUser ch4Direct = StripOutput(Channel(3), eSide_Left, true);
    Assign(1, aux1Main);
    Assign(2, aux1Direct);
    Assign(3, aux2Main);
    Assign(4, groupDirect);
    Assign(5, ch1Direct);
    StoreAll();
    Assign(1, aux2Main);
    Assign(3, aux1Main);
    Free(2);
    Free(4);
    Assign(6, aux1Direct);
    Assign(7, ch4Direct);
    Assign(8, groupDirect);
    DM_SnapshotStripScope strips(true);
    strips.SetStripInScope(Channel(3).GetStripType(), false);
    mConsole->ApplySnapshot(*mSnapshot, 0, Scope(kOutput), strips, false);

    const DM_OutputUser expected[] = {aux1Main,  aux1Direct,      aux2Main,  groupDirect,
                                      ch1Direct, DM_OutputUser(), ch4Direct, DM_OutputUser()};
    for (int32_t nth = 1; nth <= 8; ++nth)
        EXPECT_EQ(UserOf(nth), expected[nth - 1]) << "output " << nth;
    EXPECT_EQ(group.mMasterValues[0].GetValue(), 1);
    EXPECT_EQ(Aux(0).mMasterValues[0].GetValue(), 1);
}

// Behaviours may move the output table while the recall runs: an output that a strip's own
// changes gave it before its outputs are applied, and one given while its outputs are freed, go
// as the snapshot says.
TEST_F(DM_SnapshotApply, OutputsGivenWhileTheRecallRunsAreFreedToo)
{
    DM_GroupMasterStrip& group = mConsole->mStrips.mGroupStrips[0];
    const DM_OutputUser aux1Main = StripOutput(Aux(0), eSide_Left, false);
    Assign(1, aux1Main);
    Channel(1).mDirectOutLevel.SetValue(-100);
    group.mDirectOutLevel.SetValue(-100);
    StoreAll();
    Channel(1).mDirectOutLevel.SetValue(0);
    group.mDirectOutLevel.SetValue(0);
    // Channel 2's level takes output 8 for its direct out; the group's takes output 10 for its
    // direct out, whose free then gives output 11 to the group's main output.
    Channel(1).mDirectOutLevel.AddValueChangedBehavior(
        new Kt_AssignOnValue(*mConsole, -100, 8, StripOutput(Channel(1), eSide_Left, true)));
    group.mDirectOutLevel.AddValueChangedBehavior(
        new Kt_AssignOnValue(*mConsole, -100, 10, StripOutput(group, eSide_Left, true)));
    group.mMasterValues[0].AddValueChangedBehavior(
        new Kt_AssignOnValue(*mConsole, 0, 11, StripOutput(group, eSide_Left, false)));
    Apply(kOutput);

    EXPECT_EQ(Channel(1).mDirectOutLevel.GetValue(), -100);
    EXPECT_EQ(group.mDirectOutLevel.GetValue(), -100);
    EXPECT_EQ(UserOf(1), aux1Main);
    for (const int32_t nth : {8, 10, 11})
        EXPECT_EQ(UserOf(nth), DM_OutputUser()) << "output " << nth;
    EXPECT_EQ(group.mMasterValues[0].GetValue(), 0);
}

TEST_F(DM_SnapshotApply, AShowWithoutGlidesStoresEightZeroBytes)
{
    St_Serial serial;
    mConsole->WriteCrossFades(mConsole->GetCrossFades(false), serial);
    ASSERT_EQ(serial.GetUsed(), 8u);
    uint64_t word = 1;
    serial.ResetReadPositions();
    ASSERT_TRUE(serial.Get(word));
    EXPECT_EQ(word, 0u);
}
} // namespace
