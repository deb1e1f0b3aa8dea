// The select-button modes on a console with every behaviour installed, as the start-up leaves it:
// what entering a mode shows, what leaving it applies or cancels, the selection that comes back,
// and the cancel, config-mode and scope-selection operations that end the modes.
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string>

namespace
{
using testing::HasSubstr;
using testing::Not;

// Drives the select-button modes as the surface would: a test sets targets and a selection, enters
// a mode, presses strips, and leaves with or without applying. On entering, a mode typically
// replaces the selection with its target's members; on leaving, the presses become memberships or
// are dropped, and the earlier selection returns. Targets and selection therefore have to be in
// place before the mode is entered. The fixture adds the behaviours, settings and fake rack to the
// snapshot console, and undoes the global parts in TearDown.
class DM_SelectModes : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        // A selection moves the page shown (the option is on by default), and the data model
        // keeps that page in its settings, open as in the program.
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        // Opened before the behaviours are installed, since selections made later store the shown
        // page here.
        ASSERT_TRUE(gMixcoreSettings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
        DM_InstallBehaviours(mConsole);
        // A target change shows the target's effect in the rack's editor.
        gFXRack = &mRack;
        // Throws away the reports of the set-up, so a test can demand that there are none.
        TakeReports();
    }
    void TearDown() override
    {
        // The global points at a member of this fixture, so it is cleared before the console is
        // taken down and before the rack is destroyed.
        gFXRack = nullptr;
        resetTraceHandleStrategy();
        gMixcoreSettings.Close();
        Kt::SnapshotConsole::TearDown();
    }

    Kt_FakeRack mRack;

    DM_Strip& FXReturn(int32_t inIndex) { return mConsole->mStrips.mFXReturnStrips[inIndex]; }
    DM_AudioMasterStrip& Group(int32_t inIndex) { return mConsole->mStrips.mGroupStrips[inIndex]; }
    DM_Strip& VCA(int32_t inIndex) { return mConsole->mStrips.mVCAStrips[inIndex]; }
    DM_AudioMasterStrip& Mains(int32_t inIndex) { return mConsole->mStrips.mLCRStrips[inIndex]; }

    // A press on a strip's select button while a mode is in force.
    void Press(DM_Strip& inStrip, bool inSelect)
    {
        // Goes in as a request, the way a client's press does, and not as a plain SetValue.
        inStrip.mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(inSelect, true));
    }
    // Returns the mode in force after the call. A refused change therefore gives back the old
    // mode, not the one asked for.
    ESelectButtonMode Mode(ESelectButtonMode inMode, bool inApply = true, bool inAlert = true)
    {
        return mConsole->SetSelectButtonMode(inMode, inApply, inAlert);
    }
    void SelectOnly(std::initializer_list<DM_Strip*> inStrips)
    {
        // Everything is deselected first, so the result doesn't depend on an earlier selection.
        mConsole->DeselectStrips(false, false, false);
        for (DM_Strip* strip : inStrips)
            strip->mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(true, true));
    }
    // The selected strips, by their 12-bit strip values.
    std::set<int32_t> Selected()
    {
        std::set<int32_t> selected;
        // Strips are counted from 1, and a null pointer ends the walk.
        for (int32_t nth = 1; DM_Strip* strip = mConsole->GetNthStrip(nth); ++nth)
            if (strip->mIsSelected.GetValue())
                selected.insert(Value(*strip));
        return selected;
    }
    // Keeps the low 12 bits, so Selected and Values compare strips on the same part of the type
    // value.
    static int32_t Value(const DM_Strip& inStrip) { return inStrip.GetStripType().mValue & 0xFFF; }
    // A set, so the order in which a test lists the strips has no effect on the comparison.
    static std::set<int32_t> Values(std::initializer_list<const DM_Strip*> inStrips)
    {
        std::set<int32_t> values;
        for (const DM_Strip* strip : inStrips)
            values.insert(Value(*strip));
        return values;
    }
    void SetOutputTarget(const DM_Strip& inStrip)
    {
        DM_StripTarget(*mConsole, false).SetValue(inStrip.GetStripType());
    }
    void SetInputTarget(const DM_Strip& inStrip)
    {
        DM_StripTarget(*mConsole, true).SetValue(inStrip.GetStripType());
        // Two settings are needed: which strip is the input target, and that the surface is
        // working on the input side. Bus multi-assign is refused without the second.
        DM_CSTargetIsInput(*mConsole).SetValue(true);
    }
    EAlertControl ModeAlert() { return DM_SelectButtonModeAlert(*mConsole).GetValue(); }
    // How often the text went to the clients on the property.
    long TextsSent(const DM_PropertyBase& inProperty, const std::string& inText)
    {
        // Counts over all messages recorded by the sender, so a later check in the same test
        // expects the running total.
        return std::count_if(mSender.mMessages.begin(), mSender.mMessages.end(),
                             [&](const Kt::Kt_Message& inMessage)
                             {
                                 std::string text(inMessage.mBytes.begin(), inMessage.mBytes.end());
                                 // Cuts the zero padding off the end. For text of zeros only, the
                                 // search gives npos, which wraps to 0 when 1 is added, and the
                                 // whole text is erased.
                                 text.erase(text.find_last_not_of('\0') + 1);
                                 // Only the low 24 bits of the header carry the property's number;
                                 // the upper byte is left out of the comparison.
                                 return (inMessage.mHeader & 0xFFFFFF) ==
                                            inProperty.GetPropertyID() &&
                                        text == inText;
                             });
    }
};

// A mode whose target's members are a switch per strip.
struct MembershipCase
{
    const char* mName;
    ESelectButtonMode mMode;
    // Makes the target the mode's (a group, an aux, a VCA, a mute group, none).
    std::function<void(DM_ServerConsole&)> mTarget;
    // Reads the stored membership straight from the strip, apart from the selection that the mode
    // shows.
    std::function<bool(DM_Strip&)> mIsMember;
    // Writes the membership directly, so the starting state doesn't rely on the mode being tested.
    std::function<void(DM_Strip&, bool)> mSetMember;
};

DM_Property<bool>& SendToAux2(DM_Strip& inStrip)
{
    // Aux index 2 is the first send of pair 1: 2 / 2 = 1 with remainder 0. The cast is unchecked,
    // so the strip passed in must be an input strip.
    return static_cast<DM_InputStrip&>(inStrip).mAuxSends[1].mSends[0].mIsOn;
}

TEST_F(DM_SelectModes, LeavingWithApplyMakesTheSelectionTheMembersAndCancellingKeepsThem)
{
    // The same sequence runs for each kind of membership. Every row's reader and writer must use
    // the index its target sets, such as VCA 1 or mute group 3, or the checks would look at
    // another group.
    const MembershipCase cases[] = {
        {"group", eSelectButtonMode_MultiAssignToGroup,
         [](DM_ServerConsole& c)
         { DM_StripTarget(c, false).SetValue(DM_StripType(eStripType_Output_Group, 0)); },
         [](DM_Strip& s)
         { return static_cast<DM_InputStrip&>(s).mBusAssigns.mIsAssigned[0].GetValue(); },
         [](DM_Strip& s, bool on)
         {
             static_cast<DM_InputStrip&>(s).mBusAssigns.mIsAssigned[0].SetValue(on);
         }},
        {"aux", eSelectButtonMode_MultiAssignToAux,
         [](DM_ServerConsole& c)
         { DM_StripTarget(c, false).SetValue(DM_StripType(eStripType_Output_Aux, 2)); },
         [](DM_Strip& s) { return SendToAux2(s).GetValue(); },
         [](DM_Strip& s, bool on)
         {
             SendToAux2(s).SetValue(on);
         }},
        {"VCA", eSelectButtonMode_MultiAssignToVCA,
         [](DM_ServerConsole& c)
         { DM_StripTarget(c, false).SetValue(DM_StripType(eStripType_VCA, 1)); },
         [](DM_Strip& s)
         { return static_cast<DM_AudioStrip&>(s).mVCAMembership.GetValue().IsSet(1); },
         [](DM_Strip& s, bool on)
         {
             auto& mask = static_cast<DM_AudioStrip&>(s).mVCAMembership;
             auto bits = mask.GetValue();
             bits.Set(1, on);
             mask.SetValue(bits);
         }},
        {"mute group", eSelectButtonMode_MultiAssignToMuteGroup,
         [](DM_ServerConsole& c) { c.mMuteGroupIndexToAssignTo.SetValue(3); },
         [](DM_Strip& s) { return static_cast<DM_AudioStrip&>(s).mMuteGroups.GetValue().IsSet(3); },
         [](DM_Strip& s, bool on)
         {
             auto& mask = static_cast<DM_AudioStrip&>(s).mMuteGroups;
             auto bits = mask.GetValue();
             bits.Set(3, on);
             mask.SetValue(bits);
         }},
        {"recall safe", eSelectButtonMode_SafeSelected, [](DM_ServerConsole&) {},
         [](DM_Strip& s) { return s.mIsAutoIsolated.GetValue(); },
         [](DM_Strip& s, bool on)
         {
             s.mIsAutoIsolated.SetValue(on);
         }},
    };
    for (const MembershipCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        DM_Strip& a = Channel(0);
        DM_Strip& b = Channel(1);
        DM_Strip& fx = FXReturn(0);
        for (DM_Strip* strip : {&a, &b, &fx})
            c.mSetMember(*strip, strip != &b);
        // These two strips are members of nothing here, so the old selection can't be mistaken for
        // the one the mode shows.
        SelectOnly({&Channel(5), &Aux(0)});
        c.mTarget(*mConsole);
        const std::set<int32_t> before = Selected();

        // Cancelling comes first because it must leave the members as they were, which gives the
        // applied turn the same starting point.
        for (bool apply : {false, true})
        {
            EXPECT_EQ(Mode(c.mMode), c.mMode);
            // Entering shows the members, a and fx, in place of the user's selection.
            EXPECT_EQ(Selected(), Values({&a, &fx}));
            Press(b, true);
            // The two presses swap a and b, so one strip is added and one removed in a single
            // turn.
            Press(a, false);
            EXPECT_EQ(Mode(eSelectButtonMode_None, apply), eSelectButtonMode_None);
            EXPECT_EQ(Selected(), before) << "apply " << apply;
            // After cancelling, a is still a member and b is not; after applying, it is the other
            // way round.
            EXPECT_EQ(c.mIsMember(a), !apply);
            EXPECT_EQ(c.mIsMember(b), apply);
            // The strip that was not pressed stays a member both times, so applying doesn't drop
            // members that remain selected.
            EXPECT_TRUE(c.mIsMember(fx));
        }
        // Clears the memberships so that none reach the next row.
        for (DM_Strip* strip : {&a, &b, &fx})
            c.mSetMember(*strip, false);
    }
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_SelectModes, AChangeOfModeLeavesTheOldOneAsAskedAndTheSelectionReturnsBetween)
{
    // One selected strip and both targets: the first mode works from the input target, the second
    // from the output group.
    SelectOnly({&Channel(7)});
    SetInputTarget(Channel(7));
    SetOutputTarget(Group(0));
    ASSERT_EQ(Mode(eSelectButtonMode_BusMultiAssign), eSelectButtonMode_BusMultiAssign);
    DM_MultiAssignGroups(*mConsole).mIsAssigned[4].SetValue(true);
    Press(Channel(1), true);
    // The group's member: channel 3.
    auto& member = static_cast<DM_InputStrip&>(Channel(3));
    // Set while the first mode is still in force, so the second mode must read the members when it
    // is entered.
    member.mBusAssigns.mIsAssigned[0].SetValue(true);
    // Leaves the first mode with applying, the helper's default. The bus chosen there, index 4,
    // therefore goes to channel 7 from the old selection and to channel 1, which was pressed.
    EXPECT_EQ(Mode(eSelectButtonMode_MultiAssignToGroup), eSelectButtonMode_MultiAssignToGroup);
    for (int32_t channel : {1, 7})
        EXPECT_TRUE(
            static_cast<DM_InputStrip&>(Channel(channel)).mBusAssigns.mIsAssigned[4].GetValue());
    // Only the group's member is shown; channels 1 and 7 don't carry over from the first mode.
    EXPECT_EQ(Selected(), Values({&member}));
    Mode(eSelectButtonMode_None, false);
    // The selection saved for mode 2 was the one from before mode 1.
    EXPECT_EQ(Selected(), Values({&Channel(7)}));
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_SelectModes, TheModeInForceChangesNothingAndARefusedModeNothingEither)
{
    SetOutputTarget(VCA(0));
    Mode(eSelectButtonMode_MultiAssignToVCA);
    // Serves as a marker: a real change of mode clears it, so it shows whether asking again for
    // the mode in force counts as one.
    DM_GroupBusModifier(*mConsole).SetValue(true);
    EXPECT_EQ(Mode(eSelectButtonMode_MultiAssignToVCA), eSelectButtonMode_MultiAssignToVCA);
    EXPECT_TRUE(DM_GroupBusModifier(*mConsole).GetValue());
    // Make stereo needs config mode; bus multi-assign an input target the surface works on.
    EXPECT_EQ(Mode(eSelectButtonMode_MakeStereo), eSelectButtonMode_MultiAssignToVCA);
    SetInputTarget(Channel(0));
    // The input target stays valid, but the surface is turned away from it. That alone must be
    // enough to refuse the mode.
    DM_CSTargetIsInput(*mConsole).SetValue(false);
    EXPECT_EQ(Mode(eSelectButtonMode_BusMultiAssign), eSelectButtonMode_MultiAssignToVCA);
    EXPECT_TRUE(DM_GroupBusModifier(*mConsole).GetValue());
    // Any change of mode clears the modifier.
    EXPECT_EQ(Mode(eSelectButtonMode_None), eSelectButtonMode_None);
    EXPECT_FALSE(DM_GroupBusModifier(*mConsole).GetValue());
}

TEST_F(DM_SelectModes, ATargetOfTheWrongKindIsReportedAndLeavesTheSelection)
{
    SelectOnly({&Channel(2)});
    // An aux is the output target, while the mode asked for needs a group.
    SetOutputTarget(Aux(0));
    EXPECT_EQ(Mode(eSelectButtonMode_MultiAssignToGroup), eSelectButtonMode_None);
    EXPECT_THAT(TakeReports(), HasSubstr("outputTarget.GetType() == eStripType_Output_Group"));
    EXPECT_EQ(Selected(), Values({&Channel(2)}));
    EXPECT_EQ(ModeAlert(), eAlertControl_Close);
    // This counter is raised while a mode holds the targets. A refused entry has to leave it at
    // zero, or targeting would stay suspended with no mode left to end it.
    EXPECT_EQ(mConsole->mTargetingSuspended, 0);
}

TEST_F(DM_SelectModes, TheAlertShowsWhileAModeEnteredWithItIsInForceAndTheTargetsHold)
{
    SelectOnly({&Channel(2), &Aux(1)});
    SetOutputTarget(Group(1));
    Mode(eSelectButtonMode_MultiAssignToGroup);
    EXPECT_EQ(ModeAlert(), eAlertControl_MinimizeUnlessOpen);
    // The text is counted as well as the value, which shows that the alert went to the clients
    // exactly once.
    EXPECT_EQ(TextsSent(DM_SelectButtonModeAlert(*mConsole), "A"), 1);
    // Selecting members moves no target.
    Press(Channel(4), true);
    // Outside a mode a selection can move the target. Here it must not, or the members would be
    // applied to another group.
    EXPECT_EQ(DM_StripTarget(*mConsole, false).GetValue(), Group(1).GetStripType());
    Mode(eSelectButtonMode_None);
    EXPECT_EQ(ModeAlert(), eAlertControl_Close);
    // Leaving releases what entering held, so the count is back to zero.
    EXPECT_EQ(mConsole->mTargetingSuspended, 0);

    // Without the alert flag no alert is raised; nor is it by the leave inside a change of mode.
    Mode(eSelectButtonMode_SafeSelected, true, false);
    EXPECT_EQ(ModeAlert(), eAlertControl_Close);
    Mode(eSelectButtonMode_MultiAssignToGroup);
    // The total is 2: one from the first entry and one from the last. Neither the entry without an
    // alert nor the leave inside the change adds to it.
    EXPECT_EQ(TextsSent(DM_SelectButtonModeAlert(*mConsole), "A"), 2);
}

TEST_F(DM_SelectModes, TheIndicatorsShowTheVCAAndMuteGroupModes)
{
    // A lambda, so that the property is read afresh after each change of mode.
    const auto indicators = [this]
    {
        return static_cast<int32_t>(mConsole->mGroupRoutingIndicatorsMode.GetValue());
    };
    SetOutputTarget(VCA(0));
    Mode(eSelectButtonMode_MultiAssignToVCA);
    // The modes follow each other without a stop at none, so each value must replace the one
    // before: 2 for VCAs, 1 for mute groups, and 0 for a mode that uses neither.
    EXPECT_EQ(indicators(), 2);
    Mode(eSelectButtonMode_MultiAssignToMuteGroup);
    EXPECT_EQ(indicators(), 1);
    Mode(eSelectButtonMode_SafeSelected);
    EXPECT_EQ(indicators(), 0);
}

TEST_F(DM_SelectModes, VariableGroupsAreEditedThroughTheSendOfThePairsFirstGroup)
{
    // The bus mode comes first, because in this configuration the groups are fed through aux
    // sends.
    Configure([](CME_ConfigDescriptor& c)
              { c.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups; });
    // Groups 3 and 4 (indexes 2, 3) linked: their sends are 18 and 19, the pair's first is 18.
    mConsole->mAuxBusPairLinks[0][9].SetValue(true);
    auto send18 = [](DM_Strip& s) -> DM_Property<bool>&
    {
        // Send 18 is pair 9, first side: 18 / 2 = 9 with remainder 0.
        return static_cast<DM_InputStrip&>(s).mAuxSends[9].mSends[0].mIsOn;
    };
    send18(Channel(0)).SetValue(true);
    // Picks the second group of the pair on purpose. Its own send would be 19, but the link leads
    // to 18.
    SetOutputTarget(Group(3));
    Mode(eSelectButtonMode_MultiAssignToGroup);
    EXPECT_EQ(Selected(), Values({&Channel(0)}));
    Press(Channel(1), true);
    Mode(eSelectButtonMode_None);
    EXPECT_TRUE(send18(Channel(1)).GetValue());
    // The second send of the pair must stay off, as a linked pair is switched by its first send
    // alone.
    EXPECT_FALSE(static_cast<DM_InputStrip&>(Channel(1)).mAuxSends[9].mSends[1].mIsOn.GetValue());
}

TEST_F(DM_SelectModes, BusMultiAssignOnlyAddsTheChosenBusesWithTheirFormat)
{
    Configure([](CME_ConfigDescriptor& c)
              { c.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups; });
    auto& target = static_cast<DM_InputStrip&>(Channel(9));
    // Pair 1 covers groups 2 and 3, so this flag gives the format of the bus chosen further down.
    target.mBusAssigns.mIsLinked[1].SetValue(true);
    auto& kept = static_cast<DM_InputStrip&>(Channel(1));
    // An assignment from before the mode, to show that applying doesn't clear buses that weren't
    // chosen.
    kept.mBusAssigns.mIsAssigned[5].SetValue(true);
    SelectOnly({&Channel(0), &kept});
    SetInputTarget(target);
    ASSERT_EQ(Mode(eSelectButtonMode_BusMultiAssign), eSelectButtonMode_BusMultiAssign);
    // The record starts from the input target's pair flags; the selection stays.
    DM_BusAssigns& record = DM_MultiAssignGroups(*mConsole);
    EXPECT_TRUE(record.mIsLinked[1].GetValue());
    EXPECT_EQ(Selected(), Values({&Channel(0), &kept}));
    // Group index 2 is the first of pair 1, the pair whose link came from the input target.
    record.mIsAssigned[2].SetValue(true);
    DM_MultiAssignMainLR(*mConsole).SetValue(true);
    // Channel 0 leaves the selection and channel 3 joins, so the buses must go to the strips
    // selected at the end and not to those selected at the start.
    Press(Channel(0), false);
    Press(Channel(3), true);
    Mode(eSelectButtonMode_None);
    for (DM_InputStrip* strip : {&kept, &static_cast<DM_InputStrip&>(Channel(3)),
                                 &static_cast<DM_InputStrip&>(Channel(0))})
    {
        // Channel 0 was dropped before leaving, so it gets neither the assignment nor the link.
        const bool chosen = strip != &Channel(0);
        EXPECT_EQ(strip->mBusAssigns.mIsAssigned[2].GetValue(), chosen);
        EXPECT_EQ(strip->mBusAssigns.mIsLinked[1].GetValue(), chosen);
        EXPECT_EQ(strip->mLRBusIsAssigned.GetValue(), chosen);
        // The mono bus was never chosen, so it stays off on the strips that were changed as well.
        EXPECT_FALSE(strip->mCMonoBusIsAssigned.GetValue());
    }
    // The older assignment is still there next to the new ones.
    EXPECT_TRUE(kept.mBusAssigns.mIsAssigned[5].GetValue());
}

TEST_F(DM_SelectModes, RoutingToTheSelectedPutsTheInjectionsBackUnlessApplied)
{
    // Source 1 works on mInject2Track. The oscillator injection is a different source and has to
    // stay untouched.
    DM_RouteToSelectedSource(*mConsole).SetValue(1);
    Aux(0).mInject2Track.SetValue(true);
    for (bool apply : {false, true})
    {
        Mode(eSelectButtonMode_RouteToSelected);
        EXPECT_EQ(Selected(), Values({&Aux(0)}));
        Press(Mains(0), true);
        Press(Aux(0), false);
        // This mode routes at each press, so the flags have already changed before it is left.
        EXPECT_TRUE(Mains(0).mInject2Track.GetValue());
        EXPECT_FALSE(Aux(0).mInject2Track.GetValue());
        Mode(eSelectButtonMode_None, apply);
        // Applying keeps what the presses did, while cancelling must bring back the routing from
        // before the mode.
        EXPECT_EQ(Mains(0).mInject2Track.GetValue(), apply);
        EXPECT_EQ(Aux(0).mInject2Track.GetValue(), !apply);
        EXPECT_FALSE(Mains(0).mInjectOscillator.GetValue());
        // Restores the starting state for the next turn, which the applied turn would otherwise
        // leave swapped.
        Aux(0).mInject2Track.SetValue(true);
        Mains(0).mInject2Track.SetValue(false);
    }
}

TEST_F(DM_SelectModes, MakingStereoNeedsConfigModeWhichEndsItWhenLeft)
{
    // Without config mode the request below would be refused.
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    SelectOnly({&Channel(0)});
    EXPECT_EQ(Mode(eSelectButtonMode_MakeStereo), eSelectButtonMode_MakeStereo);
    Press(Channel(2), true);
    Press(Channel(3), true);
    // Switching config mode off also ends the mode that depends on it, and does so without
    // applying.
    EXPECT_TRUE(DM_ConfigModeSwitch(*mConsole).RequestSetValue(false));
    EXPECT_EQ(mConsole->mSelectButtonMode.GetValue(), eSelectButtonMode_None);
    EXPECT_FALSE(DM_ConfigModeSwitch(*mConsole).GetValue());
    // The two pressed channels stay separate mono channels.
    EXPECT_FALSE(Channel(2).mIsStereo.GetValue());
    EXPECT_EQ(Selected(), Values({&Channel(0)}));
    EXPECT_THAT(mMark.Since(), Not(HasSubstr("Make stereo:")));
}

TEST_F(DM_SelectModes, MakingStereoPairsOnlyChannelsOfTheFirstOnesKindAndRebuildsTheConsole)
{
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    for (int32_t channel = 0; channel < 10; ++channel)
        Channel(channel).mName.SetValue(DM_Name<16>(("C" + std::to_string(channel + 1)).c_str()));
    // One stereo channel among mono ones, to be selected together with them and left out.
    Channel(6).mIsStereo.SetValue(true);
    // The first selected channel is mono, so only mono channels count. Channel index 6 is stereo
    // and the FX return is no channel, which leaves 1 and 2 in the report.
    SelectOnly({&Channel(0), &Channel(1), &Channel(6), &FXReturn(0)});
    mConsole->MakeSelectedStripsMonoStereo();
    EXPECT_THAT(TakeReports(), HasSubstr("Make stereo: 1m 2m.\r\n"));
    EXPECT_EQ(mConsole->mSelectButtonMode.GetValue(), eSelectButtonMode_None);
    // The two mono channels are one stereo channel now, the others follow it.
    EXPECT_TRUE(Channel(0).mIsStereo.GetValue());
    EXPECT_STREQ(Channel(0).mName.GetValue().mText, "C1");
    // Merging C1 and C2 removes one channel, so every later one moves down by one: C3 goes from
    // index 2 to 1, and C7 from 6 to 5.
    EXPECT_STREQ(Channel(1).mName.GetValue().mText, "C3");
    EXPECT_TRUE(Channel(5).mIsStereo.GetValue());
    EXPECT_STREQ(Channel(5).mName.GetValue().mText, "C7");
    DM_HistoryDescription history;
    // The rebuild must also leave a description for the history.
    ASSERT_TRUE(mConsole->MakeHistoryDescription(history));
    EXPECT_THAT(history.mComment.c_str(), HasSubstr("making strips mono/stereo"));

    // A stereo channel first: it is split into two mono channels, and the mono channel after it
    // is left out.
    SelectOnly({&Channel(5), &Channel(7)});
    mConsole->MakeSelectedStripsMonoStereo();
    EXPECT_THAT(TakeReports(), HasSubstr("Make stereo: 6s.\r\n"));
    // The split needs one more channel at index 6, so C8, which had moved to index 6, is back at
    // 7.
    EXPECT_FALSE(Channel(5).mIsStereo.GetValue());
    EXPECT_FALSE(Channel(6).mIsStereo.GetValue());
    EXPECT_STREQ(Channel(7).mName.GetValue().mText, "C8");

    // Outside config mode nothing happens.
    DM_ConfigModeSwitch(*mConsole).SetValue(false);
    SelectOnly({&Channel(1), &Channel(2)});
    mConsole->MakeSelectedStripsMonoStereo();
    EXPECT_FALSE(Channel(1).mIsStereo.GetValue());
    EXPECT_THAT(TakeReports(), Not(HasSubstr("Make stereo:")));
}

TEST_F(DM_SelectModes, ConfigModeIsRefusedWithTheReminderOfTheFirstModeInTheWay)
{
    struct Case
    {
        bool mPropagate;
        bool mEdit;
        EPreviewMode mPreview;
        int32_t mReminder; // -1: config mode is entered
    };
    // Several blockers are on at once in the first rows, which fixes their order: propagate before
    // snapshot edit before preview. Only the last row has none.
    const Case cases[] = {
        {true, true, ePreviewMode_Preview, cDM_BlockedByPropagate},
        {false, true, ePreviewMode_Preview, cDM_BlockedBySnapshotEdit},
        {false, false, ePreviewMode_Preview, cDM_BlockedByPreview},
        {false, false, ePreviewMode_Off, -1},
    };
    for (const Case& c : cases)
    {
        mConsole->mPropagateModeActive.SetValue(c.mPropagate);
        mConsole->mSnapshotEditModeActive.SetValue(c.mEdit);
        DM_PropertyBase::SetPreviewMode(c.mPreview, true);
        EXPECT_EQ(mConsole->RequestConfigMode(true), c.mReminder < 0);
        EXPECT_EQ(DM_ConfigModeSwitch(*mConsole).GetValue(), c.mReminder < 0);
        for (int32_t blocker = 0; blocker < cDM_ConfigModeBlockerCount; ++blocker)
        {
            // Every alert is looked at, so a second reminder opened alongside the right one would
            // fail the test.
            EXPECT_EQ(DM_ConfigModeBlockerAlert(*mConsole, blocker).GetValue(),
                      blocker == c.mReminder ? eAlertControl_OpenUnlessMinimized
                                             : eAlertControl_Close)
                << c.mReminder << " " << blocker;
            // Closed by hand, so an alert from this row can't be taken for one of the next.
            DM_ConfigModeBlockerAlert(*mConsole, blocker).SetValue(eAlertControl_Close);
        }
    }
    // Preview mode is set through a static function and not on this console, so it is left
    // switched off for the tests that follow.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
}

TEST_F(DM_SelectModes, EnteringConfigModeEndsTheEditModesAndAPreviewLeavesIt)
{
    MakeSnapshots("1");
    mConsole->mSnapshotEditModeActive.SetValue(true);
    DM_ConfigModeBlockerAlert(*mConsole, cDM_BlockedBySnapshotEdit)
        .SetValue(eAlertControl_OpenUnlessMinimized);
    // The result is false even though the edit mode ends and config mode is entered, as the next
    // checks show. It can't be read as a failure to cancel.
    EXPECT_FALSE(mConsole->CancelEditModes(true));
    EXPECT_FALSE(mConsole->mSnapshotEditModeActive.GetValue());
    EXPECT_TRUE(DM_ConfigModeSwitch(*mConsole).GetValue());
    EXPECT_EQ(DM_ConfigModeBlockerAlert(*mConsole, cDM_BlockedBySnapshotEdit).GetValue(),
              eAlertControl_Close);
    // The two modes exclude each other from both sides: preview blocks entering config mode, and
    // starting a preview ends it.
    EXPECT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    EXPECT_FALSE(DM_ConfigModeSwitch(*mConsole).GetValue());
    EXPECT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Off));
}

TEST_F(DM_SelectModes, CancelEndsEveryPendingStateAndOtherwiseTheSelections)
{
    MakeSnapshots("1");
    // Two channels and two auxes are selected, but only one of each will be a target.
    SelectOnly({&Channel(0), &Channel(1), &Aux(0), &Aux(1)});
    SetInputTarget(Channel(1));
    SetOutputTarget(Aux(0));
    mConsole->mPropagateModeActive.SetValue(true);
    DM_FilingPanelOpen(*mConsole).SetValue(true);
    DM_FlexChannelAlert(*mConsole).SetValue(eAlertControl_MinimizeUnlessOpen);
    DM_ChannelControlUserAssignAlert(*mConsole).SetValue(eAlertControl_MinimizeUnlessOpen);
    mConsole->mGroupRoutingIndicatorsMode.SetValue(EGroupRoutingIndicatorsMode(2));
    // A command still waiting for confirmation; the cancel has to reset its ID to 0 so that it
    // can't be confirmed later.
    DM_ConfirmedCommand pending;
    pending.mID = 5;
    pending.mCommand = 2;
    mConsole->mConfirmedCommand.SetValue(pending);

    mConsole->ExecuteCancelCommand(0);
    // Outside a mode the selection shrinks to the two targets, channel index 1 and aux index 0.
    EXPECT_EQ(Selected(), Values({&Channel(1), &Aux(0)}));
    EXPECT_FALSE(mConsole->mPropagateModeActive.GetValue());
    EXPECT_EQ(DM_FlexChannelAlert(*mConsole).GetValue(), eAlertControl_Close);
    EXPECT_EQ(DM_ChannelControlUserAssignAlert(*mConsole).GetValue(), eAlertControl_Close);
    EXPECT_EQ(static_cast<int32_t>(mConsole->mGroupRoutingIndicatorsMode.GetValue()), 0);
    EXPECT_EQ(mConsole->mConfirmedCommand.GetValue().mID, 0);
    EXPECT_EQ(TextsSent(DM_ChannelControlUserAssignAlert(*mConsole), "CancelM"), 1);
    EXPECT_EQ(TextsSent(DM_GUICommander(*mConsole), "\r6\r0\r0\r0\r0"), 1);

    // In a mode the cancel leaves it unapplied and keeps the selection of before.
    SetOutputTarget(VCA(2));
    Mode(eSelectButtonMode_MultiAssignToVCA);
    Press(Channel(5), true);
    mConsole->ExecuteCancelCommand(0);
    EXPECT_EQ(mConsole->mSelectButtonMode.GetValue(), eSelectButtonMode_None);
    // The press selected channel 5 within the mode only, so cancelling must not make it a member.
    EXPECT_FALSE(Channel(5).mVCAMembership.GetValue().IsSet(2));
    EXPECT_EQ(Selected(), Values({&Channel(1), &Aux(0)}));

    // One flip on each side, at different places, so a command that clears only one side or one
    // place would be caught.
    DM_RotaryIsFlipped(*mConsole, true, 3).SetValue(true);
    DM_RotaryIsFlipped(*mConsole, false, 6).SetValue(true);
    // As the clients ask for it: a record of the cancel domain.
    DM_Command flips;
    flips.mDomain = 15;
    flips.mCommand = 3;
    // Sent as a request on a commander, so the dispatch by domain and command is tested and not
    // just the operation behind it.
    mConsole->mCommanders[0].RequestSetValue(flips);
    EXPECT_FALSE(DM_RotaryIsFlipped(*mConsole, true, 3).GetValue());
    EXPECT_FALSE(DM_RotaryIsFlipped(*mConsole, false, 6).GetValue());
}

TEST_F(DM_SelectModes, PropagatingPicksItsScopeFromNothingAndEndsWithTheTargetSnapshots)
{
    MakeSnapshots("11");
    // A scope of one strip and one data type, easy to tell apart from the empty scope that
    // propagating starts with.
    DM_SnapshotStripScope strips(false);
    strips.SetStripInScope(Channel(3).GetStripType(), true);
    DM_SnapshotDataTypeScope dataTypes(false);
    dataTypes.Set(2, true);
    {
        // The lock is held only while the snapshot is written, and is released by the end of the
        // block before the snapshot is made current.
        DM_SnapshotsLock lock;
        Snapshot(2).SetStripScope(strips);
        Snapshot(2).SetDataTypeScope(dataTypes);
    }
    SetCurrent(2);
    SelectOnly({&Channel(0)});
    EXPECT_TRUE(mConsole->mPropagateModeActive.RequestSetValue(true));
    EXPECT_EQ(mConsole->mSelectButtonMode.GetValue(), eSelectButtonMode_SnapshotScope);
    // The current snapshot has channel 3 in its scope, yet propagating starts empty: its scope is
    // chosen from scratch.
    EXPECT_EQ(mConsole->mEditedStripScope.GetValue(), DM_SnapshotStripScope(false));
    EXPECT_EQ(Selected(), std::set<int32_t>{});
    Press(Channel(4), true);
    // A press in this mode adds the strip to the propagate scope and not to the snapshot's own.
    EXPECT_TRUE(mConsole->mPropagateStripScope.IsStripInScope(Channel(4).GetStripType()));
    EXPECT_TRUE(mConsole->mPropagateModeActive.RequestSetValue(false));
    EXPECT_EQ(mConsole->mSelectButtonMode.GetValue(), eSelectButtonMode_None);
    // Once propagating ends, the edited scopes show the snapshot's stored ones again, untouched by
    // the press on channel 4.
    EXPECT_EQ(mConsole->mEditedStripScope.GetValue(), strips);
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), dataTypes);
    // The selection from before propagating returns as well, as it does for the other modes.
    EXPECT_EQ(Selected(), Values({&Channel(0)}));

    // The edit mode is refused while propagating; both need an unlocked selected snapshot.
    EXPECT_TRUE(mConsole->mPropagateModeActive.RequestSetValue(true));
    // Propagating is still on, so the request fails and the condition it broke is reported.
    EXPECT_FALSE(mConsole->mSnapshotEditModeActive.RequestSetValue(true));
    EXPECT_THAT(TakeReports(), HasSubstr("!gConsole->mPropagateModeActive.GetValue()"));
    // Ended first, so that the next refusal can only come from the snapshots.
    mConsole->mPropagateModeActive.RequestSetValue(false);
    MakeSnapshots("11", "11");
    EXPECT_FALSE(mConsole->mSnapshotEditModeActive.RequestSetValue(true));
    // The refusal also has to reach the clients, as exactly one notification of the locked
    // trigger.
    EXPECT_EQ(std::count(Kt::gEvents.begin(), Kt::gEvents.end(),
                         "N" + std::to_string(mConsole->mSnapshotLockedTrigger.GetPropertyID())),
              1);
}
} // namespace
