// The console options as page commands, the effect pages' controls as indexed events, the link
// program's entries as list events, the value texts of the console's controls and the GUI's own
// copies of console values, on a console of the test's own installed as the start-up installs them.
#include "GUI/Client/GUI_ClientObjects.h"
#include "GUI/Client/GUI_PageHooks.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Kt_HookPage.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Collects the texts sent to a property and ignores its value changes, so a test can check the
// wording that arrives apart from the flag itself.
class OptionTextLog : public DM_ValueChangedBehavior<bool>
{
public:
    explicit OptionTextLog(std::vector<std::string>& outTexts) : mTexts(outTexts) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override {}
    void OnText(const Cmn_String& inText) override { mTexts.push_back(inText.c_str()); }

private:
    // A reference to the fixture's list, not a copy: the list has to outlive any text still
    // delivered to this behavior.
    std::vector<std::string>& mTexts;
};

class GUI_OptionEventsTest : public Kt::ConsoleInBlock
{
protected:
    // The base class goes first because the steps after the writer and settings pointers
    // dereference mConsole. The behaviors are installed before a test changes anything, so the
    // first change is already heard.
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        // Texts to the GUI are delivered locally while a writer is there, as in the GUI.
        DM_PropertyBase::SetRequestWriter(&mWriter);
        // A global pointer to a member of this fixture; TearDown has to clear it before the member
        // goes.
        gGUIMixcore = &mSettings;
        mPaired = GUI_InstallPageHookBehaviors(*mConsole);
        DM_ChangeMessage(*mConsole).AddValueChangedBehavior(new OptionTextLog(mTexts));
        // Page and footer are separate recorders, so a test can tell which of the two a hook
        // reached.
        mShell.pageOnScreen = &mPage;
        mShell.footerWindow = &mFooter;
    }
    // Withdraws the settings and the writer while both still exist. They are members and die after
    // TearDown, so a pointer left behind would dangle into the next test.
    void TearDown() override
    {
        gGUIMixcore = nullptr;
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // Inverts whatever the flag holds, so the call is a real change whatever the console's default
    // is. Rows that set a fixed number have no such help: their number must differ from the value
    // held before.
    void Toggle(DM_Property<bool>& inProperty) { inProperty.SetValue(!inProperty.GetValue()); }

    Cmn_Registry mNoRegistry;
    // Built from mNoRegistry, which therefore has to stay declared above it: members are
    // initialised in the order of declaration.
    GUI_Mixcore mSettings{mNoRegistry};
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<GUI_PairedControlDisplay> mPaired;
    std::vector<std::string> mTexts;
    KtGUI::FakeShell mShell;
    KtGUI::HookPage mPage;
    KtGUI::HookPage mFooter;
};
} // namespace

TEST_F(GUI_OptionEventsTest, AnOptionIsItsCodeOnThePageAndForSomeOnTheFooter)
{
    // One change and the hooks expected from it. A change that leads to two commands does not fit
    // here, since the loop expects a single hook on the page.
    struct Row
    {
        std::function<void()> mChange;
        int32_t mCode;
        // Whether the footer gets the same command too. Inside the loop, row.mFooter is this flag
        // while plain mFooter is the fixture's footer page.
        bool mFooter;
    };
    // Where a family of switches appears with several indices, the code is a base plus the index:
    // snapshot recall 0 gives 111 and 3 gives 114, talkback switch 5 gives 69 + 5 = 74. Codes need
    // not be unique: 128 stands for both the rack following the strip and the VCA contribution.
    const Row rows[] = {
        {[&] { Toggle(DM_MuteGroupsDisabled(*mConsole)); }, 0, false},
        {[&] { Toggle(mConsole->mFOHUnitSwitchesB[6]); }, 11, false},
        {[&] { Toggle(DM_BusSourcePostFader(*mConsole, 5)); }, 31, false},
        {[&] { Toggle(DM_MasterInsertsPreFader(*mConsole, 4)); }, 38, false},
        {[&] { mConsole->mMTCMode.SetValue(2); }, 88, true},
        {[&] { Toggle(DM_ConfigModeSwitch(*mConsole)); }, 90, true},
        {[&] { Toggle(DM_FaderBanksAreLinked(*mConsole)); }, 101, true},
        {[&] { Toggle(DM_InputFaderSendsPreFader(*mConsole)); }, 20, false},
        {[&] { mConsole->mDelayCompensationMode.SetValue(1); }, 21, false},
        {[&] { Toggle(DM_SimpleGroupPanMode(*mConsole)); }, 23, false},
        {[&] { Toggle(DM_PlugInWindowLinkedToConsole(*mConsole)); }, 104, false},
        {[&] { Toggle(DM_SelectOnSolo(*mConsole, false)); }, 109, false},
        {[&] { Toggle(DM_SnapshotRecallsInput(*mConsole, 0)); }, 111, false},
        {[&] { Toggle(DM_SnapshotRecallsInput(*mConsole, 3)); }, 114, false},
        {[&] { Toggle(DM_RackFollowsTargetedStrip(*mConsole)); }, 128, false},
        {[&] { Toggle(mConsole->mStageAviomLinkedPair[47]); }, 129, false},
        {[&] { Toggle(DM_CueOnMainsFader(*mConsole)); }, 136, false},
        // The tap tempo's switch is the flag that follows the tempo's format.
        {[&] { Toggle(DM_TapTempoEnabled(*mConsole)); }, 132, false},
        // The solo and monitor options, each under its own code.
        {[&] { Toggle(DM_AuxFollowsAFL(*mConsole)); }, 49, false},
        {[&] { Toggle(DM_AFLFollowsAux(*mConsole)); }, 50, false},
        {[&] { Toggle(DM_MonitorSwitch(*mConsole, 0)); }, 51, false},
        {[&] { Toggle(DM_SoloInputPriority(*mConsole)); }, 52, false},
        {[&] { Toggle(DM_MixToHeadphones(*mConsole)); }, 54, false},
        {[&] { Toggle(DM_MonitorDelayIsInCircuit(*mConsole)); }, 55, false},
        {[&] { Toggle(DM_MonitorLevelEnabled(*mConsole)); }, 133, false},
        // The talkback, 2-track and oscillator switches and the 2-track source.
        {[&] { Toggle(DM_TalkbackOscSwitch(*mConsole, 0)); }, 69, false},
        {[&] { Toggle(DM_TalkbackOscSwitch(*mConsole, 1)); }, 70, false},
        {[&] { Toggle(DM_TalkbackOscSwitch(*mConsole, 2)); }, 71, false},
        {[&] { Toggle(DM_TalkbackOscSwitch(*mConsole, 5)); }, 74, false},
        // The snapshots pane's channels, cross-fade time, list centring and detected rate.
        {[&] { mConsole->mMIDIRecallOutputChannel.SetValue(4); }, 81, false},
        {[&] { mConsole->mMIDIControlChannel.SetValue(4); }, 82, false},
        {[&] { mConsole->mDefaultXFadeTime.SetValue(25); }, 93, false},
        {[&] { DM_SnapshotSetting(*mConsole).SetValue(7); }, 96, false},
        {[&] { Toggle(DM_MTCRateDetected(*mConsole)); }, 89, false},
        // The interaction pane's safe switches, meter settings, displays and lights.
        {[&] { DM_SafeButtonMode(*mConsole).SetValue(2); }, 67, false},
        {[&] { mConsole->mClipMargins[1].SetValue(3); }, 45, false},
        {[&] { mConsole->mMeterHoldTimeOuts[0].SetValue(3); }, 46, false},
        {[&] { mConsole->mMeterHoldTimeOuts[1].SetValue(3); }, 47, false},
        {[&] { mConsole->mScribbleViewingAngle.SetValue(1); }, 99, false},
        {[&] { Toggle(mConsole->mShowValueWhileMovingFader); }, 100, false},
        {[&] { Toggle(DM_ShowVCAContribution(*mConsole)); }, 128, false},
        {[&] { mConsole->mLEDBrightness.SetValue(3); }, 119, false},
        {[&] { mConsole->mLittliteBrightness.SetValue(3); }, 120, false},
    };
    // The rows share one console and earlier changes stay in force, so a new row must not depend
    // on a default that a row above has altered.
    for (const Row& row : rows)
    {
        row.mChange();
        const std::string hook = "OnPageCommand " + std::to_string(row.mCode);
        // The match covers the whole list, so an extra command fails as well as a missing one. The
        // expected text contains the code, which names the failing row.
        EXPECT_THAT(mPage.Take(), ElementsAre(hook));
        // The footer is emptied and checked for rows without a footer command too, where it must
        // have stayed silent.
        EXPECT_EQ(mFooter.Take(),
                  row.mFooter ? std::vector<std::string>{hook} : std::vector<std::string>{});
    }
}

// The pans' switch is one of the snapshot options (135) and the Options page's own 137.
TEST_F(GUI_OptionEventsTest, ThePansFollowingSnapshotsIsBothItsCodes)
{
    // A single toggle gives both commands, and the match fixes their order: 135 before 137.
    Toggle(DM_PanFollowsSnapshots(*mConsole));
    EXPECT_THAT(mPage.Take(), ElementsAre("OnPageCommand 135", "OnPageCommand 137"));
}

TEST_F(GUI_OptionEventsTest, TheAuxOptionsFollowTheBusModeTheGUIStartedWith)
{
    // Bus mode 0: eight auxes in four pairs.
    Toggle(mConsole->mAuxBusPairLinks[0][3]);
    // Pair index 3 is the last of the four pairs and gives 57, data type option 7 gives 92. Their
    // neighbours, pair 4 and option 8, lie beyond this bus mode and must give nothing.
    Toggle(mConsole->mSnapshotDataTypeOptions[7]);
    Toggle(mConsole->mAuxBusPairLinks[0][4]);
    Toggle(mConsole->mSnapshotDataTypeOptions[8]);
    // Taken once after all four changes, so the two silent ones show as missing entries.
    EXPECT_THAT(mPage.Take(), ElementsAre("OnPageCommand 57", "OnPageCommand 92"));
}

TEST_F(GUI_OptionEventsTest, EffectPageControlsAreIndexedEventsAndLinkEntriesListEvents)
{
    // Control index 35 is reported as 36, one above its index.
    DM_EQEffectPage::Control& control = mConsole->mSurfaceEQPage.mControls[35];
    // The value is a structure: it is copied, altered in one member and set as a whole, which
    // makes it one change of the property.
    DM_EQEffectPage::Control::ValueType value = control.mValue.GetValue();
    value.mValue += 1;
    control.mValue.SetValue(value);
    DM_LinkProgramEntry& entry = mConsole->mLinkProgram.mEntries[1];
    // The entry's name and its second word each lead to one OnShellNotice, which carries no index,
    // so the check below rests on their number.
    entry.mName.SetValue(DM_Name<64>("Studio B"));
    entry.mValues[1].SetValue(entry.mValues[1].GetValue() + 1);
    // The entry's first word is not a list event.
    entry.mValues[0].SetValue(entry.mValues[0].GetValue() + 1);
    EXPECT_THAT(mPage.Take(),
                ElementsAre("OnStripPropertyChanged 2 36", "OnShellNotice", "OnShellNotice"));
}

TEST_F(GUI_OptionEventsTest, AConsoleControlShowsItsValueTextThroughTheChangeMessage)
{
    DM_Control& talkback = mConsole->mTalkbackLevel;
    talkback.SetValue(talkback.mMinimum);
    // The expected text comes from the control itself, so this checks that the text is delivered,
    // and just once, not how it is worded.
    EXPECT_THAT(mTexts, ElementsAre(talkback.GetValueText(talkback.mMinimum).c_str()));
}

TEST_F(GUI_OptionEventsTest, TheGUIKeepsItsOwnCopiesOfAConsoleFlagAndTheStoreCommandState)
{
    DM_Property<bool>& option = DM_OutputTargetOption(*mConsole);
    // Starting from the inverse of the GUI's copy means the two can agree afterwards only if the
    // copy followed the console.
    option.SetValue(!mSettings.mOutputPageFlag.Get());
    EXPECT_EQ(mSettings.mOutputPageFlag.Get(), option.GetValue());

    // A known start value. It has to differ from cStoredState, or the last check would pass
    // without the observer having done anything.
    mSettings.mFilingOperationMode.Set(1);
    DM_StoreCommand command = mConsole->mStoreCommand.GetValue();
    // Altering one argument makes the command differ from the one the console holds, so that
    // setting it counts as a change.
    command.mArguments[0] += 1;
    mConsole->mStoreCommand.SetValue(command);
    EXPECT_EQ(mSettings.mFilingOperationMode.Get(), GUI_StoreCommandObserver::cStoredState);
}
