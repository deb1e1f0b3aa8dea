// The rack's slots against a host whose answers the tests hand in: building, deleting and
// bypassing plug-ins, the one outstanding settings request, TDM ports, positions the hardware
// does not offer, the loss of the host and the slots' part of a show.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Storage/St_Storage.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/FXMgr/Kt_RackFixture.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

namespace
{
using PC = IPC_MessageClass_PluginControl;
using namespace KtFX;

class FX_RackTest : public ::testing::Test
{
protected:
    FX_RackTest()
    {
        mManager.SetRack(&mRack);
        mRack.SetNotification(&mListener);
    }

    // The host starts, declares two types (references 0 and 1, the second without side chain
    // support) and says its list is complete.
    void StartHost()
    {
        mRack.SetRackOn(true);
        DeliverStatus(mRack, IPC_MessageClass_HostStatus::eStarted, 0x7FFFFFF0);
        for (int32_t reference : {0, 1})
        {
            IPC_MessageClass_EffectType declaration =
                Declaration(reference, reference ? "Plate" : "Hall", TypeID(reference).mTypeID);
            Deliver(mRack, declaration);
        }
        DeliverStatus(mRack, IPC_MessageClass_HostStatus::eTypeListComplete);
        mRack.mSent.clear();
        mListener.mRackStates.clear();
        mListener.mEvents.clear();
    }

    // Slot n wishes for type 0 and the host builds it as instance inInstance.
    void Build(int32_t inNth, int32_t inInstance)
    {
        ASSERT_TRUE(mRack.SetEffectType(inNth, TypeID(0)));
        ASSERT_EQ(mRack.Take(PC::eInstantiate).size(), 1u);
        DeliverControl(mRack, PC::eInstantiate, inNth, 0, inInstance, 0);
        ASSERT_EQ(mRack.GetEffectState(inNth), eFX_EffectState_Ready);
    }

    static std::unique_ptr<FX_EffectSetting> MakeSetting(uint8_t inValue)
    {
        SZubPlugInChunkHeader header{24 + 2,       1,           Code("Kstr"), Code("Verb"),
                                     Code("Typ0"), Code("PARM")};
        uint8_t bytes[26] = {};
        std::memcpy(bytes, &header, sizeof(header));
        bytes[24] = inValue;
        bytes[25] = inValue;
        auto setting = std::make_unique<FX_EffectSetting>();
        setting->SetData(bytes, sizeof(bytes));
        return setting;
    }
    static const FX_EffectSetting& Setting(uint8_t inValue)
    {
        static std::unique_ptr<FX_EffectSetting> sSettings[256];
        if (!sSettings[inValue])
            sSettings[inValue] = MakeSetting(inValue);
        return *sSettings[inValue];
    }

    Hardware mHardware;
    FX_Mgr mManager;
    RecordingRack mRack{mManager, mHardware};
    Listener mListener;
};

TEST_F(FX_RackTest, SlotNumbersOutsideTheRackAreRefusedAndFocusZeroClears)
{
    for (int32_t slot : {0, 101, -1})
    {
        KtLog::Mark mark;
        EXPECT_FALSE(mRack.SetEffectType(slot, TypeID(0))) << slot;
        EXPECT_EQ(mRack.GetEffectState(slot), eFX_EffectState_Undefined) << slot;
        EXPECT_EQ(mRack.GetInputPort(slot, 0), -1) << slot;
        EXPECT_EQ(
            KtLog::Count(mark.Since(), "inNthEffect >= 1 && inNthEffect <= cMaxNumberRackEffects"),
            3u)
            << slot;
    }
    StartHost();
    Build(5, 11);
    ASSERT_TRUE(mRack.SetFocusedEffect(5));
    ASSERT_TRUE(mRack.SetFocusedEffect(0));
    const std::vector<Sent> shown = mRack.Take(PC::eShowUI);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].mInstanceID, 11);
    EXPECT_EQ(
        (std::vector<int32_t>{shown[1].mPosition, shown[1].mTypeReference, shown[1].mInstanceID}),
        (std::vector<int32_t>{-1, -1, -1}));
}

TEST_F(FX_RackTest, ABuiltPlugInGetsItsPortsAndTheListenerSeesBusyPendingThenReady)
{
    StartHost();
    ASSERT_TRUE(mRack.SetEffectType(7, TypeID(0)));
    const std::vector<Sent> sent = mRack.Take(PC::eInstantiate);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mPosition, 7);
    EXPECT_EQ(sent[0].mInstanceID, -1);
    // Two inputs, no side chain (-1), two outputs, from the fronts of the pools.
    const uint32_t expected[] = {2, 100, 101, 0xFFFFFFFFu, 2, 200, 201};
    ASSERT_EQ(sent[0].mChunk.size(), sizeof(expected));
    EXPECT_EQ(0, std::memcmp(sent[0].mChunk.data(), expected, sizeof(expected)));
    EXPECT_EQ(mRack.GetEffectState(7), eFX_EffectState_Constructing);
    EXPECT_EQ(mHardware.mFreeInputs, 6);

    DeliverControl(mRack, PC::eInstantiate, 7, 0, 42, 0);
    EXPECT_EQ(mRack.GetEffectState(7), eFX_EffectState_Ready);
    EXPECT_EQ(mRack.GetEffect(7)->mInstanceID, 42);
    EXPECT_EQ(mRack.GetOutputPort(7, 1), 201);
    EXPECT_EQ(mListener.mRackStates,
              (std::vector<int32_t>{eFX_RackState_BusyPending, eFX_RackState_Ready}));
    // The plug-in mute is on while the request is out and off when the rack is ready.
    EXPECT_EQ(mHardware.mMutes.back(), false);
    EXPECT_EQ(mHardware.mMutes[mHardware.mMutes.size() - 2], true);
}

TEST_F(FX_RackTest, AHostWithoutDSPLeftForThePlugInGetsItsPortsBack)
{
    StartHost();
    ASSERT_TRUE(mRack.SetEffectType(3, TypeID(0)));
    DeliverControl(mRack, PC::eInstantiate, 3, 0, -1, 0, eIPC_PIControlStatus_NotEnoughDSP);
    EXPECT_EQ(mRack.GetEffectState(3), eFX_EffectState_InactiveNotEnoughDSP);
    EXPECT_EQ(mRack.GetNumberFreeInputPorts(), 8);
    EXPECT_EQ(mRack.GetNumberFreeOutputPorts(), 8);
    EXPECT_EQ(mRack.GetInputPort(3, 0), -1);
}

TEST_F(FX_RackTest, ASlotWithoutEnoughPortsWaitsInItsStateWithNothingSent)
{
    mHardware.mPorts = 3;
    FX_Mgr manager;
    RecordingRack rack(manager, mHardware);
    manager.SetRack(&rack);
    rack.SetRackOn(true);
    DeliverStatus(rack, IPC_MessageClass_HostStatus::eStarted, 0x7FFFFFF0);
    IPC_MessageClass_EffectType declaration = Declaration(0, "Hall", TypeID(0).mTypeID);
    Deliver(rack, declaration);
    DeliverStatus(rack, IPC_MessageClass_HostStatus::eTypeListComplete);
    ASSERT_TRUE(rack.SetEffectType(1, TypeID(0)));
    DeliverControl(rack, PC::eInstantiate, 1, 0, 1, 0);
    rack.mSent.clear();
    ASSERT_TRUE(rack.SetEffectType(2, TypeID(0)));
    EXPECT_EQ(rack.GetEffectState(2), eFX_EffectState_InactiveNotEnoughTDMSlots);
    EXPECT_TRUE(rack.Take(PC::eInstantiate).empty());
    EXPECT_EQ(rack.GetNumberFreeInputPorts(), 1);
}

TEST_F(FX_RackTest, OnlyOneSettingsRequestTravelsUntilTheHostAcknowledgesIt)
{
    StartHost();
    Build(2, 21);
    Build(9, 22);
    mRack.mSent.clear();
    ASSERT_TRUE(mRack.SetEffectSetting(9, Setting(9), false));
    ASSERT_TRUE(mRack.SetEffectSetting(2, Setting(2), false));
    std::vector<Sent> sent = mRack.Take(PC::eSettings);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mPosition, 9);
    EXPECT_EQ(sent[0].mInstanceID, 22);
    EXPECT_EQ(sent[0].mChunk.size(), 26u);

    DeliverControl(mRack, PC::eSettings, 9, -1, -1, 0);
    sent = mRack.Take(PC::eSettings);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mPosition, 2);
    EXPECT_EQ(sent[0].mChunk[24], 2);
}

// The refusals say what failed in the rack's own words.
TEST_F(FX_RackTest, RefusalsAreReportedWithTheRacksTexts)
{
    StartHost();
    Build(5, 41);
    const KtLog::Mark log;
    EXPECT_FALSE(mRack.SetEffectType(6, FX_EffectTypeID{0x12345678, 1, 2}));
    EXPECT_FALSE(mRack.SetEffectSetting(7, Setting(7), false));
    EXPECT_EQ(mRack.GetInputPort(5, 9), -1);
    EXPECT_EQ(mRack.GetOutputPort(5, -1), -1);
    DeliverControl(mRack, PC::eSettings, 5, 1, 99, 0); // a report of another instance
    for (const char* text :
         {"'requestedType != 0'", "'effect.mWishedType'",
          "'inPortIndex < effect.mInputPorts.size()'", "'inPortIndex < effect.mOutputPorts.size()'",
          "'effect.mInstanceID < 0 || effect.mInstanceID == msg->mInstanceID'"})
        EXPECT_EQ(1u, KtLog::Count(log.Since(), text)) << text;
}

// A setting larger than a message (a show's) is reported and not sent, not even empty: it takes
// no credit, the next slot's goes at once, and the slot keeps it for the next save of the show.
TEST_F(FX_RackTest, ASettingLargerThanAMessageIsReportedKeptAndNotSent)
{
    StartHost();
    Build(5, 41);
    Build(2, 42);
    mRack.mSent.clear();
    std::vector<uint8_t> bytes(PC::cChunkLimit + 1, 0x5A);
    std::memcpy(bytes.data(), Setting(5).GetDataPtr(), 24);
    FX_EffectSetting large;
    ASSERT_TRUE(large.SetData(bytes.data(), uint32_t(bytes.size())));
    const KtLog::Mark log;
    ASSERT_TRUE(mRack.SetEffectSetting(5, large, false));
    EXPECT_TRUE(mRack.Take(PC::eSettings).empty());
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "inSize <= sizeof(mChunk)"));
    ASSERT_TRUE(mRack.SetEffectSetting(2, Setting(2), false));
    const std::vector<Sent> sent = mRack.Take(PC::eSettings);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mPosition, 2);

    ASSERT_NE(mRack.GetEffectSetting(5), nullptr);
    EXPECT_EQ(mRack.GetEffectSetting(5)->GetDataSize(), bytes.size());
    St_Storage storage;
    const KtLog::Mark saving;
    mRack.Save(storage);
    EXPECT_EQ(saving.Since().find("mData != 0"), std::string::npos) << saving.Since();
    FX_Mgr manager;
    RecordingRack other(manager, mHardware);
    manager.SetRack(&other);
    IPC_MessageClass_EffectType declaration = Declaration(0, "Hall", TypeID(0).mTypeID);
    Deliver(other, declaration);
    other.Restore(storage);
    ASSERT_NE(other.GetEffectSetting(5), nullptr) << "the show holds the setting";
    EXPECT_EQ(other.GetEffectSetting(5)->GetDataSize(), bytes.size());
}

TEST_F(FX_RackTest, TakingAPlugInOutOfBypassWaitsForItsSettingsButBypassingDoesNot)
{
    StartHost();
    Build(4, 31);
    Build(6, 32);
    ASSERT_TRUE(mRack.SetEffectSetting(4, Setting(4), false)); // takes the one credit
    ASSERT_TRUE(mRack.SetEffectSetting(6, Setting(6), false)); // waits
    mRack.mSent.clear();

    mRack.SetBypass(6, true);
    EXPECT_TRUE(mRack.Take(PC::eSetBypass).empty()) << "no credit left";
    // The acknowledgement lets slot 6's bypass go; its settings follow the bypass reply.
    DeliverControl(mRack, PC::eSettings, 4, -1, -1, 0);
    std::vector<Sent> bypass = mRack.Take(PC::eSetBypass);
    ASSERT_EQ(bypass.size(), 1u);
    EXPECT_EQ(bypass[0].mParameter, 1);
    DeliverControl(mRack, PC::eSetBypass, 6, 0, 32, 1);
    EXPECT_TRUE(mRack.GetBypass(6));
    ASSERT_EQ(mRack.Take(PC::eSettings).size(), 1u);
    DeliverControl(mRack, PC::eSettings, 6, -1, -1, 0);

    // New settings are pending for slot 6: putting it back in waits for them.
    ASSERT_TRUE(mRack.SetEffectSetting(6, Setting(7), false));
    ASSERT_EQ(mRack.Take(PC::eSettings).size(), 1u);
    ASSERT_TRUE(mRack.SetEffectSetting(6, Setting(8), false));
    mRack.SetBypass(6, false);
    DeliverControl(mRack, PC::eSettings, 6, -1, -1, 0);
    EXPECT_TRUE(mRack.Take(PC::eSetBypass).empty()) << "the newest settings went first";
    DeliverControl(mRack, PC::eSettings, 6, -1, -1, 0);
    bypass = mRack.Take(PC::eSetBypass);
    ASSERT_EQ(bypass.size(), 1u);
    EXPECT_EQ(bypass[0].mParameter, 0);
}

TEST_F(FX_RackTest, PositionsTheTN48DoesNotOfferAreAMiscError)
{
    mHardware.mTN48 = true;
    StartHost();
    ASSERT_TRUE(mRack.SetEffectType(11, TypeID(0)));
    EXPECT_EQ(mRack.GetEffectState(11), eFX_EffectState_MiscError);
    ASSERT_TRUE(mRack.SetEffectType(26, TypeID(0)));
    EXPECT_EQ(mRack.GetEffectState(26), eFX_EffectState_Constructing);
}

TEST_F(FX_RackTest, ALostHostLeavesEverySlotInRackConditionAndTheCompleteListRebuildsThem)
{
    StartHost();
    Build(7, 41);
    ASSERT_TRUE(mRack.SetEffectSetting(7, Setting(5), false));
    DeliverControl(mRack, PC::eSettings, 7, -1, -1, 0);
    mRack.PaliskLost(false);
    EXPECT_EQ(mRack.GetRackState(), eFX_RackState_PaliskConnectionLost);
    EXPECT_TRUE(mHardware.mFrozen);
    for (int32_t n = 1; n <= 100; ++n)
        ASSERT_EQ(mRack.GetEffectState(n), eFX_EffectState_InactiveRackCondition) << n;
    EXPECT_EQ(mRack.GetNumberFreeInputPorts(), 8);
    EXPECT_TRUE(mRack.Suspend());

    // The host comes back: slot 7 is built again and gets its settings again.
    mRack.mSent.clear();
    DeliverStatus(mRack, IPC_MessageClass_HostStatus::eStarted, 0x7FFFFFF0);
    IPC_MessageClass_EffectType declaration = Declaration(0, "Hall", TypeID(0).mTypeID);
    Deliver(mRack, declaration);
    DeliverStatus(mRack, IPC_MessageClass_HostStatus::eTypeListComplete);
    ASSERT_EQ(mRack.Take(PC::eInstantiate).size(), 1u);
    DeliverControl(mRack, PC::eInstantiate, 7, 0, 1, 0);
    const std::vector<Sent> settings = mRack.Take(PC::eSettings);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].mChunk[24], 5);
    EXPECT_EQ(mRack.GetRackState(), eFX_RackState_Ready);
}

// The mix engine's plug-in mute follows the rack state: on while the host changes or a reply is
// awaited, off when the rack is ready or its host is gone; a state nobody planned for is
// reported and mutes nothing. The rack hands every state but Busy to the engine, and keeps what
// it handed.
TEST_F(FX_RackTest, ThePlugInMuteFollowsTheRackStateOutsideBusy)
{
    struct Case
    {
        int32_t mState;
        bool mMuted;
        bool mReported;
    };
    const Case cases[] = {{-1, false, true}, {0, false, false},  {2, true, false},
                          {3, true, false},  {4, true, false},   {5, true, false},
                          {6, true, false},  {7, true, false},   {8, true, false},
                          {9, false, false}, {10, false, false}, {11, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mState);
        const KtLog::Mark mark;
        EXPECT_EQ(FX_PlugInsMutedIn(EFX_RackState(c.mState)), c.mMuted);
        Cmn_Log::Flush();
        EXPECT_EQ(mark.Since().find("stateWePlannedFor") != std::string::npos, c.mReported);
    }

    // A host that cannot be started (5) mutes; a started one (6) mutes; Busy is not handed on;
    // Ready unmutes. A lost connection (9) unmutes too.
    StartHost();
    EXPECT_EQ(mHardware.mMutes, (std::vector<bool>{true, true, false}));
    mRack.PaliskLost(false);
    EXPECT_EQ(mHardware.mMutes.back(), false);
    EXPECT_EQ(mHardware.mMutes.size(), 4u);
}

TEST_F(FX_RackTest, SwitchingOnWithoutHardwareStartsNoHost)
{
    mHardware.mPresent = false;
    FX_Mgr manager;
    RecordingRack rack(manager, mHardware);
    rack.SetNotification(&mListener);
    rack.SetRackOn(true);
    EXPECT_EQ(rack.GetRackState(), eFX_RackState_HardwareNotPresent);
    EXPECT_FALSE(rack.CheckPalisk());
    EXPECT_TRUE(mHardware.mMutes.empty());
}

TEST_F(FX_RackTest, SlotsSavedInAShowComeBackInAnotherRack)
{
    StartHost();
    Build(3, 51);
    ASSERT_TRUE(mRack.SetEffectSetting(3, Setting(3), false));
    mRack.SetActive(3, false);
    St_Storage storage;
    mRack.Save(storage);
    auto* slots = storage.FindElement<St_Array<St_Serial>>("Rack Assignments");
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->GetSize(), 100u);

    FX_Mgr manager;
    RecordingRack other(manager, mHardware);
    manager.SetRack(&other);
    IPC_MessageClass_EffectType declaration = Declaration(0, "Hall", TypeID(0).mTypeID);
    Deliver(other, declaration);
    other.Restore(storage);
    EXPECT_EQ(other.GetEffectType(3)->GetTypeID(), TypeID(0));
    EXPECT_FALSE(other.GetActive(3));
    ASSERT_NE(other.GetEffectSetting(3), nullptr);
    EXPECT_EQ(other.GetEffectSetting(3)->GetDataSize(), 26u);
    EXPECT_EQ(other.GetEffectSetting(3)->GetDataPtr()[24], 3);
    EXPECT_EQ(other.GetEffectType(4), nullptr);

    // The show document lives on between saves: the next save rewrites each slot, and a slot
    // emptied since is saved empty.
    const uint32_t used = (*slots)[2].GetUsed();
    mRack.Save(storage);
    EXPECT_EQ((*slots)[2].GetUsed(), used);
    mRack.SetEffectType(3, FX_EffectTypeID{});
    mRack.Save(storage);
    EXPECT_EQ((*slots)[2].GetUsed(), 0u);
}

TEST_F(FX_RackTest, RackWideRequestsCarryTheirFieldsAndGoOnlyWhenTheyMayGo)
{
    EXPECT_FALSE(mRack.SetTargetEffect(7, true)) << "the rack is off";
    EXPECT_TRUE(mRack.mSent.empty());
    StartHost();
    Build(7, 71);
    mRack.mSent.clear();

    struct Target
    {
        int32_t mSlot;
        bool mFlag;
        std::vector<int32_t> mFields; // position, type reference field, instance
    };
    for (const Target& target :
         {Target{7, true, {7, 0, 71}}, Target{7, false, {7, 1, 71}}, Target{0, false, {-1, 0, -1}}})
    {
        ASSERT_TRUE(mRack.SetTargetEffect(target.mSlot, target.mFlag));
        const std::vector<Sent> sent = mRack.Take(PC::eTargetEffect);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(
            (std::vector<int32_t>{sent[0].mPosition, sent[0].mTypeReference, sent[0].mInstanceID}),
            target.mFields);
    }
    DeliverControl(mRack, PC::eTargetEffect, 7, 0, 71, 9);
    EXPECT_EQ(mListener.mTargetValues, (std::vector<int32_t>{9}));

    mRack.SetControlSurfaceType(3);
    mRack.SetControlSurfaceType(3);
    std::vector<Sent> surface = mRack.Take(PC::eControlSurfaceType);
    ASSERT_EQ(surface.size(), 1u);
    EXPECT_EQ(surface[0].mParameter, 3);

    // The host reports its window hidden while the console wants it shown: asked again.
    ASSERT_TRUE(mRack.ShowPaliskWindow(true));
    DeliverStatus(mRack, IPC_MessageClass_HostStatus::eShowWindow, 0);
    int32_t showRequests = 0;
    for (const Sent& sent : mRack.mSent)
        showRequests += sent.mClass == eMessageClass_HostStatus;
    EXPECT_EQ(showRequests, 2);
}

// A slot has the plug-in window while the host reports its window shown with that slot's plug-in
// in it: what the console wished for counts only once the host confirms it.
TEST_F(FX_RackTest, ASlotHasThePlugInWindowOnlyWhileTheHostShowsItsPlugIn)
{
    StartHost();
    Build(7, 71);
    ASSERT_TRUE(mRack.SetFocusedEffect(7));
    mRack.ShowPaliskWindow(true);
    EXPECT_FALSE(mRack.HasPlugInWindow(7)) << "not confirmed";
    DeliverControl(mRack, PC::eShowUI, 7, 0, 71, 0);
    DeliverStatus(mRack, IPC_MessageClass_HostStatus::eShowWindow, 1);
    for (int32_t slot : {7, 6, 0, 101})
        EXPECT_EQ(mRack.HasPlugInWindow(slot), slot == 7) << slot;
    DeliverControl(mRack, PC::eShowUI, -1, -1, -1, 0);
    EXPECT_FALSE(mRack.HasPlugInWindow(7)) << "the host shows no plug-in";
    DeliverControl(mRack, PC::eShowUI, 7, 0, 71, 0);
    DeliverStatus(mRack, IPC_MessageClass_HostStatus::eShowWindow, 0);
    EXPECT_FALSE(mRack.HasPlugInWindow(7)) << "the host hid its window";
    DeliverStatus(mRack, IPC_MessageClass_HostStatus::eShowWindow, 1);
    DeliverStatus(mRack, IPC_MessageClass_HostStatus::eStarted, 0x7FFFFFF0);
    EXPECT_FALSE(mRack.HasPlugInWindow(7)) << "a restarted host shows nothing";
}

TEST_F(FX_RackTest, AStrayReplyLeavesARunningPlugInItsPorts)
{
    StartHost();
    Build(5, 55);
    struct Stray
    {
        int32_t mID;
        int32_t mStatus;
    };
    for (const Stray& stray : {Stray{PC::eDelete, eIPC_PIControlStatus_Success},
                               Stray{PC::eInstantiate, eIPC_PIControlStatus_NotEnoughDSP}})
    {
        DeliverControl(mRack, stray.mID, 5, 0, 55, 0, stray.mStatus);
        EXPECT_EQ(mRack.GetInputPort(5, 1), 101) << stray.mID;
        EXPECT_EQ(mRack.GetNumberFreeInputPorts(), 6) << stray.mID;
        EXPECT_EQ(mRack.GetNumberFreeOutputPorts(), 6) << stray.mID;
    }
}

TEST_F(FX_RackTest, TheHostsServiceMessagesEndTheProgramOrOpenTheTerminal)
{
    int terminations = 0;
    mRack.SetTerminateHandler([&terminations] { ++terminations; });
    for (int32_t id :
         {IPC_MessageClass_Service::eTerminate, IPC_MessageClass_Service::eTerminateToo})
    {
        auto message = std::make_unique<IPC_MessageClass_Service>(id);
        Deliver(mRack, *message);
    }
    EXPECT_EQ(terminations, 2);

    const bool traced = Cmn_Log::TraceInTerminal;
    KtLog::Mark mark;
    auto newConsole =
        std::make_unique<IPC_MessageClass_Service>(IPC_MessageClass_Service::eNewConsole);
    Deliver(mRack, *newConsole);
    EXPECT_TRUE(Cmn_Log::TraceInTerminal);
    Cmn_Log::TraceInTerminal = traced;
    EXPECT_EQ(KtLog::Count(mark.Since(), "New console window."), 1u);
    EXPECT_EQ(terminations, 2);
}
} // namespace

// A host status names its process by id, but anyone may write to the host's pipe: a switched-off
// rack that hears "started" kills the host it names, so an id that is not the host's is refused
// and the process it names lives on.
TEST_F(FX_RackTest, AStartedStatusNamingAnotherProcessKillsNothing)
{
    Kt::Child bystander("/bin/sleep", {"600"});
    const KtLog::Mark mark;
    mRack.SetRackOn(false);
    DeliverStatus(mRack, IPC_MessageClass_HostStatus::eStarted, bystander.Pid());
    EXPECT_TRUE(bystander.Running());
    EXPECT_NE(mark.Since().find("which is not \"Kestro Process Palisk\": refused"),
              std::string::npos);
}
