// Set-value behaviours across processes: a real Mixcore started stand-alone and a client
// (kt_dm_client, as the GUI) that sends requests on its request pipe and prints what it is told.
// The bus, send, VCA and solo requests, the graphic-EQ and EQ-type requests and the surface's
// requests go in one run, then the signal path's, the console state's and the stage's; the modes',
// snapshots', time code's and system settings' requests in a run of their own; the test
// reads the data model's values through a client copy of the console built over its block, which
// is what the GUI reads, and checks that each change it caused was told and a refused one was not.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Mixcore/Kt_RequestHex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using testing::Contains;

class DM_SetValueProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        // A configuration of 8 auxes, which has no buses for some of the surface's modes.
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        CME_ConfigDescriptor configuration{};
        configuration.MakeDefaultConfig(CME_HWEnvironment());
        configuration.mBusConfigMode = eBusConfigMode_8AuxSends_StereoGroups;
        configuration.WriteToRegistry();
        ASSERT_TRUE(mMixcore.Start());
        const void* image = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
        ASSERT_EQ(mConsole->GetImageValue(mConsole->mConfiguration).GetNumberAuxes(), 8);
    }
    void TearDown() override
    {
        EXPECT_EQ(mMixcore.Quit(), 0);
        if (HasFailure())
            mMixcore.PrintLines();
    }

    template <class T>
    void Ask(Kt::DMClientPeer& inClient, const DM_Property<T>& inProperty, const T& inValue)
    {
        inClient.Send(DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue));
    }
    // Every message the client's requests caused comes before the echo of this marker.
    std::vector<std::string> UntilMarker(Kt::DMClientPeer& inClient, const std::string& inMarker)
    {
        const DM_PropertyBase& messenger = mConsole->mMessengers[0];
        inClient.Send(
            DM_ClientRequest::Text(messenger.GetPropertyID(), kClientMask_GUI, inMarker.c_str()));
        return inClient.ReadUntil("text " + std::to_string(messenger.GetPropertyID()) + " '" +
                                  inMarker + "'");
    }
    std::string SyncText() const
    {
        return "text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''";
    }
    // The property was told of: a plain notification (the client reads the value in the block),
    // or a value that travels in the message, which must be the data model's.
    template <class T>
    void ExpectTold(const std::vector<std::string>& inTold, const DM_Property<T>& inProperty,
                    const T& inValue)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        const T value = mConsole->GetImageValue(inProperty);
        EXPECT_TRUE(value == inValue) << "property " << id;
        if (!inProperty.IsSentInline())
        {
            EXPECT_THAT(inTold, Contains("plain " + id)) << "property " << id;
            return;
        }
        auto last = std::find_if(inTold.rbegin(), inTold.rend(),
                                 [&](const std::string& inLine)
                                 { return inLine.rfind("value " + id + " ", 0) == 0; });
        ASSERT_NE(last, inTold.rend()) << "property " << id;
        EXPECT_EQ(last->substr(last->rfind(' ') + 1), Kt::Hex(&value, sizeof(T)))
            << "property " << id;
    }
    static bool NeverTold(const std::vector<std::string>& inTold, const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        return std::none_of(inTold.begin(), inTold.end(),
                            [&](const std::string& inLine) {
                                return inLine == "plain " + id ||
                                       inLine.rfind("value " + id + " ", 0) == 0;
                            });
    }

    KtMixcore::Process mMixcore;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
};

TEST_F(DM_SetValueProcess, EveryFamilysRequestsAreAnsweredWithTheirFollowUps)
{
    DM_SharedConsole& c = *mConsole;
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil(SyncText());
    DM_AuxMasterStrip& aux1 = c.mStrips.mAuxStrips[0];
    DM_AuxMasterStrip& aux2 = c.mStrips.mAuxStrips[1];
    DM_MatrixMasterStrip& matrix1 = c.mStrips.mMatrixStrips[0];
    DM_MicLineInputStrip& channel2 = c.mStrips.mMicLineStrips[1];
    DM_VCAStrip& vca2 = c.mStrips.mVCAStrips[1];
    const int32_t sendLevel = c.GetImageValue<int32_t>(matrix1.mSends[0].mLevel);
    const int32_t partnerLevel = c.GetImageValue<int32_t>(matrix1.mSends[1].mLevel);
    const int32_t bottomMode = c.GetImageValue<int32_t>(c.mMasterStripBottomMode);

    // Buses, sends, VCAs and solo: a linked aux pair shares its pick-off point, a linked matrix
    // send pair moves together, solo in place shows its alert, a VCA's solo reaches its member.
    Ask(gui, c.mAuxBusPairLinks[0][0], true);
    Ask(gui, static_cast<const DM_Property<int32_t>&>(c.mAuxBusPrePickOffPoints[0]), int32_t(1));
    Ask(gui, matrix1.mSourceFlags[0], true);
    Ask(gui, static_cast<const DM_Property<int32_t>&>(matrix1.mSends[0].mLevel), sendLevel + 30);
    Ask(gui, static_cast<const DM_Property<ESoloOperationType>&>(c.mSoloOperationType),
        eSoloOperationType_SoloInPlace);
    Cmn_SimpleBitMask<8, unsigned char> inVCA2;
    inVCA2.mBits = 2;
    Ask(gui, channel2.mVCAMembership, inVCA2);
    Ask(gui, vca2.mIsSoloed, true);
    // Graphic EQs: aux 1 of the linked pair takes EQ 5, its partner EQ 6, which keeps alike.
    Ask(gui, aux1.m31BandEQsAssigned, DM_31BandEQsAssigned(5, 0));
    Ask(gui, static_cast<const DM_Property<int32_t>&>(c.m31BandEQs[4].mBandGains[6]), int32_t(30));
    Ask(gui, channel2.mEQIsAnalog, true);
    // The surface: a bottom mode without its buses is refused with a text, an encoder's second
    // set type is translated, a power supply's report sets its bit.
    Ask(gui, static_cast<const DM_Property<int32_t>&>(c.mMasterStripBottomMode), int32_t(1));
    Ask(gui, c.mExtIntControlTypes[3], static_cast<EExtIntControlType>(75));
    Cmn_String supplyReport;
    supplyReport.Push(int32_t(2));
    supplyReport.Push(false);
    gui.Send(DM_ClientRequest::Text(c.mFOHPSUStatus[0].GetPropertyID(), kClientMask_DataModel,
                                    supplyReport.c_str()));
    const std::vector<std::string> told = UntilMarker(gui, "done");

    ExpectTold<int32_t>(told, c.mAuxBusPrePickOffPoints[0], 1);
    ExpectTold<int32_t>(told, c.mAuxBusPrePickOffPoints[1], 1);
    ExpectTold<int32_t>(told, matrix1.mSends[0].mLevel, sendLevel + 30);
    ExpectTold<int32_t>(told, matrix1.mSends[1].mLevel, partnerLevel + 30);
    ExpectTold(told, vca2.mIsSoloed, true);
    ExpectTold(told, channel2.mIsSoloedByVCA, true);
    ExpectTold<int32_t>(told, c.mConsoleCounters[cDM_SecondSoloCounter], 1);
    ExpectTold<ESoloOperationType>(told, c.mSoloOperationType, eSoloOperationType_SoloInPlace);
    ExpectTold<EAlertControl>(told, DM_SoloInPlaceAlert(c), eAlertControl_MinimizeUnlessOpen);

    ExpectTold(told, aux1.m31BandEQsAssigned, DM_31BandEQsAssigned(5, 0));
    ExpectTold(told, aux2.m31BandEQsAssigned, DM_31BandEQsAssigned(6, 0));
    DM_StripTypeAndSide aux2Left;
    aux2Left.Set(aux2.GetStripType(), true);
    ExpectTold(told, c.m31BandEQs[5].mOwner, aux2Left);
    ExpectTold<int32_t>(told, c.m31BandEQs[4].mBandGains[6], 30);
    ExpectTold<int32_t>(told, c.m31BandEQs[5].mBandGains[6], 30);
    ExpectTold(told, channel2.mEQIsAnalog, true);

    EXPECT_THAT(told, Contains("text " + std::to_string(c.mMessengers[4].GetPropertyID()) +
                               " 'Aux 9-16 not supported in this Bus Configuration.'"));
    EXPECT_TRUE(NeverTold(told, c.mMasterStripBottomMode));
    EXPECT_EQ(c.GetImageValue<int32_t>(c.mMasterStripBottomMode), bottomMode);
    ExpectTold(told, c.mExtIntControlTypes[3], static_cast<EExtIntControlType>(57));
    ExpectTold(told, static_cast<const DM_Property<DM_FOHPSUStatus>&>(c.mFOHPSUStatus[0]),
               DM_FOHPSUStatus{4});

    // The signal path and the rack: a channel named with its default name keeps none, an output
    // assignment gives the output its owner, the mute of the linked aux pair reaches both, the
    // delay of a strip without delay stays out, a patched insert takes its rack slot.
    DM_MicLineInputStrip& channel3 = c.mStrips.mMicLineStrips[2];
    Ask(gui, channel3.mName, DM_Name<16>("Vox"));
    Ask(gui, channel3.mName, DM_Name<16>("Ch 3"));
    DM_PatchBayIO output5;
    output5.SetFromNthOutput(5);
    Ask(gui, c.mStripOutputAssignCommand,
        DM_StripOutputAssignCommand(aux1.GetStripType(), eSide_Left, false, output5, false));
    Ask(gui, aux1.mIsMuted, true);
    Ask(gui, channel3.mDelay.mIsIn, true);
    // A rack slot patched as the channel's second insert: the insert takes the slot.
    DM_EffectPatch insert2;
    insert2.InitAsInsert(channel3.GetStripType(), 1);
    Ask(gui, c.mRackSlots[4].mEffectPatch, insert2);
    // The console's state: the safe buttons' mode is told to the GUI, the cue on mains shows its
    // alert, a snapshot list row makes the clients read the snapshots again.
    Ask(gui, DM_SafeButtonMode(c), int32_t(1));
    Ask(gui, DM_CueOnMainsFader(c), true);
    Ask(gui, c.mMIDIRowsSelected[2], true);
    // The stage: the editor's hardware with the I/O hub lays the card positions out, and the hub's
    // cards fill those it feeds.
    CME_HWEnvironment withHub = c.GetImageValue(c.mCurrentHWEnvironment);
    withHub.mBrel48APresent = true;
    Ask(gui, c.mCurrentHWEnvironment, withHub);
    SStageCards<PBrel48Cards> hubCards;
    hubCards.mCards[0] = 7;
    hubCards.mCards[3] = 8;
    Ask(gui, DM_HubCards(c), hubCards);
    const std::vector<std::string> stateTold = UntilMarker(gui, "done again");

    ExpectTold(stateTold, channel3.mName, DM_Name<16>());
    DM_OutputUser aux1Main;
    aux1Main.InitAsStripOutput(aux1.GetStripType(), eSide_Left, false);
    DM_OutputUser owner;
    EXPECT_TRUE(c.GetImageValue(c.mOutputAssignments).GetAssignment(output5, owner));
    EXPECT_EQ(owner, aux1Main);
    EXPECT_THAT(stateTold,
                Contains("plain " + std::to_string(c.mOutputAssignments.GetPropertyID())));
    ExpectTold(stateTold, aux1.mIsMuted, true);
    ExpectTold(stateTold, aux2.mIsMuted, true);
    EXPECT_TRUE(NeverTold(stateTold, channel3.mDelay.mIsIn));
    ExpectTold(stateTold, c.mRackSlots[4].mEffectPatch, insert2);
    ExpectTold<int32_t>(stateTold, channel3.mSWInsert[1], 5);
    EXPECT_FALSE(c.GetImageValue(channel3.mDelay.mIsIn));

    EXPECT_THAT(stateTold, Contains("text " + std::to_string(c.mMessengers[4].GetPropertyID()) +
                                    " 'Solo Safe selected.'"));
    ExpectTold<EAlertControl>(stateTold, DM_CueOnMainsAlert(c), eAlertControl_MinimizeUnlessOpen);
    EXPECT_THAT(stateTold,
                Contains("plain " + std::to_string(c.mSnapshotListTrigger.GetPropertyID())));

    ExpectTold(stateTold, c.mStageInputCardLocations[1], SStageIOCardLocation{3, 0});
    ExpectTold(stateTold, c.mStageOutputCardLocations[2], SStageIOCardLocation{3, 4});
    // Output position 4 has no place with the hub: its location is cleared without a notice.
    EXPECT_EQ(c.GetImageValue(c.mStageOutputCardLocations[4]), SStageIOCardLocation{});
    ExpectTold<EStageIOCardLocation>(stateTold, DM_StageCardBankSelector(c, 0),
                                     static_cast<EStageIOCardLocation>(3));
    ExpectTold<EStageIOCard>(stateTold, c.mStageInputCards[1], eStageIOCard_AnalogInput16);
    ExpectTold<EStageIOCard>(stateTold, c.mStageOutputCards[0], eStageIOCard_AnalogOutput16);
}

// The modes, the snapshots' requests, the time code and the system settings: a snapshot operation
// waits for its confirmation and runs on the second request, the preview goes through the preview
// switch, the 2-track takes the masters from the oscillator, the mute-group lockout shows its
// alert, a GPI name reaches the events, and the generator's state refuses the request.
TEST_F(DM_SetValueProcess, TheModesSnapshotsAndSystemSettingsAnswerWithTheirFollowUps)
{
    DM_SharedConsole& c = *mConsole;
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil(SyncText());
    DM_Property<bool>& oscillator =
        DM_TalkbackOscSwitch(c, eDM_TalkbackOscSwitch_OscillatorsToMasters);
    DM_Property<bool>& twoTrack = DM_TalkbackOscSwitch(c, eDM_TalkbackOscSwitch_2TrackToMasters);
    DM_ConfirmedCommand create;
    create.mID = 5;
    Ask(gui, DM_OperationRequest(c), create);
    const std::vector<std::string> waiting = UntilMarker(gui, "asked");
    ExpectTold(waiting, DM_OperationRequest(c), create);
    EXPECT_TRUE(NeverTold(waiting, c.mSnapshotListTrigger));

    Ask(gui, DM_OperationRequest(c), create);
    Ask(gui, c.mPreviewMode, ePreviewMode_Preview);
    Ask(gui, oscillator, true);
    Ask(gui, twoTrack, true);
    Ask(gui, DM_MuteGroupsDisabled(c), true);
    Ask(gui, c.mGPIInputNames[2], DM_Name<8>("Door"));
    Ask(gui, c.mMTCGenerateState, static_cast<EMTCGenerateState>(2));
    const std::vector<std::string> told = UntilMarker(gui, "done");

    ExpectTold(told, DM_OperationRequest(c), DM_ConfirmedCommand());
    EXPECT_THAT(told, Contains("plain " + std::to_string(c.mSnapshotListTrigger.GetPropertyID())));
    ExpectTold(told, c.mPreviewMode, ePreviewMode_Preview);
    ExpectTold(told, oscillator, false);
    ExpectTold(told, twoTrack, true);
    ExpectTold(told, DM_MuteGroupsDisabled(c), true);
    ExpectTold<EAlertControl>(told, DM_MuteGroupsDisabledAlert(c),
                              eAlertControl_MinimizeUnlessOpen);
    ExpectTold(told, c.mGPIInputNames[2], DM_Name<8>("Door"));
    EXPECT_THAT(told,
                Contains("plain " + std::to_string(c.mEventChangeTriggers[3].GetPropertyID())));
    EXPECT_TRUE(NeverTold(told, c.mMTCGenerateState));
    EXPECT_EQ(static_cast<int32_t>(c.GetImageValue(c.mMTCGenerateState)), 0);

    Ask(gui, c.mPreviewMode, ePreviewMode_Off);
    ExpectTold(UntilMarker(gui, "previewed"), c.mPreviewMode, ePreviewMode_Off);
}
} // namespace
