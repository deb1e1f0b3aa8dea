// What follows a change of a console-wide setting or state, on a console as the start-up installs
// its behaviours: the texts the GUI is told, the surface mapping updates asked for, the tempo the
// plug-ins get, the alerts, the triggers and flags, and what the time-code generator is handed.
#include "Mixcore/MIDI/HW_IF_TimeCodeGenerator.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Records what each setting hands over.
class Kt_RecordingGenerator : public HW_IF_TimeCodeGenerator
{
public:
    void SetMode(int32_t inMode) override { Add("mode", inMode); }
    void SetFrameRate(int32_t inRate) override { Add("rate", inRate); }
    void SetGenerateState(EMTCGenerateState inState) override
    {
        Add("state", static_cast<int32_t>(inState));
    }
    void SetStartTime(DM_TimeCode inStart) override
    {
        Add("start", static_cast<int32_t>(inStart.mValue));
    }
    void SetChase(bool inChase) override { Add("chase", inChase); }

    std::vector<std::string> mCalls;

private:
    void Add(const char* inWhat, int32_t inValue)
    {
        mCalls.push_back(std::string(inWhat) + " " + std::to_string(inValue));
    }
};

class DM_ConsoleStateBehaviours : public Kt::InstalledConsole
{
protected:
    void TearDown() override
    {
        gFXRack = nullptr;
        Kt::InstalledConsole::TearDown();
    }
    // The surface's mapping updates asked for since the last call: insert, EQ, dynamics.
    std::vector<bool> MappingParts()
    {
        const auto& request = mConsole->GetAvailabilityRequest();
        std::vector<bool> parts(std::begin(request.mParts), std::end(request.mParts));
        mConsole->ClearAvailabilityUpdate();
        return parts;
    }
    void Target(DM_StripType inStrip)
    {
        const bool input = inStrip.IsAnInput();
        DM_StripTarget(*mConsole, input).SetValue(inStrip);
        DM_CSTargetIsInput(*mConsole).SetValue(input);
    }
};

// The safe buttons' mode tells the GUI what they now switch; a bulk change tells nothing.
TEST_F(DM_ConsoleStateBehaviours, TheSafeButtonsModeIsToldToTheGUIOutsideBulkChanges)
{
    DM_Property<int32_t>& mode = DM_SafeButtonMode(*mConsole);
    for (int32_t value : {1, 2, 7, 0})
        mode.RequestSetValue(value);
    EXPECT_THAT(GUITexts(), ElementsAre("Solo Safe selected.", "Bank Safe selected.",
                                        "Safe selected.", "Automation Safe selected."));
    {
        const DM_ScopedBoolRequest load(DM_BulkChange(*mConsole), true);
        mode.RequestSetValue(2);
    }
    EXPECT_EQ(GUITexts().size(), 4u);
    EXPECT_EQ(mode.GetValue(), 2);
}

// The mapping of the sections a core control mode change leaves or enters is worked out again:
// 3 the EQ, 4 and 5 the dynamics, 0 every section.
TEST_F(DM_ConsoleStateBehaviours, ACoreControlModeChangeRemapsTheSectionsItConcerns)
{
    struct Row
    {
        int32_t mFrom, mTo;
        bool mEQ, mDynamics;
    };
    for (const Row& row : {Row{3, 4, true, true}, Row{1, 2, false, false}, Row{0, 1, true, true},
                           Row{1, 0, true, true}, Row{2, 3, true, false}, Row{5, 2, false, true}})
    {
        mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(row.mFrom));
        MappingParts();
        mConsole->mCoreControlMode.RequestSetValue(static_cast<ECoreControlMode>(row.mTo));
        EXPECT_THAT(MappingParts(), ElementsAre(false, row.mEQ, row.mDynamics))
            << row.mFrom << " to " << row.mTo;
    }
}

// The plug-ins get the tap tempo while tap tempo is on, else 0; switching it re-sends the tempo.
TEST_F(DM_ConsoleStateBehaviours, ThePlugInsGetTheTapTempoOnlyWhileItIsOn)
{
    Kt_FakeRack rack;
    gFXRack = &rack;
    DM_Property<bool>& enabled = DM_TapTempoEnabled(*mConsole);
    ASSERT_FALSE(enabled.GetValue());
    mConsole->mTapTempo.RequestSetValue(90000);
    enabled.RequestSetValue(true);
    mConsole->mTapTempo.RequestSetValue(132500);
    enabled.RequestSetValue(false);
    enabled.RequestSetValue(true);
    EXPECT_THAT(rack.mTempos, ElementsAre(0.0f, 90.0f, 132.5f, 0.0f, 132.5f));

    // Without a rack the tempo goes nowhere, said once per change.
    gFXRack = nullptr;
    mConsole->mTapTempo.RequestSetValue(100000);
    EXPECT_THAT(TakeReports(), HasSubstr("gFXRack"));
}

// Shift, Control and Alt of the GUI and the surface request the modifier-change switch, which is
// published at every request; the GUI's Windows key does not.
TEST_F(DM_ConsoleStateBehaviours, AModifierKeyAsksForTheModifierChange)
{
    const DM_PropertyBase& change = DM_ModifierChange(*mConsole);
    for (EDM_Client client : {eDM_Client_GUI, eDM_Client_CS})
        for (EDM_ModifierKey key :
             {eDM_ModifierKey_Shift, eDM_ModifierKey_Control, eDM_ModifierKey_Alt})
        {
            DM_GetModifierKeyProperty(*mConsole, client, key)->RequestSetValue(true);
            EXPECT_EQ(Count(Published(), change), 1) << client << " " << key;
        }
    DM_GetModifierKeyProperty(*mConsole, eDM_Client_GUI, eDM_ModifierKey_Windows)
        ->RequestSetValue(true);
    EXPECT_EQ(Count(Published(), change), 0);
}

// Two or more selected strips of a side show the side's alert while the select buttons select.
TEST_F(DM_ConsoleStateBehaviours, ASecondSelectedStripRaisesItsSidesAlertInTheSelectMode)
{
    struct Row
    {
        bool mInputs;
        int32_t mSelectMode, mSelected;
        EAlertControl mAlert;
    };
    for (const Row& row :
         {Row{true, 0, 2, eAlertControl_MinimizeUnlessOpen}, Row{true, 0, 1, eAlertControl_Close},
          Row{false, 0, 3, eAlertControl_MinimizeUnlessOpen},
          Row{false, 4, 2, eAlertControl_Close}})
    {
        mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(row.mSelectMode));
        DM_SelectedStripCounter(*mConsole, row.mInputs).SetValue(row.mSelected);
        EXPECT_EQ(DM_MultiSelectionAlert(*mConsole, row.mInputs).GetValue(), row.mAlert)
            << row.mInputs << " " << row.mSelectMode << " " << row.mSelected;
    }
}

TEST_F(DM_ConsoleStateBehaviours, TheCueOnMainsShowsItsAlertAndTheOutputsRefreshThePairLinks)
{
    DM_CueOnMainsFader(*mConsole).RequestSetValue(true);
    EXPECT_EQ(DM_CueOnMainsAlert(*mConsole).GetValue(), eAlertControl_MinimizeUnlessOpen);
    DM_CueOnMainsFader(*mConsole).RequestSetValue(false);
    EXPECT_EQ(DM_CueOnMainsAlert(*mConsole).GetValue(), eAlertControl_Close);

    gPairLinksDirty = false;
    DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
    DM_OutputUser monitor;
    monitor.InitAsMonitorBus(eSide_Left);
    assignments.SetNthAssignment(3, monitor);
    mConsole->mOutputAssignments.RequestSetValue(assignments);
    EXPECT_TRUE(gPairLinksDirty);
}

// A row selection of the Snapshots page's lists makes the clients read the snapshots again; a
// setting that does not change tells nothing.
TEST_F(DM_ConsoleStateBehaviours, AListRowSelectionMakesTheClientsReadTheSnapshotsAgain)
{
    const DM_PropertyBase& trigger = mConsole->mSnapshotListTrigger;
    mConsole->mMIDIRowsSelected[4].RequestSetValue(true);
    EXPECT_EQ(Count(Published(), trigger), 1);
    mConsole->mMIDIRowsSelected[4].RequestSetValue(true);
    EXPECT_EQ(Count(Published(), trigger), 0);
    mConsole->mSelectedPlugInRow.RequestSetValue(7);
    mConsole->mPlugInRowsSelected[99].RequestSetValue(true);
    EXPECT_EQ(Count(Published(), trigger), 2);
}

// A channel's map-EQ switch remaps the EQ section while the targeted strip has such a switch.
TEST_F(DM_ConsoleStateBehaviours, AnEQPlugInMappingSwitchRemapsTheEQSectionOfAnInputTarget)
{
    Target(Channel(1).GetStripType());
    Channel(5).mMapEQPlugIn.RequestSetValue(true);
    EXPECT_THAT(MappingParts(), ElementsAre(false, true, false));
    Target(Aux(0).GetStripType());
    Channel(5).mMapEQPlugIn.RequestSetValue(false);
    EXPECT_THAT(MappingParts(), ElementsAre(false, false, false));
}

// A strip's compressor-over-gate switch remaps the dynamics when the strip is the one the surface
// shows: the target, or the first side of a targeted second side of a linked pair.
TEST_F(DM_ConsoleStateBehaviours, ACompressorOverGateSwitchRemapsTheDynamicsOfTheShownStrip)
{
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    struct Row
    {
        const char* mCase;
        DM_StripType mTarget;
        DM_AudioStrip& mStrip;
        bool mRemapped;
    };
    const Row rows[] = {
        {"the target", Channel(2).GetStripType(), Channel(2), true},
        {"another strip", Channel(2).GetStripType(), Channel(3), false},
        {"first side of the targeted second side", Aux(1).GetStripType(), Aux(0), true},
        {"second side of the targeted first side", Aux(0).GetStripType(), Aux(1), false},
    };
    for (const Row& row : rows)
    {
        Target(row.mTarget);
        MappingParts();
        row.mStrip.mMapCompOverGatePlugIn.RequestSetValue(
            !row.mStrip.mMapCompOverGatePlugIn.GetValue());
        EXPECT_THAT(MappingParts(), ElementsAre(false, false, row.mRemapped)) << row.mCase;
    }
}

// Each time-code setting reaches the generator as it changes.
TEST_F(DM_ConsoleStateBehaviours, TheTimeCodeSettingsReachTheGenerator)
{
    HW_IF_TimeCodeGenerator* standAlone = gMTCGenerator;
    Kt_RecordingGenerator generator;
    gMTCGenerator = &generator;
    mConsole->mMTCMode.RequestSetValue(1);
    mConsole->mMTCFrameRate.RequestSetValue(2);
    // The generator's own state, which no request changes.
    mConsole->mMTCGenerateState.SetValue(static_cast<EMTCGenerateState>(1));
    mConsole->mMTCStartTime.RequestSetValue(DM_TimeCode{0x02030405});
    DM_IsChasingTimeCode(*mConsole).RequestSetValue(true);
    mConsole->mMTCFrameRate.RequestSetValue(2);
    gMTCGenerator = standAlone;
    EXPECT_THAT(generator.mCalls,
                ElementsAre("mode 1", "rate 2", "state 1", "start 33752069", "chase 1"));
}
} // namespace
