// The system configuration's section and editor over a data model's console: the availability
// texts of (environment, configuration) pairs, the hardware rules at work on the edited copy, and
// Apply: the preferences written, the restart asked for, and the question about the gains of
// inputs that leave virtual soundcheck.
#include "GUI/Pages/Options/GUI_ConfigApply.h"
#include "GUI/Pages/Options/GUI_DSPConfigEditor.h"
#include "GUI/Pages/Options/GUI_DSPConfigSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Options/GUI_SystemConfigOptionsPane.h"

#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

namespace
{
constexpr Plt_Rect cConfigFrame{0, 0, 1024, 675};

class GUI_DSPConfigEditorTest : public KtStrip::PaneTest
{
protected:
    GUI_DSPConfigEditorTest() : KtStrip::PaneTest(cConfigFrame) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        // As the data model reads it from the preferences: sources on the stage count as in
        // virtual soundcheck.
        Configure(
            [](CME_ConfigDescriptor& d)
            {
                d.mUseOrvend1ForVSC = true;
                d.mUseOrvend2ForVSC = true;
            });
        DM_ConfigModeSwitch(*mConsole).SetValue(true);
    }

    // The Options page on its system configuration tab, in an environment of the test's choice.
    void Open(const CME_HWEnvironment& inEnvironment, bool inStandAlone = false)
    {
        mConsole->mCurrentHWEnvironment.SetValue(inEnvironment);
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cConfigFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, inStandAlone, false));
        auto& page = static_cast<GUI_PageOptions&>(mDesk->Page());
        page.OnHWEnvironmentChanged(&inEnvironment);
        page.OnConfigModeChanged(true);
        auto* pane = static_cast<GUI_SystemConfigOptionsPane*>(
            page.GetPane(eOptionsPane_SystemConfiguration));
        mSection = pane->GetConfigSection();
        mEditor = mSection->GetEditor();
        Take();
        // The pane traces the software's versions when it is first on screen.
        const std::string versions = TakeReports();
        EXPECT_TRUE(versions.empty() || versions.find("Software Components") != std::string::npos)
            << versions;
    }
    static CME_HWEnvironment Environment(int32_t inCards, bool inJessek1 = false,
                                         bool inJessek2 = false)
    {
        CME_HWEnvironment environment;
        environment.SetEnvironment(eFOHRackType_FOHRack, inCards, false, false, inJessek1,
                                   inJessek2, false, false, false);
        return environment;
    }
    // The chooser's menu item of that count, as a press on it answers.
    static void Choose(GUI_ConfigCountChoices& inChoices, int32_t inCount)
    {
        inChoices.Prepare();
        const std::vector<int32_t>& choices = inChoices.GetChoices();
        const auto found = std::find(choices.begin(), choices.end(), inCount);
        ASSERT_NE(found, choices.end()) << inCount;
        inChoices.SetChoice(static_cast<int32_t>(found - choices.begin()) + 1, 0, 0);
    }
    bool ApplyEnabled() { return !mEditor->GetApplyButton()->GetAction()->IsDisabled(); }
    bool Restarted()
    {
        const std::vector<KtStrip::Bytes> sent = Take();
        const KtStrip::Bytes restart = KtStrip::Command(Commander(), 1, 6);
        return std::count(sent.begin(), sent.end(), restart) == 1;
    }
    static int32_t Stored(const char* inName)
    {
        int32_t value = -1;
        Cmn_Preferences::Registry.Read(inName, value);
        return value;
    }

    GUI_DSPConfigSection* mSection = nullptr;
    GUI_DSPConfigEditor* mEditor = nullptr;
};
} // namespace

// What the DSPs of the environment leave for plug-ins, or how many mix engines of 9 DSPs are
// missing, with the colour of each.
TEST_F(GUI_DSPConfigEditorTest, TheAvailabilityTextCountsSpareDSPsOrMissingMixEngines)
{
    Open(Environment(2));
    struct Row
    {
        int32_t mCards, mChannels, mFXReturns, mGEQs;
        const char* mText;
        Plt_Colour mColour;
    };
    const Row rows[] = {
        {2, 48, 8, 0, "DSPs available for plug-ins:    8", 0x5C5350},
        {2, 96, 16, 8, "DSPs available for plug-ins:    0", 0x5C5350},
        {2, 96, 16, 16, "1 additional Mix Engine required.", 0x1414F0},
        {1, 96, 16, 8, "1 additional Mix Engine required.", 0x1414F0},
        {1, 96, 16, 16, "2 additional Mix Engines required.", 0x1414F0},
    };
    for (const Row& row : rows)
    {
        mEditor->GetEnvironment().SetNumberMixEngineCards(row.mCards);
        CME_ConfigDescriptor& edited = mEditor->GetEdited();
        edited.mNumChannels = row.mChannels;
        edited.mNumFXReturns = row.mFXReturns;
        edited.mNumGEQs = row.mGEQs;
        mEditor->Update();
        EXPECT_EQ(std::string(mEditor->GetAvailabilityText().c_str()), row.mText) << row.mGEQs;
        EXPECT_EQ(mEditor->GetAvailabilityColour(), row.mColour) << row.mGEQs;
        EXPECT_EQ(std::string(mSection->GetAvailabilityText()->GetText().c_str()), row.mText);
    }
    // The shortage is never applied.
    EXPECT_FALSE(ApplyEnabled());
}

// A count is offered only where the edited configuration would be supported with it; a card
// radio for a slot without a card is undone by the hardware's rules; choosing the stage sets the
// source's virtual-soundcheck flag, which leaves the input-mode chooser disabled.
TEST_F(GUI_DSPConfigEditorTest, TheEditedCopyStaysWithinTheHardwaresRules)
{
    Open(Environment(1));
    mEditor->Open();
    GUI_ConfigCountChoices& channels = mEditor->GetChannelChoices();
    channels.Prepare();
    std::vector<std::string> offered;
    for (int32_t n = 1; n <= channels.GetCount(); ++n)
        offered.push_back(std::string(channels.GetItemText(n).c_str()) +
                          (channels.IsItemEnabled(n) ? "" : " (off)"));
    // 48 channels need ten DSPs: the console's own count is off too.
    EXPECT_EQ(offered, (std::vector<std::string>{"16", "24", "32", "48 (off)", "64 (off)",
                                                 "80 (off)", "96 (off)"}));
    EXPECT_EQ(std::string(channels.GetItemText(0).c_str()), "");
    channels.SetChoice(8, 0, 0);
    EXPECT_THAT(TakeReports(), testing::HasSubstr("inValue > 0 && inValue <= (Cmn_Int32) "
                                                  "mChoices.size()"));
    EXPECT_EQ(std::string(channels.GetItemText(8).c_str()), "");
    EXPECT_THAT(TakeReports(), testing::HasSubstr("inNthNumber <= mChoices.size()"));

    GUI_ConfigSourceInterface& source1 = mEditor->GetSourceInterface(false);
    source1.SetValue(1);
    EXPECT_EQ(mEditor->GetEdited().mInputSource1To48, eInputSource_Stage);
    mEditor->GetEdited().mUseOrvend1ForVSC = false;
    source1.SetValue(0);
    EXPECT_TRUE(mEditor->GetEdited().mUseOrvend1ForVSC);
    EXPECT_FALSE(mEditor->GetInputModeChooser(false)->IsEnabled());
    source1.SetValue(2);
    EXPECT_THAT(TakeReports(), testing::HasSubstr("'false' failed"));
}

// Edit 48 to 64 channels and Apply: the twelve configuration values and the nine hardware values
// are written for the next start, the section shows the new configuration at once, the editor
// closes, and the data model is asked for the restart into it.
TEST_F(GUI_DSPConfigEditorTest, ApplyWritesTheConfigurationAndAsksForTheRestart)
{
    Open(Environment(2));
    EXPECT_FALSE(mSection->GetEditButton()->IsDisabled());
    mEditor->Open();
    EXPECT_TRUE(mEditor->IsVisible(false));
    EXPECT_FALSE(ApplyEnabled());
    Choose(mEditor->GetChannelChoices(), 64);
    EXPECT_EQ(mEditor->GetEdited().mNumChannels, 64);
    EXPECT_TRUE(ApplyEnabled());
    mEditor->GetApplyButton()->GetAction()->OnRelease();
    EXPECT_EQ(Stored("Config Channel Count"), 64);
    EXPECT_EQ(Stored("Config FX Return Count"), 8);
    EXPECT_EQ(Stored("Config Bus Mode"), 0);
    EXPECT_EQ(Stored("Config HW DSP Cards Count"), 2);
    EXPECT_EQ(Stored("Config HW Main Rack Type"), 0);
    EXPECT_EQ(std::string(mSection->GetCountText(0)->GetText().c_str()), "64");
    EXPECT_FALSE(mEditor->IsVisible(false));
    EXPECT_TRUE(Restarted());
    EXPECT_EQ(mEditor->GetGainsAlert(), nullptr);
}

// Outside configuration mode Edit is disabled and says why; leaving it cancels an edit.
TEST_F(GUI_DSPConfigEditorTest, EditWaitsForConfigurationMode)
{
    Open(Environment(2));
    mEditor->Open();
    DM_ConfigModeSwitch(*mConsole).SetValue(false);
    static_cast<GUI_PageOptions&>(mDesk->Page()).OnConfigModeChanged(false);
    EXPECT_FALSE(mEditor->IsVisible(false));
    EXPECT_TRUE(mSection->GetEditButton()->IsDisabled());
    EXPECT_EQ(std::string(mSection->GetEditButton()->GetHelpTextObject()->GetText().c_str()),
              "Enable Config  mode in order to access this feature.");
}

// Stand-alone, a new mix-engine count alone is written and sent as the console's environment,
// with no restart; Cancel keeps the chosen count, so the edit still has changes.
TEST_F(GUI_DSPConfigEditorTest, AMixEngineCountAloneChangesTheEnvironmentWithoutARestart)
{
    Open(Environment(2), true);
    mEditor->Open();
    Choose(mEditor->GetMixEngineChoices(), 3);
    mEditor->SetHardwareEnvironment(GUI_DSPConfigEditor::ConsoleEnvironment());
    EXPECT_TRUE(mEditor->HasChanges());
    mEditor->Apply();
    EXPECT_EQ(Stored("Config HW DSP Cards Count"), 3);
    const std::vector<KtStrip::Bytes> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(KtStrip::Bytes(sent[0].begin(), sent[0].begin() + 4),
              KtStrip::Header(mConsole->mCurrentHWEnvironment));
    EXPECT_EQ(sent[0].size(), 4u + sizeof(CME_HWEnvironment));
}

// A configuration the environment cannot carry is never applied, even when asked directly.
TEST_F(GUI_DSPConfigEditorTest, AnUnsupportedConfigurationIsNotApplied)
{
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Config Channel Count", int32_t(7)));
    Open(Environment(1));
    mEditor->Open();
    mEditor->GetEdited().mNumChannels = 96;
    mEditor->Update();
    mEditor->Apply();
    EXPECT_EQ(Stored("Config Channel Count"), 7);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(mEditor->IsVisible(false));
}

// Inputs 1-48 entering virtual soundcheck start from the stage gains; leaving it with changed
// gains asks first, and each answer leads to one restart (Apply after writing the gains back).
TEST_F(GUI_DSPConfigEditorTest, LeavingVirtualSoundcheckAsksAboutTheGainsBeforeTheRestart)
{
    Open(Environment(2, true));
    const auto stageGains = [this]
    {
        return std::pair(mConsole->mInputGains[0].GetValue(),
                         mConsole->mDigitalStageInputGains[0].GetValue());
    };
    const auto keptGains = [this]
    {
        return std::pair(mConsole->mMicPreGainsKept[0].GetValue(),
                         mConsole->mDigitalStageInputGainsKept[0].GetValue());
    };
    mConsole->mInputGains[0].SetValue(mConsole->mInputGains[0].mMinimum + 100);
    mConsole->mDigitalStageInputGains[0].SetValue(mConsole->mDigitalStageInputGains[0].mMinimum +
                                                  100);
    mEditor->Open();
    mEditor->GetSourceInterface(false).SetValue(1);
    ASSERT_EQ(mEditor->GetEdited().mInputSource1To48, eInputSource_Jessek);
    ASSERT_TRUE(mEditor->GetEdited().mUseOrvend1ForVSC);
    mEditor->Apply();
    EXPECT_EQ(keptGains().first, stageGains().first) << "the stage gains are kept first";
    EXPECT_TRUE(Restarted());

    for (const bool applyGains : {false, true})
    {
        SCOPED_TRACE(applyGains);
        // The console runs the card in virtual soundcheck, and a gain changed meanwhile.
        Configure(
            [](CME_ConfigDescriptor& d)
            {
                d.mInputSource1To48 = eInputSource_Jessek;
                d.mUseOrvend1ForVSC = true;
                d.mUseOrvend2ForVSC = true;
            });
        mConsole->mJessekInputGains[0].SetValue(mConsole->mJessekInputGains[0].GetValue() + 30);
        ASSERT_TRUE(mConsole->HaveJessekModeStageInputGainsChanged(true));
        // The second round sets the same value, of which the console tells nobody.
        mSection->OnConfigurationChanged(mConsole->mConfiguration.GetValue());
        const auto before = stageGains();
        mEditor->SetReady(true);
        mEditor->Open();
        mEditor->GetSourceInterface(false).SetValue(0);
        mEditor->Apply();
        GUI_ApplyGainChangesAlert* alert = mEditor->GetGainsAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->IsOpen());
        EXPECT_EQ(std::string(alert->GetTitle().c_str()), "Apply Jessek1 Gain Changes?");
        EXPECT_EQ(std::string(alert->GetText().c_str()),
                  "Do you want to apply the gain changes made in Virtual Soundcheck mode back to "
                  "the Stage inputs?");
        EXPECT_FALSE(mEditor->IsReady());
        EXPECT_TRUE(mSection->GetEditButton()->IsDisabled());
        EXPECT_FALSE(Restarted()) << "the restart waits for the answer";
        if (applyGains)
            alert->OnRightButton();
        else
            alert->OnLeftButton();
        EXPECT_FALSE(alert->IsOpen());
        EXPECT_TRUE(Restarted());
        EXPECT_EQ(stageGains() != before, applyGains) << "only Apply writes gains back";
    }
}

// Both halves leaving virtual soundcheck name both cards in one question; SetUp without either
// flag is refused and leaves the alert closed.
TEST_F(GUI_DSPConfigEditorTest, TheGainQuestionNamesTheCardsConcerned)
{
    Open(Environment(2, true, true));
    GUI_ApplyGainChangesAlert both(nullptr);
    both.SetUp(true, true);
    EXPECT_EQ(std::string(both.GetTitle().c_str()), "Apply Jessek1 & Jessek2 Gain Changes?");
    GUI_ApplyGainChangesAlert none(nullptr);
    none.SetUp(false, false);
    EXPECT_FALSE(none.IsOpen());
    EXPECT_THAT(TakeReports(),
                testing::HasSubstr(
                    "mAskWhetherToApplyVSC1GainChanges || mAskWhetherToApplyVSC2GainChanges"));
}

// The gates: only armed ones wait, a bad index is refused.
TEST(GUI_ConfigGateSet, OnlyArmedGatesWaitForTheirPass)
{
    auto* gates = new GUI_ConfigGateSet({false, false, true, false});
    EXPECT_FALSE(gates->AllPassed());
    gates->Pass(7);
    EXPECT_FALSE(gates->AllPassed());
    EXPECT_TRUE(gates->PassAndTest(GUI_ConfigGateSet::cGainsGate));
    gates->Release();
}
