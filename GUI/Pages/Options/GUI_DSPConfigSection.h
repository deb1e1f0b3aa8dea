// The system configuration as the console runs it: a titled section that shows the configuration
// with disabled controls (only the MADI input formats are live) and an Edit button that opens the
// editing panel over it. It follows the console's configuration and hardware environment.
#pragma once

#include "GUI/Pages/Options/GUI_ConfigControls.h"
#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"

#include <memory>

class GUI_ActionButton;
class GUI_DSPConfigEditor;
class GUI_LurrenFormatChoices;
class GUI_TextPane;

class GUI_DSPConfigSection : public GUI_OptionsSection
{
public:
    static constexpr Plt_Point cPosition = {10, 5};
    static constexpr Plt_Size cSize = {1004, 472};
    static constexpr int32_t cEditBitmap = -783;
    static constexpr const char* cConfigModeHelp = GUI_OptionsPane::cConfigModeHelp;

    GUI_DSPConfigSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, bool inStandAlone);
    ~GUI_DSPConfigSection() override;

    void OnConfigModeChanged(bool inOn);
    // Leaving configuration mode cancels an edit.
    void CloseEditor();
    void OnHardwareEnvironmentChanged(const CME_HWEnvironment& inEnvironment);
    void OnConfigurationChanged(const CME_ConfigDescriptor& inConfiguration);
    void UpdateDisplay();

    CME_ConfigDescriptor& GetCurrent() { return mCurrent; }
    GUI_DSPConfigEditor* GetEditor() const { return mEditor; }
    GUI_ActionButton* GetEditButton() const { return mEditButton; }
    GUI_TextPane* GetMixEngineText() const { return mMixEngineText; }
    GUI_TextPane* GetAvailabilityText() const { return mAvailability; }
    GUI_TextPane* GetInputModeText(bool inInputs49To96) const
    {
        return mInputMode[inInputs49To96 ? 1 : 0];
    }
    GUI_TextPane* GetCountText(int32_t inRow) const { return mCounts[inRow]; }

private:
    void Build();

    GUI_ConfigCardControls mCards;
    CME_ConfigDescriptor mCurrent{};
    GUI_TextPane* mMixEngineText = nullptr;
    // Channels, FX returns, graphic EQs.
    GUI_TextPane* mCounts[3] = {};
    GUI_TextPane* mAvailability = nullptr;
    GUI_TextPane* mInputMode[2] = {};
    std::unique_ptr<GUI_ConfigBoolInterface> mLCR;
    std::unique_ptr<GUI_ConfigIntInterface> mBusMode;
    std::unique_ptr<GUI_ConfigSourceInterface> mSource[2];
    std::unique_ptr<GUI_ConfigCheckInterface> mStage2;
    std::unique_ptr<GUI_ConfigCheckInterface> mSecondCard;
    std::unique_ptr<GUI_ConfigCheckInterface> mMirror;
    std::unique_ptr<GUI_LurrenFormatChoices> mLurrenFormats[2];
    GUI_ActionButton* mEditButton = nullptr;
    GUI_DSPConfigEditor* mEditor = nullptr;
    // The console's configuration behaviour reaches the section through this, which goes with it.
    std::shared_ptr<GUI_DSPConfigSection*> mLink;
};
