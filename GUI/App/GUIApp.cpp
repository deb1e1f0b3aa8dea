#include "GUI/App/GUIApp.h"

#include "Shared/LS_InstallerCollection.h"

#include "Filing/Cmn_CopyHandler.h"
#include "Filing/FL_Observatory.h"
#include "GUI/App/GUI_AppShell.h"
#include "GUI/App/GUI_DateTimeCheckUpdater.h"
#include "GUI/App/GUI_EventHandlers.h"
#include "GUI/App/GUI_EventManager.h"
#include "GUI/App/GUI_HostWindow.h"
#include "GUI/App/GUI_PaliskWindowWatcher.h"
#include "GUI/Client/GUI_ClientObjects.h"
#include "GUI/Client/GUI_DMPipes.h"
#include "GUI/Frame/GUIFooter.h"
#include "GUI/Frame/GUIHeader.h"
#include "GUI/Pages/Filing/GUI_FilingWindow.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Cursor.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "IPC/IPC_SharedMemory.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Public/Console/DM_ConsolePatchBayHardware.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_Display.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Shared/LS_RemoteProcess.h"

extern Cmn_Registry gGUISettings;

CGUIApp theApp;

CGUIApp::CGUIApp() = default;

CGUIApp::~CGUIApp()
{
    Teardown();
}

void CGUIApp::UseDisplay(std::unique_ptr<Plt_Display> inDisplay)
{
    mDisplay = std::move(inDisplay);
}

bool CGUIApp::SaveScreenshot(const std::string& inPath, std::string& outWhy) const
{
    if (!mDisplay)
    {
        outWhy = "there is no screen";
        return false;
    }
    return mDisplay->SaveScreenshot(inPath, &outWhy);
}

// The windows go first, while the console they show still exists; then the reader (its pipe
// closes), the client console with every watcher on its properties, the settings and the writer.
// Nothing is sent to the data model on the way.
void CGUIApp::Teardown()
{
    // A start-up that did not end leaves its splash and handlers.
    EndStart();
    // No installer may ask through a window that goes.
    LS_InstallerCollection::SetLicenseWindow(nullptr);
    // A copy still under way ends here: its temporary file goes, every target stays whole.
    mCopyHandler.reset();
    mDateCheckUpdater.reset();
    // The alerts and their windows first: they stand in the host window and read the console.
    GUI_Alert::DestroyAll();
    GUI_Pane::SetHelpDisplay(nullptr);
    mHelpDisplay.reset();
    mFooterMessages.SetDisplay(nullptr);
    // The filing window's lists leave their collection before the pages' buttons go.
    mFilingWindowController.reset();
    mFilingWindow.reset();
    for (auto& page : mGUIPage)
        page.reset();
    // The pages' lists of drives have left it.
    mObservatory.reset();
    mFooter.reset();
    mHeader.reset();
    mHostWindow.reset();
    if (mDMtoGUIReader != nullptr)
    {
        if (gIF_EventManager != nullptr)
            gIF_EventManager->UnregisterHandler(mDMtoGUIReader);
        delete mDMtoGUIReader;
        mDMtoGUIReader = nullptr;
    }
    // The sink sends through the console and its request writer, which go next.
    resetTraceHandleStrategy();
    DM_PropertyBase::SetRequestWriter(nullptr);
    mPaliskWatcher.reset();
    mShell.reset();
    mPatchBayHardware.reset();
    mConsole.reset();
    // Its watchers went with the console.
    mPairedDisplay.reset();
    // Saved as they go; only a normal end stores them.
    gGUIMixcore = nullptr;
    mSettings.reset();
    gGUISettings.Close();
    if (mEventManager != nullptr)
        mEventManager->HoldRequestsOf(nullptr);
    delete mGUItoDMWriter;
    mGUItoDMWriter = nullptr;
    mConsoleBlock.reset();
    mMixcoreProcess.reset();
    mPostedCommands.clear();
    mIdleTargets.clear();
    mStartCursor.reset();
    mWindowSystem.reset();
    mDisplay.reset();
}
