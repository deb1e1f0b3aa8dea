// The master section's, the channel-control encoders' and the surface hardware's set-value
// behaviours on a console as the start-up installs them: modes the bus configuration has no buses
// for are refused (the GUI told where the surface would be), a control type binds one encoder, and
// the power supplies' status follows the hardware monitor's texts.
#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include <gmock/gmock.h>

#include <utility>

namespace
{
using testing::ElementsAre;

constexpr int32_t kUnbound = -1000;

class DM_SurfaceSettingBehaviours : public Kt::InstalledConsole
{
protected:
    void BusMode(int32_t inMode)
    {
        Configure([&](CME_ConfigDescriptor& outConfiguration)
                  { outConfiguration.mBusConfigMode = inMode; });
    }
    DM_Property<EExtIntControlType>& Action(int32_t inIndex)
    {
        return mConsole->mExtIntControlTypes[inIndex];
    }
    std::vector<int32_t> Actions()
    {
        std::vector<int32_t> actions;
        for (const auto& action : mConsole->mExtIntControlTypes)
            actions.push_back(action.GetValue());
        return actions;
    }
    static EExtIntControlType Type(int32_t inType)
    {
        return static_cast<EExtIntControlType>(inType);
    }
};

// Each master-section mode against the bus configurations: (mode property, bus mode, requested
// mode) against whether it is stored.
TEST_F(DM_SurfaceSettingBehaviours, MasterModesNeedTheBusesTheyShow)
{
    DM_ServerConsole& c = *mConsole;
    struct Row
    {
        const char* mProperty;
        DM_Property<int32_t>* mMode;
        int32_t mBusMode;
        int32_t mRequested;
        bool mStored;
    };
    const Row rows[] = {
        {"top", &c.mMasterStripTopMode, 0, 1, false},
        {"top", &c.mMasterStripTopMode, 1, 1, true},
        {"top", &c.mMasterStripTopMode, 0, 4, true},
        {"top", &c.mMasterStripTopMode, 2, 4, false},
        {"top", &c.mMasterStripTopMode, 0, 2, true},
        {"bottom", &c.mMasterStripBottomMode, 0, 1, false},
        {"bottom", &c.mMasterStripBottomMode, 1, 1, true},
        {"bottom", &c.mMasterStripBottomMode, 0, 3, true},
        {"meter", &c.mMasterMeterMode, 0, 2, false},
        {"meter", &c.mMasterMeterMode, 2, 2, true},
        {"meter", &c.mMasterMeterMode, 0, 1, true},
    };
    for (const Row& row : rows)
    {
        BusMode(row.mBusMode);
        row.mMode->SetValue(0);
        EXPECT_EQ(row.mMode->RequestSetValue(row.mRequested), row.mStored)
            << row.mProperty << " " << row.mBusMode << " " << row.mRequested;
        EXPECT_EQ(row.mMode->GetValue(), row.mStored ? row.mRequested : 0) << row.mProperty;
    }
    // Only the bottom mode tells the GUI why.
    EXPECT_THAT(GUITexts(), ElementsAre("Aux 9-16 not supported in this Bus Configuration."));
}

// What follows a stored mode: the top mode and the dynamics access ask for the surface's plug-in
// mapping, the bottom mode's flags follow it.
TEST_F(DM_SurfaceSettingBehaviours, StoredModesAskForTheirFollowUps)
{
    DM_ServerConsole& c = *mConsole;
    c.ClearAvailabilityUpdate();
    EXPECT_TRUE(c.mMasterStripTopMode.RequestSetValue(cDM_MasterTopModeInserts));
    EXPECT_TRUE(c.GetAvailabilityRequest().mPending);
    EXPECT_TRUE(c.GetAvailabilityRequest().mParts[0]);
    c.ClearAvailabilityUpdate();
    EXPECT_FALSE(c.mMasterStripTopMode.RequestSetValue(cDM_MasterTopModeInserts));
    EXPECT_FALSE(c.GetAvailabilityRequest().mPending);
    EXPECT_TRUE(c.mACSDynamicsAccess.RequestSetValue(c.mACSDynamicsAccess.GetValue() + 1));
    EXPECT_TRUE(c.GetAvailabilityRequest().mParts[2]);
    EXPECT_EQ(c.GetAvailabilityRequest().mReasonMask, 0);

    // Bottom mode 3 (matrixes) lights the matrixes' flag alone.
    EXPECT_TRUE(c.mMasterStripBottomMode.RequestSetValue(3));
    for (int32_t flag = 0; flag < cDM_BottomModeFlagCount; ++flag)
        EXPECT_EQ(DM_BottomModeFlag(c, flag).GetValue(), flag == 3) << flag;
}

// A control type goes to one encoder: taking it releases it elsewhere, the index of the encoder
// being bound included (which goes back to its default); types 70-81 stand for 47 .. 69.
TEST_F(DM_SurfaceSettingBehaviours, AControlTypeIsBoundToOneEncoderAtMost)
{
    DM_ServerConsole& c = *mConsole;
    for (auto& action : c.mExtIntControlTypes)
        action.SetValue(Type(kUnbound));
    Action(0).SetValue(Type(57));
    Action(6).SetValue(Type(12));

    EXPECT_TRUE(Action(3).RequestSetValue(Type(75)));
    EXPECT_EQ(Actions(), (std::vector<int32_t>{kUnbound, kUnbound, kUnbound, 57, kUnbound, kUnbound,
                                               12, kUnbound}));
    EXPECT_TRUE(Action(1).RequestSetValue(Type(70)));
    EXPECT_TRUE(Action(2).RequestSetValue(Type(81)));
    EXPECT_EQ(Action(1).GetValue(), 47);
    EXPECT_EQ(Action(2).GetValue(), 69);
    // A type outside the second set stays as asked.
    EXPECT_TRUE(Action(5).RequestSetValue(Type(69)));
    EXPECT_EQ(Action(2).GetValue(), kUnbound);

    // The encoder index after the actions holds 5: binding type 5 releases it to its default.
    c.mChannelControlTarget.SetValue(5);
    EXPECT_TRUE(Action(7).RequestSetValue(Type(5)));
    EXPECT_EQ(c.mChannelControlTarget.GetValue(), 0);
    // Unbinding releases nothing.
    c.mChannelControlTarget.SetValue(7);
    EXPECT_TRUE(Action(7).RequestSetValue(Type(kUnbound)));
    EXPECT_EQ(Action(6).GetValue(), 12);
    EXPECT_EQ(c.mChannelControlTarget.GetValue(), 7);
}

// Clearing every assignment waits for the user: a request of 1 opens the confirmation and
// clears nothing yet; other values change nothing; the command keeps no value.
TEST_F(DM_SurfaceSettingBehaviours, ClearingAllAssignmentsAsksTheUserFirst)
{
    DM_ServerConsole& c = *mConsole;
    Action(2).SetValue(Type(12));
    DM_AlertControlProperty& confirmation = DM_ClearChannelControlAlert(c);
    EXPECT_FALSE(DM_ClearAllChannelControlCommand(c).RequestSetValue(2));
    EXPECT_EQ(confirmation.GetValue(), eAlertControl_Close);
    EXPECT_TRUE(DM_ClearAllChannelControlCommand(c).RequestSetValue(1));
    EXPECT_EQ(confirmation.GetValue(), eAlertControl_Open);
    EXPECT_EQ(Action(2).GetValue(), 12);
    EXPECT_EQ(DM_ClearAllChannelControlCommand(c).GetValue(), 0);
}

// The hardware monitor tells a supply's state as a text of its number and whether it is fine:
// a supply that fails sets its bit, one that is fine again clears it.
TEST_F(DM_SurfaceSettingBehaviours, APowerSupplyTextSetsOrClearsItsBit)
{
    DM_FOHPSUStatusProperty& status = mConsole->mFOHPSUStatus[1];
    const auto report = [&](int32_t inSupply, bool inFine)
    {
        Cmn_String text;
        text.Push(inSupply);
        text.Push(inFine);
        status.SendTextMessage(text, kClientMask_DataModel);
    };
    report(2, false);
    EXPECT_EQ(status.GetValue().mValue, 4u);
    report(34, false); // the supply's number is taken modulo 32
    EXPECT_EQ(status.GetValue().mValue, 4u);
    report(2, true);
    EXPECT_EQ(status.GetValue().mValue, 0u);
    report(31, false);
    EXPECT_EQ(status.GetValue().mValue, 0x80000000u);
    EXPECT_EQ(mConsole->mFOHPSUStatus[0].GetValue().mValue, 0u);

    // A text it cannot read is not its own: it goes on to the property's value-changed
    // behaviours, and the status stays.
    std::vector<std::string> passedOn;
    struct Kt_TextTaker : DM_ValueChangedBehavior<DM_FOHPSUStatus>
    {
        explicit Kt_TextTaker(std::vector<std::string>& outTexts) : mTexts(outTexts) {}
        void OnValueChanged(DM_Property<DM_FOHPSUStatus>*, const DM_FOHPSUStatus*) override {}
        void OnText(const Cmn_String& inText) override { mTexts.push_back(inText.c_str()); }
        std::vector<std::string>& mTexts;
    };
    status.AddValueChangedBehavior(new Kt_TextTaker(passedOn));
    status.SendTextMessage(Cmn_String("fine"), kClientMask_DataModel);
    EXPECT_THAT(passedOn, ElementsAre("fine"));
    EXPECT_EQ(status.GetValue().mValue, 0x80000000u);
    // A request is stored as asked.
    EXPECT_TRUE(status.RequestSetValue(DM_FOHPSUStatus{6}));
    EXPECT_EQ(status.GetValue().mValue, 6u);
}

// The stand-alone editor has an AE unit only on hardware that can have one: every rack type
// can; a hardware environment naming no known rack cannot.
TEST_F(DM_SurfaceSettingBehaviours, TheAEUnitNeedsHardwareThatCanHaveOne)
{
    DM_ServerConsole& c = *mConsole;
    for (const auto& [rackType, possible] :
         {std::pair{0, true}, std::pair{1, true}, std::pair{2, true}, std::pair{5, false}})
    {
        CME_HWEnvironment hardware = c.mCurrentHWEnvironment.GetValue();
        hardware.mMainRackType = rackType;
        c.mCurrentHWEnvironment.SetValue(hardware);
        c.mFOHAEPresent.SetValue(false);
        EXPECT_EQ(c.mFOHAEPresent.RequestSetValue(true), possible) << rackType;
        EXPECT_EQ(c.mFOHAEPresent.GetValue(), possible) << rackType;
        c.mFOHAEPresent.SetValue(true);
        EXPECT_TRUE(c.mFOHAEPresent.RequestSetValue(false)) << rackType;
    }
    EXPECT_THAT(TakeReports(), testing::HasSubstr("mMainRackType <= eFOHRackType_LastChoice"));
}
} // namespace
