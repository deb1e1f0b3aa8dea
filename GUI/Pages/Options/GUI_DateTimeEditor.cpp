/*
 * Edits the local date, time and zone in a private copy, mTime and mZone, which reaches the
 * machine only through ApplyChanges. Opening reads the copy and starts a one-second timer that
 * keeps it current until the first edit. The setters all end in Edited, which raises mDirty; the
 * next tick then stops the clock so that it cannot overwrite the user's values. The entries and
 * choosers are thin adapters over the editor's getters and setters. Cancel and a successful Set
 * both finish in CloseEditor, which also settles the start-up date check.
 */
#include "GUI/Pages/Options/GUI_DateTimeEditor.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Frame/GUIFooter.h"
#include "GUI/Pages/Options/GUI_DateTimeCheckAlert.h"
#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Log.h"
#include "Shared/LS_Startel.h"

namespace
{
constexpr uint32_t cEditorClockInterval = 1000;
constexpr uint32_t cEditorLabelFormat = 0x24;
constexpr Plt_Size cFieldSize = {25, 24};
constexpr Plt_Size cYearSize = {42, 24};
constexpr int32_t cMinimumYear = 2000;
constexpr int32_t cMaximumYear = 2300;
constexpr const char* cMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
} // namespace

// One part of the edited time as an entry's value.
class GUI_DateTimeEditor::Field : public GUI_NumericEditInterface
{
public:
    Field(GUI_DateTimeEditor& inEditor, EField inField) : mEditor(inEditor), mField(inField) {}

    int32_t GetValue() override { return mEditor.GetField(mField); }
    void SetValue(int32_t inValue) override { mEditor.SetField(mField, inValue); }
    Cmn_String GetText() override
    {
        Cmn_String text;
        text.Printf(mField == eField_Year ? "%04d" : "%02d", GetValue());
        return text;
    }
    // The hour's range follows the display format: 0 to 23, or 1 to 12 beside the AM/PM chooser.
    // It is asked for anew at each call, so a changed preference applies without rebuilding the
    // entry.
    int32_t GetMinimum() override
    {
        switch (mField)
        {
        case eField_Hour:
            return mEditor.Is24Hour() ? 0 : 1;
        case eField_Minute:
            return 0;
        case eField_Day:
            return 1;
        default:
            return cMinimumYear;
        }
    }
    int32_t GetMaximum() override
    {
        const Plt_SystemTime& time = mEditor.GetEditedTime();
        switch (mField)
        {
        case eField_Hour:
            return mEditor.Is24Hour() ? 23 : 12;
        case eField_Minute:
            return 59;
        case eField_Day:
            // Depends on the month and year being edited: February allows 29 in 2024 but 28 in
            // 2023.
            return Plt_DaysInMonth(time.wYear, time.wMonth);
        default:
            return cMaximumYear;
        }
    }
    int32_t GetStepSize(bool) override { return 1; }
    // A day the month does not have shows marked: setting it would be refused.
    bool IsHighlighted() override
    {
        return mField == eField_Day && !Plt_IsValidTime(mEditor.GetEditedTime());
    }

private:
    GUI_DateTimeEditor& mEditor;
    EField mField;
};

// The AM/PM, month and zone choosers.
class GUI_DateTimeEditor::Choices : public GUI_ChoiceSource
{
public:
    enum EKind
    {
        eKind_AmPm,
        eKind_Month,
        eKind_Zone,
    };
    Choices(GUI_DateTimeEditor& inEditor, EKind inKind) : mEditor(inEditor), mKind(inKind) {}

    // Choices count from 1 for all three kinds: AM is 1 and PM is 2, a month is its wMonth value,
    // and a zone is its position in the list.
    int32_t GetChoice() override
    {
        switch (mKind)
        {
        case eKind_AmPm:
            return mEditor.GetAmPm();
        case eKind_Month:
            return mEditor.GetEditedTime().wMonth;
        default:
            return mEditor.GetZonePosition();
        }
    }
    void SetChoice(int32_t inChoice, int32_t, int32_t) override
    {
        // Keeps positions outside the list away from the setters; SetMonth and SetAmPm do not
        // check their argument themselves.
        if (inChoice < 1 || inChoice > GetCount())
            return;
        switch (mKind)
        {
        case eKind_AmPm:
            mEditor.SetAmPm(inChoice);
            break;
        case eKind_Month:
            mEditor.SetMonth(inChoice);
            break;
        default:
            mEditor.SetZone(inChoice);
            break;
        }
    }
    Cmn_String GetItemText(int32_t inItem) override
    {
        switch (mKind)
        {
        case eKind_AmPm:
            return inItem == 1 ? "AM" : "PM";
        case eKind_Month:
            return inItem >= 1 && inItem <= 12 ? cMonthNames[inItem - 1] : "";
        default:
        {
            const GUI_TimeZoneEntry* entry = mEditor.GetZones().GetEntry(inItem);
            return entry != nullptr ? entry->mDisplayName : Cmn_String();
        }
        }
    }
    int32_t GetCount() override
    {
        return mKind == eKind_AmPm ? 2 : mKind == eKind_Month ? 12 : mEditor.GetZones().GetCount();
    }

private:
    GUI_DateTimeEditor& mEditor;
    EKind mKind;
};

GUI_DateTimeEditor::GUI_DateTimeEditor(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, GUI_DateTimeEditorOwner* inEditorOwner,
                                       const std::string& inFolder)
    : GUI_EditorPane(inOwner, inParent, inPosition, inSize), mEditorOwner(inEditorOwner),
      mFolder(inFolder), mZones(inFolder)
{
    auto label = [&](const char* inText, Plt_Point inAt, int32_t inWidth)
    {
        new GUI_TextPane(inOwner, this, inAt, {inWidth, 24}, inText,
                         GUI_OptionsSection::cLabelColour, 14, "Arial", cEditorLabelFormat);
    };
    auto entry = [&](EField inField, Plt_Point inAt, Plt_Size inSize)
    {
        // The field is stored before the entry is made, as the entry gets only a raw pointer to
        // it. mEntries is kept so that SetField can repaint the right entry.
        mFields[inField] = std::make_unique<Field>(*this, inField);
        mEntries[inField] = new GUI_NumericTextEntry(
            inOwner, this, inAt, inSize, GUI_OptionsControls::cEntryFontHeight,
            mFields[inField].get(), GUI_OptionsControls::cEntryColour, 0x3C3A38);
    };
    mChoices[Choices::eKind_AmPm] = std::make_unique<Choices>(*this, Choices::eKind_AmPm);
    mChoices[Choices::eKind_Month] = std::make_unique<Choices>(*this, Choices::eKind_Month);
    mChoices[Choices::eKind_Zone] = std::make_unique<Choices>(*this, Choices::eKind_Zone);

    label("Time:", {29, 22}, 48);
    entry(eField_Hour, {78, 22}, cFieldSize);
    label(":", {103, 22}, 8);
    entry(eField_Minute, {111, 22}, cFieldSize);
    // AddChooser returns the popup, but its parent is the button around it. Keeping the button
    // lets OpenEditor hide the whole chooser in 24-hour mode.
    mAmPmChooser = AddChooser({144, 19}, cSmallChooserBitmap, mChoices[Choices::eKind_AmPm].get())
                       ->GetParent();

    label("Date:", {29, 62}, 48);
    GUI_Pane* month =
        AddChooser({78, 59}, cSmallChooserBitmap, mChoices[Choices::eKind_Month].get())
            ->GetParent();
    // The rest of the date row is placed from the month button's width: a button 60 wide puts the
    // day at 146, the comma at 172 and the year at 179.
    const int32_t monthWidth = month->GetWidth();
    entry(eField_Day, {monthWidth + 86, 62}, cFieldSize);
    label(",", {monthWidth + 112, 62}, 6);
    entry(eField_Year, {monthWidth + 119, 62}, cYearSize);

    label("Zone:", {29, 102}, 48);
    AddChooser({78, 99}, cZoneChooserBitmap, mChoices[Choices::eKind_Zone].get());

    new GUI_TwoStateActionButton(inOwner, this, {28, 144}, cCancelBitmap,
                                 new GUI_OptionsButtonAction([this] { CloseEditor(); }));
    // The second function ties the button to mDirty, so there is nothing to set until something
    // was edited. Edited repaints the button when that changes.
    mSetButton = new GUI_TwoStateActionButton(
        inOwner, this, {GetWidth() - 109, 144}, cSetBitmap,
        new GUI_OptionsButtonAction([this] { ApplyChanges(); }, [this] { return mDirty; }));
    // Gives the entries real values even before the first OpenEditor, which reads the machine
    // again.
    ReadMachine();
    SetVisible(false, false);
    if (gGUIDateTimeCheckAlert != nullptr)
        gGUIDateTimeCheckAlert->RunStartupCheck();
}

// The page's timer refers to this pane, so it must be stopped before the pane goes.
GUI_DateTimeEditor::~GUI_DateTimeEditor()
{
    StopClock();
}

GUI_PopupMenuPane* GUI_DateTimeEditor::AddChooser(Plt_Point inPosition, int32_t inBitmap,
                                                  GUI_ChoiceSource* inSource)
{
    auto* button = new GUI_ActionButton(GetOwner(), this, inPosition, inBitmap,
                                        new GUI_OptionsButtonAction({}), 1, false);
    return new GUI_ChoicePopupPane(
        GetOwner(), button, {2, 2}, {button->GetWidth() - 4, button->GetHeight() - 4}, inSource,
        0xEEEEEE, 13, "Arial Bold", 0, GUI_PopupMenuPane::ePlacement_Below);
}

bool GUI_DateTimeEditor::Is24Hour() const
{
    return gGUIMixcore != nullptr && gGUIMixcore->mDisplayTime24Hour.Get();
}

// Overwrites mTime and mZone without asking, so it may run only while there are no edits to lose:
// OpenEditor clears mDirty first and OnTimer tests it.
void GUI_DateTimeEditor::ReadMachine()
{
    mTime = GUIFooter::GetLocalTime();
    const std::string identifier = Plt_CurrentZoneIdentifier();
    if (!Plt_ReadZone(mFolder, identifier, mZone))
    {
        // A zone the database cannot describe is shown as its name with UTC's rules.
        mZone = Plt_TimeZone();
        // Keeping the identifier means that ApplyChanges hands the machine back the zone it
        // already had, unless the user chose another.
        mZone.mIdentifier = identifier;
        mZone.mStandardName = mZone.mDaylightName = "UTC";
    }
}

void GUI_DateTimeEditor::OpenEditor()
{
    mDirty = false;
    ReadMachine();
    // Opening an editor that is already open keeps the running timer instead of starting a second
    // one whose predecessor could no longer be stopped.
    if (mTimerID == 0)
        mTimerID = GetOwner()->SetPaneTimer(this, cEditorClockInterval);
    // Decided at each opening, because the 24-hour preference may have changed since the last one.
    mAmPmChooser->SetVisible(!Is24Hour(), false);
    SetVisible(true, true);
}

// An ID of 0 means that no timer runs, so the timer, CloseEditor and the destructor can all call
// this in any order.
void GUI_DateTimeEditor::StopClock()
{
    if (mTimerID != 0)
        GetOwner()->KillPaneTimer(this, mTimerID);
    mTimerID = 0;
}

void GUI_DateTimeEditor::OnTimer(uint32_t inTimerID)
{
    if (inTimerID != mTimerID)
        return;
    // The edited values stay as the user left them.
    if (mDirty)
    {
        StopClock();
        return;
    }
    ReadMachine();
    Invalidate(false, true);
}

// Cancelling counts as having checked the clock just as setting it does. After a Set, the
// machine's clock has already been changed when MarkChecked reads it, so the stored time is that
// of the new clock.
void GUI_DateTimeEditor::CloseEditor()
{
    StopClock();
    SetVisible(false, true);
    if (mEditorOwner != nullptr)
        mEditorOwner->OnDateTimeEditorClosed();
    if (gGUIDateTimeCheckAlert != nullptr)
    {
        gGUIDateTimeCheckAlert->Close();
        gGUIDateTimeCheckAlert->MarkChecked();
    }
}

void GUI_DateTimeEditor::ApplyChanges()
{
    Plt_SystemTime utc{};
    // The conversion doubles as the validity test. On failure the editor stays open with mDirty
    // still set, so the date can be corrected and set again. The instant is worked out with the
    // edited zone before the machine is touched: 14:30 in a zone one hour ahead of UTC becomes
    // 13:30 UTC.
    if (!Plt_LocalToUTC(mTime, mZone, utc))
    {
        Cmn_Trace("The date %04u-%02u-%02u does not exist: the clock is left as it was.\n",
                  mTime.wYear, mTime.wMonth, mTime.wDay);
        Invalidate(false, true);
        return;
    }
    if (LS_Startel::IsXPEmbedded())
    {
        // Their results are not examined: the editor closes either way.
        if (!Plt_SetMachineZone(mZone.mIdentifier))
            Cmn_Trace("Setting the time zone %s failed.\n", mZone.mIdentifier.c_str());
        if (!Plt_SetMachineTime(utc))
            Cmn_Trace("Setting the clock failed.\n");
    }
    else
        Cmn_Trace("The desktop sets this computer's clock: nothing was set.\n");
    CloseEditor();
    if (CGUIPage* footer = GUI_Shell::Get().GetFooterWindow())
        footer->GetRootPane()->Invalidate(false, true);
}

// The button is tested for null because it is created late in the constructor, after the entries
// and choosers.
void GUI_DateTimeEditor::Edited(GUI_Pane* inControl)
{
    mDirty = true;
    if (mSetButton != nullptr)
        mSetButton->Invalidate(false, true);
    if (inControl != nullptr)
        inControl->Invalidate(false, true);
}

int32_t GUI_DateTimeEditor::GetField(EField inField) const
{
    switch (inField)
    {
    case eField_Hour:
        if (Is24Hour())
            return mTime.wHour;
        // In 12-hour form both midnight and noon show as 12: hour 0 gives 12, 12 gives 12 and 15
        // gives 3. The half of the day comes from GetAmPm.
        return mTime.wHour % 12 == 0 ? 12 : mTime.wHour % 12;
    case eField_Minute:
        return mTime.wMinute;
    case eField_Day:
        return mTime.wDay;
    default:
        return mTime.wYear;
    }
}

void GUI_DateTimeEditor::SetField(EField inField, int32_t inValue)
{
    const auto value = static_cast<uint16_t>(inValue);
    switch (inField)
    {
    case eField_Hour:
        if (Is24Hour())
            mTime.wHour = value;
        else
        {
            // The hour stays in its half of the day.
            const bool afternoon = mTime.wHour >= 12;
            // Reverses GetField: 12 counts as 0 before the half is added. With an afternoon time,
            // 3 becomes 15 and 12 becomes 12; with a morning time, 12 becomes 0.
            mTime.wHour =
                static_cast<uint16_t>((inValue == 12 ? 0 : inValue) + (afternoon ? 12 : 0));
        }
        break;
    case eField_Minute:
        mTime.wMinute = value;
        break;
    case eField_Day:
        mTime.wDay = value;
        break;
    default:
        mTime.wYear = value;
        break;
    }
    Edited(mEntries[inField]);
}

// Changing 31 January to February leaves day 31 in place, and the day entry shows marked. The
// whole pane is repainted because the month also decides how the day is displayed.
void GUI_DateTimeEditor::SetMonth(int32_t inMonth)
{
    // The day stays: a day the new month lacks is refused when setting.
    mTime.wMonth = static_cast<uint16_t>(inMonth);
    Edited(this);
}

// Moves the hour by 12 only when it lies in the other half: 0:30 becomes 12:30 for PM, and 12:30
// becomes 0:30 for AM. Choosing the half already in force leaves the time alone but still counts
// as an edit.
void GUI_DateTimeEditor::SetAmPm(int32_t inChoice)
{
    if (inChoice == 1 && mTime.wHour >= 12)
        mTime.wHour = static_cast<uint16_t>(mTime.wHour - 12);
    else if (inChoice == 2 && mTime.wHour < 12)
        mTime.wHour = static_cast<uint16_t>(mTime.wHour + 12);
    Edited(this);
}

// Only the zone changes; the hour and date stay as displayed, so the same reading stands for
// another instant once it is set. A position without an entry keeps the old zone.
void GUI_DateTimeEditor::SetZone(int32_t inPosition)
{
    if (const GUI_TimeZoneEntry* entry = mZones.GetEntry(inPosition))
        mZone = entry->mZone;
    Edited(this);
}
