// The page table: which page is shown, and the calls that reach every page.
#include "GUI/App/GUIApp.h"

#include "GUI/Client/GUI_DMBehaviors.h"
#include "GUI/Frame/GUIFooter.h"
#include "GUI/Frame/GUIHeader.h"
#include "GUI/Pages/Filing/GUI_FilingWindow.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

int32_t CGUIApp::GetActivePageNumber() const
{
    return mConsole ? mConsole->GetImageValue(mConsole->mGUIActivePage) : 0;
}

CGUIPage* CGUIApp::GetPage(int32_t inPage) const
{
    return inPage >= 0 && inPage < eGUI_Page_Count ? mGUIPage[inPage].get() : nullptr;
}

CGUIPage* CGUIApp::GetActivePage() const
{
    return GetPage(GetActivePageNumber());
}

// The keys go to the floating filing window while it shows, else to the active page.
CGUIPage* CGUIApp::GetInputWindow() const
{
    if (mFilingWindowController && mFilingWindowController->IsShown())
        return mFilingWindow.get();
    return GetActivePage();
}

// Shows one page with the shared drawing context and hides the others; the header then shows the
// page's tab.
void CGUIApp::SetActivePage(int32_t inActivePage)
{
    CGUIPage* active = GetPage(inActivePage);
    if (active != nullptr ||
        Cmn_Assert::FailedVerify("mGUIPage[(UINT)inActivePage]", __FILE__, __LINE__))
    {
        active->AttachOffscreenDC();
        if (active->ShowWindow(kSW_Show))
            active->RefreshPanes();
    }
    for (int32_t number = 0; number < eGUI_Page_Count; ++number)
    {
        if (number == inActivePage)
            continue;
        CGUIPage* page = mGUIPage[number].get();
        if (page == nullptr &&
            !Cmn_Assert::FailedVerify("mGUIPage[(UINT)pageIndex]", __FILE__, __LINE__))
            continue;
        page->ShowWindow(kSW_Hide);
        page->SetDrawingDC(nullptr);
    }
    if (mHeader)
        mHeader->RefreshTabs();
    GUI_Pane::RefreshHelpDisplay();
}

void CGUIApp::RedrawActivePage()
{
    if (CGUIPage* page = GetActivePage())
        page->RedrawWindow(nullptr, nullptr, kRDW_Invalidate | kRDW_UpdateNow | kRDW_AllChildren);
}

void CGUIApp::RedrawFooter()
{
    if (mFooter)
        mFooter->RedrawWindow(nullptr, nullptr, kRDW_Invalidate | kRDW_UpdateNow);
}

void CGUIApp::BroadcastPageHook(bool inConfigMode)
{
    for (auto& page : mGUIPage)
        if (page)
            page->OnConfigModeChanged(inConfigMode);
    if (mFooter)
        mFooter->OnConfigModeChanged(inConfigMode);
}

// After sync: every page learns the console's state, and the active page is shown.
void CGUIApp::RefreshAllPages()
{
    BroadcastPageHook(mFrameProperties.IsInConfigMode());
    GUI_RefreshConsoleOnAllPages();
    GUI_RefreshStripsOnAllPages();
    SetActivePage(GetActivePageNumber());
    if (mFooter)
        mFooter->Refresh();
}
