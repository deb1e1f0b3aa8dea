/*
 * Builds the pane for editing the DSP configuration and keeps its controls in step with what the
 * hardware allows. Edits go to mEdited, a working copy of the section's current configuration, and
 * are judged against mEnvironment, the editor's own copy of the hardware description. Build
 * creates the controls once; the check boxes and input sources are given a callback to Update,
 * which applies the hardware limits and then refreshes texts and disabled states. Revert returns
 * to the section's configuration and also ends in Update. Apply needs a supported change, while
 * Cancel drops the edits and hides the pane.
 */
#include "GUI/Pages/Options/GUI_DSPConfigEditor.h"

#include "GUI/Pages/Options/GUI_ConfigApply.h"
#include "GUI/Pages/Options/GUI_DSPConfigSection.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr uint32_t cEditorTextFormat = 0x24; // single line, vertically centred
constexpr int32_t cEditorRadioFlags = GUI_Button::cFlag_DisabledRow | GUI_Button::cFlag_HoverRow;
constexpr const char* cStage2Help =
    "Activate Stage 2 inputs. Option Card 2 outputs 1-48 remain active.";
constexpr const char* cMirrorHelp =
    "This feature is only available when two option cards are installed and enabled, and Stage "
    "inputs are selected as the source for Inputs 1-48";

// Applies the edit. The button is enabled only while something differs from the console and the
// edited configuration is supported by the editor's hardware description, which may itself differ
// from the console's.
class GUI_ApplyConfigAction : public GUI_ButtonAction
{
public:
    explicit GUI_ApplyConfigAction(GUI_DSPConfigEditor& inEditor) : mEditor(inEditor) {}
    bool IsDisabled() override
    {
        return !(mEditor.HasChanges() && mEditor.GetEdited().IsSupported(mEditor.GetEnvironment()));
    }
    void OnRelease() override { mEditor.Apply(); }

private:
    GUI_DSPConfigEditor& mEditor;
};

class GUI_CancelConfigAction : public GUI_ButtonAction
{
public:
    explicit GUI_CancelConfigAction(GUI_DSPConfigEditor& inEditor) : mEditor(inEditor) {}
    void OnRelease() override
    {
        // Taking the environment also copies the section's current configuration back into
        // mEdited, so the edits are gone before the pane is hidden.
        mEditor.SetHardwareEnvironment(GUI_DSPConfigEditor::ConsoleEnvironment());
        mEditor.Close();
    }

private:
    GUI_DSPConfigEditor& mEditor;
};

GUI_TextPane* EditorText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, const char* inText)
{
    return new GUI_TextPane(inOwner, inParent, inPosition, inSize, inText, 0x5C5350,
                            &gGUI_FontStrip1125, cEditorTextFormat);
}

// The configuration with one change and the rules applied.
CME_ConfigDescriptor Ruled(CME_ConfigDescriptor inConfig, const CME_HWEnvironment& inEnvironment)
{
    // The parameter is a copy, so a trial configuration can be put through the limits without
    // touching the caller's.
    inConfig.ApplyHardwareLimits(inEnvironment);
    return inConfig;
}

// Every source other than Stage counts as a card, so both Jessek and MADI give true.
bool IsCardSource(int32_t inSource)
{
    return inSource != eInputSource_Stage;
}

// A check box's toggle is possible when the rules keep it and the result is supported.
bool ToggleDisabled(const CME_ConfigDescriptor& inEdited, bool CME_ConfigDescriptor::*inFlag,
                    const CME_HWEnvironment& inEnvironment)
{
    // The toggle is tried on a copy. If the limits set the flag back, for example on to off again,
    // the click could have no effect and the box is disabled; otherwise the result as a whole must
    // be supported.
    CME_ConfigDescriptor toggled = inEdited;
    toggled.*inFlag = !(inEdited.*inFlag);
    const CME_ConfigDescriptor ruled = Ruled(toggled, inEnvironment);
    if (ruled.*inFlag != toggled.*inFlag)
        return true;
    return !ruled.IsSupported(inEnvironment);
}

// Tries one source value on a copy. Unlike ToggleDisabled it does not apply the hardware limits
// first, so the value is judged exactly as given.
bool SourceSupported(CME_ConfigDescriptor inConfig, int32_t CME_ConfigDescriptor::*inSource,
                     int32_t inValue, const CME_HWEnvironment& inEnvironment)
{
    inConfig.*inSource = inValue;
    return inConfig.IsSupported(inEnvironment);
}
} // namespace

GUI_DSPConfigEditor::GUI_DSPConfigEditor(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize,
                                         GUI_DSPConfigSection& inSection, bool inStandAlone)
    : GUI_TexturePane(inOwner, inParent, inPosition, inSize), mSection(inSection),
      mStandAlone(inStandAlone)
{
    // The order matters: the environment is read before Build, which passes it to the input
    // sources and the card rules, and Revert comes last because it uses the interfaces and text
    // panes that Build creates. Revert also replaces this first value of mEdited with the
    // section's configuration.
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        mEdited = console->GetImageValue(console->mConfiguration);
    mEnvironment = ConsoleEnvironment();
    Build(inStandAlone);
    Revert();
}

GUI_DSPConfigEditor::~GUI_DSPConfigEditor() = default;

// Reads the console's hardware description anew at each call, or a default one when there is no
// console. HasChanges compares the editor's own copy with it.
CME_HWEnvironment GUI_DSPConfigEditor::ConsoleEnvironment()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetImageValue(console->mCurrentHWEnvironment)
                              : CME_HWEnvironment();
}

// Makes a button with a choice popup inside it. The popup is returned and the button is its
// parent, which is why callers use GetParent() when a rule has to cover the whole chooser.
GUI_ChoicePopupPane* GUI_DSPConfigEditor::AddChooser(GUI_Pane* inParent, Plt_Point inPosition,
                                                     int32_t inBitmap, GUI_ChoiceSource* inSource)
{
    auto* action = new GUI_PopupEnabledAction;
    auto* button =
        new GUI_ActionButton(GetOwner(), inParent, inPosition, inBitmap, action, 1, false);
    // The popup is inset by 2 on each side, hence the 4 taken from the width and height.
    auto* popup = new GUI_ChoicePopupPane(
        GetOwner(), button, {2, 2}, {button->GetWidth() - 4, button->GetHeight() - 4}, inSource,
        0xEEEEEE, 13, "Arial Bold", 0, GUI_PopupMenuPane::ePlacement_Below);
    // The action is needed to create the button and the button to create the popup, so the action
    // can get its pane only now.
    action->mPane = popup;
    return popup;
}

void GUI_DSPConfigEditor::Build(bool inStandAlone)
{
    CGUIPage* owner = GetOwner();
    CME_ConfigDescriptor& base = mSection.GetCurrent();
    // Handed to the controls whose change can affect others: the check boxes and the input
    // sources. Panning and bus mode are built without it.
    const auto update = [this]
    {
        Update();
    };
    const int32_t w = GetWidth();
    const int32_t h = GetHeight();

    auto* bus = new GUI_OptionsSection(owner, this, {4, 4}, {w - 9, h - 9}, "", 0, 0);
    bus->AddLabel("Main Busses", {615, 36}, GUI_OptionsSection::cLabel_Bold);
    bus->AddLabel("Bus Configuration", {615, 177}, GUI_OptionsSection::cLabel_Bold);
    bus->AddHorizontalLine(140, 577, w);
    bus->AddHorizontalLine(220, 0, 577);
    bus->AddHorizontalLine(381, 0, w);
    bus->AddVerticalLine(577, 0, 381);

    EditorText(owner, this, {29, 26}, {110, 20}, "Mix Engines:");
    EditorText(owner, this, {29, 66}, {110, 20}, "Input Channels:");
    EditorText(owner, this, {29, 106}, {110, 20}, "FX Returns:");
    EditorText(owner, this, {29, 146}, {110, 20}, "Graphic EQs:");
    // These texts start empty and are filled by Update and UpdateMixEngineTexts. They are made in
    // both kinds of editor, because those methods set them without a null check.
    mMixEngineText = EditorText(owner, this, {144, 26}, {30, 20}, "");
    mFXReturnText = EditorText(owner, this, {144, 106}, {30, 20}, "");
    mAvailability = EditorText(owner, this, {29, 186}, {460, 20}, "-");

    // The choice sources are members because the popups receive plain pointers to them; they have
    // to exist before AddChooser is called.
    mMixEngineChoices = std::make_unique<GUI_MixEngineChoices>(*this);
    mChannelChoices = std::make_unique<GUI_ChannelChoices>(*this);
    mFXReturnChoices = std::make_unique<GUI_FXReturnChoices>(*this);
    mGEQChoices = std::make_unique<GUI_GEQChoices>(*this);
    // Only the stand-alone editor lets the number of Mix Engines be chosen; otherwise the number
    // is shown as plain text with no rule on it.
    if (inStandAlone)
    {
        GUI_Pane* chooser =
            AddChooser(this, {138, 19}, cCountChooserBitmap, mMixEngineChoices.get())->GetParent();
        mCards.AddRule(chooser, {eConfigFeature_MixEngineCount, -1, -1});
        mCards.AddRule(mMixEngineText, {eConfigFeature_MixEngineCount, -1, -1}, false);
    }
    mChannelChooser = AddChooser(this, {138, 59}, cCountChooserBitmap, mChannelChoices.get());
    GUI_Pane* fx =
        AddChooser(this, {138, 99}, cCountChooserBitmap, mFXReturnChoices.get())->GetParent();
    mCards.AddRule(fx, {eConfigFeature_FXReturnCount, -1, -1});
    mCards.AddRule(mFXReturnText, {eConfigFeature_FXReturnCount, -1, -1}, false);
    AddChooser(this, {138, 139}, cCountChooserBitmap, mGEQChoices.get());

    // Each check box gets a plain pointer to its interface, which the editor owns, so the
    // interfaces are made first and have to outlive the check boxes' use of them.
    mStage2 = std::make_unique<GUI_ConfigCheckInterface>(base.mEnableStage2, mEdited.mEnableStage2,
                                                         this, update);
    mSecondCard = std::make_unique<GUI_ConfigCheckInterface>(base.mEnableOrvend2,
                                                             mEdited.mEnableOrvend2, this, update);
    mMirror = std::make_unique<GUI_ConfigCheckInterface>(
        base.mOrvend2MirrorsOrvend1, mEdited.mOrvend2MirrorsOrvend1, this, update);
    mStage2Checkbox =
        new GUI_CheckboxButton(owner, this, {252, 64}, {140, 20}, mStage2.get(), "Enable Stage 2");
    mCards.mSecondCardCheckbox =
        new GUI_CheckboxButton(owner, this, {252, 104}, {140, 20}, mSecondCard.get(), "");
    mCards.mMirrorCheckbox =
        new GUI_CheckboxButton(owner, this, {282, 144}, {140, 20}, mMirror.get(), "");
    mCards.mEditorMirrorLabel = true;
    mCards.AddRule(mStage2Checkbox, {eConfigFeature_Stage2, -1, -1});
    mCards.AddRule(mCards.mSecondCardCheckbox,
                   {eConfigFeature_Jessek2, eConfigFeature_Lurren2, -1});
    mCards.AddRule(mCards.mMirrorCheckbox, {eConfigFeature_Jessek2, eConfigFeature_Lurren2, -1});

    auto* panning = new GUI_Pane(owner, this, {582, 4}, {496, 140});
    // The radio values stand for the flag: 0 is L-R plus Mono, 1 is L-C-R, matching
    // mLCRNotLRMPanning as false and true.
    mLCR = std::make_unique<GUI_ConfigBoolInterface>(base.mLCRNotLRMPanning,
                                                     mEdited.mLCRNotLRMPanning, this);
    new GUI_RadioButton(owner, panning, {31, 50}, {142, 32}, 0, mLCR.get(), "L-R plus Mono",
                        GUI_RadioButton::cLabelledBitmap, cEditorRadioFlags);
    new GUI_RadioButton(owner, panning, {31, 90}, {142, 32}, 1, mLCR.get(), "L-C-R",
                        GUI_RadioButton::cLabelledBitmap, cEditorRadioFlags);
    auto* modes = new GUI_Pane(owner, this, {582, 134}, {496, 190});
    mBusMode =
        std::make_unique<GUI_ConfigIntInterface>(base.mBusConfigMode, mEdited.mBusConfigMode, this);
    // The loop index is at once the mode value, the radio value and the row: modes 0, 1 and 2 sit
    // at y 61, 101 and 141. Only mode 2 depends on a feature.
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        auto* radio =
            new GUI_RadioButton(owner, modes, {31, 61 + 40 * mode}, {300, 32}, mode, mBusMode.get(),
                                CME_ConfigDescriptor::GetBusConfigModeName(mode),
                                GUI_RadioButton::cLabelledBitmap, cEditorRadioFlags);
        if (mode == 2)
            mCards.AddRule(radio, {eConfigFeature_VariableGroups, -1, -1});
    }

    mInputBox = new GUI_Pane(owner, this, {4, 225}, {557, 152});
    // Index 0 stands for inputs 1-48 and index 1 for inputs 49-96, in mSource, mInputModeChoices
    // and mInputModeChooser alike.
    for (int32_t half = 0; half < 2; ++half)
    {
        const bool second = half == 1;
        // Each half gets its own input source and its own VSC flag from both the current and the
        // edited configuration, so the two halves can be changed independently.
        mSource[half] = std::make_unique<GUI_ConfigSourceInterface>(
            second ? base.mInputSource49To96 : base.mInputSource1To48,
            second ? mEdited.mInputSource49To96 : mEdited.mInputSource1To48,
            second ? mEdited.mUseOrvend2ForVSC : mEdited.mUseOrvend1ForVSC, this, update, second,
            mEnvironment);
        mInputModeChoices[half] = std::make_unique<GUI_InputModeChoices>(*this, second);
    }
    const GUI_FeatureRule inputs1{eConfigFeature_Jessek1, eConfigFeature_Lurren1, -1};
    const GUI_FeatureRule inputs2{eConfigFeature_Source49To96, -1, -1};
    GUI_Pane* label1 = EditorText(owner, mInputBox, {25, 4}, {82, 20}, "Inputs 1-48");
    static_cast<GUI_TextPane*>(label1)->SetFontStrip(&gGUI_FontStrip1126);
    mCards.mStage1Radio =
        new GUI_RadioButton(owner, mInputBox, {19, 30}, {100, 32}, 0, mSource[0].get(), "Stage 1",
                            GUI_RadioButton::cLabelledBitmap, cEditorRadioFlags);
    mCards.mFirstCardRadio =
        new GUI_RadioButton(owner, mInputBox, {19, 68}, {100, 32}, 1, mSource[0].get(), "",
                            GUI_RadioButton::cLabelledBitmap, cEditorRadioFlags);
    mInputModeChooser[0] =
        AddChooser(mInputBox, {109, 68}, cModeChooserBitmap, mInputModeChoices[0].get());
    // The heading, both radio buttons and the mode chooser share one rule, so that the column is
    // treated as a unit.
    for (GUI_Pane* pane :
         {label1, static_cast<GUI_Pane*>(mCards.mStage1Radio),
          static_cast<GUI_Pane*>(mCards.mFirstCardRadio), mInputModeChooser[0]->GetParent()})
        mCards.AddRule(pane, inputs1);
    GUI_Pane* label2 = EditorText(owner, mInputBox, {303, 4}, {90, 20}, "Inputs 49-96");
    static_cast<GUI_TextPane*>(label2)->SetFontStrip(&gGUI_FontStrip1126);
    mCards.mStage2Radio =
        new GUI_RadioButton(owner, mInputBox, {297, 30}, {100, 32}, 0, mSource[1].get(), "Stage 2",
                            GUI_RadioButton::cLabelledBitmap, cEditorRadioFlags);
    mCards.mStage2Radio->SetHelpText(cStage2Help);
    mCards.mSecondCardRadio =
        new GUI_RadioButton(owner, mInputBox, {297, 68}, {100, 32}, 1, mSource[1].get(), "",
                            GUI_RadioButton::cLabelledBitmap, cEditorRadioFlags);
    mInputModeChooser[1] =
        AddChooser(mInputBox, {387, 68}, cModeChooserBitmap, mInputModeChoices[1].get());
    for (GUI_Pane* pane :
         {label2, static_cast<GUI_Pane*>(mCards.mStage2Radio),
          static_cast<GUI_Pane*>(mCards.mSecondCardRadio), mInputModeChooser[1]->GetParent()})
        mCards.AddRule(pane, inputs2);

    mApplyButton = new GUI_TwoStateActionButton(owner, this, {w - 108, 401}, cApplyBitmap,
                                                new GUI_ApplyConfigAction(*this));
    mApplyButton->SetHelpTextObject(new GUI_StaticHelpText(
        "The Tolva software will be restarted if you change the configuration!"));
    new GUI_TwoStateActionButton(owner, this, {27, 401}, cCancelBitmap,
                                 new GUI_CancelConfigAction(*this));
    // Runs after the last AddRule and after the card controls are stored in mCards, so that the
    // first update covers them all.
    mCards.Update(mEnvironment);
}

// Brings the edited configuration within the rules and then derives every text and disabled state
// from it. It runs after a revert, a change of hardware and the changes reported by the check
// boxes and input sources.
void GUI_DSPConfigEditor::Update()
{
    const CME_HWEnvironment& env = mEnvironment;
    // The limits come first, because they may change mEdited and everything below reads it.
    mEdited.ApplyHardwareLimits(env);
    // A half that takes its inputs from Stage has its VSC flag set back to true, so a choice made
    // earlier for the card does not linger. The second half is also reset when its card is not
    // enabled.
    if (mEdited.IsInputs1To48FromStage())
        mEdited.mUseOrvend1ForVSC = true;
    if (!mEdited.mEnableOrvend2 || mEdited.IsInputs49To96FromStage())
        mEdited.mUseOrvend2ForVSC = true;

    // A negative number of spare DSPs means the configuration needs more than the Mix Engines
    // provide; zero still counts as enough.
    const int32_t spare = mEdited.GetNumberSpareDSPs(env);
    Cmn_String text;
    Plt_Colour colour = cAvailableColour;
    if (spare >= 0)
    {
        text = "DSPs available for plug-ins:    ";
        text += spare;
    }
    else
    {
        // Rounds the shortage up to whole engines of nine DSPs: a spare of -1 gives 9 / 9 = 1, -9
        // gives 17 / 9 = 1 and -10 gives 18 / 9 = 2.
        const int32_t missing = (8 - spare) / 9;
        text = "";
        text += missing;
        text += " additional Mix Engine";
        if (missing >= 2)
            text += "s";
        text += " required.";
        colour = cMissingColour;
    }
    mAvailability->SetText(text);
    mAvailability->SetColour(colour, false);
    // The section may have no such text pane, so its copy of the message is optional while the
    // editor's own is always set.
    if (GUI_TextPane* section = mSection.GetAvailabilityText())
        section->SetText(text);
    Cmn_String fx("");
    fx += mEdited.mNumFXReturns;
    mFXReturnText->SetText(fx);

    // Both boxes are judged after the limits were applied, so enabling one can change whether the
    // other may be toggled.
    mStage2Checkbox->SetDisabled(
        ToggleDisabled(mEdited, &CME_ConfigDescriptor::mEnableStage2, env));
    mCards.mSecondCardCheckbox->SetDisabled(
        ToggleDisabled(mEdited, &CME_ConfigDescriptor::mEnableOrvend2, env));
    const bool firstCard = env.mJessek1Present || env.mMADI1Present;
    const bool secondCard = env.mJessek2Present || env.mMADI2Present;
    // Mirroring needs a card of either kind in both places, the second one enabled, and inputs
    // 1-48 taken from Stage. When one of these fails, the help text gives the conditions.
    const bool mirrorEnabled =
        firstCard && secondCard && mEdited.mEnableOrvend2 && mEdited.IsInputs1To48FromStage();
    mCards.mMirrorCheckbox->SetDisabled(!mirrorEnabled);
    mCards.mMirrorCheckbox->SetHelpText(mirrorEnabled ? "" : cMirrorHelp);

    const int32_t source1 = mEdited.mInputSource1To48;
    // Together the two tests cover the two sources not in use now: from Stage they try Jessek and
    // MADI, from Jessek Stage and MADI, from MADI Jessek and Stage. The radio pair is disabled
    // only if neither is supported.
    const bool firstAlternative = SourceSupported(
        mEdited, &CME_ConfigDescriptor::mInputSource1To48,
        source1 == eInputSource_Jessek ? eInputSource_Stage : eInputSource_Jessek, env);
    const bool secondAlternative =
        SourceSupported(mEdited, &CME_ConfigDescriptor::mInputSource1To48,
                        source1 == eInputSource_MADI ? eInputSource_Stage : eInputSource_MADI, env);
    mSource[0]->SetDisabled(!firstAlternative && !secondAlternative);

    const int32_t source2 = mEdited.mInputSource49To96;
    // The side in use now counts as possible without a test, so the outcome depends on whether the
    // other side can be reached. For the card side, either kind is enough.
    const bool stagePossible = !IsCardSource(source2) ||
                               SourceSupported(mEdited, &CME_ConfigDescriptor::mInputSource49To96,
                                               eInputSource_Stage, env);
    const bool cardPossible = IsCardSource(source2) ||
                              SourceSupported(mEdited, &CME_ConfigDescriptor::mInputSource49To96,
                                              eInputSource_MADI, env) ||
                              SourceSupported(mEdited, &CME_ConfigDescriptor::mInputSource49To96,
                                              eInputSource_Jessek, env);
    // While the second card mirrors the first, the source of inputs 49-96 is locked, whatever the
    // hardware would support.
    mSource[1]->SetDisabled(!(!mEdited.mOrvend2MirrorsOrvend1 && stagePossible && cardPossible));
    SetCardHelpText();
    Invalidate(false, true);
}

// The texts are put together from the names in mEnvironment on every Update, so they follow a
// change of the option cards.
void GUI_DSPConfigEditor::SetCardHelpText()
{
    const Cmn_String stage = mEnvironment.GetStageName();
    const Cmn_String first = mEnvironment.GetFirstOptionCardName();
    const Cmn_String second = mEnvironment.GetSecondOptionCardName();
    mCards.mFirstCardRadio->SetHelpText(Cmn_String("Replace ") + stage + " inputs with " + first +
                                        " inputs. " + first + " outputs 1-48 are disabled.");
    mCards.mSecondCardRadio->SetHelpText(Cmn_String("Replace Stage 2 inputs with ") + second +
                                         " inputs. " + second + " outputs 1-48 are disabled.");
}

Cmn_String GUI_DSPConfigEditor::GetAvailabilityText() const
{
    return mAvailability->GetText();
}

Plt_Colour GUI_DSPConfigEditor::GetAvailabilityColour() const
{
    return mAvailability->GetColour();
}

// Drops all edits. mEdited is restored first, then the interfaces are reverted, and Update runs
// last so that limits, texts and disabled states are worked out from the restored values.
void GUI_DSPConfigEditor::Revert()
{
    mEdited = mSection.GetCurrent();
    mLCR->Revert();
    mBusMode->Revert();
    mSource[0]->Revert();
    mSource[1]->Revert();
    mStage2->Revert();
    mSecondCard->Revert();
    mMirror->Revert();
    Update();
}

void GUI_DSPConfigEditor::Open()
{
    // Edits left from an earlier visit are dropped before the pane becomes visible.
    Revert();
    SetVisible(true, true);
}

// Only hides the pane; mEdited keeps its values until the next revert or change of hardware.
void GUI_DSPConfigEditor::Close()
{
    SetVisible(false, true);
}

// A changed hardware description counts on its own: choosing another number of Mix Engines is a
// change even when the configuration is equal to the current one.
bool GUI_DSPConfigEditor::HasChanges()
{
    return !(mEdited == mSection.GetCurrent()) || !(mEnvironment == ConsoleEnvironment());
}

// Takes over a hardware description but keeps the number of Mix Engine cards chosen in the editor.
// Edits to the configuration are discarded.
void GUI_DSPConfigEditor::SetHardwareEnvironment(const CME_HWEnvironment& inEnvironment)
{
    mCards.Update(inEnvironment);
    // Saved before the assignment overwrites it: with 3 cards in the editor and 2 in the new
    // description, the editor stays at 3.
    const int32_t cards = mEnvironment.mNumMixEngineCards;
    mEnvironment = inEnvironment;
    mEnvironment.SetNumberMixEngineCards(cards);
    mSource[0]->TakeCardKind(inEnvironment);
    mSource[1]->TakeCardKind(inEnvironment);
    // Has to come before Update, which applies the new hardware's limits to mEdited and refreshes
    // the controls from it.
    mEdited = mSection.GetCurrent();
    Update();
    // Update does not write the Mix Engine count, so its texts are refreshed separately.
    UpdateMixEngineTexts();
}

void GUI_DSPConfigEditor::UpdateMixEngineTexts()
{
    // Starting from an empty string, the appended number gives a text of digits alone. The
    // section's pane is optional, the editor's own is not.
    Cmn_String cards("");
    cards += mEnvironment.mNumMixEngineCards;
    if (GUI_TextPane* section = mSection.GetMixEngineText())
        section->SetText(cards);
    mMixEngineText->SetText(cards);
}
