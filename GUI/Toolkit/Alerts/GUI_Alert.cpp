/*
 * Runs the state machine of an alert, keeps the list of live alerts and carries out the shortcut
 * operations on the open one. A button operation hands its response code to Respond, which leads
 * to Open, Minimize or Close. Open and Minimize store the new state before they show the window,
 * because the window reads that state back to place itself and to minimise another open alert. The
 * list holds an alert from its constructor to its destructor; IsAlive and DestroyAll work from it.
 */
#include "GUI/Toolkit/Alerts/GUI_Alert.h"

#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "Shared/LS_Startel.h"

#include <algorithm>

namespace
{
enum EResponse : int32_t
{
    eResponse_Close = 0,
    eResponse_OpenUnlessMinimized = 1,
    eResponse_MinimizeUnlessOpen = 2,
    eResponse_Open = 3,
    eResponse_Minimize = 4,
    eResponse_Left = 5,
    eResponse_Right = 6,
    eResponse_FarLeft = 7,
};

// The widths the clipboard text pads the far-left and left labels to.
constexpr int32_t cFarLeftPadding = 15;
constexpr int32_t cLeftPadding = 4;

// A local static is built on first use, so an alert constructed during static initialisation
// already finds the list.
std::vector<GUI_Alert*>& AllAlerts()
{
    static std::vector<GUI_Alert*> sAlerts;
    return sAlerts;
}

// A label longer than the width is kept whole: padded to 4, "OK" gains two spaces and "Cancel"
// stays as it is.
Cmn_String Padded(const Cmn_String& inLabel, int32_t inWidth)
{
    Cmn_String padded = inLabel;
    while (padded.GetLength() < inWidth)
        padded += " ";
    return padded;
}

// Opens the alert a step away from the open one among the active alerts, wrapping; with none open
// the first (forward) or the last.
bool OpenAdjacentAlert(int32_t inStep)
{
    const std::vector<GUI_Alert*> alerts = GUI_AlertPage::CollectActiveAlerts();
    if (alerts.empty())
        return false;
    const int32_t count = static_cast<int32_t>(alerts.size());
    const auto open = std::find_if(alerts.begin(), alerts.end(),
                                   [](const GUI_Alert* inAlert) { return inAlert->IsOpen(); });
    int32_t next = inStep > 0 ? 0 : count - 1;
    // Adding the count keeps the left side of % from going negative: with three alerts and the
    // first open, a step of -1 gives (0 - 1 + 3) % 3 = 2, the last.
    if (open != alerts.end())
        next = (static_cast<int32_t>(open - alerts.begin()) + inStep + count) % count;
    alerts[next]->Open();
    return true;
}
} // namespace

GUI_Alert::GUI_Alert(int32_t inType, const Cmn_String& inTitle, const Cmn_String& inText,
                     const Cmn_String& inLeft, const Cmn_String& inRight,
                     const Cmn_String& inFarLeft)
    : mTitle(inTitle), mText(inText), mLeftLabel(inLeft), mRightLabel(inRight),
      mFarLeftLabel(inFarLeft), mType(inType)
{
    // Numbers start at 1, so 0 is free to stand for no alert, as GUI_KeptAlert uses it.
    static uint64_t sLastSerial = 0;
    mSerial = ++sLastSerial;
    AllAlerts().push_back(this);
}

GUI_Alert::~GUI_Alert()
{
    std::vector<GUI_Alert*>& alerts = AllAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
    // Deleted other than by the window: the window must not reach it again.
    if (mWindow != nullptr)
        mWindow->ForgetAlert();
}

void GUI_Alert::Respond(int32_t inCode)
{
    switch (inCode)
    {
    case eResponse_Close:
        // This may delete the alert (mDeleteWhenClosed), so no member may be touched after it.
        Close();
        break;
    case eResponse_OpenUnlessMinimized:
        if (!IsMinimized())
            Open();
        break;
    case eResponse_MinimizeUnlessOpen:
        if (!IsOpen())
            Minimize();
        break;
    case eResponse_Open:
        Open();
        break;
    case eResponse_Minimize:
        Minimize();
        break;
    default:
        // The GUI's own answers (5 to 7) come back here and are ignored.
        break;
    }
}

void GUI_Alert::UpdateWindow()
{
    if (mWindow == nullptr)
    {
        mWindow = new GUI_AlertPage(this);
        mWindow->SetTitle(mTitle);
        mWindow->SetText(mText);
        mWindow->SetRightButton(mRightLabel);
        mWindow->SetLeftButton(mLeftLabel);
        mWindow->SetFarLeftButton(mFarLeftLabel);
        mWindow->SetExpandTabs(mExpandTabs);
    }
    mWindow->Show(true);
}

void GUI_Alert::SetTitle(const Cmn_String& inTitle)
{
    if (inTitle == mTitle)
        return;
    mTitle = inTitle;
    if (mWindow != nullptr)
        mWindow->SetTitle(inTitle);
}

void GUI_Alert::SetText(const Cmn_String& inText)
{
    if (inText == mText)
        return;
    mText = inText;
    if (mWindow != nullptr)
        mWindow->SetText(inText);
}

void GUI_Alert::SetLeftButton(const Cmn_String& inLabel)
{
    if (inLabel == mLeftLabel)
        return;
    mLeftLabel = inLabel;
    if (mWindow != nullptr)
        mWindow->SetLeftButton(inLabel);
}

void GUI_Alert::SetRightButton(const Cmn_String& inLabel)
{
    if (inLabel == mRightLabel)
        return;
    mRightLabel = inLabel;
    if (mWindow != nullptr)
        mWindow->SetRightButton(inLabel);
}

void GUI_Alert::SetFarLeftButton(const Cmn_String& inLabel)
{
    if (inLabel == mFarLeftLabel)
        return;
    mFarLeftLabel = inLabel;
    if (mWindow != nullptr)
        mWindow->SetFarLeftButton(inLabel);
}

void GUI_Alert::SetType(int32_t inType)
{
    if (inType == mType)
        return;
    mType = inType;
    if (mWindow != nullptr)
        mWindow->SetType(inType);
}

void GUI_Alert::SetExpandTabs(bool inExpand)
{
    if (inExpand == mExpandTabs)
        return;
    mExpandTabs = inExpand;
    if (mWindow != nullptr)
        mWindow->SetExpandTabs(inExpand);
}

void GUI_Alert::SetResponses(int32_t inLeft, int32_t inRight, int32_t inFarLeft)
{
    mLeftResponse = inLeft;
    mRightResponse = inRight;
    mFarLeftResponse = inFarLeft;
}

void GUI_Alert::ChangeState(int32_t inState)
{
    // Asking for the present state shows the window again but does not call OnStateChanged.
    if (mState == inState)
    {
        UpdateWindow();
        return;
    }
    // The state goes first: the window's Show reads it. When this alert opens over another, that
    // one is minimised inside UpdateWindow, so its OnStateChanged runs before this alert's.
    mState = inState;
    UpdateWindow();
    OnStateChanged();
}

void GUI_Alert::Open()
{
    ChangeState(eGUI_AlertState_Open);
}

void GUI_Alert::Minimize()
{
    ChangeState(eGUI_AlertState_Minimized);
}

void GUI_Alert::Close()
{
    // A second Close does nothing. An alert that was never shown is closed already, so it is not
    // deleted here either.
    if (mState == eGUI_AlertState_Closed)
        return;
    mState = eGUI_AlertState_Closed;
    if (mWindow != nullptr)
        mWindow->Show(false);
    // Called while the alert still exists, since the next step may delete it.
    OnStateChanged();
    if (mDeleteWhenClosed)
        Dispose();
}

void GUI_Alert::Dispose()
{
    // The window deletes its alert in its destructor, so the alert must not be deleted here as
    // well. Without a window, the object is gone when this returns.
    if (mWindow != nullptr)
        mWindow->Close();
    else
        delete this;
}

void GUI_Alert::ShowByPriority(int32_t inLevel)
{
    // A lower type ranks higher: at level 3 an open alert of type 1 stays and this one is
    // minimised, while an open one of type 3 gives way.
    const int32_t level = inLevel < 0 ? mType : inLevel;
    const GUI_Alert* open = GUI_AlertPage::GetOpenAlert();
    if (open != nullptr && open != this && open->GetType() < level)
        Minimize();
    else
        Open();
}

bool GUI_Alert::IsAlive(const GUI_Alert* inAlert, uint64_t inSerial)
{
    const std::vector<GUI_Alert*>& alerts = AllAlerts();
    // The pointer is looked up by address before it is followed, so a pointer to a deleted alert
    // is compared but never read.
    return inAlert != nullptr && std::find(alerts.begin(), alerts.end(), inAlert) != alerts.end() &&
           inAlert->mSerial == inSerial;
}

void GUI_Alert::DestroyAll()
{
    // Windows go first because each takes its alert with it. The loop then ends because an alert's
    // destructor removes it from the list.
    GUI_AlertPage::DestroyAll();
    while (!AllAlerts().empty())
        delete AllAlerts().back();
}

const std::vector<GUI_Alert*>& GUI_Alert::GetAllAlerts()
{
    return AllAlerts();
}

bool GUI_Alerts::PressAlertButtonByLabel(const Cmn_String& inLabel)
{
    GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
    if (alert == nullptr)
        return false;
    if (inLabel == alert->GetLeftButton())
        alert->OnLeftButton();
    else if (inLabel == alert->GetRightButton())
        alert->OnRightButton();
    else if (inLabel == alert->GetFarLeftButton())
        alert->OnFarLeftButton();
    else
        return false;
    return true;
}

Cmn_String GUI_Alerts::ClipboardText(const GUI_Alert& inAlert)
{
    Cmn_String text(" ----- ");
    text += inAlert.GetTitle();
    text += " ----- \r\n\r\n";
    text += inAlert.GetText();
    // The loop works on the whole text, so with an empty message it also removes the line breaks
    // after the title; the ones added next leave a single blank line in both cases.
    while (!text.IsEmpty() && (text.Last() == '\n' || text.Last() == '\r'))
        text.PopLast();
    text += "\r\n\r\n ";
    text += Padded(inAlert.GetFarLeftButton(), cFarLeftPadding);
    text += "  |  ";
    text += Padded(inAlert.GetLeftButton(), cLeftPadding);
    text += "  |  ";
    text += inAlert.GetRightButton();
    text += "\r\n";
    return text;
}

bool GUI_Alerts::CopyAlertToClipboard()
{
    GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
    if (alert == nullptr || alert->GetWindow() == nullptr)
        return false;
    LS_Startel::Clipboard_Copy(ClipboardText(*alert), alert->GetWindow());
    return true;
}

bool GUI_Alerts::PressAlertButton(int32_t inCode)
{
    GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
    if (alert == nullptr)
        return false;
    switch (inCode)
    {
    case eResponse_Close:
        alert->Close();
        return true;
    // Minimize is called directly, since Respond would ignore code 2 for an open alert.
    case eResponse_MinimizeUnlessOpen:
        alert->Minimize();
        return true;
    case eResponse_Left:
        if (alert->GetLeftButton().IsEmpty())
            return false;
        alert->OnLeftButton();
        return true;
    case eResponse_Right:
        if (alert->GetRightButton().IsEmpty())
            return false;
        alert->OnRightButton();
        return true;
    case eResponse_FarLeft:
        if (alert->GetFarLeftButton().IsEmpty())
            return false;
        alert->OnFarLeftButton();
        return true;
    default:
        return false;
    }
}

bool GUI_Alerts::OpenNextAlert()
{
    return OpenAdjacentAlert(1);
}

bool GUI_Alerts::OpenPreviousAlert()
{
    return OpenAdjacentAlert(-1);
}
