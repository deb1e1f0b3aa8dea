/*
 * Shows the configuration in force as disabled controls and texts, and owns the way into the panel
 * that edits it. mCurrent is the shared state: the constructor fills it from the console before
 * Build makes the controls on its fields, and OnConfigurationChanged replaces its contents later.
 * Hardware takes a separate path, OnHardwareEnvironmentChanged, which updates the card-dependent
 * panes and passes the environment on to the editor. The format choosers are given the console's
 * own MADI input sources and so bypass both mCurrent and the editor.
 */
#include "GUI/Pages/Options/GUI_DSPConfigSection.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Pages/Options/GUI_ConfigChoices.h"
#include "GUI/Pages/Options/GUI_DSPConfigEditor.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr uint32_t cSectionTextFormat = 0x24; // single line, vertically centred
constexpr int32_t cSectionRadioFlags = GUI_Button::cFlag_DisabledRow | GUI_Button::cFlag_HoverRow;
constexpr const char* cSectionStage2Help =
    "Activate Stage 2 inputs. Option Card 2 outputs 1-48 remain active.";

// Both methods ask the section for its editor at each call. The button is made in Build, before
// the constructor has created the editor, so a pointer taken at construction would be null for
// good.
class GUI_EditConfigAction : public GUI_ButtonAction
{
public:
    explicit GUI_EditConfigAction(GUI_DSPConfigSection& inSection) : mSection(inSection) {}
    bool IsDisabled() override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // The switch is reached through the console, so the null test has to come first. Without a
        // console the mode counts as off and Edit stays disabled.
        const bool configMode =
            console != nullptr && console->GetImageValue(DM_ConfigModeSwitch(*console));
        GUI_DSPConfigEditor* editor = mSection.GetEditor();
        // A missing editor does not disable the button by itself; OnRelease then simply does
        // nothing. An editor that reports itself not ready does disable it, even in configuration
        // mode.
        return !configMode || (editor != nullptr && !editor->IsReady());
    }
    void OnRelease() override
    {
        if (GUI_DSPConfigEditor* editor = mSection.GetEditor())
            editor->Open();
    }

private:
    GUI_DSPConfigSection& mSection;
};

GUI_TextPane* SectionText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize, const char* inText)
{
    return new GUI_TextPane(inOwner, inParent, inPosition, inSize, inText, 0x5C5350,
                            &gGUI_FontStrip1125, cSectionTextFormat);
}

// Starts from an empty string and lets += append the number, so a count of 48 becomes the text
// "48".
Cmn_String Decimal(int32_t inValue)
{
    Cmn_String text("");
    text += inValue;
    return text;
}
} // namespace

// The order matters: Build makes interfaces on the fields of mCurrent, so the console's
// configuration is read first, and UpdateDisplay writes into text panes that exist only after
// Build. Without a console mCurrent keeps its value-initialised contents and no callback is
// registered.
GUI_DSPConfigSection::GUI_DSPConfigSection(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize, bool inStandAlone)
    : GUI_OptionsSection(inOwner, inParent, inPosition, inSize, "System Configuration", 5, 25),
      mLink(std::make_shared<GUI_DSPConfigSection*>(this))
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console != nullptr)
        mCurrent = console->GetImageValue(console->mConfiguration);
    Build();
    UpdateDisplay();
    // The editor is a child of inParent, not of the section, so the section's own position is
    // added in. It leaves 1 pixel at the left and 21 at the top and keeps the right and bottom
    // edges: a section at (10, 5) of 1004 by 472 gives an editor at (11, 26) of 1003 by 451, both
    // ending at (1014, 477).
    mEditor = new GUI_DSPConfigEditor(inOwner, inParent, {inPosition.x + 1, inPosition.y + 21},
                                      {inSize.cx - 1, inSize.cy - 21}, *this, inStandAlone);
    mEditor->SetVisible(false, false);
    // Section and editor are siblings that overlap, so the editor has to be in front to cover the
    // section once it is shown.
    mEditor->BringToFront();
    if (console != nullptr)
    {
        // The callback holds a weak link instead of the section's address, because the console's
        // configuration can outlive the section. After the section is gone the lock fails and the
        // change is ignored.
        std::weak_ptr<GUI_DSPConfigSection*> link = mLink;
        GUI_OnValueChanged(console->mConfiguration,
                           [link](const CME_ConfigDescriptor& inConfiguration)
                           {
                               if (auto section = link.lock(); section && *section)
                                   (*section)->OnConfigurationChanged(inConfiguration);
                           });
    }
    // Panes with a feature rule start hidden, so none of them shows for hardware that has not been
    // reported through OnHardwareEnvironmentChanged yet.
    for (auto& [pane, rule] : mCards.mRules)
        pane->SetVisible(false, false);
}

// Clearing the pointer covers a callback that has already locked the link: it keeps the shared
// pointer alive but finds null in it. Later callbacks fail at the lock, as mLink is the only
// lasting owner.
GUI_DSPConfigSection::~GUI_DSPConfigSection()
{
    *mLink = nullptr;
}

// Panes receive raw pointers to the interfaces and choice sources, which stay owned by the
// section's unique_ptr members. Replacing one of those members after Build would leave its
// controls with a dangling pointer.
void GUI_DSPConfigSection::Build()
{
    CGUIPage* owner = GetOwner();
    SectionText(owner, this, {30, 47}, {110, 20}, "Mix Engines:");
    SectionText(owner, this, {30, 87}, {110, 20}, "Input Channels:");
    SectionText(owner, this, {30, 127}, {110, 20}, "FX Returns:");
    SectionText(owner, this, {30, 167}, {110, 20}, "Graphic EQs:");
    mMixEngineText = SectionText(owner, this, {145, 47}, {30, 20}, "");
    // The rows land at 87, 127 and 167, level with the labels for channels, FX returns and graphic
    // EQs. UpdateDisplay fills mCounts in this same order.
    for (int32_t row = 0; row < 3; ++row)
        mCounts[row] = SectionText(owner, this, {145, 87 + 40 * row}, {30, 20}, "");
    mAvailability = SectionText(owner, this, {30, 207}, {460, 20}, "-");

    // The same field is passed for both values here and in the interfaces below, since the section
    // has no edited copy beside the current configuration.
    mStage2 = std::make_unique<GUI_ConfigCheckInterface>(mCurrent.mEnableStage2,
                                                         mCurrent.mEnableStage2, this, nullptr);
    mSecondCard = std::make_unique<GUI_ConfigCheckInterface>(
        mCurrent.mEnableOrvend2, mCurrent.mEnableOrvend2, this, nullptr);
    mMirror = std::make_unique<GUI_ConfigCheckInterface>(
        mCurrent.mOrvend2MirrorsOrvend1, mCurrent.mOrvend2MirrorsOrvend1, this, nullptr);
    auto* stage2 =
        new GUI_CheckboxButton(owner, this, {253, 85}, {140, 20}, mStage2.get(), "Enable Stage 2");
    mCards.mSecondCardCheckbox =
        new GUI_CheckboxButton(owner, this, {253, 125}, {140, 20}, mSecondCard.get(), "");
    mCards.mMirrorCheckbox =
        new GUI_CheckboxButton(owner, this, {283, 165}, {140, 20}, mMirror.get(), "");
    mCards.AddRule(stage2, {eConfigFeature_Stage2, -1, -1});
    mCards.AddRule(mCards.mSecondCardCheckbox,
                   {eConfigFeature_Jessek2, eConfigFeature_Lurren2, -1});
    mCards.AddRule(mCards.mMirrorCheckbox, {eConfigFeature_Jessek2, eConfigFeature_Lurren2, -1});
    // Collects the controls that must not react to presses. A display control added to this
    // section has to be put in here too, or it stays live.
    std::vector<GUI_Button*> controls = {stage2, mCards.mSecondCardCheckbox,
                                         mCards.mMirrorCheckbox};

    auto* panning = new GUI_Pane(owner, this, {583, 25}, {466, 140});
    // The field is a bool and the two radios carry its values: 0 (false) selects "L-R plus Mono"
    // and 1 (true) selects "L-C-R".
    mLCR = std::make_unique<GUI_ConfigBoolInterface>(mCurrent.mLCRNotLRMPanning,
                                                     mCurrent.mLCRNotLRMPanning, this);
    controls.push_back(new GUI_RadioButton(owner, panning, {31, 50}, {142, 32}, 0, mLCR.get(),
                                           "L-R plus Mono", GUI_RadioButton::cLabelledBitmap,
                                           cSectionRadioFlags));
    controls.push_back(new GUI_RadioButton(owner, panning, {31, 90}, {142, 32}, 1, mLCR.get(),
                                           "L-C-R", GUI_RadioButton::cLabelledBitmap,
                                           cSectionRadioFlags));
    auto* modes = new GUI_Pane(owner, this, {583, 155}, {466, 190});
    mBusMode = std::make_unique<GUI_ConfigIntInterface>(mCurrent.mBusConfigMode,
                                                        mCurrent.mBusConfigMode, this);
    // The loop index is at once the radio's value, the argument for the mode's name and the row,
    // so the radios sit at 61, 101 and 141. Only mode 2 gets a feature rule; modes 0 and 1 stay
    // visible on any hardware.
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        auto* radio =
            new GUI_RadioButton(owner, modes, {31, 61 + 40 * mode}, {300, 32}, mode, mBusMode.get(),
                                CME_ConfigDescriptor::GetBusConfigModeName(mode),
                                GUI_RadioButton::cLabelledBitmap, cSectionRadioFlags);
        controls.push_back(radio);
        if (mode == 2)
            mCards.AddRule(radio, {eConfigFeature_VariableGroups, -1, -1});
    }

    // This environment serves only to construct the two source interfaces. Later changes of
    // hardware reach them through TakeCardKind in OnHardwareEnvironmentChanged.
    const CME_HWEnvironment environment = GUI_DSPConfigEditor::ConsoleEnvironment();
    auto* inputs = new GUI_Pane(owner, this, {5, 246}, {557, 152});
    mSource[0] = std::make_unique<GUI_ConfigSourceInterface>(
        mCurrent.mInputSource1To48, mCurrent.mInputSource1To48, mCurrent.mUseOrvend1ForVSC, this,
        nullptr, false, environment);
    mSource[1] = std::make_unique<GUI_ConfigSourceInterface>(
        mCurrent.mInputSource49To96, mCurrent.mInputSource49To96, mCurrent.mUseOrvend2ForVSC, this,
        nullptr, true, environment);
    const GUI_FeatureRule inputs1{eConfigFeature_Jessek1, eConfigFeature_Lurren1, -1};
    const GUI_FeatureRule inputs2{eConfigFeature_Source49To96, -1, -1};
    GUI_TextPane* label1 = SectionText(owner, inputs, {25, 4}, {82, 20}, "Inputs 1-48");
    label1->SetFontStrip(&gGUI_FontStrip1126);
    mCards.mStage1Radio =
        new GUI_RadioButton(owner, inputs, {19, 30}, {100, 32}, 0, mSource[0].get(), "Stage 1",
                            GUI_RadioButton::cLabelledBitmap, cSectionRadioFlags);
    mCards.mFirstCardRadio =
        new GUI_RadioButton(owner, inputs, {19, 68}, {100, 32}, 1, mSource[0].get(), "",
                            GUI_RadioButton::cLabelledBitmap, cSectionRadioFlags);
    mInputMode[0] = SectionText(owner, inputs, {114, 76}, {144, 20}, "");
    // The casts give the braced list a single element type; with different pane classes in it, the
    // loop would not compile.
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(label1), static_cast<GUI_Pane*>(mCards.mStage1Radio),
          static_cast<GUI_Pane*>(mCards.mFirstCardRadio), static_cast<GUI_Pane*>(mInputMode[0])})
        mCards.AddRule(pane, inputs1);
    GUI_TextPane* label2 = SectionText(owner, inputs, {303, 4}, {90, 20}, "Inputs 49-96");
    label2->SetFontStrip(&gGUI_FontStrip1126);
    mCards.mStage2Radio =
        new GUI_RadioButton(owner, inputs, {297, 30}, {100, 32}, 0, mSource[1].get(), "Stage 2",
                            GUI_RadioButton::cLabelledBitmap, cSectionRadioFlags);
    mCards.mStage2Radio->SetHelpText(cSectionStage2Help);
    mCards.mSecondCardRadio =
        new GUI_RadioButton(owner, inputs, {297, 68}, {100, 32}, 1, mSource[1].get(), "",
                            GUI_RadioButton::cLabelledBitmap, cSectionRadioFlags);
    mInputMode[1] = SectionText(owner, inputs, {392, 76}, {144, 20}, "");
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(label2), static_cast<GUI_Pane*>(mCards.mStage2Radio),
          static_cast<GUI_Pane*>(mCards.mSecondCardRadio), static_cast<GUI_Pane*>(mInputMode[1])})
        mCards.AddRule(pane, inputs2);
    // Lies partly over the second card's radio, which spans x 297 to 397, and therefore has a rule
    // of its own, separate from inputs2.
    mCards.mMADI2Label = SectionText(owner, inputs, {326, 78}, {80, 20}, "MADI 2");
    mCards.AddRule(mCards.mMADI2Label, {eConfigFeature_Lurren1, eConfigFeature_Lurren2, 1});
    for (GUI_Button* control : {static_cast<GUI_Button*>(mCards.mStage1Radio),
                                static_cast<GUI_Button*>(mCards.mFirstCardRadio),
                                static_cast<GUI_Button*>(mCards.mStage2Radio),
                                static_cast<GUI_Button*>(mCards.mSecondCardRadio)})
        controls.push_back(control);
    // Runs once the list is complete. The format buttons are created further down and never enter
    // it, which is what keeps them live.
    for (GUI_Button* control : controls)
        control->SetDisabled(true);
    // The radios' group flags too: the section only displays.
    mLCR->SetDisabled(true);
    mBusMode->SetDisabled(true);
    mSource[0]->SetDisabled(true);
    mSource[1]->SetDisabled(true);

    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Card 0 goes under inputs 1-48 and card 1 under inputs 49-96. Without a console both pointers
    // are null, yet the choosers are still built, so the layout is the same.
    for (int32_t card = 0; card < 2; ++card)
    {
        mLurrenFormats[card] = std::make_unique<GUI_LurrenFormatChoices>(
            console != nullptr ? &console->mMADIInputSources[card] : nullptr,
            console != nullptr ? &DM_ConfigModeSwitch(*console) : nullptr);
        const int32_t x = card == 0 ? 48 : 326;
        GUI_TextPane* format = SectionText(owner, inputs, {x, 114}, {80, 20}, "Format:");
        auto* action = new GUI_PopupEnabledAction;
        auto* button =
            new GUI_ActionButton(owner, inputs, {card == 0 ? 109 : 387, 106},
                                 GUI_DSPConfigEditor::cModeChooserBitmap, action, 1, false);
        auto* popup = new GUI_ChoicePopupPane(owner, button, {2, 2},
                                              {button->GetWidth() - 4, button->GetHeight() - 4},
                                              mLurrenFormats[card].get(), 0xEEEEEE, 13,
                                              "Arial Bold", 0, GUI_PopupMenuPane::ePlacement_Below);
        // The action has to exist before the button, and the button before the popup that is its
        // child, so the action can learn its popup only now.
        action->mPane = popup;
        const GUI_FeatureRule rule =
            card == 0 ? GUI_FeatureRule{eConfigFeature_Lurren1, -1, -1}
                      : GUI_FeatureRule{eConfigFeature_Jessek2, eConfigFeature_Lurren2, -1};
        mCards.AddRule(format, rule);
        mCards.AddRule(button, rule);
        (card == 0 ? mCards.mFormat1Label : mCards.mFormat2Label) = format;
        (card == 0 ? mCards.mLurren1Chooser : mCards.mLurren2Chooser) = button;
    }

    mEditButton = new GUI_TwoStateActionButton(owner, this, {28, 422}, cEditBitmap,
                                               new GUI_EditConfigAction(*this));
    mEditButton->SetHelpText(cConfigModeHelp);
    AddLabel("Main Busses", {615, 36}, cLabel_Bold);
    AddLabel("Bus Configuration", {615, 177}, cLabel_Bold);
    AddHorizontalLine(140, 577, GetWidth());
    AddHorizontalLine(220, 0, 577);
    AddHorizontalLine(381, 0, GetWidth());
    AddVerticalLine(577, 0, 381);
}

// Texts are set anew because they are composed from mCurrent; the radios and check boxes are only
// repainted. Needs the panes that Build creates, which are used without a null test.
void GUI_DSPConfigSection::UpdateDisplay()
{
    mCounts[0]->SetText(Decimal(mCurrent.mNumChannels));
    mCounts[1]->SetText(Decimal(mCurrent.mNumFXReturns));
    mCounts[2]->SetText(Decimal(mCurrent.mNumGEQs));
    // The text follows the virtual-soundcheck flag alone, whichever source is selected for those
    // 48 inputs.
    mInputMode[0]->SetText(mCurrent.mUseOrvend1ForVSC ? "Virtual Soundcheck" : "Input Mode");
    mInputMode[1]->SetText(mCurrent.mUseOrvend2ForVSC ? "Virtual Soundcheck" : "Input Mode");
    Invalidate(false, true);
}

// Assigns into the existing mCurrent, so references handed out by GetCurrent stay valid. The
// editor is not told, and an edit in progress keeps its own values.
void GUI_DSPConfigSection::OnConfigurationChanged(const CME_ConfigDescriptor& inConfiguration)
{
    mCurrent = inConfiguration;
    UpdateDisplay();
}

// Only the help text changes here. Whether the button is enabled is answered by
// GUI_EditConfigAction, so a repaint is enough to show the new state. An open editor is not closed
// by this call; that is CloseEditor's work.
void GUI_DSPConfigSection::OnConfigModeChanged(bool inOn)
{
    mEditButton->SetHelpText(inOn ? "Edit system configuration." : cConfigModeHelp);
    mEditButton->Invalidate(false, true);
}

void GUI_DSPConfigSection::CloseEditor()
{
    if (mEditor == nullptr)
        return;
    // The console's environment goes back into the editor before it closes, so that hardware
    // settings tried out during the cancelled edit do not remain in its copy.
    mEditor->SetHardwareEnvironment(GUI_DSPConfigEditor::ConsoleEnvironment());
    mEditor->Close();
}

// The mix engine count comes from the hardware and not from the configuration, which is why it is
// set here and not in UpdateDisplay. mCurrent is left alone.
void GUI_DSPConfigSection::OnHardwareEnvironmentChanged(const CME_HWEnvironment& inEnvironment)
{
    mMixEngineText->SetText(Decimal(inEnvironment.mNumMixEngineCards));
    mCards.Update(inEnvironment);
    if (mEditor != nullptr)
        mEditor->SetHardwareEnvironment(inEnvironment);
    mSource[0]->TakeCardKind(inEnvironment);
    mSource[1]->TakeCardKind(inEnvironment);
}
