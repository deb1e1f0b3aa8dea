// The snapshots pane of the Options page: how the snapshot list follows recalls, the default
// cross-fade time of new snapshots and whether pans follow cross-fades, which input pre-amplifier
// settings snapshots recall, which auxes snapshots treat as monitor mixes or effect sends, the
// MIDI time code (mode, frame rate, start time; set only in Config mode), and MIDI program changes
// sent and answered for snapshots. Every control shows a console property and sends its changes;
// the number of aux columns is fixed when the pane is built.
#pragma once

#include "GUI/Client/GUI_MTCOptionControls.h"
#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Pages/Options/GUI_OptionsValueChooser.h"
#include "GUI/Pages/Options/GUI_PropertyValues.h"

#include <cstdint>
#include <memory>
#include <vector>

class GUI_ActionButton;
class GUI_ChoicePopupPane;
class GUI_NumericTextEntry;
class GUI_OptionsSection;
class GUI_PageOptions;
class GUI_RadioButton;
class GUI_TimeCodeEntry;

class GUI_SnapshotsOptionsPane : public GUI_OptionsPane
{
public:
    static constexpr int32_t cFrameRateBitmap = -1111;
    static constexpr int32_t cChannelBitmap = -789;
    static constexpr int32_t cWideAuxStrip = -935;
    static constexpr int32_t cAuxScopeRadioBitmap = -766;
    static constexpr Plt_Colour cAuxLabelCellColour = 0x4A4276;
    // The centring row of the snapshot list while the last recalled snapshot is kept centred.
    static constexpr int32_t cCentredRow = 7;
    static constexpr int32_t cNotCentred = -1;
    // The header picture of each aux pair, -671 to -678, the first four repeating from pair 8.
    static int32_t PairHeaderBitmap(int32_t inPair);

    GUI_SnapshotsOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize);
    ~GUI_SnapshotsOptionsPane() override;

    void OnConfigModeChanged(bool inConfigMode) override;
    // 88: the frame-rate text or its chooser by the time-code mode; 89 and 85 redraw.
    void OnOptionChanged(int32_t inOptionCode) override;

    int32_t GetNumberAuxBuses() const { return mNumberAuxBuses; }
    // The left edge of the aux columns in the scope box.
    int32_t GetFirstColumnX() const { return mFirstColumnX; }
    GUI_OptionsSection* GetAuxScopeBox() const { return mAuxScopeBox; }
    GUI_OptionsSection* GetMTCSection() const { return mMTCSection; }
    GUI_OptionsSection* GetPreSection() const { return mPreSection; }
    GUI_Pane* GetCentreBox() const { return mCentreBox; }
    GUI_NumericTextEntry* GetCrossFadeEntry() const { return mCrossFadeEntry; }
    // inMonitor: the "AUX MON" row, else "AUX FX".
    GUI_RadioButton* GetAuxScopeButton(int32_t inAux, bool inMonitor) const
    {
        return mAuxScopeButtons[inAux * 2 + (inMonitor ? 1 : 0)];
    }
    const std::vector<GUI_Pane*>& GetPairHeaders() const { return mPairHeaders; }
    GUI_Pane* GetWideAuxStrip() const { return mWideAuxStrip; }
    GUI_RadioButton* GetModeButton(int32_t inMode) const { return mModeButtons[inMode]; }
    GUI_Pane* GetFrameRateText() const { return mFrameRateText; }
    GUI_ActionButton* GetFrameRateButton() const { return mFrameRateButton; }
    GUI_ChoicePopupPane* GetFrameRateChooser() const { return mFrameRateChooser; }
    GUI_TimeCodeEntry* GetStartTimeEntry() const { return mStartTimeEntry; }
    // inSend: the channel program changes go out on, else the one they are answered on.
    GUI_OptionsValueChooser<int32_t>* GetChannelChooser(bool inSend) const
    {
        return mChannelChoosers[inSend ? 0 : 1];
    }

private:
    class CentreValue;
    class ConfigModeRadioValue;
    class PairHeader;

    GUI_OptionsSection* AddSection(Plt_Point inAt, Plt_Size inSize, const char* inTitle,
                                   int32_t inTitleBar = 25);
    GUI_Pane* AddCheckBox(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                          DM_Property<bool>& inProperty, const char* inLabel,
                          const char* inHelp = nullptr);
    void BuildGeneral(GUI_PageOptions* inPage);
    void BuildPre(GUI_PageOptions* inPage);
    void BuildAuxScope(GUI_PageOptions* inPage);
    void BuildMTC(GUI_PageOptions* inPage);
    void BuildMIDI(GUI_PageOptions* inPage);
    // The chooser's button, registered under inOption.
    GUI_OptionsValueChooser<int32_t>* AddChannelChooser(GUI_PageOptions* inPage,
                                                        GUI_OptionsSection* inSection,
                                                        Plt_Point inAt, DM_Control& inChannel,
                                                        int32_t inOption);
    void ShowFrameRateByMode();

    GUI_OptionsControls mControls;
    int32_t mNumberAuxBuses = 0;
    int32_t mFirstColumnX = 0;
    std::unique_ptr<CentreValue> mCentreValue;
    std::unique_ptr<ConfigModeRadioValue> mModeValue;
    std::vector<std::unique_ptr<GUI_BoolRadioPropertyValue>> mScopeValues;
    GUI_MTCFrameRateChoiceSource mFrameRateChoices;
    GUI_MTCStartTimeEditInterface mStartTimeEdit;
    GUI_OptionsSection* mPreSection = nullptr;
    GUI_OptionsSection* mAuxScopeBox = nullptr;
    GUI_OptionsSection* mMTCSection = nullptr;
    GUI_Pane* mCentreBox = nullptr;
    GUI_NumericTextEntry* mCrossFadeEntry = nullptr;
    std::vector<GUI_RadioButton*> mAuxScopeButtons;
    std::vector<GUI_Pane*> mPairHeaders;
    GUI_Pane* mWideAuxStrip = nullptr;
    GUI_RadioButton* mModeButtons[3] = {};
    GUI_Pane* mFrameRateText = nullptr;
    GUI_ActionButton* mFrameRateButton = nullptr;
    GUI_ChoicePopupPane* mFrameRateChooser = nullptr;
    GUI_TimeCodeEntry* mStartTimeEntry = nullptr;
    GUI_OptionsValueChooser<int32_t>* mChannelChoosers[2] = {};
};
