// A rack slot's effect type, patch and side chain, the rack columns' names and the rack's editor
// (the effect it displays, its window and its commands), on a console as the start-up installs
// its behaviours: a type reaches the rack only where the patch carries it, a patch frees what it
// takes and releases what it leaves, and the strip settings that mirror it follow; the editor's
// requests reach the rack.
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include "Mixcore/FXMgr/FX_Mgr.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"
#include "tests/Mixcore/FXMgr/Kt_EffectTypeMessages.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>

namespace
{
using testing::HasSubstr;

class DM_RackSlotBehaviours : public Kt::InstalledConsole
{
protected:
    void TearDown() override
    {
        gFXRack = nullptr;
        gFXMgr = nullptr;
        Kt::InstalledConsole::TearDown();
    }
    DM_Property<DM_EffectPatch>& Patch(int32_t inSlot)
    {
        return mConsole->mRackSlots[inSlot - 1].mEffectPatch;
    }
    static DM_EffectPatch Insert(DM_StripType inStrip, int32_t inInsert)
    {
        DM_EffectPatch patch;
        patch.InitAsInsert(inStrip, inInsert);
        return patch;
    }
    static DM_EffectPatch Feed(DM_StripType inFrom, DM_StripType inTo)
    {
        DM_EffectPatch patch;
        patch.InitAsStripOutput(inFrom, inTo, true);
        return patch;
    }
    DM_FXReturnInputStrip& FXReturn(int32_t inIndex)
    {
        return mConsole->mStrips.mFXReturnStrips[inIndex];
    }
};

// Slot 4 patched as insert 1 of channel 9 while slot 2 had it: slot 2 keeps its strip but no
// insert, the insert reads 4, and the delays are worked out again on the next tick. Unpatching
// empties the insert; the same patch again changes nothing.
TEST_F(DM_RackSlotBehaviours, APatchedInsertMovesThePlugInThatHadIt)
{
    const DM_StripType channel9 = Channel(8).GetStripType();
    ASSERT_TRUE(Patch(2).RequestSetValue(Insert(channel9, 0)));
    ASSERT_EQ(Channel(8).mSWInsert[0].GetValue(), 2);
    gStripLatencyDirty = false;
    gDelayCompDirty = false;
    EXPECT_TRUE(Patch(4).RequestSetValue(Insert(channel9, 0)));
    EXPECT_EQ(Patch(2).GetValue(), Insert(channel9, -1));
    EXPECT_EQ(Channel(8).mSWInsert[0].GetValue(), 4);
    EXPECT_TRUE(gStripLatencyDirty && gDelayCompDirty);
    EXPECT_FALSE(Patch(4).RequestSetValue(Insert(channel9, 0)));

    EXPECT_TRUE(Patch(4).RequestSetValue(DM_EffectPatch()));
    EXPECT_EQ(Channel(8).mSWInsert[0].GetValue(), 0);
    EXPECT_EQ(TakeReports(), "");
}

// Slot 6 patched to feed FX return 3 while slot 8 fed it: slot 8 keeps its input but feeds no
// strip, the FX return's source reads 6 and its last accessed insert 0.
TEST_F(DM_RackSlotBehaviours, APatchedFeedTakesTheStripFromThePlugInThatFedIt)
{
    const DM_StripType fxReturn3 = FXReturn(2).GetStripType();
    const DM_StripType aux1 = Aux(0).GetStripType();
    ASSERT_TRUE(Patch(8).RequestSetValue(Feed(Channel(0).GetStripType(), fxReturn3)));
    ASSERT_EQ(FXReturn(2).mFXInputSourceRackPos.GetValue(), 8);
    EXPECT_TRUE(Patch(6).RequestSetValue(Feed(aux1, fxReturn3)));
    EXPECT_EQ(Patch(8).GetValue(), Feed(Channel(0).GetStripType(), DM_StripType()));
    EXPECT_EQ(FXReturn(2).mFXInputSourceRackPos.GetValue(), 6);
    EXPECT_EQ(FXReturn(2).mSWInsertLastAccessed.GetValue(), 0);

    // A feed into an output strip is reported and feeds nothing.
    EXPECT_TRUE(Patch(9).RequestSetValue(Feed(Channel(0).GetStripType(), aux1)));
    EXPECT_THAT(TakeReports(), HasSubstr("stripType.IsAnInput()"));
}

// Outside configuration mode a side chain may change its source but not come or go.
TEST_F(DM_RackSlotBehaviours, ASideChainComesAndGoesOnlyInConfigurationMode)
{
    DM_Property<DM_ExternalSource>& sideChain = mConsole->mRackSlots[10].mExternalSource;
    DM_ExternalSource first, second;
    first.InitFromStrip(Channel(1).GetStripType().mValue, true, 0);
    second.InitFromStrip(Channel(2).GetStripType().mValue, true, 0);
    EXPECT_FALSE(sideChain.RequestSetValue(first));
    EXPECT_THAT(TakeReports(), HasSubstr("inNewValue.IsNone() == oldValue.IsNone()"));
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    EXPECT_TRUE(sideChain.RequestSetValue(first));
    DM_ConfigModeSwitch(*mConsole).SetValue(false);
    EXPECT_TRUE(sideChain.RequestSetValue(second));
    EXPECT_EQ(sideChain.GetValue(), second);
    EXPECT_FALSE(sideChain.RequestSetValue(DM_ExternalSource()));
    EXPECT_EQ(sideChain.GetValue(), second);
}

// The user switch changes only in configuration mode, told to the rack first; the in-circuit state
// is the rack's to report, but a preview edits it offline.
TEST_F(DM_RackSlotBehaviours, TheUserSwitchAndTheBypassGoToTheRack)
{
    Kt_FakeRack rack;
    gFXRack = &rack;
    DM_RackSlot& slot = mConsole->mRackSlots[14];
    const bool active = slot.mUserActive.GetValue();
    EXPECT_FALSE(slot.mUserActive.RequestSetValue(!active));
    EXPECT_EQ(slot.mUserActive.GetValue(), active);
    EXPECT_TRUE(rack.mActive.empty());
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    EXPECT_TRUE(slot.mUserActive.RequestSetValue(!active));
    EXPECT_EQ(slot.mUserActive.GetValue(), !active);
    EXPECT_EQ(rack.mActive.at(15), !active);

    const bool inCircuit = slot.mInCircuit.GetValue();
    EXPECT_FALSE(slot.mInCircuit.RequestSetValue(!inCircuit));
    EXPECT_EQ(slot.mInCircuit.GetValue(), inCircuit);
    EXPECT_EQ(rack.mBypassed.at(15), inCircuit);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    rack.mBypassed.clear();
    EXPECT_FALSE(slot.mInCircuit.RequestSetValue(!inCircuit));
    EXPECT_EQ(slot.mInCircuit.GetValue(), !inCircuit);
    EXPECT_TRUE(rack.mBypassed.empty());
}

// The effect being displayed, from slot 3 (which holds an effect): what is stored, what the console
// remembers, whether the flag after it says the slot holds an effect, which editor the rack shows
// and what is reported. Slots out of range, slots the hardware lacks and any slot while a preview
// is shown display none.
TEST_F(DM_RackSlotBehaviours, TheEffectBeingDisplayedIsASlotTheHardwareOffers)
{
    struct Case
    {
        const char* mName;
        int32_t mRequest;
        EFOHRackType mRackType;
        bool mPreview;
        bool mWithRack;
        bool mStoreResult;
        int32_t mStored;
        int32_t mRemembered;
        bool mExists;
        std::vector<int32_t> mEditors;
        const char* mReport;
    };
    constexpr EFOHRackType kFOH = eFOHRackType_FOHRack;
    constexpr EFOHRackType kTN48 = eFOHRackType_TN48; // ten usable slots in each rack of 25
    const Case cases[] = {
        {"a slot with an effect", 7, kFOH, false, true, true, 7, 7, true, {7}, ""},
        {"an empty slot", 8, kFOH, false, true, true, 8, 8, false, {8}, ""},
        {"the same slot again", 3, kFOH, false, true, false, 3, 3, true, {3}, ""},
        {"none", 0, kFOH, false, true, true, 0, 0, false, {0}, ""},
        {"past the last slot",
         101,
         kFOH,
         false,
         true,
         true,
         0,
         0,
         false,
         {0},
         "value >= 0 && value <= cMaxNumberRackEffects"},
        {"below none",
         -1,
         kFOH,
         false,
         true,
         true,
         0,
         0,
         false,
         {0},
         "value >= 0 && value <= cMaxNumberRackEffects"},
        {"a slot the hardware lacks",
         11,
         kTN48,
         false,
         true,
         true,
         0,
         0,
         false,
         {0},
         "gConsole->mCurrentHWEnvironment().IsNthRackSlotAvailable(value)"},
        {"a second rack's first slot", 26, kTN48, false, true, true, 26, 26, true, {26}, ""},
        {"while a preview is shown", 7, kFOH, true, true, true, 0, 7, false, {0}, ""},
        {"without a rack", 7, kFOH, false, false, true, 7, 7, false, {}, "gFXRack"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        Kt_FakeRack rack;
        for (int32_t slot : {3, 7, 26})
            rack.mTypes[slot] = FX_EffectTypeID{1, 2, 3};
        CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
        environment.mMainRackType = test.mRackType;
        mConsole->mCurrentHWEnvironment.SetValue(environment);
        mConsole->mSelectedRackSlot.SetValue(3);
        DM_DisplayedEffectExists(*mConsole).SetValue(true);
        DM_PropertyBase::SetPreviewMode(test.mPreview ? ePreviewMode_Preview : ePreviewMode_Off,
                                        test.mPreview);
        gFXRack = test.mWithRack ? &rack : nullptr;
        TakeReports();

        EXPECT_EQ(mConsole->mSelectedRackSlot.RequestSetValue(test.mRequest), test.mStoreResult);
        gFXRack = nullptr;
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
        EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), test.mStored);
        EXPECT_EQ(mConsole->mEffectBeingDisplayed, test.mRemembered);
        EXPECT_EQ(DM_DisplayedEffectExists(*mConsole).GetValue(), test.mExists);
        EXPECT_EQ(rack.mEditors, test.mEditors);
        const std::string reports = TakeReports();
        if (*test.mReport == '\0')
            EXPECT_EQ(reports, "");
        else
            EXPECT_THAT(reports, HasSubstr(std::string("'") + test.mReport + "' failed"));
    }
}

// Entering a preview hides the displayed plug-in from the rack; leaving it shows that plug-in
// again, though nothing asked for it meanwhile.
TEST_F(DM_RackSlotBehaviours, APreviewHidesTheDisplayedPlugInAndItsEndShowsItAgain)
{
    Kt_FakeRack rack;
    rack.mTypes[7] = FX_EffectTypeID{1, 2, 3};
    gFXRack = &rack;
    ASSERT_TRUE(mConsole->mSelectedRackSlot.RequestSetValue(7));
    rack.mEditors.clear();

    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    EXPECT_EQ(rack.mEditors, std::vector<int32_t>{0});
    EXPECT_FALSE(DM_DisplayedEffectExists(*mConsole).GetValue());
    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Off));
    EXPECT_EQ(rack.mEditors, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 7);
    EXPECT_TRUE(DM_DisplayedEffectExists(*mConsole).GetValue());
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_RackSlotBehaviours, AnEmptyRackColumnNameIsTheColumnsDefaultName)
{
    DM_Property<DM_Name<31>>& name = mConsole->mRackColumnNames[2];
    EXPECT_TRUE(name.RequestSetValue(DM_Name<31>("Reverbs")));
    EXPECT_TRUE(name.RequestSetValue(DM_Name<31>()));
    EXPECT_EQ(name.GetValue(), DM_Name<31>("Rack 3"));
}

// The displayed effect's settings copied, then pasted onto another displayed effect (with the
// second variant for command 2); nothing is copied from an empty slot, and nothing happens while
// no effect is displayed. The plug-in window goes to the rack.
TEST_F(DM_RackSlotBehaviours, TheEditorsCommandsReachTheRack)
{
    Kt_FakeRack rack;
    gFXRack = &rack;
    FX_EffectSetting setting;
    const uint8_t bytes[32] = {1, 2, 3};
    ASSERT_TRUE(setting.SetData(bytes, sizeof bytes));
    rack.mSettings[3].reset(setting.Clone());
    DM_Property<EEffectSettingCommand>& command = mConsole->mEffectSettingCommand;
    const auto ask = [&](int32_t inCommand)
    {
        return command.RequestSetValue(static_cast<EEffectSettingCommand>(inCommand));
    };

    EXPECT_FALSE(ask(0));
    mConsole->mSelectedRackSlot.SetValue(3);
    EXPECT_TRUE(ask(0));
    mConsole->mSelectedRackSlot.SetValue(9);
    EXPECT_TRUE(ask(1));
    ASSERT_EQ(rack.mSettings.count(9), 1u);
    EXPECT_EQ(rack.mSettings[9]->GetDataSize(), setting.GetDataSize());
    // An empty slot copies nothing: nothing more to paste.
    mConsole->mSelectedRackSlot.SetValue(11);
    EXPECT_TRUE(ask(0));
    mConsole->mSelectedRackSlot.SetValue(12);
    EXPECT_TRUE(ask(2));
    EXPECT_EQ(rack.mSettings.count(12), 0u);

    rack.mPlugInWindowShown = false;
    EXPECT_TRUE(DM_RackPlugInWindowIsShowing(*mConsole).RequestSetValue(true));
    EXPECT_TRUE(rack.mPlugInWindowShown);
    gFXRack = nullptr;
    EXPECT_TRUE(DM_RackPlugInWindowIsShowing(*mConsole).RequestSetValue(false));
    EXPECT_THAT(TakeReports(), HasSubstr("gFXRack"));
}
} // namespace

namespace
{
// A slot's effect type reaches the rack only in configuration mode, by its identity, and never
// stores itself: the rack reports it back. A type the slot's patch cannot carry is refused; a type
// without side chain loses the slot's; none unpatches the slot; a number outside the catalogue is
// reported and empties the slot.
TEST_F(DM_RackSlotBehaviours, AnEffectTypeReachesTheRackInConfigurationModeWhenThePatchCarriesIt)
{
    FX_Mgr catalogue;
    catalogue.DeclareEffectType(KtFX::Declaration(0, "Plate", KtFX::Code("Plat")));
    IPC_MessageClass_EffectType mono = KtFX::Declaration(1, "Gate", KtFX::Code("Gate"));
    mono.mNumberInputs = mono.mNumberOutputs = 1;
    mono.mSupportsSideChain = 0;
    mono.SetChecksum();
    catalogue.DeclareEffectType(mono);
    gFXMgr = &catalogue;
    Kt_FakeRack rack;
    gFXRack = &rack;
    DM_RackSlot& slot = mConsole->mRackSlots[2];

    EXPECT_FALSE(slot.mEffectType.RequestSetValue(2));
    EXPECT_TRUE(rack.mTypes.empty());

    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    ASSERT_TRUE(Patch(3).RequestSetValue(Insert(Channel(8).GetStripType(), 0)));
    DM_ExternalSource source;
    source.InitFromStrip(Channel(1).GetStripType().mValue, true, 0);
    slot.mExternalSource.SetValue(source);
    EXPECT_FALSE(slot.mEffectType.RequestSetValue(1));
    EXPECT_THAT(TakeReports(), HasSubstr("curPatch.PlugInIsCompatible("));
    EXPECT_TRUE(rack.mTypes.empty());
    EXPECT_EQ(slot.mExternalSource.GetValue(), source);

    EXPECT_FALSE(slot.mEffectType.RequestSetValue(2));
    EXPECT_EQ(rack.mTypes[3],
              (FX_EffectTypeID{KtFX::Code("Kstr"), KtFX::Code("Verb"), KtFX::Code("Gate")}));
    EXPECT_TRUE(slot.mExternalSource.GetValue().IsNone());
    EXPECT_EQ(slot.mEffectType.GetValue(), 0);
    EXPECT_EQ(Patch(3).GetValue(), Insert(Channel(8).GetStripType(), 0));

    EXPECT_FALSE(slot.mEffectType.RequestSetValue(3));
    EXPECT_THAT(TakeReports(), HasSubstr("inNewValue <= gFXMgr->GetNumberEffectTypes()"));
    EXPECT_EQ(rack.mTypes[3], FX_EffectTypeID{});
    EXPECT_EQ(Patch(3).GetValue(), DM_EffectPatch());
    EXPECT_EQ(Channel(8).mSWInsert[0].GetValue(), 0);
}

// The history copies hold the settings of the plug-ins there were: another plug-in in a slot that
// held one, or a type its patch cannot carry, forgets them all; a first plug-in, or the same one
// again, keeps them.
TEST_F(DM_RackSlotBehaviours, AnotherPlugInInASlotForgetsTheHistoryCopies)
{
    FX_Mgr catalogue;
    catalogue.DeclareEffectType(KtFX::Declaration(0, "Plate", KtFX::Code("Plat")));
    IPC_MessageClass_EffectType mono = KtFX::Declaration(1, "Gate", KtFX::Code("Gate"));
    mono.mNumberInputs = mono.mNumberOutputs = 1;
    mono.SetChecksum();
    catalogue.DeclareEffectType(mono);
    gFXMgr = &catalogue;
    Kt_FakeRack rack;
    gFXRack = &rack;
    DM_Property<int32_t>& type = mConsole->mRackSlots[2].mEffectType;
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    ASSERT_TRUE(Patch(3).RequestSetValue(Insert(Channel(8).GetStripType(), 0)));
    const std::string copy = Kt::HomeFolder() + "/rack history copy.kro";
    std::ofstream(copy) << "copy";
    const auto remember = [&]
    {
        DM_SaveParameters parameters;
        parameters.mHistoryCopyPath = copy.c_str();
        parameters.mLoadFlags = eLoadFlag_SnapshotableState;
        mConsole->BackgroundSaveCompleted(parameters);
    };

    remember();
    EXPECT_FALSE(type.RequestSetValue(1));
    EXPECT_THAT(TakeReports(), HasSubstr("curPatch.PlugInIsCompatible("));
    EXPECT_THAT(mConsole->GetHistoryList(), testing::IsEmpty());

    remember();
    for (int32_t again = 0; again < 2; ++again)
    {
        EXPECT_FALSE(type.RequestSetValue(2));
        EXPECT_EQ(mConsole->GetHistoryList().size(), 1u);
    }
    EXPECT_FALSE(type.RequestSetValue(0));
    EXPECT_THAT(mConsole->GetHistoryList(), testing::IsEmpty());
}
} // namespace
