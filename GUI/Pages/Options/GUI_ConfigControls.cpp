/*
 * Binds radio groups and check boxes to fields of the edited configuration, and shows, hides and
 * names panes according to the hardware environment. Constructing a value object copies the base
 * field into the edited one; SetValue then writes the edited field, asks for a redraw and runs the
 * update function where one was given. The objects keep references to both fields, so the
 * configurations must outlive them. GUI_ConfigCardControls applies its feature rules first and the
 * card-dependent visibility afterwards, so the latter wins for a pane that has both.
 */
#include "GUI/Pages/Options/GUI_ConfigControls.h"

#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Assert.h"

namespace
{
void RedrawConfigPane(GUI_Pane* inPane)
{
    if (inPane != nullptr)
        inPane->Invalidate(false, true);
}

// Either kind of card counts as occupying the slot.
bool HasFirstCard(const CME_HWEnvironment& inEnvironment)
{
    return inEnvironment.mJessek1Present || inEnvironment.mMADI1Present;
}

bool HasSecondCard(const CME_HWEnvironment& inEnvironment)
{
    return inEnvironment.mJessek2Present || inEnvironment.mMADI2Present;
}
} // namespace

// Overwrites the edited field with the base, so an edit made before construction is lost.
GUI_ConfigBoolInterface::GUI_ConfigBoolInterface(bool& inBase, bool& inEdited, GUI_Pane* inPane)
    : mBase(inBase), mEdited(inEdited), mPane(inPane)
{
    mRedrawGroup = 1;
    mEdited = mBase;
}

void GUI_ConfigBoolInterface::SetValue(int32_t inValue)
{
    mEdited = inValue != 0;
    RedrawConfigPane(mPane);
}

GUI_ConfigIntInterface::GUI_ConfigIntInterface(int32_t& inBase, int32_t& inEdited, GUI_Pane* inPane)
    : mBase(inBase), mEdited(inEdited), mPane(inPane)
{
    mRedrawGroup = 1;
    mEdited = mBase;
}

// The radio's value is stored in the field as it is, without a mapping.
void GUI_ConfigIntInterface::SetValue(int32_t inValue)
{
    mEdited = inValue;
    RedrawConfigPane(mPane);
}

GUI_ConfigCheckInterface::GUI_ConfigCheckInterface(bool& inBase, bool& inEdited, GUI_Pane* inPane,
                                                   std::function<void()> inUpdate)
    : mBase(inBase), mEdited(inEdited), mPane(inPane), mUpdate(std::move(inUpdate))
{
    mRedrawAfterSet = 1;
    mEdited = mBase;
}

void GUI_ConfigCheckInterface::SetValue(bool inValue)
{
    mEdited = inValue;
    RedrawConfigPane(mPane);
    // The test is needed because calling an empty std::function throws.
    if (mUpdate)
        mUpdate();
}

GUI_ConfigSourceInterface::GUI_ConfigSourceInterface(int32_t& inBase, int32_t& inEdited,
                                                     bool& inVSCFlag, GUI_Pane* inPane,
                                                     std::function<void()> inUpdate,
                                                     bool inInputs49To96,
                                                     const CME_HWEnvironment& inEnvironment)
    : mBase(inBase), mEdited(inEdited), mVSCFlag(inVSCFlag), mPane(inPane),
      mUpdate(std::move(inUpdate)), mInputs49To96(inInputs49To96)
{
    mRedrawGroup = 1;
    // Only a MADI card makes this false, so an empty slot counts as a Jessek slot until
    // TakeCardKind is called.
    mJessekCard = inInputs49To96 ? !inEnvironment.mMADI2Present : !inEnvironment.mMADI1Present;
    mEdited = mBase;
}

// Both card kinds report 1, so the same radio stays selected whichever card the slot holds.
int32_t GUI_ConfigSourceInterface::GetValue()
{
    return mEdited == eInputSource_Stage ? 0 : 1;
}

// A value other than 0 or 1 is reported as a failed check and leaves the edited source as it was.
void GUI_ConfigSourceInterface::SetValue(int32_t inValue)
{
    if (inValue == 0)
    {
        mEdited = eInputSource_Stage;
        if (mUpdate)
            mVSCFlag = true;
    }
    else if (inValue == 1)
        mEdited = mJessekCard ? eInputSource_Jessek : eInputSource_MADI;
    else
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    if (mUpdate)
        mUpdate();
    RedrawConfigPane(mPane);
}

// Changes only what a later SetValue(1) will store; the source already in the edited field is left
// alone. An empty slot counts as MADI here.
void GUI_ConfigSourceInterface::TakeCardKind(const CME_HWEnvironment& inEnvironment)
{
    mJessekCard = mInputs49To96 ? inEnvironment.mJessek2Present : inEnvironment.mJessek1Present;
}

// The rack type is tested first, so an alternative feature cannot make up for the wrong rack. For
// example, {16, 17, -1} holds on any rack type that supports feature 16 or 17. The test for -1
// keeps that marker from being looked up as a feature.
bool GUI_FeatureRule::Holds(const CME_HWEnvironment& inEnvironment) const
{
    if (mRackType != -1 && mRackType != inEnvironment.mMainRackType)
        return false;
    return inEnvironment.FeatureIsSupported(mFeature) ||
           (mAlternative != -1 && inEnvironment.FeatureIsSupported(mAlternative));
}

// Null panes are dropped here, which lets Update use the map's keys without a test.
void GUI_ConfigCardControls::AddRule(GUI_Pane* inPane, GUI_FeatureRule inRule, bool inShowWhenTrue)
{
    if (inPane != nullptr)
        mRules.emplace(inPane, GUI_FeatureVisibility{inPane, inShowWhenTrue, inRule});
}

// Can be called again whenever the environment changes, since labels, help texts and visibility
// are all set anew from it. Controls left null are skipped, so a user of this struct fills in just
// the ones it has.
void GUI_ConfigCardControls::Update(const CME_HWEnvironment& inEnvironment)
{
    // Comparing the two flags inverts a rule when needed: one that holds with mShowWhenTrue false
    // gives true == false, and the pane is hidden.
    for (auto& [pane, rule] : mRules)
        pane->SetVisible(rule.mRule.Holds(inEnvironment) == rule.mShowWhenTrue, true);
    const Cmn_String stage = inEnvironment.GetStageName();
    const Cmn_String first = inEnvironment.GetFirstOptionCardName();
    const Cmn_String second = inEnvironment.GetSecondOptionCardName();
    if (mStage1Radio != nullptr)
    {
        mStage1Radio->SetLabel(stage);
        mStage1Radio->SetHelpText(Cmn_String("Activate ") + stage + " inputs. " + first +
                                  " outputs 1-48 remain active.");
    }
    if (mFirstCardRadio != nullptr)
    {
        mFirstCardRadio->SetLabel(first);
        mFirstCardRadio->SetHelpText(Cmn_String("Replace ") + stage + " inputs with " + first +
                                     " inputs. " + first + " outputs 1-48 are disabled.");
    }
    if (mStage2Radio != nullptr)
        mStage2Radio->SetHelpText(Cmn_String("Activate Stage 2 inputs. ") + second +
                                  " outputs 1-48 remain active.");
    if (mSecondCardRadio != nullptr)
    {
        mSecondCardRadio->SetLabel(second);
        mSecondCardRadio->SetHelpText(Cmn_String("Replace Stage 2 inputs with ") + second +
                                      " inputs. " + second + " outputs 1-48 are disabled.");
    }
    if (mSecondCardCheckbox != nullptr)
        mSecondCardCheckbox->SetLabel(Cmn_String("Enable ") + second);
    if (mMirrorCheckbox != nullptr)
        mMirrorCheckbox->SetLabel(mEditorMirrorLabel
                                      ? second + " Outputs Mirror " + first
                                      : Cmn_String("Copy ") + stage + " inputs to " + second);
    if (mLurren1Chooser != nullptr)
        mLurren1Chooser->SetHelpText("Input format for MADI 1.  Optical and coaxial output "
                                     "formats are available at all times.");
    if (mLurren2Chooser != nullptr)
        mLurren2Chooser->SetHelpText("Input format for MADI 2.  Optical and coaxial output "
                                     "formats are available at all times.");
    // The feature alone is not enough: the format panes also need the MADI card to be present in
    // their slot.
    const bool format1 =
        inEnvironment.mMADI1Present && inEnvironment.FeatureIsSupported(eConfigFeature_Lurren1);
    const bool format2 =
        inEnvironment.mMADI2Present && inEnvironment.FeatureIsSupported(eConfigFeature_Lurren2);
    // The cast gives both list elements one type; without it the braced list has no common type to
    // deduce and does not compile.
    for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mFormat1Label), mLurren1Chooser})
        if (pane != nullptr)
            pane->SetVisible(format1, true);
    for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mFormat2Label), mLurren2Chooser})
        if (pane != nullptr)
            pane->SetVisible(format2, true);
    // Shown only where the second format chooser is visible but the source controls for inputs
    // 49-96 are not supported. With features 17 and 18 both available it stays hidden.
    if (mMADI2Label != nullptr)
        mMADI2Label->SetVisible(
            format2 && !inEnvironment.FeatureIsSupported(eConfigFeature_Source49To96), true);
    // Mirroring needs a card in each slot, of either kind.
    if (mMirrorCheckbox != nullptr)
        mMirrorCheckbox->SetVisible(HasFirstCard(inEnvironment) && HasSecondCard(inEnvironment),
                                    true);
}
