// The date and time editor of the miscellaneous pane: the user edits the time, the date and the
// zone and sets them into the machine. While nothing is edited its clock follows the machine's
// every second; the first edit freezes it. Setting sends the zone, then the edited local time as
// a UTC moment in that zone (through the platform's clock layer, on the console's own machine
// only); a date that does not exist (31 April) is refused and the editor stays open with the day
// marked. The hour shows in 12- or 24-hour form after the GUI's setting.
#pragma once

#include "GUI/Pages/Options/GUI_TimeZoneList.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Panes/GUI_EditorPane.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"
#include "Platform/Plt_Time.h"
#include "Platform/Plt_TimeZone.h"

#include <cstdint>
#include <memory>
#include <string>

class GUI_ActionButton;
class GUI_NumericTextEntry;

// Told when the editor closes, to redraw its clock texts.
class GUI_DateTimeEditorOwner
{
public:
    virtual void OnDateTimeEditorClosed() = 0;

protected:
    ~GUI_DateTimeEditorOwner() = default;
};

class GUI_DateTimeEditor : public GUI_EditorPane
{
public:
    static constexpr int32_t cSetBitmap = -784;
    static constexpr int32_t cCancelBitmap = -785;
    static constexpr int32_t cSmallChooserBitmap = -789;
    static constexpr int32_t cZoneChooserBitmap = -780;
    static constexpr Plt_Colour cLabelColour = 0x5C5350;

    enum EField : int32_t
    {
        eField_Hour,
        eField_Minute,
        eField_Day,
        eField_Year,
    };

    // inFolder: the zones' folder. Hidden until begun.
    GUI_DateTimeEditor(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       GUI_DateTimeEditorOwner* inEditorOwner,
                       const std::string& inFolder = Plt_ZoneFolder());
    ~GUI_DateTimeEditor() override;

    // Begin: the machine's time and zone, the clock running, the editor shown.
    void OpenEditor() override;
    // Set: the zone, then the time; refused (nothing set, the editor open) for a date that does
    // not exist.
    void ApplyChanges() override;
    void CloseEditor() override;
    bool HasChanges() override { return mDirty; }
    void OnTimer(uint32_t inTimerID) override;

    // The edits the controls make.
    void SetField(EField inField, int32_t inValue);
    int32_t GetField(EField inField) const;
    void SetMonth(int32_t inMonth);
    // 1 AM, 2 PM.
    void SetAmPm(int32_t inChoice);
    int32_t GetAmPm() const { return mTime.wHour < 12 ? 1 : 2; }
    // The inPosition-th zone of the list (1-based).
    void SetZone(int32_t inPosition);
    int32_t GetZonePosition() const { return mZones.FindPosition(mZone); }

    bool Is24Hour() const;
    const Plt_SystemTime& GetEditedTime() const { return mTime; }
    const Plt_TimeZone& GetEditedZone() const { return mZone; }
    const GUI_TimeZoneList& GetZones() const { return mZones; }
    GUI_ActionButton* GetSetButton() const { return mSetButton; }
    GUI_Pane* GetAmPmChooser() const { return mAmPmChooser; }
    bool IsClockRunning() const { return mTimerID != 0; }

private:
    class Field;
    class Choices;

    void ReadMachine();
    void Edited(GUI_Pane* inControl);
    void StopClock();
    GUI_PopupMenuPane* AddChooser(Plt_Point inPosition, int32_t inBitmap,
                                  GUI_ChoiceSource* inSource);

    GUI_DateTimeEditorOwner* mEditorOwner;
    std::string mFolder;
    GUI_TimeZoneList mZones;
    Plt_SystemTime mTime{};
    Plt_TimeZone mZone;
    bool mDirty = false;
    uint32_t mTimerID = 0;
    std::unique_ptr<Field> mFields[4];
    std::unique_ptr<Choices> mChoices[3];
    GUI_NumericTextEntry* mEntries[4] = {};
    GUI_Pane* mAmPmChooser = nullptr;
    GUI_ActionButton* mSetButton = nullptr;
};
