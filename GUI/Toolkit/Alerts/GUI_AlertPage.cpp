/*
 * Shows each alert in a popup window of its own and arranges these windows over the main window,
 * the minimised ones as a row of bars and the open one above them. The constructor creates the
 * window and OnCreate builds its panes; the alert then passes in its texts and calls Show. Show
 * updates the list of shown windows, minimises another open alert and calls LayoutAlerts, whose
 * sizing reaches OnSize, where the panes are placed by the alert's state. The lists, the
 * visibility flag and the blink phase are shared by the windows. Destroying a window deletes its
 * alert.
 */
#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Shared/LS_Startel.h"

#include <algorithm>

namespace
{
// Frame pictures are strips of nine frames side by side; frame p starts at width * p / 9, so in a
// strip 90 wide frame 6 starts at 60.
constexpr int32_t cFramesPerStrip = 9;
// The open look of the frame; minimised bars step through every frame.
constexpr int32_t cOpenFrame = 6;
constexpr int32_t cBodyBitmap = -679;
constexpr int32_t cMinimiseBitmap = -737;
constexpr int32_t cButtonCap = 24;
constexpr int32_t cMinButtonWidth = 50;
constexpr int32_t cRightButtonEnd = 430;
constexpr int32_t cButtonGap = 10;
constexpr int32_t cFarLeftX = 20;
// Bars along the bottom and the open alert above them, in the main window's client area.
constexpr int32_t cBarTop = 744;
constexpr int32_t cOpenLeft = 40;
constexpr int32_t cOpenTop = 510;
constexpr uint32_t cTitleFormat = cPlt_DT_EndEllipsis | cPlt_DT_SingleLine | cPlt_DT_Center;
constexpr uint32_t cMessageFormat = cPlt_DT_WordBreak;
constexpr uint32_t cTabbedFormat = cPlt_DT_WordBreak | cPlt_DT_ExpandTabs | cPlt_DT_TabStop;

// The frame pictures of each alert type: left edge, right edge, top-left, top-right, top edge.
struct FrameSet
{
    int32_t left, right, topLeft, topRight, top;
};
constexpr FrameSet cFrameSets[] = {
    {-745, -744, 742, 741, -743},
    {-750, -749, 747, 746, -748},
    {-735, -736, 733, 734, -732},
};

const FrameSet& FrameSetOf(int32_t inType)
{
    // Types outside 1 to 2 take the colours of type 3.
    return inType == 1 || inType == 2 ? cFrameSets[inType - 1] : cFrameSets[2];
}

// The windows being shown, in the order they were shown. The index is the window's slot in the row
// of bars.
std::vector<GUI_AlertPage*> sAlertPageList;
std::vector<GUI_AlertPage*> sAllWindows;
// Clearing this hides the windows but leaves the alerts' states and the list alone, so setting it
// brings the same picture back.
bool sAlertsVisible = true;
int32_t sAlertBlinkPhase = 0;
// Set while Show runs, so that a Show called from inside it returns at once.
bool sShowing = false;
} // namespace

// The frame in the colour of the alert's type; a click on it opens the alert (so a click on a
// minimised bar opens that alert).
class GUI_AlertFrame : public GUI_Pane
{
public:
    GUI_AlertFrame(GUI_AlertPage* inOwner, GUI_Pane* inParent, int32_t inType)
        : GUI_Pane(inOwner, inParent, {0, 0}, {GUI_AlertPage::cWidth, 33}), mPage(inOwner)
    {
        SetType(inType);
    }
    void SetType(int32_t inType) { mSet = &FrameSetOf(inType); }

    void OnDraw() override
    {
        Plt_DC* dc = GetDC();
        if (dc == nullptr)
            return;
        const GUI_Alert* alert = mPage->GetAlert();
        const int32_t p = alert != nullptr && alert->IsMinimized() ? sAlertBlinkPhase : cOpenFrame;
        const int32_t w = GetWidth();
        const int32_t h = GetHeight();
        if (GUI_Bitmap* body = gBitmapMap.GetBitmap(cBodyBitmap))
            body->Draw(dc, 9, 9, w - 18, h - 9, 0, 0, nullptr, true);
        GUI_Bitmap* topLeft = gBitmapMap.GetBitmap(mSet->topLeft);
        GUI_Bitmap* topRight = gBitmapMap.GetBitmap(mSet->topRight);
        GUI_Bitmap* top = gBitmapMap.GetBitmap(mSet->top);
        GUI_Bitmap* left = gBitmapMap.GetBitmap(mSet->left);
        GUI_Bitmap* right = gBitmapMap.GetBitmap(mSet->right);
        if (!topLeft || !topRight || !top || !left || !right)
            return;
        const int32_t k = topLeft->GetWidth() / cFramesPerStrip;
        const int32_t cornerX = topLeft->GetWidth() * p / cFramesPerStrip;
        topLeft->Draw(dc, 0, 0, k, k, cornerX, 0, nullptr, true);
        topRight->Draw(dc, w - k, 0, k, k, cornerX, 0, nullptr, true);
        // The top edge: its frame's start on the left half, its frame's end on the right half.
        const int32_t frameWidth = top->GetWidth() / cFramesPerStrip;
        const int32_t frameX = top->GetWidth() * p / cFramesPerStrip;
        // The span between the corners is split so that a bar narrower than the top picture keeps
        // both ends of it and loses the middle. A span of 101 gives 50 and 51; in a frame 400 wide
        // the right part is read from 400 - 51 = 349.
        const int32_t span = w - 2 * k;
        const int32_t leftPart = span / 2;
        const int32_t rest = span - leftPart;
        top->Draw(dc, 9, 0, leftPart, top->GetHeight(), frameX, 0, nullptr, true);
        top->Draw(dc, 9 + leftPart, 0, rest, top->GetHeight(), frameX + frameWidth - rest, 0,
                  nullptr, true);
        const int32_t e = left->GetWidth() / cFramesPerStrip;
        const int32_t edgeX = left->GetWidth() * p / cFramesPerStrip;
        const int32_t hl = topLeft->GetHeight();
        const int32_t hr = topRight->GetHeight();
        left->Draw(dc, 0, hl, e, h - hl, edgeX, 0, nullptr, true);
        right->Draw(dc, w - e, hr, e, h - hr, edgeX, 0, nullptr, true);
    }

    bool OnLButtonDown(uint32_t, int32_t, int32_t) override { return true; }
    void OnLButtonUp(uint32_t, int32_t, int32_t) override
    {
        if (GUI_Alert* alert = mPage->GetAlert())
            alert->Open();
    }

private:
    GUI_AlertPage* mPage;
    const FrameSet* mSet = nullptr;
};

namespace
{
// The title; a click on it opens the alert, as on the frame.
class GUI_AlertTitlePane : public GUI_TextPane
{
public:
    GUI_AlertTitlePane(GUI_AlertPage* inOwner, GUI_Pane* inParent)
        : GUI_TextPane(inOwner, inParent, {17, 8}, {416, 24}, "", Plt_RGB(0, 0, 0), 13,
                       "Arial Bold", cTitleFormat),
          mPage(inOwner)
    {
        SetShrinkToFit(true);
    }
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override { return true; }
    void OnLButtonUp(uint32_t, int32_t, int32_t) override
    {
        if (GUI_Alert* alert = mPage->GetAlert())
            alert->Open();
    }

private:
    GUI_AlertPage* mPage;
};

class GUI_AlertButtonAction : public GUI_ButtonAction
{
public:
    // SetButton casts its EButton to this type, so the first three values must match EButton's.
    enum EKind
    {
        eKind_Left,
        eKind_Right,
        eKind_FarLeft,
        eKind_Minimise,
    };
    GUI_AlertButtonAction(GUI_AlertPage& inPage, EKind inKind) : mPage(inPage), mKind(inKind) {}

    void OnRelease() override
    {
        GUI_Alert* alert = mPage.GetAlert();
        if (alert == nullptr)
            return;
        // The operation may close the alert. A page with a live window then posts its close
        // message, so this action and its button outlast the call.
        switch (mKind)
        {
        case eKind_Left:
            alert->OnLeftButton();
            break;
        case eKind_Right:
            alert->OnRightButton();
            break;
        case eKind_FarLeft:
            alert->OnFarLeftButton();
            break;
        case eKind_Minimise:
            alert->Minimize();
            break;
        }
    }

private:
    GUI_AlertPage& mPage;
    EKind mKind;
};
// The minimise button's action is one kind of it.
using GUI_AlertMinimiseAction = GUI_AlertButtonAction;
} // namespace

GUI_AlertPage::GUI_AlertPage(GUI_Alert* inAlert) : mAlert(inAlert)
{
    // Registered before Create, so DestroyAll also finds an object whose window could not be made.
    sAllWindows.push_back(this);
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system != nullptr && !system->FindClass(cWindowClass))
        system->RegisterClass({cWindowClass, kCS_OwnDC | kCS_DblClks, false, ePlt_Cursor_Arrow});
    const uint32_t exStyle = LS_Startel::EnforceWindowOrdering()
                                 ? kWS_EX_NoActivate | kWS_EX_ToolWindow | kWS_EX_TopMost
                                 : kWS_EX_ToolWindow;
    // The size is a placeholder until LayoutAlerts runs. A failure is traced and the object lives
    // on, possibly without panes, which is why the setters test for null.
    if (!Create(cWindowClass, "Alert", kWS_Popup | kWS_Visible, exStyle, {0, 0, 100, 10},
                GUI_Shell::Get().GetMainWindow()))
        Cmn_Trace("Failed to create an alert Window\n");
}

GUI_AlertPage::~GUI_AlertPage()
{
    sAllWindows.erase(std::remove(sAllWindows.begin(), sAllWindows.end(), this), sAllWindows.end());
    sAlertPageList.erase(std::remove(sAlertPageList.begin(), sAlertPageList.end(), this),
                         sAlertPageList.end());
    if (mIndicator)
        GUI_Shell::Get().SetAlertIndicatorPage(nullptr);
    // Both links are cut before the delete: the alert's destructor calls ForgetAlert on a window
    // it still knows, and this one is already being destroyed.
    GUI_Alert* alert = mAlert;
    mAlert = nullptr;
    if (alert != nullptr)
    {
        alert->mWindow = nullptr;
        delete alert;
    }
}

int32_t GUI_AlertPage::OnCreate(const Plt_CreateStruct* inCreate)
{
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    auto* root = new GUI_Pane(this, nullptr, {0, 0}, {cWidth, cHeight});
    SetRootPane(root);
    AttachOffscreenDC();
    mFramePane = new GUI_AlertFrame(this, root, mAlert != nullptr ? mAlert->GetType() : 1);
    mTitlePane = new GUI_AlertTitlePane(this, root);
    mMinimiseButton = new GUI_TwoStateActionButton(
        this, root, {root->GetWidth() - 37, 9}, cMinimiseBitmap,
        new GUI_AlertButtonAction(*this, GUI_AlertButtonAction::eKind_Minimise));
    mMessagePane = new GUI_CaptionPane(this, root, {24, 43}, {402, 201}, Plt_RGB(0, 0, 0), 17,
                                       "Arial", cMessageFormat);
    return 0;
}

intptr_t GUI_AlertPage::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    // The base class handles the message first, then the panes are laid out. The size is packed
    // with the height in the high word and the width in the low one: 0x00210064 is 100 wide and 33
    // high.
    if (inMessage == kWM_Size)
    {
        const intptr_t answer = CGUIPage::WindowProc(inMessage, inWParam, inLParam);
        OnSize(static_cast<int32_t>(inLParam & 0xFFFF),
               static_cast<int32_t>((inLParam >> 16) & 0xFFFF));
        return answer;
    }
    return CGUIPage::WindowProc(inMessage, inWParam, inLParam);
}

void GUI_AlertPage::PostNcDestroy()
{
    // The window object ends with its window, and its alert with it.
    delete this;
}

void GUI_AlertPage::OnSize(int32_t inWidth, int32_t inHeight)
{
    GUI_Pane* root = GetRootPane();
    if (root == nullptr)
        return;
    root->SetSize(inWidth, inHeight);
    mFramePane->SetSize(inWidth, inHeight);
    // The panes follow the alert's state, so the state has to be set before the window is resized,
    // as GUI_Alert::ChangeState does.
    if (mAlert != nullptr && mAlert->IsMinimized())
    {
        // The bar's title leaves 17 at both ends: a bar 300 wide gets a title of 266, from 17 to
        // 283.
        mTitlePane->SetSize(inWidth - 34, 24);
        mTitlePane->SetPosition({17, 8}, false);
        mFramePane->SetVisible(true, false);
        mMinimiseButton->SetVisible(false, false);
    }
    else
    {
        // The open title stops short of the minimise button: at width 450 it ends at 17 + 379 =
        // 396 and the button starts at 413.
        mTitlePane->SetSize(inWidth - 71, 33);
        mTitlePane->SetPosition({17, 12}, false);
        mMinimiseButton->SetX(inWidth - 37, false);
        mMinimiseButton->SetVisible(true, false);
    }
    // From its corner at 24, 43 the message keeps 24 free on the right and 69 below it.
    mMessagePane->SetSize(inWidth - 48, inHeight - 112);
    mFramePane->Invalidate(false, false);
}

void GUI_AlertPage::SetTitle(const Cmn_String& inTitle)
{
    if (mTitlePane != nullptr)
        mTitlePane->SetText(inTitle);
}

void GUI_AlertPage::SetText(const Cmn_String& inText)
{
    if (mMessagePane == nullptr)
        return;
    // A long text may have shrunk the font: every text starts again from the full height.
    mMessagePane->SetFontHeight(17, false);
    mMessagePane->SetText(inText);
}

void GUI_AlertPage::SetExpandTabs(bool inExpand)
{
    if (mMessagePane != nullptr)
        mMessagePane->SetFormat(inExpand ? cTabbedFormat : cMessageFormat);
}

int32_t GUI_AlertPage::GetButtonBitmap(int32_t inType)
{
    switch (inType)
    {
    case 1:
        return -739;
    case 2:
        return -738;
    case 3:
        return -740;
    default:
        Cmn_Assert::FailedVerify("false", "GUI_AlertPage", __LINE__);
        return -739;
    }
}

void GUI_AlertPage::SetType(int32_t inType)
{
    if (mFramePane == nullptr)
        return;
    mFramePane->SetType(inType);
    const int32_t bitmap = GetButtonBitmap(inType);
    // A button not made yet needs nothing: SetButton takes the picture from the alert's type,
    // which GUI_Alert::SetType stored before calling this.
    for (GUI_MomentaryTextButton* button : {mRightButton, mLeftButton, mFarLeftButton})
        if (button != nullptr)
            button->SetBitmap(bitmap, false, true);
    GetRootPane()->Invalidate(false, false);
}

void GUI_AlertPage::SetLeftButton(const Cmn_String& inLabel)
{
    SetButton(eButton_Left, inLabel);
}

void GUI_AlertPage::SetRightButton(const Cmn_String& inLabel)
{
    SetButton(eButton_Right, inLabel);
}

void GUI_AlertPage::SetFarLeftButton(const Cmn_String& inLabel)
{
    SetButton(eButton_FarLeft, inLabel);
}

void GUI_AlertPage::SetButton(EButton inWhich, const Cmn_String& inLabel)
{
    GUI_MomentaryTextButton*& button = inWhich == eButton_Left    ? mLeftButton
                                       : inWhich == eButton_Right ? mRightButton
                                                                  : mFarLeftButton;
    if (GetRootPane() == nullptr)
        return;
    // An empty label hides the button but keeps the object for a later label.
    if (inLabel.IsEmpty())
    {
        if (button != nullptr)
            button->SetVisible(false, true);
        return;
    }
    if (button == nullptr)
    {
        const auto kind = static_cast<GUI_AlertButtonAction::EKind>(inWhich);
        // 40 is provisional for the left and right buttons; PlaceButtons sets their real position.
        const int32_t x = inWhich == eButton_FarLeft ? cFarLeftX : 40;
        button = new GUI_MomentaryTextButton(
            this, GetRootPane(), {x, cButtonY},
            GetButtonBitmap(mAlert != nullptr ? mAlert->GetType() : 1),
            new GUI_AlertButtonAction(*this, kind), cButtonCap, cButtonCap);
    }
    else
        button->SetVisible(true, true);
    // The width has to be final before PlaceButtons, which works back from it. If SetLabel answers
    // 32, the button becomes 50 wide.
    button->ResizeWidth(std::max(button->SetLabel(inLabel), cMinButtonWidth), true);
    PlaceButtons();
}

void GUI_AlertPage::PlaceButtons()
{
    const bool right = mRightButton != nullptr && mRightButton->IsVisible(false);
    // The right button moves first because the left one is measured from it. Widths of 100 and 80
    // give x = 430 - 100 = 330 for the right and 330 - 80 - 10 = 240 for the left; with no visible
    // right button the left one ends 10 before the window's edge.
    if (mRightButton != nullptr)
        mRightButton->SetX(cRightButtonEnd - mRightButton->GetWidth(), true);
    if (mLeftButton != nullptr)
    {
        const int32_t end = right ? mRightButton->GetPosition().x : cWidth;
        mLeftButton->SetX(end - mLeftButton->GetWidth() - cButtonGap, true);
    }
    if (mFarLeftButton != nullptr && mFarLeftButton->IsVisible(false))
        mFarLeftButton->SetX(cFarLeftX, true);
}

void GUI_AlertPage::BecomeIndicator(bool inIndicator)
{
    mIndicator = inIndicator;
    GUI_Shell::Get().SetAlertIndicatorPage(inIndicator ? this : nullptr);
}

void GUI_AlertPage::Show(bool inShow)
{
    // Minimising another alert below leads to that window's Show; it returns here, and the
    // LayoutAlerts call of the outer Show places it.
    if (sShowing)
        return;
    sShowing = true;
    bool changed = false;
    if (inShow != mShown)
    {
        mShown = inShow;
        changed = true;
        if (inShow)
        {
            sAlertPageList.push_back(this);
            if (sAlertPageList.size() == 1)
                BecomeIndicator(true);
        }
        else
        {
            // Hidden directly, since LayoutAlerts goes by the list and no longer reaches a window
            // taken off it.
            ShowWindow(kSW_Hide);
            sAlertPageList.erase(std::remove(sAlertPageList.begin(), sAlertPageList.end(), this),
                                 sAlertPageList.end());
            if (mIndicator)
            {
                // Giving up the role clears the shell's pointer, so it must come before the next
                // window takes it over.
                BecomeIndicator(false);
                if (!sAlertPageList.empty())
                    sAlertPageList.front()->BecomeIndicator(true);
            }
        }
    }
    if (mAlert != nullptr && mAlert->IsOpen())
    {
        // Copied: minimising another alert may not change the list, but be safe against it.
        const std::vector<GUI_AlertPage*> windows = sAlertPageList;
        for (GUI_AlertPage* window : windows)
            if (window != this && window->mAlert != nullptr && window->mAlert->IsOpen())
            {
                window->mAlert->Minimize();
                changed = true;
            }
    }
    // The slots depend on the number and order of windows, not on their states, so a change of
    // this alert alone moves no other bar.
    LayoutAlerts(changed, this);
    sShowing = false;
}

void GUI_AlertPage::Close()
{
    if (mClosing)
        return;
    mClosing = true;
    Show(false);
    // The posted message lets the caller, which may be a button of this very window, return before
    // the window is destroyed. Without a system window the object and its alert are deleted here,
    // so neither may be used afterwards.
    if (Exists())
        PostMessage(kWM_Close);
    else
        delete this;
}

void GUI_AlertPage::LayoutAlerts(bool inAll, GUI_AlertPage* inWindow)
{
    const int32_t n = static_cast<int32_t>(sAlertPageList.size());
    // The divisions by n below need at least one window.
    if (n == 0)
        return;
    const int32_t gap = std::max(40 / n, 2);
    const int32_t margin = n >= 11 ? 5 : 40;
    const int32_t span = n >= 11 ? 530 : 490;
    // Five windows give (490 - 32 - 40) / 5 = 83; eleven give (530 - 30 - 5) / 11 = 45; thirty
    // would give 15 and are held at 25.
    const int32_t barWidth =
        n == 1 ? 300 : std::clamp((span - gap * (n - 1) - margin) / n, 25, cWidth);
    // Popup windows are placed in screen coordinates, so the main window's client corner is added
    // to every position.
    Plt_Point origin{0, 0};
    if (Plt_Window* main = GUI_Shell::Get().GetMainWindow())
        origin = main->ClientToScreen({0, 0});
    const bool ordered = LS_Startel::EnforceWindowOrdering();
    GUI_AlertPage* openWindow = nullptr;
    bool barShown = false;
    for (int32_t i = 0; i < n; ++i)
    {
        GUI_AlertPage* window = sAlertPageList[i];
        // A window left alone still counts in n and i, so the one being placed gets its right
        // slot.
        if (!inAll && window != inWindow)
            continue;
        if (window->mAlert != nullptr && window->mAlert->IsMinimized())
        {
            const int32_t x = origin.x + margin + i * (barWidth + gap);
            const int32_t y = origin.y + cBarTop;
            if (sAlertsVisible)
            {
                // With ordering, a bar is taken out of the topmost band it shared as an open
                // alert; otherwise its place in the stack is left alone.
                window->SetWindowPos(
                    ordered ? kPlt_HWND_NoTopMost : kPlt_HWND_Top, x, y, barWidth, cBarHeight,
                    kSWP_ShowWindow | kSWP_NoActivate | (ordered ? 0u : kSWP_NoZOrder));
                barShown = true;
            }
            else
                window->SetWindowPos(kPlt_HWND_Top, x, y, barWidth, cBarHeight,
                                     kSWP_HideWindow | kSWP_NoZOrder | kSWP_NoActivate);
        }
        else if (window->mAlert != nullptr && window->mAlert->IsOpen())
            openWindow = window;
    }
    // Placed after the bars, so that it comes to the top above them.
    if (openWindow != nullptr)
    {
        const int32_t x = origin.x + cOpenLeft;
        const int32_t y = origin.y + cOpenTop;
        if (sAlertsVisible)
            openWindow->SetWindowPos(ordered ? kPlt_HWND_TopMost : kPlt_HWND_Top, x, y, cWidth,
                                     cHeight, kSWP_ShowWindow | kSWP_NoActivate);
        else
            openWindow->SetWindowPos(kPlt_HWND_Top, x, y, cWidth, cHeight,
                                     kSWP_HideWindow | kSWP_NoZOrder | kSWP_NoActivate);
    }
    if (barShown)
        GUI_Shell::Get().KeepFilingWindowOnTop();
}

void GUI_AlertPage::SetAlertsVisible(bool inVisible)
{
    if (inVisible == sAlertsVisible)
        return;
    sAlertsVisible = inVisible;
    LayoutAlerts(true, nullptr);
}

bool GUI_AlertPage::AreAlertsVisible()
{
    return sAlertsVisible;
}

void GUI_AlertPage::SetAlertsBlinkPhase(int32_t inPhase)
{
    // Stored before the redraw, because the frame's OnDraw reads it. The open alert has a fixed
    // frame and is not redrawn.
    sAlertBlinkPhase = inPhase;
    for (GUI_AlertPage* window : sAlertPageList)
        if (window->mAlert != nullptr && window->mAlert->IsMinimized())
            window->RedrawWindow(nullptr, nullptr, kRDW_Invalidate | kRDW_UpdateNow);
}

int32_t GUI_AlertPage::GetBlinkPhase()
{
    return sAlertBlinkPhase;
}

GUI_Alert* GUI_AlertPage::GetOpenAlert()
{
    for (GUI_AlertPage* window : sAlertPageList)
        if (window->mAlert != nullptr && window->mAlert->IsOpen())
            return window->mAlert;
    return nullptr;
}

std::vector<GUI_Alert*> GUI_AlertPage::CollectActiveAlerts()
{
    std::vector<GUI_Alert*> alerts;
    for (GUI_AlertPage* window : sAlertPageList)
        if (window->mAlert != nullptr && window->mAlert->GetState() != eGUI_AlertState_Closed)
            alerts.push_back(window->mAlert);
    return alerts;
}

const std::vector<GUI_AlertPage*>& GUI_AlertPage::GetShownWindows()
{
    return sAlertPageList;
}

void GUI_AlertPage::DestroyAll()
{
    // Either way the window's destructor takes it off sAllWindows, so the loop ends; its alert
    // goes with it.
    while (!sAllWindows.empty())
    {
        GUI_AlertPage* window = sAllWindows.back();
        if (window->Exists())
            window->Destroy(); // deletes the object
        else
            delete window;
    }
}
