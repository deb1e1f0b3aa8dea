// The miscellaneous pane of the Options page: the test oscillator, the 2-track return, talkback,
// the units of channel delays, tap tempo, the system clock with its date and time editor, and the
// pointer. Console settings are console properties sent as value requests; the clock format and
// the status-area clock are the GUI's own settings; the pointer's settings are the user's, handed
// to the display server on the console's own machine only (elsewhere the desktop sets them, as it
// sets the clock: the pane says so and its clock editor stays closed).
#pragma once

#include "GUI/Pages/Options/GUI_DateTimeEditor.h"
#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Pages/Options/GUI_OptionsValueChooser.h"
#include "GUI/Settings/GUI_SettingValue.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GUI_ActionButton;
class GUI_ClockText;
class GUI_OptionsSection;
class GUI_PageOptions;

class GUI_MiscOptionsPane : public GUI_OptionsPane, public GUI_DateTimeEditorOwner
{
public:
    static constexpr int32_t cLevelRing = -517;
    static constexpr int32_t cSwitchBitmap = -518;
    static constexpr int32_t cTempoSwitchBitmap = -526;
    static constexpr int32_t cEditBitmap = -783;
    static constexpr int32_t cPointerBitmap = -789;
    static constexpr int32_t cChooserBitmap = -1111;
    static constexpr int32_t cUnitsBitmap = -1112;
    static constexpr int32_t cSectionViewBitmap = -1113;
    // The select button mode in which the select buttons route the section's source.
    static constexpr int32_t cSectionSelectMode = 7;
    static constexpr const char* cDesktopClockHelp =
        "The desktop sets the date, time and zone of this computer.";
    static constexpr const char* cDesktopPointerHelp =
        "The desktop sets the pointer of this computer.";

    // inZoneFolder: the time zones' folder.
    GUI_MiscOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, const std::string& inZoneFolder = Plt_ZoneFolder());
    ~GUI_MiscOptionsPane() override;

    // Redraws the clock texts.
    void OnDateTimeEditorClosed() override;

    // The system mouse speed (1-20) as the chooser shows it (1-10) and its names.
    static int32_t PointerChoiceOfSpeed(int32_t inSpeed) { return (inSpeed + 1) / 2; }
    static Cmn_String PointerChoiceText(int32_t inChoice);

    GUI_DateTimeEditor* GetDateTimeEditor() const { return mEditor; }
    GUI_ActionButton* GetEditButton() const { return mEditButton; }
    GUI_ActionButton* GetSectionViewButton(int32_t inView) const { return mSectionViews[inView]; }
    GUI_NumericTextEntry* GetFrequencyEntry() const { return mFrequencyEntry; }
    GUI_RotaryPane* GetFrequencyKnob() const { return mFrequencyKnob; }
    GUI_RotaryPane* GetTempoKnob() const { return mTempoKnob; }
    GUI_PopupMenuPane* GetPointerChooser() const { return mPointerChooser; }
    GUI_Pane* GetSwapButtonsBox() const { return mSwapButtons; }
    GUI_OptionsSection* GetClockSection() const { return mClockSection; }

private:
    class PointerChoices;
    class SwapButtonsValue;
    class SettingBoxValue;

    GUI_OptionsSection* AddSection(Plt_Point inAt, Plt_Size inSize, const char* inTitle);
    GUI_ActionButton* AddChooserButton(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap);
    // Label, marker, entry and knob on a level, waiting for the to-masters switch beside them.
    GUI_Pane* AddLevelGroup(GUI_OptionsSection* inSection, int32_t inY, DM_Control& inLevel,
                            DM_Property<bool>& inOn);
    GUI_ActionButton* AddSectionViewButton(GUI_OptionsSection* inSection, Plt_Point inAt,
                                           int32_t inView);
    void BuildOscillator(GUI_PageOptions* inPage, GUI_OptionsSection* inSection);
    void Build2Track(GUI_PageOptions* inPage, GUI_OptionsSection* inSection);
    void BuildClock(GUI_OptionsSection* inSection, const std::string& inZoneFolder);
    void BuildTalkback(GUI_PageOptions* inPage, GUI_OptionsSection* inSection);
    void BuildUnits(GUI_PageOptions* inPage, GUI_OptionsSection* inDelay,
                    GUI_OptionsSection* inTempo);
    void BuildPointer(GUI_OptionsSection* inSection);

    GUI_OptionsControls mControls;
    bool mAppliance = false;
    DM_Property<ETapTempoFormat>* mTempoFormatProperty = nullptr;
    std::unique_ptr<GUI_SettingValueAccessor<bool>> mClockFormat;
    std::unique_ptr<PointerChoices> mPointerChoices;
    std::unique_ptr<SwapButtonsValue> mSwapButtonsValue;
    std::unique_ptr<GUI_SettingCallback> mClockFormatObserver;
    std::unique_ptr<SettingBoxValue> mStatusAreaValue;
    GUI_ClockText* mClockTexts[3] = {};
    GUI_OptionsSection* mClockSection = nullptr;
    GUI_DateTimeEditor* mEditor = nullptr;
    GUI_ActionButton* mEditButton = nullptr;
    GUI_ActionButton* mSectionViews[3] = {};
    GUI_NumericTextEntry* mFrequencyEntry = nullptr;
    GUI_RotaryPane* mFrequencyKnob = nullptr;
    GUI_RotaryPane* mTempoKnob = nullptr;
    GUI_PopupMenuPane* mPointerChooser = nullptr;
    GUI_Pane* mSwapButtons = nullptr;
};
