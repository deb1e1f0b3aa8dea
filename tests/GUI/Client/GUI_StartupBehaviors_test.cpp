// The start-up's page behaviours on a console of the test's own, installed as the start-up
// installs them: which hook of the page on screen (or of every page) a change calls, and the
// footer text of a graphic EQ's controls.
#include "GUI/Client/GUI_StartupBehaviors.h"

#include "GUI/Client/GUI_DMBehaviors.h"
#include "GUI/Client/GUI_PageHooks.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Kt_HookPage.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Each test starts from a console with the start-up behaviours installed and one recording page on
// screen. It changes properties and compares the hook calls recorded as text by the page, the
// footer or the shell. Take() also empties the record, so a check sees just what was recorded
// since the previous one. Tests that need further behaviours install them on top of these.
class GUI_StartupBehaviorsTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because mConsole is used right after it. The page goes on
        // screen last, which keeps hook calls made during the installation out of the record that
        // a test compares.
        Kt::ConsoleInBlock::SetUp();
        GUI_InstallStartupBehaviors(*mConsole);
        mShell.pageOnScreen = &mPage;
    }
    // inA and inB must differ. The property then receives a value it does not hold yet, whatever
    // its default: with 1 and 2, a property holding 1 gets 2, and one holding 0 or 2 gets 1.
    // Setting the current value again would be no change to test.
    template <class T> void Toggle(DM_Property<T>& inProperty, const T& inA, const T& inB)
    {
        inProperty.SetValue(inProperty.GetValue() == inA ? inB : inA);
    }

    KtGUI::FakeShell mShell;
    KtGUI::HookPage mPage;
};
} // namespace

TEST_F(GUI_StartupBehaviorsTest, ChangesCallTheHookOfThePageOnScreenWithTheirNumbers)
{
    // The slot is reported by its zero-based index 9, whereas the graphic EQ at index 23 below is
    // reported as 24.
    DM_RackSlot& slot = mConsole->mRackSlots[9];
    Toggle(slot.mUserActive, true, false);
    Toggle(slot.mInCircuit, true, false);
    Toggle(slot.mEffectType, 1, 2);
    DM_ExternalSource other;
    // Picks a raw value that differs from the present one: 0 if the source is cleared, otherwise
    // cleared.
    const bool cleared = slot.mExternalSource.GetValue().GetRaw() == DM_ExternalSource::cCleared;
    other.SetFromRaw(cleared ? 0 : DM_ExternalSource::cCleared, false);
    slot.mExternalSource.SetValue(other);
    Toggle(Aux(2).mSWInsert[3], 5, 6);
    Toggle(mConsole->m31BandEQs[23].mInCircuit, true, false);
    Toggle(mConsole->mSurfaceGatePage.mTargetPage, DM_TargetEffectPage{1}, DM_TargetEffectPage{2});
    // Seven changes give seven calls, in the order they were made. Three slot properties share one
    // hook, so its text does not tell which of them changed. The insert's expected text is built
    // after the change and therefore holds the new value.
    EXPECT_THAT(mPage.Take(),
                ElementsAre("OnRackSlotChanged 9", "OnRackSlotChanged 9", "OnRackSlotChanged 9",
                            "OnRackSideChainChanged 9",
                            "OnStripInsertChanged " + std::to_string(Aux(2).GetStripType().mValue) +
                                " " + std::to_string(Aux(2).mSWInsert[3].GetValue()),
                            "OnGEQSwitchChanged 24", "OnTargetEffectPageChanged 4"));

    // Without a page on screen nothing is called, and nothing is reported.
    mShell.pageOnScreen = nullptr;
    Toggle(slot.mUserActive, true, false);
    EXPECT_THAT(mPage.Take(), IsEmpty());
}

TEST_F(GUI_StartupBehaviorsTest, StripsStageInputsAndConsoleMembersCallTheirHooksWithTheirNumbers)
{
    DM_MatrixMasterStrip& matrix = mConsole->mStrips.mMatrixStrips[3];
    DM_ZKMasterStrip& zk = mConsole->mStrips.mZKStrips[7];
    DM_ExternalSource source;
    source.SetFromRaw(DM_ExternalSource::cCleared, false);
    // Pairs one change with the single hook text it must produce. The lambdas run later, in the
    // loop, and capture the locals above by reference, so those must outlive the table.
    struct Row
    {
        std::function<void()> mChange;
        std::string mHook;
    };
    // The reported number is not always the index. Pad 95 gives 96, AES pair 0 gives 2, and ADAT
    // index 11 gives 96, while option switch 20 stays 20. For the sends, the text holds 1 for the
    // matrix strip or 0 for the ZK strip, then the strip index, the send index and the new source.
    const Row rows[] = {
        // Sources above the defaults of the twelve sends.
        {[&] { matrix.mSends[11].mSource.SetValue(30); }, "OnMixInputChanged 1 3 11 30"},
        {[&] { zk.mSends[0].mSource.SetValue(31); }, "OnMixInputChanged 0 7 0 31"},
        {[&]
         {
             DM_ExternalSource other;
             other.SetFromRaw(0, false);
             Toggle(Channel(5).mExpGate.mSidechain.mKeySource, source, other);
         },
         "OnStripExternalSourceChanged " + std::to_string(Channel(5).GetStripType().mValue)},
        {[&] { Toggle<bool>(mConsole->mPads[95], true, false); }, "OnInputSwitchChanged 0 96"},
        {[&] { Toggle<bool>(mConsole->mPhantomPowers[0], true, false); },
         "OnInputSwitchChanged 1 1"},
        {[&] { Toggle<bool>(mConsole->mAESPairSRCDefeat[0], true, false); },
         "OnInputSwitchChanged 2 2"},
        {[&] { Toggle<bool>(mConsole->mADATSRCDefeat[11], true, false); },
         "OnInputSwitchChanged 2 96"},
        {[&] { Toggle<bool>(mConsole->mADATNotAESMode[0], true, false); },
         "OnInputSwitchChanged 3 8"},
        {[&] { Toggle<bool>(mConsole->mOptionSwitches[20], true, false); },
         "OnInputSwitchChanged 4 20"},
        {[&] { Toggle<bool>(mConsole->mMonitorOptions[3], true, false); },
         "OnInputSwitchChanged 7 3"},
        {[&] { Toggle<int32_t>(mConsole->mOtherInputGains[64], 1, 2); },
         "OnInputGainChanged 0 161"},
        {[&] { Toggle<bool>(DM_ShowVCAContribution(*mConsole), true, false); },
         "OnStripDisplayFlagChanged"},
        {[&]
         { Toggle(mConsole->mRackColumnNames[3], DM_Name<31>("Reverbs"), DM_Name<31>("Delays")); },
         "OnRackColumnChanged 3"},
    };
    for (const Row& row : rows)
    {
        row.mChange();
        // Taking the record after every row ties a missing or surplus call to the row that caused
        // it.
        EXPECT_THAT(mPage.Take(), ElementsAre(row.mHook));
    }
}

// Three gains of the input at index 9 change but two calls are expected, because the plain input
// gain is not watched here. The hook reports the input as 10, the same number the precondition
// asks about.
TEST_F(GUI_StartupBehaviorsTest, AStageInputIsWatchedOnTheGainThatServesIt)
{
    // Without cards no input has a mic preamp: its digital and replacing gains are watched.
    ASSERT_FALSE(mConsole->StageInputHasMicPre(10));
    Toggle<int32_t>(mConsole->mDigitalStageInputGains[9], 1, 2);
    Toggle<int32_t>(mConsole->mJessekInputGains[9], 1, 2);
    Toggle<int32_t>(mConsole->mInputGains[9], 1, 2);
    EXPECT_THAT(mPage.Take(), ElementsAre("OnInputGainChanged 0 10", "OnInputGainChanged 0 10"));
}

TEST_F(GUI_StartupBehaviorsTest, TheTargetSideFlagClosesTheConsolesAlertAlsoWithoutAPage)
{
    // The writer records outgoing requests. The flag change and the opening of the alert add none
    // themselves, so an entry can only come from the alert being closed.
    Kt::Kt_RecordingWriter writer;
    DM_PropertyBase::SetRequestWriter(&writer);
    DM_AlertControlProperty& alert = DM_ConsoleAlert(*mConsole);
    DM_Property<bool>& side = DM_CSTargetIsInput(*mConsole);
    Toggle<bool>(side, true, false);
    EXPECT_THAT(mPage.Take(), ElementsAre("OnConsoleFlagChanged"));
    // A closed alert is left alone.
    EXPECT_THAT(writer.Take(), IsEmpty());

    alert.SetValue(eAlertControl_Open);
    mShell.pageOnScreen = nullptr;
    Toggle<bool>(side, true, false);
    const uint32_t id = alert.GetPropertyID();
    // The request starts with the low three bytes of the property ID, lowest first: an ID of
    // 0x010203 would give 03 02 01. Bits above the 24th take no part in the comparison.
    const std::vector<uint8_t> close = {static_cast<uint8_t>(id),
                                        static_cast<uint8_t>(id >> 8),
                                        static_cast<uint8_t>(id >> 16),
                                        0x01,
                                        0,
                                        0,
                                        0,
                                        0};
    EXPECT_THAT(writer.Take(), ElementsAre(close));
    // The writer is a local of this test, so the pointer to it must be cleared before it goes out
    // of scope.
    DM_PropertyBase::SetRequestWriter(nullptr);
}

TEST_F(GUI_StartupBehaviorsTest, AGraphicEQBandShowsItsValueTextUnlessTheConsoleIsSynchronising)
{
    DM_Control& band = mConsole->m31BandEQs[0].mBandGains[30];
    // Discards whatever the shell has recorded so far, so that the footer text below is the only
    // entry.
    mShell.Take();
    band.SetValue(band.mMaximum);
    EXPECT_THAT(mPage.Take(), ElementsAre("OnGEQBandChanged 1 31"));
    EXPECT_THAT(mShell.Take(), ElementsAre(std::string("footer 3 ") +
                                           band.GetValueText(band.mMaximum).c_str() + " -1"));

    // Synchronising suppresses only the footer text; the page hook is still called. Going from
    // maximum to minimum makes sure the value really changes, so the empty shell record is not due
    // to an unchanged band.
    mConsole->mSyncFlags[0].SetValue(true);
    band.SetValue(band.mMinimum);
    EXPECT_THAT(mPage.Take(), ElementsAre("OnGEQBandChanged 1 31"));
    EXPECT_THAT(mShell.Take(), IsEmpty());
}

TEST_F(GUI_StartupBehaviorsTest, AChannelFormatIsHeardOnlyOnTheRoutingPage)
{
    // The same page object stays on screen in both rounds, so the active page number alone decides
    // whether the hook is called. Two format changes must leave one call, and changing the active
    // page must add none.
    for (int32_t page : {0, 4})
    {
        mConsole->mGUIActivePage.SetValue(page);
        Toggle(mConsole->mMADIChannelFormats2[1], ELurrenChannelFormat(0), ELurrenChannelFormat(1));
    }
    EXPECT_THAT(mPage.Take(), ElementsAre("OnChannelFormatChanged"));
}

TEST_F(GUI_StartupBehaviorsTest, ANewHardwareEnvironmentReachesEveryPageThatExists)
{
    // Filling slots 0 and 6, the two ends of the page range, with no page on screen shows that the
    // hook goes to the pages that exist and not to the visible one.
    KtGUI::HookPage first, last;
    mShell.pages[0] = &first;
    mShell.pages[6] = &last;
    mShell.pageOnScreen = nullptr;
    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    environment.mNumDSPs += 1;
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    EXPECT_THAT(first.Take(), ElementsAre("OnHWEnvironmentChanged"));
    EXPECT_THAT(last.Take(), ElementsAre("OnHWEnvironmentChanged"));
}

TEST_F(GUI_StartupBehaviorsTest, APreviewModeChangeIsPageCommand103ForThePageOnScreenAndTheFooter)
{
    // The returned value is held until the test ends, so whatever it owns is still there when the
    // mode changes.
    const auto paired = GUI_InstallPageHookBehaviors(*mConsole);
    KtGUI::HookPage footer;
    mShell.footerWindow = &footer;
    Toggle(mConsole->mPreviewMode, ePreviewMode_Off, EPreviewMode(1));
    EXPECT_THAT(mPage.Take(), ElementsAre("OnPageCommand 103"));
    EXPECT_THAT(footer.Take(), ElementsAre("OnPageCommand 103"));
}

TEST_F(GUI_StartupBehaviorsTest, TheCurrentSnapshotAndScriptStateReachThePageAndThenTheFooter)
{
    GUI_InstallDMBehaviors(*mConsole);
    KtGUI::HookPage footer;
    mShell.footerWindow = &footer;
    // Adding 7 to the current number makes this a change whatever snapshot the console starts
    // with.
    const int32_t snapshot = mConsole->mCurrentSnapshot.GetValue().mValue + 7;
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{snapshot});
    const std::string target = "OnSnapshotTargetChanged " + std::to_string(snapshot);
    EXPECT_THAT(mPage.Take(), ElementsAre(target));
    EXPECT_THAT(footer.Take(), ElementsAre(target));

    // Without a page on screen the footer still hears of it.
    mShell.pageOnScreen = nullptr;
    // Chooses state 1 or 2, whichever the engine is not in, so that the set is a real change.
    const auto state = ESE_State(mConsole->mScriptEngineState.GetValue() == 2 ? 1 : 2);
    mConsole->mScriptEngineState.SetValue(state);
    EXPECT_THAT(mPage.Take(), IsEmpty());
    EXPECT_THAT(footer.Take(),
                ElementsAre("OnStatusCodeChanged " + std::to_string(static_cast<int>(state))));
}

TEST_F(GUI_StartupBehaviorsTest, ConfigModeReachesEveryPageAndTheFooterAndAMissingPageIsReported)
{
    GUI_InstallDMBehaviors(*mConsole);
    // Six pages fill seven slots. The index next advances only when a slot is filled, so slot 3
    // gets pages[2] and slot 6 gets pages[5].
    KtGUI::HookPage pages[6], footer;
    // Page 2 is missing.
    for (int32_t number = 0, next = 0; number < 7; ++number)
        if (number != 2)
            mShell.pages[number] = &pages[next++];
    mShell.footerWindow = &footer;
    DM_Property<bool>& configMode = DM_ConfigModeSwitch(*mConsole);
    const bool on = !configMode.GetValue();
    configMode.SetValue(on);
    const std::string hook = "OnConfigModeChanged " + std::to_string(on);
    // Pages behind the gap must be reached too: the missing slot 2 is reported, but does not end
    // the round.
    for (KtGUI::HookPage& page : pages)
        EXPECT_THAT(page.Take(), ElementsAre(hook));
    EXPECT_THAT(footer.Take(), ElementsAre(hook));
    EXPECT_THAT(mMark.Since(), testing::HasSubstr("mGUIPage[(UINT)pageIndex]"));
}
