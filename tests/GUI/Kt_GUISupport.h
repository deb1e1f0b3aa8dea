// What the toolkit's tests share: a shell that records what the toolkit asks of the application,
// panes and key handlers that log what reaches them, and a page on the headless window system
// driven through the display's own input path.
#pragma once

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "tests/Platform/GUI/Kt_Desk.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KtGUI
{
// The image pack the build drew.
inline std::string PackPath()
{
    return KT_IMAGE_PACK;
}

// Points the program's bitmap cache at the built pack (once per process).
void UseBuiltPack();

// A console that is there, unlocked, not previewing, unless the test says otherwise; every request
// lands in the log as one line.
class FakeShell : public GUI_Shell
{
public:
    FakeShell() { GUI_Shell::Install(this); }
    ~FakeShell() override { GUI_Shell::Install(nullptr); }

    bool console = true;
    bool locked = false;
    bool preview = false;
    bool surfaceShift = false;
    bool surfaceControl = false;
    // The labels and response codes of the open alert's buttons; none when empty.
    std::set<std::string> alertLabels;
    std::set<int32_t> alertCodes;
    bool alertCopies = false;
    bool filingWindowVisible = false;
    DM_Commander* commander = nullptr;
    // The application's page table, the page on screen and the footer window; none by default.
    CGUIPage* pages[7] = {};
    CGUIPage* pageOnScreen = nullptr;
    CGUIPage* footerWindow = nullptr;
    std::vector<std::string> log;

    CGUIPage* GetPageOnScreen() const override { return pageOnScreen; }
    CGUIPage* GetPage(int32_t inPage) const override
    {
        return inPage >= 0 && inPage < 7 ? pages[inPage] : nullptr;
    }
    CGUIPage* GetFooterWindow() const override { return footerWindow; }
    void ShowActivePage() override { log.push_back("show active page"); }
    bool HasConsole() const override { return console; }
    bool IsConsoleLocked() const override { return locked; }
    bool IsInPreviewMode() const override { return preview; }
    bool IsSurfaceShiftDown() const override { return surfaceShift; }
    bool IsSurfaceControlDown() const override { return surfaceControl; }
    void SetModifierKey(EGUI_ModifierKey inKey, bool inDown) override;
    void SetFooterMessage(int32_t inPriority, const Cmn_String& inText, int32_t inTime) override;
    void ShowCopyCancelButton(int32_t inPriority, bool inShow) override;
    void ClearFooterProgress() override { log.push_back("footer progress cleared"); }
    bool ServeMessagesUntil(Plt_Waitable inWaitable) override
    {
        log.push_back("serve messages");
        return GUI_Shell::ServeMessagesUntil(inWaitable);
    }
    // Logged, and sent on the commander when the test names one, as the application's shell does.
    void SendCommand(int32_t inDomain, int32_t inCommand, int32_t inFirst, int32_t inSecond,
                     int32_t inThird) override;
    void RequestActivePage(int32_t inPage) override;
    void RequestPreviewMode(int32_t inMode) override;
    void SelectStrip(uint16_t inStripType) override;
    void ShowShutDownConfirmation(int32_t inKind) override;
    void ShowOptionsPane(int32_t inPane, bool inSwitchPage) override;
    void SelectOptionsTab(int32_t inTab) override;
    void CloseFilingWindow(bool inApply) override;
    bool IsFilingWindowVisible() const override { return filingWindowVisible; }
    void RevealInPatchBay(int32_t inTab, int32_t inTarget) override;
    void ShowInputsSection(int32_t inSection) override;
    bool RunCommandHandler(const int32_t* inRecord, int32_t inArgument,
                           const Cmn_String& inText) override;
    // Kept until the test runs them, as the application's run loop would after the event.
    bool PostCommand(int32_t inHandlerKey, const Cmn_String& inText) override;
    // Hands the posted commands to their handlers in posting order; how many were posted.
    size_t RunPostedCommands();
    bool PressAlertButtonByLabel(const char* inLabel) override;
    bool PressAlertButton(int32_t inResponseCode) override;
    bool CopyAlertToClipboard() override;
    bool OpenNextAlert() override;
    bool OpenPreviousAlert() override;

    // The log since the last call, emptied.
    std::vector<std::string> Take();

private:
    std::vector<std::pair<int32_t, std::string>> mPosted;
};

// A pane that logs what reaches it as "<name> <event> x,y" and takes presses when told.
class LogPane : public GUI_Pane
{
public:
    LogPane(const char* inName, std::vector<std::string>& inLog, CGUIPage* inOwner,
            GUI_Pane* inParent, Plt_Rect inFrame, Plt_Colour inColour = 0);
    ~LogPane() override;

    bool takesPress = true;
    bool takesDoubleClick = false;
    bool wantsFocus = false;
    bool givesUpFocus = true;

    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnMouseEnter() override;
    void OnMouseEnterSelf() override;
    void OnMouseLeave() override;
    void OnTimer(uint32_t inTimerID) override;
    void OnCaptureCancelled(int32_t inValue) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    void OnPopupNumber(int32_t inFirst, int32_t inSecond) override;
    void OnPageShown() override;
    void OnPageHidden() override;
    bool WantsKeyFocus() override { return wantsFocus; }
    bool WillGiveUpFocus(GUI_KeyHandler*) override { return givesUpFocus; }
    bool OnKeyDown(uint32_t inKey, uint32_t, uint32_t) override;
    void OnDraw() override;

    void Log(const std::string& inLine);

private:
    std::string mName;
    std::vector<std::string>& mLog;
    Plt_Colour mColour;
};

// The help display, as its lines.
class LogHelpDisplay : public GUI_HelpDisplay
{
public:
    explicit LogHelpDisplay(std::vector<std::string>& inLog) : mLog(inLog)
    {
        GUI_Pane::SetHelpDisplay(this);
    }
    ~LogHelpDisplay() override { GUI_Pane::SetHelpDisplay(nullptr); }
    void ShowHelpText(const Cmn_String& inText) override
    {
        mLog.push_back(std::string("help ") + inText.c_str());
    }
    void ClearHelpText() override { mLog.push_back("help cleared"); }

private:
    std::vector<std::string>& mLog;
};

// A page window on the headless display, with a root pane of its size; the desk's clock drives
// timers and type-to-find.
class PageDesk
{
public:
    explicit PageDesk(Plt_Rect inFrame = {0, 0, 400, 300});
    // A page of the test's own kind; it keeps the root pane its window creation makes, else it
    // gets a plain one.
    PageDesk(Plt_Rect inFrame, std::unique_ptr<CGUIPage> inPage);
    ~PageDesk();

    Kt::Desk& Desk() { return mDesk; }
    Plt_HeadlessDisplay& Display() { return mDisplay; }
    CGUIPage& Page() { return *mPage; }
    GUI_Pane* Root() { return mPage->GetRootPane(); }
    void Pump() { mDesk.Pump(); }

private:
    Plt_HeadlessDisplay mDisplay;
    Kt::Desk mDesk;
    std::unique_ptr<CGUIPage> mPage;
};
} // namespace KtGUI
