// The system configuration's editing panel, laid over the body of its section: live radios and
// check boxes, count and input-mode choosers, and Apply and Cancel. It works on a private copy of
// the configuration and of the hardware environment and keeps the copy within the hardware's
// rules at every change; nothing reaches the console before Apply, which writes the configuration
// to the preferences and asks the data model for the restart into it, after asking whether the
// gains of inputs leaving virtual soundcheck go back to the stage.
#pragma once

#include "GUI/Pages/Options/GUI_ConfigChoices.h"
#include "GUI/Pages/Options/GUI_ConfigControls.h"
#include "GUI/Toolkit/Panes/GUI_EditorPane.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include <memory>

class GUI_ActionButton;
class GUI_ApplyGainChangesAlert;
class GUI_DSPConfigSection;
class GUI_OptionsSection;
class GUI_TextPane;
class GUI_ChoicePopupPane;

using GUI_TexturePane = GUI_EditorPane;

class GUI_DSPConfigEditor : public GUI_TexturePane
{
public:
    static constexpr int32_t cApplyBitmap = -784;
    static constexpr int32_t cCancelBitmap = -785;
    static constexpr int32_t cCountChooserBitmap = -789;
    static constexpr int32_t cModeChooserBitmap = -1164;
    static constexpr Plt_Colour cAvailableColour = 0x5C5350;
    static constexpr Plt_Colour cMissingColour = 0x1414F0;

    GUI_DSPConfigEditor(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, GUI_DSPConfigSection& inSection, bool inStandAlone);
    ~GUI_DSPConfigEditor() override;

    // Edit: the console's configuration again, then shown.
    virtual void Open();
    virtual void Apply();
    virtual void Close();
    virtual bool HasChanges();
    void OpenEditor() override { Open(); }
    void ApplyChanges() override { Apply(); }
    void CloseEditor() override { Close(); }

    // The hardware's rules, the virtual-soundcheck flags, the availability text and which
    // controls the edited configuration leaves enabled.
    void Update();
    void Revert();
    // Cancel, leaving configuration mode, a new environment: the chosen card count stays.
    void SetHardwareEnvironment(const CME_HWEnvironment& inEnvironment);
    void UpdateMixEngineTexts();
    void SetCardHelpText();

    // Presses on empty parts of the panel go no further.
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override { return true; }
    bool OnRButtonDown(uint32_t, int32_t, int32_t) override { return true; }

    CME_ConfigDescriptor& GetEdited() { return mEdited; }
    CME_HWEnvironment& GetEnvironment() { return mEnvironment; }
    GUI_DSPConfigSection& GetSection() { return mSection; }
    bool IsReady() const { return mReady; }
    void SetReady(bool inReady) { mReady = inReady; }
    Cmn_String GetAvailabilityText() const;
    Plt_Colour GetAvailabilityColour() const;
    GUI_ActionButton* GetApplyButton() const { return mApplyButton; }
    GUI_CheckboxButton* GetStage2Checkbox() const { return mStage2Checkbox; }
    GUI_ConfigCardControls& GetCardControls() { return mCards; }
    GUI_ApplyGainChangesAlert* GetGainsAlert() const { return mGainsAlert.get(); }
    GUI_ChoicePopupPane* GetChannelChooser() const { return mChannelChooser; }
    GUI_ConfigCountChoices& GetChannelChoices() { return *mChannelChoices; }
    GUI_ConfigCountChoices& GetMixEngineChoices() { return *mMixEngineChoices; }
    GUI_ChoicePopupPane* GetInputModeChooser(bool inInputs49To96) const
    {
        return mInputModeChooser[inInputs49To96 ? 1 : 0];
    }
    GUI_ConfigSourceInterface& GetSourceInterface(bool inInputs49To96)
    {
        return *mSource[inInputs49To96 ? 1 : 0];
    }

    // The console's environment, or the default one without a console.
    static CME_HWEnvironment ConsoleEnvironment();

private:
    GUI_ChoicePopupPane* AddChooser(GUI_Pane* inParent, Plt_Point inPosition, int32_t inBitmap,
                                    GUI_ChoiceSource* inSource);
    void Build(bool inStandAlone);

    GUI_DSPConfigSection& mSection;
    CME_ConfigDescriptor mEdited{};
    CME_HWEnvironment mEnvironment;
    GUI_ConfigCardControls mCards;
    std::unique_ptr<GUI_ConfigBoolInterface> mLCR;
    std::unique_ptr<GUI_ConfigIntInterface> mBusMode;
    std::unique_ptr<GUI_ConfigSourceInterface> mSource[2];
    std::unique_ptr<GUI_ConfigCheckInterface> mStage2;
    std::unique_ptr<GUI_ConfigCheckInterface> mSecondCard;
    std::unique_ptr<GUI_ConfigCheckInterface> mMirror;
    std::unique_ptr<GUI_MixEngineChoices> mMixEngineChoices;
    std::unique_ptr<GUI_ChannelChoices> mChannelChoices;
    std::unique_ptr<GUI_FXReturnChoices> mFXReturnChoices;
    std::unique_ptr<GUI_GEQChoices> mGEQChoices;
    std::unique_ptr<GUI_InputModeChoices> mInputModeChoices[2];
    GUI_TextPane* mMixEngineText = nullptr;
    GUI_TextPane* mFXReturnText = nullptr;
    GUI_TextPane* mAvailability = nullptr;
    GUI_CheckboxButton* mStage2Checkbox = nullptr;
    GUI_Pane* mInputBox = nullptr;
    GUI_ChoicePopupPane* mChannelChooser = nullptr;
    GUI_ChoicePopupPane* mInputModeChooser[2] = {};
    GUI_ActionButton* mApplyButton = nullptr;
    bool mReady = true;
    bool mStandAlone;
    // The question of the last Apply that left virtual soundcheck with changed gains.
    std::unique_ptr<GUI_ApplyGainChangesAlert> mGainsAlert;
};
