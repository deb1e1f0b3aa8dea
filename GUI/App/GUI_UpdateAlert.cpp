/*
 * Searches for software updaters, offers them one at a time and has the chosen one run. mUpdaters
 * holds the last search's result and mIndex the one on show. The alert shows either an updater,
 * with that updater's own button label, or a message with "Try Again"; OnRightButton tells the two
 * apart by the label.
 */
#include "GUI/App/GUI_UpdateAlert.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "Shared/LS_Startel.h"

namespace
{
constexpr int32_t cAlertType = 2;
constexpr const char* cTryAgain = "Try Again";

GUI_UpdateAlert* sUpdateAlert = nullptr;
} // namespace

GUI_UpdateAlert::GUI_UpdateAlert(Finder inFinder, Runner inRunner)
    : GUI_Alert(cAlertType, "Alert", "", "", "OK", "Cancel"), mFinder(std::move(inFinder)),
      mRunner(std::move(inRunner))
{
    // An empty std::function throws when called, so both are filled here and the other methods
    // call them unchecked.
    if (!mFinder)
        mFinder = [](std::vector<LS_Updater>& outUpdaters)
        {
            return LS_Startel::FindUpdaters(outUpdaters);
        };
    if (!mRunner)
        mRunner = [](const Cmn_String& inPath)
        {
            return LS_Startel::RunExternalProgram(inPath);
        };
    // "Cancel" closes the alert.
    SetResponses(GetLeftResponse(), GetRightResponse(), 0);
}

GUI_UpdateAlert::~GUI_UpdateAlert()
{
    if (sUpdateAlert == this)
        sUpdateAlert = nullptr;
}

void GUI_UpdateAlert::OnUpdateRequest(bool inConfigMode)
{
    if (!Cmn_InTestMode() && !inConfigMode)
        return;
    if (sUpdateAlert == nullptr)
        sUpdateAlert = new GUI_UpdateAlert;
    sUpdateAlert->SearchForUpdates();
}

// The old list is dropped before the search, so nothing from removed media stays on offer. Only a
// successful search puts the index back to 0.
void GUI_UpdateAlert::SearchForUpdates()
{
    Close();
    mUpdaters.clear();
    if (mFinder(mUpdaters) && !mUpdaters.empty())
    {
        mIndex = 0;
        ShowUpdater();
        return;
    }
    ShowTryAgain("No Update Found", "No update could be found.\n\nPlease make sure that the "
                                    "appropriate media is inserted and try again.");
}

void GUI_UpdateAlert::ShowTryAgain(const char* inTitle, const char* inText)
{
    SetLeftButton("");
    SetRightButton(cTryAgain);
    SetTitle(inTitle);
    SetText(inText);
    Open();
}

// mIndex must name an entry of mUpdaters; otherwise the failure is reported and the alert is left
// as it is.
void GUI_UpdateAlert::ShowUpdater()
{
    if (!(mIndex < mUpdaters.size()))
    {
        Cmn_Assert::FailedVerify("mIndex < mUpdaters.size()", __FILE__, __LINE__);
        return;
    }
    const LS_Updater& updater = mUpdaters[mIndex];
    SetRightButton(updater.mButton);
    SetTitle(updater.mTitle);
    SetText(updater.mDescription);
    // "Next" is offered only when there is another updater to step to.
    SetLeftButton(mUpdaters.size() >= 2 ? "Next" : "");
    Open();
}

// "Next": the following updater whose file is still there; past the last, a new search.
void GUI_UpdateAlert::OnLeftButton()
{
    for (;;)
    {
        // With three updaters, the first on show and the second's file gone, index 1 is skipped
        // and 2 is shown; the next press reaches 3 and searches again.
        if (++mIndex >= mUpdaters.size())
        {
            SearchForUpdates();
            return;
        }
        if (Cmn_FS::IsFile(mUpdaters[mIndex].mPath.c_str()))
        {
            ShowUpdater();
            return;
        }
    }
}

void GUI_UpdateAlert::OnRightButton()
{
    // Closed first; the paths that still have something to say open it again.
    Close();
    if (GetRightButton() == cTryAgain)
    {
        SearchForUpdates();
        return;
    }
    if (!(mIndex < mUpdaters.size()))
    {
        Cmn_Assert::FailedVerify("mIndex < mUpdaters.size()", __FILE__, __LINE__);
        return;
    }
    const Cmn_String& path = mUpdaters[mIndex].mPath;
    // Checked again because the media may have been removed while the alert was open.
    if (Cmn_FS::IsFile(path.c_str()))
    {
        mRunner(path);
        return;
    }
    ShowTryAgain("Update No Longer Available",
                 "The selected update is no longer available.\n\nPlease make sure that the "
                 "appropriate media is inserted and try again.");
}
