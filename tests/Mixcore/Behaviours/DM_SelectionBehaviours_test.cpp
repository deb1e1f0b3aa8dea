// Select presses, targets and page requests on a console with every behaviour installed, as the
// start-up leaves it: what a press selects in each select-button mode, the counts and targets it
// keeps, and what the targets and pages hand on.
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_StripModifier.h"

#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>

namespace
{
using testing::HasSubstr;

// Counts the plain notifications of each property while it lives.
class Kt_NotificationCounter : public DM_MsgSender
{
public:
    // Takes over as the message sender and keeps the one it displaced, which the destructor puts
    // back. Two live counters must therefore be destroyed in reverse order of creation, or the
    // older sender is restored too early.
    Kt_NotificationCounter() : mBefore(DM_PropertyBase::SetMsgSender(this)) {}
    ~Kt_NotificationCounter() override { DM_PropertyBase::SetMsgSender(mBefore); }
    // A copy would put mBefore back in its own destructor while the first counter was still meant
    // to be counting.
    Kt_NotificationCounter(const Kt_NotificationCounter&) = delete;
    Kt_NotificationCounter& operator=(const Kt_NotificationCounter&) = delete;
    void SendNotification(const void*, uint32_t, uint32_t inPropertyID) override
    {
        ++mCounts[inPropertyID];
    }
    // The remaining sends are swallowed and, where a result is asked for, report success. Nothing
    // is passed on to mBefore while the counter lives.
    bool SendWithHeader(uint32_t, const void*, uint32_t, uint32_t) override { return true; }
    void SendForced(const void*, uint32_t) override {}
    bool SendToClients(const void*, uint32_t, uint32_t) override { return true; }
    // The map lookup inserts a zero for a property that was never notified, so such a property
    // reads 0. That insertion is also why the method cannot be const.
    int Count(const DM_PropertyBase& inProperty) { return mCounts[inProperty.GetPropertyID()]; }

private:
    DM_MsgSender* mBefore;
    std::map<uint32_t, int> mCounts;
};

DM_SelectionRequest Press(bool inSelect, bool inAdd)
{
    return DM_MakeSelectionRequest(inSelect, inAdd);
}

// Tests press strips through their request properties and read the outcome back from the selection
// flags, the counts and the target of each side. Indices given to the strip helpers are
// zero-based.
class DM_SelectionTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        // The installer works on the console that the base set-up provides, so it runs second.
        // Reports left by the set-up are then dropped, so that a later TakeReports() holds only
        // what the test itself caused.
        DM_InstallBehaviours(mConsole);
        TakeReports();
    }
    void TearDown() override
    {
        resetTraceHandleStrategy();
        Kt::ConsoleInBlock::TearDown();
    }

    // A press must be accepted even where it selects nothing, as with a strip the configuration
    // lacks. Its effect has to be checked on the selection, not on the result of the request.
    void PressOn(DM_Strip& inStrip, bool inSelect = true, bool inAdd = false)
    {
        EXPECT_TRUE(inStrip.mSelectionRequest.RequestSetValue(Press(inSelect, inAdd)));
    }
    // Writes the mode with SetValue, not as a request; the test of the mode's alerts uses
    // RequestSetValue instead.
    void SetMode(int32_t inMode)
    {
        mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(inMode));
    }
    int32_t Count(bool inInputs) { return mConsole->GetSelectedStripCount(inInputs); }
    DM_StripType Target(bool inInputs) { return DM_StripTarget(*mConsole, inInputs).GetValue(); }
    // The strips selected, by their 12-bit strip values.
    std::set<int32_t> Selected()
    {
        std::set<int32_t> selected;
        // GetNthStrip counts from 1 and ends the walk with a null pointer. Inputs, outputs and
        // VCAs all come up in this one sequence, so a single set shows the selection of both
        // sides.
        for (int32_t nth = 1; DM_Strip* strip = mConsole->GetNthStrip(nth); ++nth)
            if (strip->mIsSelected.GetValue())
                selected.insert(strip->GetStripType().mValue & 0xFFF);
        return selected;
    }
    // Applies the same 12-bit mask as Selected(), so an expected set can be written from a kind
    // and a zero-based index and compared directly.
    static int32_t Value(EStripType inType, int32_t inIndex)
    {
        return DM_StripType(inType, inIndex).mValue & 0xFFF;
    }
    DM_GroupMasterStrip& Group(int32_t inIndex) { return mConsole->mStrips.mGroupStrips[inIndex]; }
    DM_Strip& VCA(int32_t inIndex) { return mConsole->mStrips.mVCAStrips[inIndex]; }
    DM_Strip& FXReturn(int32_t inIndex) { return mConsole->mStrips.mFXReturnStrips[inIndex]; }
};

TEST_F(DM_SelectionTest, APressWithoutAddSelectsTheStripAloneOnItsSideAndTargetsIt)
{
    // An output is selected first, so that the input presses that follow also show that they leave
    // the other side alone.
    PressOn(Aux(1));
    PressOn(Channel(0));
    PressOn(Channel(1), true, true);
    PressOn(FXReturn(2), true, true);
    // The three are channels 0 and 1 and FX return 2: an FX return counts on the input side, and
    // the strip added last becomes the target.
    EXPECT_EQ(Count(true), 3);
    EXPECT_EQ(Target(true), FXReturn(2).GetStripType());

    // Without add, this drops the three selected inputs and leaves channel 3 alone on its side,
    // while aux 1 stays selected and targeted among the outputs.
    PressOn(Channel(3));
    EXPECT_EQ(Selected(), (std::set<int32_t>{Value(eStripType_Input_MicLine, 3),
                                             Value(eStripType_Output_Aux, 1)}));
    EXPECT_EQ(Count(true), 1);
    EXPECT_EQ(Count(false), 1);
    EXPECT_EQ(Target(true), Channel(3).GetStripType());
    EXPECT_EQ(Target(false), Aux(1).GetStripType());
    EXPECT_TRUE(DM_CSTargetIsInput(*mConsole).GetValue());
    EXPECT_NE(DM_LastSelectionChangeTime(*mConsole).GetValue(), 0u);

    // Pressing the only selected strip again keeps it; with add it leaves, and so does the target.
    PressOn(Channel(3), false, false);
    EXPECT_TRUE(Channel(3).mIsSelected.GetValue());
    PressOn(Channel(3), false, true);
    EXPECT_FALSE(Channel(3).mIsSelected.GetValue());
    EXPECT_EQ(Count(true), 0);
    EXPECT_TRUE(Target(true).IsNone());
    EXPECT_EQ(Target(false), Aux(1).GetStripType());
}

TEST_F(DM_SelectionTest, AStripTheConfigurationDoesNotOfferIsNeverSelected)
{
    // A press on an offered strip comes first, to give a count of 1 and a change time that the
    // next press must leave as they are.
    PressOn(Channel(47));
    const uint64_t changed = DM_LastSelectionChangeTime(*mConsole).GetValue();
    // Channel 60 can be addressed in the strip array, but the press must neither select it nor
    // touch the time of the last change, even with add.
    PressOn(Channel(60), true, true);
    EXPECT_FALSE(Channel(60).mIsSelected.GetValue());
    EXPECT_EQ(Count(true), 1);
    EXPECT_EQ(DM_LastSelectionChangeTime(*mConsole).GetValue(), changed);
}

// Which strips a press reaches in each mode other than the normal one: the press sets the flag
// of those and leaves the selection otherwise alone.
TEST_F(DM_SelectionTest, EachSelectButtonModeReachesItsKindsOfStrip)
{
    // One row gives a mode and the kinds of strip it reaches. Modes 6 and 9 are left to tests of
    // their own, since there the outcome also depends on the strips' stereo state or on the
    // current snapshot.
    struct Case
    {
        int32_t mode;
        bool channel, fxReturn, group, aux, vca;
    };
    const Case cases[] = {
        {1, true, true, true, false, false},  {2, true, true, false, false, false},
        {3, true, true, false, false, false}, {4, true, true, true, true, false},
        {5, true, true, true, true, false},   {7, false, false, true, true, false},
        {8, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        mConsole->DeselectStrips(false, false, false);
        SetMode(c.mode);
        // The casts give the braced list one element type, which the loop needs to deduce it. All
        // five presses come without add, yet they accumulate: in mode 4 the channel, FX return,
        // group and aux all end up selected, which normal mode would not allow.
        for (DM_Strip* strip :
             {static_cast<DM_Strip*>(&Channel(2)), &FXReturn(1), static_cast<DM_Strip*>(&Group(0)),
              static_cast<DM_Strip*>(&Aux(3)), &VCA(0)})
            PressOn(*strip, true, false);
        std::set<int32_t> expected;
        if (c.channel)
            expected.insert(Value(eStripType_Input_MicLine, 2));
        if (c.fxReturn)
            expected.insert(Value(eStripType_Input_FXReturn, 1));
        if (c.group)
            expected.insert(Value(eStripType_Output_Group, 0));
        if (c.aux)
            expected.insert(Value(eStripType_Output_Aux, 3));
        if (c.vca)
            expected.insert(Value(eStripType_VCA, 0));
        EXPECT_EQ(Selected(), expected) << "mode " << c.mode;
        SetMode(0);
    }
}

TEST_F(DM_SelectionTest, RoutingToTheSelectedFeedsTheSourceTheSectionShows)
{
    SetMode(7);
    // Each section view is paired with a pointer to the flag it should switch. Views 2 and 9 lead
    // to the same flag.
    const std::pair<int32_t, DM_Property<bool> DM_AudioMasterStrip::*> views[] = {
        {0, &DM_AudioMasterStrip::mInjectTalkback},
        {1, &DM_AudioMasterStrip::mInject2Track},
        {2, &DM_AudioMasterStrip::mInjectOscillator},
        {9, &DM_AudioMasterStrip::mInjectOscillator}};
    // Every view gets an aux of its own, so the oscillator flag set for view 2 cannot make the
    // check for view 9 pass.
    int32_t aux = 0;
    for (const auto& [view, feed] : views)
    {
        // The view has to be set before the press, because the press picks the flag to switch from
        // the view in force.
        mConsole->mTBOscSectionView.SetValue(view);
        PressOn(Aux(aux));
        EXPECT_TRUE((Aux(aux).*feed).GetValue()) << view;
        EXPECT_TRUE(Aux(aux).mIsSelected.GetValue()) << view;
        PressOn(Aux(aux), false, true);
        EXPECT_FALSE((Aux(aux).*feed).GetValue()) << view;
        ++aux;
    }
}

TEST_F(DM_SelectionTest, MakingStereoTakesOnlyChannelsOfTheKindSelectedFirst)
{
    // Channel 5 is made stereo before the mode starts. Channel 0, pressed first and not stereo,
    // then sets the kind, so channel 5 and the FX return are turned away while channel 1 joins
    // without add.
    Channel(5).mIsStereo.SetValue(true);
    SetMode(6);
    PressOn(Channel(0));
    PressOn(Channel(5));
    PressOn(FXReturn(0));
    PressOn(Channel(1));
    EXPECT_EQ(Selected(), (std::set<int32_t>{Value(eStripType_Input_MicLine, 0),
                                             Value(eStripType_Input_MicLine, 1)}));
    // With both flags off the press takes channel 0 out, although it was the strip that set the
    // kind.
    PressOn(Channel(0), false);
    EXPECT_FALSE(Channel(0).mIsSelected.GetValue());
}

TEST_F(DM_SelectionTest, PropagationMarksTheStripInThePropagateScopeUnlessTheSnapshotIsLocked)
{
    {
        // The lock covers only the preparation of the list and is released at the closing brace,
        // before any strip is pressed.
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(2);
        // Only the second of the two entries is locked; list[0] stays open for the accepted
        // presses further down.
        list[1].SetIsLocked(true);
    }
    SetMode(9);
    // Created after the set-up so that only the presses and changes below are counted; it hands
    // the sender back when the test body ends, before TearDown.
    Kt_NotificationCounter notified;
    // Snapshot targets run one above the list's indices: 2 is the locked list[1], and 1, used
    // below, is the open list[0]. Target 0 has no entry and is refused in the same way.
    for (int32_t target : {0, 2})
    {
        mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{target});
        PressOn(Channel(4));
        EXPECT_FALSE(Channel(4).mIsSelected.GetValue()) << target;
    }
    // One notification for each of the two refused presses. The total is still 2 at the end, so
    // accepted presses send none.
    EXPECT_EQ(notified.Count(mConsole->mSnapshotLockedTrigger), 2);

    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{1});
    const DM_StripType channel = Channel(4).GetStripType();
    // The channel is taken out first, so that it is known to be outside the scope before the next
    // press adds it, whatever the scope held at the start.
    PressOn(Channel(4), false, true);
    EXPECT_FALSE(mConsole->mPropagateStripScope.IsStripInScope(channel));
    PressOn(Channel(4), true, true);
    EXPECT_TRUE(mConsole->mPropagateStripScope.IsStripInScope(channel));
    EXPECT_TRUE(Channel(4).mIsSelected.GetValue());
    EXPECT_EQ(notified.Count(mConsole->mSnapshotLockedTrigger), 2);
}

TEST_F(DM_SelectionTest, ATargetIsRefusedWhileTargetingIsSuspendedAndClosesTheMatrixPanel)
{
    // Suspension stops only the targeting: the press still selects channel 2, but the side keeps
    // no target, and a target requested directly is refused too.
    mConsole->mTargetingSuspended = 1;
    PressOn(Channel(2));
    EXPECT_TRUE(Channel(2).mIsSelected.GetValue());
    EXPECT_TRUE(Target(true).IsNone());
    EXPECT_FALSE(mConsole->mLastInputTarget.RequestSetValue(Channel(2).GetStripType()));
    mConsole->mTargetingSuspended = 0;

    DM_OutputTargetOption(*mConsole).SetValue(true);
    DM_MatrixUserAssignPanelOpen(*mConsole).SetValue(true);
    // The first output target closes the panel. Once it is reopened, moving on from aux 0 to aux 1
    // leaves it open, so not every new output target closes it.
    PressOn(Aux(0));
    EXPECT_FALSE(DM_MatrixUserAssignPanelOpen(*mConsole).GetValue());
    DM_MatrixUserAssignPanelOpen(*mConsole).SetValue(true);
    PressOn(Aux(1));
    EXPECT_TRUE(DM_MatrixUserAssignPanelOpen(*mConsole).GetValue());
    // The in-progress flag must be off again once a press has been dealt with.
    EXPECT_FALSE(DM_TargetingInProgress(*mConsole).GetValue());
    EXPECT_FALSE(DM_CSTargetIsInput(*mConsole).GetValue());
}

// A selected half of a linked pair carries its partner through a strip-control request.
// A new target on the surface's side asks for the whole plug-in mapping once the tick comes, and
// the rack follows to the plug-in of the strip's last accessed insert.
TEST_F(DM_SelectionTest, ANewTargetAsksForTheMappingAndTheRackShowsItsPlugIn)
{
    DM_AudioStrip& channel = Channel(2);
    // The insert array is zero-based but the last accessed insert counts from 1: the value 2 below
    // means mSWInsert[1], which holds rack slot 7, and that is the slot the rack must show.
    channel.mSWInsert[1].SetValue(7);
    channel.mSWInsertLastAccessed.SetValue(static_cast<EInsertSlot>(2));
    ASSERT_TRUE(DM_RackFollowsTargetedStrip(*mConsole).GetValue());
    // A request with reason 4 is already waiting when the press arrives. The new target must add
    // to it, marking all three parts, and not replace it.
    mConsole->RequestAvailabilityUpdatePart2(4);
    PressOn(channel);
    ASSERT_EQ(Target(true), channel.GetStripType());
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 7);
    const auto& request = mConsole->GetAvailabilityRequest();
    EXPECT_TRUE(request.mPending);
    EXPECT_TRUE(request.mParts[0] && request.mParts[1] && request.mParts[2]);
    EXPECT_EQ(request.mReasonMask, 4); // the earlier reason stays
    EXPECT_TRUE(DM_AvailabilityUpdatePending(*mConsole).GetValue());

    // The channel's insert holds no EQ or dynamics plug-in: every section addresses nothing.
    DM_EQSectionTarget(*mConsole).SetValue(DM_TargetEffectPage{7u << 16});
    // The value 7u << 16 written just before is a marker: serving the pending request must
    // overwrite it with 256, whereas the later call, with nothing pending, must leave it in place.
    mConsole->ServeAvailabilityUpdate();
    EXPECT_EQ(DM_EQSectionTarget(*mConsole).GetValue().mValue, 256u);
    EXPECT_EQ(DM_InsertSectionTarget(*mConsole).GetValue().mValue, 0xFF00u);
    EXPECT_FALSE(mConsole->GetAvailabilityRequest().mPending);
    EXPECT_FALSE(DM_AvailabilityUpdatePending(*mConsole).GetValue());
    // Nothing waits: the next tick serves nothing.
    DM_EQSectionTarget(*mConsole).SetValue(DM_TargetEffectPage{7u << 16});
    mConsole->ServeAvailabilityUpdate();
    EXPECT_EQ(DM_EQSectionTarget(*mConsole).GetValue().mValue, 7u << 16);

    // Not following, the rack keeps its slot.
    DM_RackFollowsTargetedStrip(*mConsole).SetValue(false);
    // Channel 4 has slot 9 on its first insert, yet the displayed slot must remain 7 because
    // following is off.
    Channel(4).mSWInsert[0].SetValue(9);
    PressOn(Channel(4));
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 7);
}

TEST_F(DM_SelectionTest, TheApplyPassReachesTheLinkedPartnerOfASelectedStrip)
{
    // Index 1 is the second pair counted from zero, auxes 2 and 3. The link is set before the
    // press, and aux 3 still does not become selected.
    mConsole->mAuxBusPairLinks[0][1].SetValue(true);
    PressOn(Aux(2));
    PressOn(Channel(0));
    PressOn(Channel(7), true, true);
    EXPECT_FALSE(Aux(3).mIsSelected.GetValue());
    // The strip's own fader is passed to say which control is meant. The checks look at the other
    // strips: aux 3 receives -100 through the link alone.
    EXPECT_TRUE(mConsole->SetStripControlAbsolute(true, false, Aux(2).GetStripType(),
                                                  &Aux(2).mFader, 0, -100));
    EXPECT_EQ(Aux(3).mFader.GetValue(), -100);
    // Channel 7 follows because it is selected together with channel 0; channel 1, not selected,
    // stays at 0.
    EXPECT_TRUE(mConsole->SetStripControlAbsolute(true, false, Channel(0).GetStripType(),
                                                  &Channel(0).mFader, 0, -200));
    EXPECT_EQ(Channel(7).mFader.GetValue(), -200);
    EXPECT_EQ(Channel(1).mFader.GetValue(), 0);
}

// Adds what page changes touch: the settings in the registry, a recorder in place of commander 1
// and a fake rack. Page tests can then check what was stored, sent or shown.
class DM_PageTest : public DM_SelectionTest
{
protected:
    void SetUp() override
    {
        DM_SelectionTest::SetUp();
        // The root comes before Create(), so that the settings are opened beneath it.
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        ASSERT_TRUE(gMixcoreSettings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
        // Accepts every command and keeps a copy in order of arrival. It holds a reference to the
        // fixture's mSent, which must outlive it.
        struct Recorder : DM_SetValueBehavior<DM_Command>
        {
            explicit Recorder(std::vector<DM_Command>& outSent) : mSent(outSent) {}
            bool SetRequestedValue(DM_Property<DM_Command>*, const DM_Command* inValue) override
            {
                mSent.push_back(*inValue);
                return true;
            }
            std::vector<DM_Command>& mSent;
        };
        // Set after the base set-up has installed the console's behaviours, so that the
        // installation cannot replace the recorder.
        mConsole->mCommanders[1].SetSetValueBehavior(new Recorder(mSent));
        gFXRack = &mRack;
    }
    void TearDown() override
    {
        // gFXRack is global while mRack belongs to the fixture, so the pointer must not be left
        // set when the fixture goes.
        gFXRack = nullptr;
        DM_SelectionTest::TearDown();
    }
    // Asks through the page kind, which answers false even when the page changes. The page
    // actually shown has to be read from mGUIActivePage.
    bool RequestPage(int32_t inPage)
    {
        return mConsole->mGUIActivePageKind.RequestSetValue(static_cast<EGUIActivePage>(inPage));
    }

    std::vector<DM_Command> mSent;
    Kt_FakeRack mRack;
};

TEST_F(DM_PageTest, APageRequestShowsAnotherPageOrStepsTheOneShown)
{
    EXPECT_FALSE(RequestPage(1));
    EXPECT_EQ(mConsole->mGUIActivePage.GetValue(), 1);
    EXPECT_FALSE(DM_CSTargetIsInput(*mConsole).GetValue());
    EXPECT_TRUE(mSent.empty());

    // Page 1 is already shown, so the request becomes a command to step: its first argument is 1,
    // or -1 once the Shift switch is on.
    EXPECT_FALSE(RequestPage(1));
    mConsole->mStateSwitches[1].SetValue(true); // Shift held on the GUI
    EXPECT_FALSE(RequestPage(1));
    ASSERT_EQ(mSent.size(), 2u);
    EXPECT_EQ(mSent[0].mDomain, 1);
    EXPECT_EQ(mSent[0].mCommand, 0);
    EXPECT_EQ(mSent[0].mArguments[0], 1);
    EXPECT_EQ(mSent[1].mArguments[0], -1);

    // A number past the last choice is reported, and the page shown stays as it was.
    EXPECT_FALSE(RequestPage(7));
    EXPECT_THAT(TakeReports(), HasSubstr("inNewValue <= eGUIActivePage_LastChoice"));
    EXPECT_EQ(mConsole->mGUIActivePage.GetValue(), 1);
}

TEST_F(DM_PageTest, LeavingThePlugInsPageClosesThePlugInWindowAndTheRegistryKeepsThePage)
{
    EXPECT_TRUE(mConsole->mGUIActivePage.RequestSetValue(5));
    DM_RackPlugInWindowIsShowing(*mConsole).SetValue(true);
    EXPECT_TRUE(mRack.mPlugInWindowShown);
    EXPECT_TRUE(mConsole->mGUIActivePage.RequestSetValue(0));
    EXPECT_FALSE(mRack.mPlugInWindowShown);
    EXPECT_TRUE(DM_CSTargetIsInput(*mConsole).GetValue());
    // Starts at -1 so that the expected 0 can only come from the registry, not from a variable
    // left untouched.
    int32_t stored = -1;
    EXPECT_TRUE(gMixcoreSettings.Read("Last Active Page", stored));
    EXPECT_EQ(stored, 0);

    // The page follows the selection while the option is on (as on a new console) and a strip
    // page shows.
    ASSERT_TRUE(DM_PageFollowsSelection(*mConsole).GetValue());
    PressOn(Aux(0));
    EXPECT_EQ(mConsole->mGUIActivePage.GetValue(), 1);
    // Page 3 is no strip page, so selecting a channel does not pull the console to page 0, whereas
    // the aux press above moved it from 0 to 1.
    EXPECT_TRUE(mConsole->mGUIActivePage.RequestSetValue(3));
    PressOn(Channel(0));
    EXPECT_EQ(mConsole->mGUIActivePage.GetValue(), 3);
}

// The strips the console picks at start-up are no targeting of the user's: while the page follows
// the selection, the console still opens on the page the registry kept (the output side, picked
// last, pulled it to the outputs page).
TEST_F(DM_PageTest, TheStartUpPickKeepsThePageShownWhileThePageFollowsTheSelection)
{
    ASSERT_TRUE(DM_PageFollowsSelection(*mConsole).GetValue());
    DM_ServerConsole& console = static_cast<DM_ServerConsole&>(*mConsole);
    // Page 0 is the telling round: the output strip is picked last and would move the console to
    // page 1 if the pick counted as the user's targeting.
    for (const int32_t page : {1, 0})
    {
        SCOPED_TRACE(page);
        // Both targets are cleared because the start-up pick passes over a side that already has
        // one; without this the second round would pick nothing.
        for (const bool inputs : {true, false})
            DM_StripTarget(*mConsole, inputs).SetValue(DM_StripType());
        mConsole->mGUIActivePage.RequestSetValue(page);
        console.SelectStartupStrips();
        EXPECT_EQ(Target(true), Channel(0).GetStripType());
        EXPECT_EQ(Target(false), mConsole->GetNthMasterStrip(1)->GetStripType());
        EXPECT_EQ(mConsole->mGUIActivePage.GetValue(), page);
        // The surface's side must agree with the page as well: inputs for page 0, outputs for page
        // 1.
        EXPECT_EQ(DM_CSTargetIsInput(*mConsole).GetValue(), page == 0);
        int32_t stored = -1;
        EXPECT_TRUE(gMixcoreSettings.Read("Last Active Page", stored));
        EXPECT_EQ(stored, page);
    }
    // The user's own selection still moves it.
    PressOn(Aux(0));
    EXPECT_EQ(mConsole->mGUIActivePage.GetValue(), 1);
}

TEST_F(DM_SelectionTest, ASelectButtonModeRequestKeepsTheAlertsInStepWithTheMode)
{
    // Two selected channels give the input side a multiple selection. Its alert is closed while
    // the VCA mode is on and comes back, minimized unless open, when the mode ends.
    PressOn(Channel(0));
    PressOn(Channel(1), true, true);
    PressOn(VCA(0));
    EXPECT_TRUE(mConsole->mSelectButtonMode.RequestSetValue(eSelectButtonMode_MultiAssignToVCA));
    EXPECT_EQ(mConsole->mSelectButtonMode.GetValue(), eSelectButtonMode_MultiAssignToVCA);
    EXPECT_EQ(DM_MultiSelectionAlert(*mConsole, true).GetValue(), eAlertControl_Close);
    // The mode already in force is no change.
    EXPECT_FALSE(mConsole->mSelectButtonMode.RequestSetValue(eSelectButtonMode_MultiAssignToVCA));
    EXPECT_TRUE(mConsole->mSelectButtonMode.RequestSetValue(eSelectButtonMode_None));
    EXPECT_EQ(DM_MultiSelectionAlert(*mConsole, true).GetValue(), eAlertControl_MinimizeUnlessOpen);
    EXPECT_EQ(DM_MultiSelectionAlert(*mConsole, false).GetValue(), eAlertControl_Close);
}
} // namespace

// A console starts with a strip targeted on each side, as the pages and the surface expect: the
// first selected strip of the side, or its first strip when none is selected; a side that has its
// target keeps it.
TEST_F(DM_SelectionTest, TheStartUpTargetsAStripOnEachSideThatHasNone)
{
    // SelectStartupStrips() belongs to the server console. The cast is unchecked, so it relies on
    // the fixture's console really being one.
    DM_ServerConsole& console = static_cast<DM_ServerConsole&>(*mConsole);
    console.SelectStartupStrips();
    EXPECT_EQ(Target(true), Channel(0).GetStripType());
    EXPECT_TRUE(Channel(0).mIsSelected.GetValue());
    EXPECT_EQ(Target(false), mConsole->GetNthMasterStrip(1)->GetStripType());

    PressOn(Channel(4));
    // Clears only the target; channel 4 stays selected, so the pick has a selected strip to prefer
    // over channel 0.
    DM_StripTarget(*mConsole, true).SetValue(DM_StripType());
    console.SelectStartupStrips();
    EXPECT_EQ(Target(true), Channel(4).GetStripType()) << "the selected strip, not the first";
    PressOn(Aux(2));
    console.SelectStartupStrips();
    EXPECT_EQ(Target(false), Aux(2).GetStripType()) << "a target is kept";
}
