/*
 * Answers the toolkit's questions and orders by passing them to the application object, the
 * console or GUI_Alerts. Pages, footer and filing window are reached through mApp, while changes
 * to the console go out as requests and are not applied here. The modifier keys are the exception:
 * they are written to the local copy and then requested. Objects that may be absent are looked up
 * on each call, and the call does nothing when they are not there. The constructor installs the
 * shell for the toolkit and the destructor takes it out again, so the application and the console
 * must outlive it.
 */
#include "GUI/App/GUI_AppShell.h"

#include "GUI/App/GUIApp.h"
#include "GUI/App/GUI_AlertWatchers.h"
#include "GUI/App/GUI_HostWindow.h"
#include "GUI/Frame/GUIFooter.h"
#include "GUI/Pages/Filing/GUI_FilingWindow.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Routing/GUIPage_Routing.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

namespace
{
// The keys that the constructor prepares. UpdateModifierKeys names the same four one by one, so a
// further key has to be added there and in ConsoleKey as well.
constexpr EGUI_ModifierKey cAllKeys[] = {eGUI_ModifierKey_Shift, eGUI_ModifierKey_Control,
                                         eGUI_ModifierKey_Windows, eGUI_ModifierKey_Alt};

// Translates the toolkit's key into the console's. Windows shares the default branch, so an
// unknown value is treated as the Windows key and is not reported.
EDM_ModifierKey ConsoleKey(EGUI_ModifierKey inKey)
{
    switch (inKey)
    {
    case eGUI_ModifierKey_Shift:
        return eDM_ModifierKey_Shift;
    case eGUI_ModifierKey_Control:
        return eDM_ModifierKey_Control;
    case eGUI_ModifierKey_Alt:
        return eDM_ModifierKey_Alt;
    case eGUI_ModifierKey_Windows:
    default:
        return eDM_ModifierKey_Windows;
    }
}
} // namespace

GUI_AppShell::GUI_AppShell(CGUIApp& inApp, DM_SharedConsole& inConsole)
    : mApp(inApp), mConsole(inConsole)
{
    // A key for which the console has no property is skipped, as it is in SetModifierKey.
    for (EGUI_ModifierKey key : cAllKeys)
        if (DM_Property<bool>* property = GUIKey(key))
            property->SetSentInline();
    // Comes last, because the toolkit can call the shell from here on and the key properties must
    // be prepared by then.
    GUI_Shell::Install(this);
}

GUI_AppShell::~GUI_AppShell()
{
    // Leaves the toolkit without a shell, where it would otherwise keep a pointer to a destroyed
    // object.
    GUI_Shell::Install(nullptr);
}

CGUIPage* GUI_AppShell::GetPageOnScreen() const
{
    return mApp.GetActivePage();
}

CGUIPage* GUI_AppShell::GetPage(int32_t inPage) const
{
    return mApp.GetPage(inPage);
}

CGUIPage* GUI_AppShell::GetFooterWindow() const
{
    return mApp.GetFooter();
}

void GUI_AppShell::ShowActivePage()
{
    mApp.SetActivePage(mApp.GetActivePageNumber());
}

bool GUI_AppShell::IsConsoleLocked() const
{
    return mConsole.GetImageValue(mConsole.mSystemLocked);
}

bool GUI_AppShell::IsInPreviewMode() const
{
    return mConsole.IsInPreviewMode();
}

DM_Property<bool>* GUI_AppShell::GUIKey(EGUI_ModifierKey inKey) const
{
    // The GUI's own set of keys. IsSurfaceKeyDown reads the separate set of eDM_Client_CS, so a
    // key held on one side does not count for the other. The result can be null, and callers have
    // to check it.
    return DM_GetModifierKeyProperty(mConsole, eDM_Client_GUI, ConsoleKey(inKey));
}

bool GUI_AppShell::IsSurfaceKeyDown(EGUI_ModifierKey inKey) const
{
    const DM_Property<bool>* key =
        DM_GetModifierKeyProperty(mConsole, eDM_Client_CS, ConsoleKey(inKey));
    // A key without a property counts as not pressed.
    return key != nullptr && mConsole.GetImageValue(*key);
}

bool GUI_AppShell::IsSurfaceShiftDown() const
{
    return IsSurfaceKeyDown(eGUI_ModifierKey_Shift);
}

bool GUI_AppShell::IsSurfaceControlDown() const
{
    return IsSurfaceKeyDown(eGUI_ModifierKey_Control);
}

// Only a change is sent: the data model keeps the last state it was told.
void GUI_AppShell::SetModifierKey(EGUI_ModifierKey inKey, bool inDown)
{
    DM_Property<bool>* key = GUIKey(inKey);
    if (key == nullptr || key->GetValue() == inDown)
        return;
    // The local copy is changed before the request, so that the comparison above already sees the
    // new state at the next timer step. Shift held for ten steps thus sends true once, and its
    // release sends false once; without this line the request could be repeated until the answer
    // arrived.
    key->AssignValue(inDown);
    key->RequestValue(inDown);
}

void GUI_AppShell::UpdateModifierKeys()
{
    SetModifierKey(eGUI_ModifierKey_Shift, GUI_Utilities::IsShiftKeyDownNow());
    SetModifierKey(eGUI_ModifierKey_Alt, GUI_Utilities::IsAltKeyDownNow());
    SetModifierKey(eGUI_ModifierKey_Control, GUI_Utilities::IsControlKeyDownNow());
    SetModifierKey(eGUI_ModifierKey_Windows, GUI_Utilities::IsWindowsKeyDownNow());
}

void GUI_AppShell::SetFooterMessage(int32_t inPriority, const Cmn_String& inText, int32_t inTime)
{
    mApp.FooterMessages().SetFooterMessage(inPriority, inText, inTime);
}

void GUI_AppShell::EnableFooterProgress(int32_t inPriority, bool inEnable)
{
    mApp.FooterMessages().EnableFooterProgress(inPriority, inEnable);
}

void GUI_AppShell::SetFooterProgress(int32_t inPriority, float inFraction)
{
    mApp.FooterMessages().SetFooterProgress(inPriority, inFraction, true);
}

void GUI_AppShell::CloseFilingWindow(bool inApply)
{
    GUI_FilingWindowController* controller = mApp.GetFilingWindowController();
    // Without a controller there is no window to close and no settings to put back.
    if (!controller)
        return;
    // The settings are put back while the window is still up; with inApply false it is only hidden
    // and its target is left as it is.
    if (inApply)
        controller->RestoreTargetSettings();
    controller->Hide();
}

bool GUI_AppShell::IsFilingWindowVisible() const
{
    const GUI_FilingWindowController* controller = mApp.GetFilingWindowController();
    return controller && controller->IsShown();
}

void GUI_AppShell::KeepFilingWindowOnTop()
{
    GUI_FilingWindowController* controller = mApp.GetFilingWindowController();
    // Changes only the stacking order: the flags keep place and size, which makes the four zeros
    // meaningless, and leave the active window as it is. A hidden window is left alone.
    if (controller && controller->IsShown())
        controller->GetWindow()->SetWindowPos(kPlt_HWND_Top, 0, 0, 0, 0,
                                              kSWP_NoMove | kSWP_NoSize | kSWP_NoActivate);
}

void GUI_AppShell::ShowCopyCancelButton(int32_t, bool inShow)
{
    // The priority is ignored: the footer is simply told to show or hide its cancel button, so the
    // last call wins whatever its priority.
    if (GUIFooter* footer = mApp.GetFooter())
        footer->ShowCancelButton(inShow);
}

void GUI_AppShell::ClearFooterProgress()
{
    mApp.FooterMessages().ClearFooterProgress();
}

bool GUI_AppShell::ServeMessagesUntil(Plt_Waitable inWaitable)
{
    return mApp.ProcessMessagesUntilEvent(inWaitable, true);
}

void GUI_AppShell::SendCommand(int32_t inDomain, int32_t inCommand, int32_t inFirst,
                               int32_t inSecond, int32_t inThird)
{
    // Every command sent this way goes through commander 0. The record has room for three
    // arguments, filled in the order given, so a caller with fewer must still pass a value for the
    // rest.
    mConsole.mCommanders[0].RequestValue(
        DM_Command{inDomain, inCommand, {inFirst, inSecond, inThird}});
}

void GUI_AppShell::RequestActivePage(int32_t inPage)
{
    // Only asks for the page; nothing is switched on screen in this call, so GetPageOnScreen may
    // still give the old page right after it.
    mConsole.mGUIActivePage.RequestValue(inPage);
}

void GUI_AppShell::RequestPreviewMode(int32_t inMode)
{
    // The number is cast without a range check, so the caller must pass a value of EPreviewMode.
    mConsole.mPreviewMode.RequestValue(static_cast<EPreviewMode>(inMode));
}

// Selecting by a click is for the normal select-button mode only; the others give the select
// buttons a meaning of their own. The strip is selected alone, and the targeted side follows it.
void GUI_AppShell::SelectStrip(uint16_t inStripType)
{
    DM_StripType type;
    // The decoding has to stand first, because it fills the type that IsNone then tests. Bits that
    // do not decode, the empty type and any select-button mode other than 0 all end the call
    // without a request.
    if (!type.SetFrom12Bits(inStripType) || type.IsNone() ||
        mConsole.GetImageValue(mConsole.mSelectButtonMode) != 0)
        return;
    const DM_Strip* strip = mConsole.GetStrip(type);
    if (strip == nullptr)
        return;
    strip->mSelectionRequest.RequestValue(DM_SelectionRequest{1});
    // True for an input strip and false for any other. It is sent only after the strip was found,
    // so a failed selection does not move the targeted side.
    mConsole.GetTargetSideSwitch().RequestValue(type.IsAnInput());
}

void GUI_AppShell::ShowShutDownConfirmation(int32_t inMode)
{
    // The range of the mode is checked by the confirmation itself; 0 closes it.
    GUI_ShutDownConfirmation::Show(inMode);
}

Plt_Window* GUI_AppShell::GetMainWindow() const
{
    return mApp.GetHostWindow();
}

void GUI_AppShell::SetAlertIndicatorPage(GUI_BlinkPhaseTarget* inWindow)
{
    // Without a footer the window is not remembered, so the call has to be made again once the
    // footer exists.
    if (GUIFooter* footer = mApp.GetFooter())
        footer->SetAlertIndicatorWindow(inWindow);
}

void GUI_AppShell::ShowOptionsPane(int32_t inPane, bool inSwitchPage)
{
    // The cast gives null both when the page does not exist and when it is of another class; in
    // either case the request is dropped.
    if (auto* page = dynamic_cast<GUI_PageOptions*>(mApp.GetPage(eGUI_Page_Options)))
        page->ShowPane(inPane, inSwitchPage);
}

void GUI_AppShell::SelectOptionsTab(int32_t inTab)
{
    if (auto* page = dynamic_cast<GUI_PageOptions*>(mApp.GetPage(eGUI_Page_Options)))
        page->SelectTab(inTab);
}

// The data model's reveal command: the page is requested already; the panel shows the target with
// its group's tab and the current cell on it.
void GUI_AppShell::RevealInPatchBay(int32_t inTab, int32_t inTarget)
{
    if (auto* page = dynamic_cast<GUIPage_Routing*>(mApp.GetPage(eGUI_Page_Routing)))
        page->RevealStrip(inTab, inTarget, true, false, true);
}

// The Inputs page's two sections are those of the dynamics' side chains (0 the compressor/limiter,
// 1 the expander/gate): the setting chooses, and the page's observer of it shows the section.
void GUI_AppShell::ShowInputsSection(int32_t inSection)
{
    // Before the settings object exists the choice is dropped, not kept for later.
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mSideChainSection.Set(inSection);
}

bool GUI_AppShell::RunCommandHandler(const int32_t* inRecord, int32_t inArgument,
                                     const Cmn_String& inText)
{
    // Runs the command within this call and hands back the result, unlike PostCommand, which
    // passes it on to be run by the application.
    return mApp.DispatchCommand(inRecord, inArgument, inText);
}

bool GUI_AppShell::PostCommand(int32_t inHandlerKey, const Cmn_String& inText)
{
    mApp.PostCommand(inHandlerKey, inText);
    // True says only that the command was handed over, not that a handler took it.
    return true;
}

bool GUI_AppShell::PressAlertButtonByLabel(const char* inLabel)
{
    // This and the four alert calls below use neither the application nor the console: GUI_Alerts
    // finds the alert concerned, and its result is returned unchanged.
    return GUI_Alerts::PressAlertButtonByLabel(inLabel);
}

bool GUI_AppShell::PressAlertButton(int32_t inResponseCode)
{
    return GUI_Alerts::PressAlertButton(inResponseCode);
}

bool GUI_AppShell::CopyAlertToClipboard()
{
    return GUI_Alerts::CopyAlertToClipboard();
}

bool GUI_AppShell::OpenNextAlert()
{
    return GUI_Alerts::OpenNextAlert();
}

bool GUI_AppShell::OpenPreviousAlert()
{
    return GUI_Alerts::OpenPreviousAlert();
}
