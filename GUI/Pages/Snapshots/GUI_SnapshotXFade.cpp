/*
 * Nothing is cached between calls: Target() reads the current snapshot number from the console
 * image and TargetTime() fetches that snapshot's record for its time. GUI_SnapshotXFadeNI hands
 * the result to the controls as a number or as text, and turns a new value into a snapshot command
 * instead of writing the record itself. A locked target stops both kinds of control, but
 * differently: the display fires the console's locked trigger on a double-click, while the step
 * buttons read as disabled.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotXFade.h"

#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "LSCmn/Cmn_Assert.h"

namespace
{
constexpr int32_t cXFadeFontHeight = 20;
// Ties the seconds that are typed to the tenths that are stored: 12.5 stands for 125.
constexpr int32_t cXFadeScale = 10;
constexpr GUI_TextMargins cXFadeMargins{2, 0, 2, 0};

int32_t Target()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetImageValue(console->mCurrentSnapshot).mValue : 0;
}

// The target's time in tenths; 0 without a target, and (after a report) without its record.
int32_t TargetTime()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t target = Target();
    if (console == nullptr || target == 0)
        return 0;
    // Held from the lookup until the time has been read, because the record pointer is used in
    // between.
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = console->GetSnapshotRecord(target);
    if (snapshot == nullptr)
    {
        Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
        return 0;
    }
    return snapshot->GetXFadeTime();
}
} // namespace

int32_t GUI_SnapshotXFadeNI::GetValue()
{
    return TargetTime();
}

void GUI_SnapshotXFadeNI::SetValue(int32_t inValue)
{
    if (Target() != 0)
        GUI_SendSnapshotCommand(eSnapshotCommand_SetSelectedXFadeTime, inValue);
}

Cmn_String GUI_SnapshotXFadeNI::GetText()
{
    Cmn_String text;
    if (Target() == 0)
        return text;
    const int32_t tenths = TargetTime();
    // 125 gives "12.5 s" and 7 gives "0.7 s". The split relies on a time that is not negative.
    text.Printf("%d.%d s", tenths / 10, tenths % 10);
    return text;
}

bool GUI_SnapshotXFadeNI::IsEnabled()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && Target() > 0 &&
           !console->GetImageValue(console->mSnapshotSystemIsDisabled);
}

bool GUI_SnapshotXFadeNI::IsTargetLocked()
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    return state.targetExists && state.targetLocked;
}

GUI_SnapshotXFadeDisplay::GUI_SnapshotXFadeDisplay(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition,
                                                   GUI_SnapshotXFadeNI* inInterface)
    : GUI_DecimalTextEntry(inOwner, inParent, inPosition, {87, 32}, cXFadeFontHeight, inInterface,
                           cTextColour, 0, cXFadeMargins, 1, cXFadeScale)
{
}

bool GUI_SnapshotXFadeDisplay::OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    // Outside an edit the press stops here and the base class does not see it.
    return IsEditing() ? GUI_DecimalTextEntry::OnLButtonDown(inFlags, inX, inY) : true;
}

bool GUI_SnapshotXFadeDisplay::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    if (Target() == 0)
        return true;
    // Tested before IsEnabled(), so a locked target fires the trigger even while the snapshot
    // system is disabled.
    if (GUI_SnapshotXFadeNI::IsTargetLocked())
    {
        if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->mSnapshotLockedTrigger.Fire();
        return true;
    }
    if (!IsEditing() && IsEnabled())
    {
        BeginEdit();
        Invalidate(false, false);
    }
    return true;
}

GUI_SnapshotXFadeStepButton::GUI_SnapshotXFadeStepButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                                         Plt_Point inPosition, bool inUp,
                                                         GUI_SnapshotXFadeNI* inInterface)
    : GUI_NumericStepButton(inOwner, inParent, inPosition, {27, 20}, inUp, inUp ? -451 : -452,
                            inInterface, cFlag_DisabledRow | cFlag_HoverRow)
{
}

bool GUI_SnapshotXFadeStepButton::IsDisabled()
{
    // The lock state is read only when the base class does not already report the button as
    // disabled.
    return GUI_NumericStepButton::IsDisabled() || GUI_SnapshotXFadeNI::IsTargetLocked();
}
