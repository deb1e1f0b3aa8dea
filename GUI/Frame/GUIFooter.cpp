/*
 * Lays out the footer strip and keeps its message, snapshot names, time code, mode, rack status
 * and clock current. OnCreate builds the panes, which draw into a bitmap the footer owns; after
 * that, notifications and setters arrive as calls, read the present state from mProperties and
 * push text, colour and visibility into the panes. Setters that test a pane for null may be called
 * before OnCreate, while the layout and rack-status methods need the panes built. The rack status
 * and the clock share one corner, and the rack state with the display setting decides which of
 * them shows.
 */
#include "GUI/Frame/GUIFooter.h"

#include "GUI/Frame/GUI_FrameWindow.h"
#include "GUI/Frame/GUI_HeaderFooterProperties.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Panes/GUI_ProgressBarPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Shared/LS_Startel.h"

#include <algorithm>

namespace
{
constexpr const char* cFace = "Arial Bold";
constexpr const char* cItalicFace = "Arial Bold Italic";
constexpr uint32_t cMessageFormat = 0x10;      // word break
constexpr uint32_t cLargeMessageFormat = 0x12; // word break, right
constexpr uint32_t cSnapshotFormat = 0x8020;   // single line, end ellipsis
constexpr uint32_t cLineFormat = cPlt_DT_SingleLine;

// The message's look by priority: colour, font height and format.
struct MessageStyle
{
    Plt_Colour mColour;
    int32_t mHeight;
    uint32_t mFormat;
};

// Priorities without a case of their own, negative ones included, get the green default. Only
// priority 3 changes the height and alignment: 30 high and set to the right.
MessageStyle StyleOf(int32_t inPriority)
{
    switch (inPriority)
    {
    case 0:
        return {GUIFooter::cRed, 15, cMessageFormat};
    case 1:
    case 5:
        return {GUIFooter::cOrange, 15, cMessageFormat};
    case 2:
        return {GUIFooter::cBlue, 15, cMessageFormat};
    case 3:
        return {GUIFooter::cPaleBlue, 30, cLargeMessageFormat};
    case 4:
    case 8:
        return {GUIFooter::cPaleBlue, 15, cMessageFormat};
    default:
        return {GUIFooter::cGreen, 15, cMessageFormat};
    }
}

// The rack status by the racks' state.
struct RackStyle
{
    const char* mText;
    Plt_Colour mColour;
    const char* mHelp;
    bool mEndsRackMessages;
};

// mEndsRackMessages is true for states 3, 4, 5, 9 and 10, where UpdateRackStatus also clears the
// footer's progress. States outside 0 to 10 fall to the default and show question marks.
RackStyle RackStyleOf(int32_t inState)
{
    switch (inState)
    {
    case 0:
        return {"OK", GUIFooter::cGreen, "The plug-in racks are working normally.", false};
    case 1:
    case 2:
        return {"BUSY", GUIFooter::cOrange, "The plug-in racks are loading plug-ins.", false};
    case 3:
        return {"OFF", GUIFooter::cOrange, "The plug-in racks are off. No plug-ins are available.",
                true};
    case 4:
        return {"HW", GUIFooter::cOrange,
                "The plug-in racks are off because no DSP cards were detected.", true};
    case 5:
        return {"SOFT", GUIFooter::cRed,
                "The plug-in racks are off because their software could not be started.", true};
    case 6:
    case 7:
        return {"INIT", GUIFooter::cOrange, "The plug-in racks are being initialized.", false};
    case 8:
        return {"BUSY", GUIFooter::cOrange, "The plug-in racks are being turned off.", false};
    case 9:
    case 10:
        return {"LOST", GUIFooter::cRed, "Communication with the plug-in racks has been lost.",
                true};
    default:
        return {"???", GUIFooter::cRed, "The plug-in racks are in an unexpected state.", false};
    }
}

// The states in which the clock may take the rack status's place: OK and OFF.
bool IsRackIdle(int32_t inState)
{
    return inState == 0 || inState == 3;
}

// "%03d " and the snapshot's name when it exists.
Cmn_String SnapshotText(const GUI_HeaderFooterProperties& inProperties, int32_t inNumber)
{
    // Number 3 named "Act one" gives "003 Act one"; a number with no snapshot gives just "003 "
    // with its trailing space, and zero or a negative number gives an empty text.
    Cmn_String text;
    if (inNumber <= 0)
        return text;
    text.Printf("%03d ", inNumber);
    if (inProperties.SnapshotExists(inNumber))
        text += inProperties.GetSnapshotName(inNumber);
    return text;
}

// Shared by all footers in the process; while it is null, GetLocalTime reads the platform's clock.
GUIFooter::LocalTimeSource sLocalTimeSource = nullptr;
} // namespace

// mDC is built on mBitmap's address, so the class must declare the bitmap before the DC. Without
// gGUIMixcore the two time settings keep their member defaults and no callbacks are registered.
GUIFooter::GUIFooter(const GUI_HeaderFooterProperties& inProperties, GUI_FooterMessages* inMessages)
    : mProperties(inProperties), mMessages(inMessages),
      mBitmap(Plt_DC::CreateCompatibleBitmap(cFrame.Width(), cFrame.Height())), mDC(&mBitmap),
      mConfigModeHandler(inProperties), mScriptHandler(inProperties)
{
    SetBackgroundBitmapID(-111);
    if (gGUIMixcore == nullptr)
        return;
    GUI_SettingValue<bool>& statusBar = gGUIMixcore->mDisplayTimeInStatusBar;
    GUI_SettingValue<bool>& fullDay = gGUIMixcore->mDisplayTime24Hour;
    mDisplayTimeInStatusBar = statusBar.Get();
    mDisplayTime24Hour = fullDay.Get();
    // The callbacks capture this and are held by the footer's own members, so they end with it.
    // The captured references lead to the settings inside gGUIMixcore, not to this constructor's
    // locals, so those settings have to outlive the callbacks.
    mStatusBarCallback = std::make_unique<GUI_SettingCallback>(
        &statusBar, [this, &statusBar] { SetDisplayTimeInStatusBar(statusBar.Get()); });
    m24HourCallback = std::make_unique<GUI_SettingCallback>(
        &fullDay, [this, &fullDay] { SetDisplayTime24Hour(fullDay.Get()); });
}

GUIFooter::~GUIFooter() = default;

void GUIFooter::SetLocalTimeSource(LocalTimeSource inSource)
{
    sLocalTimeSource = inSource;
}

Plt_SystemTime GUIFooter::GetLocalTime()
{
    return sLocalTimeSource != nullptr ? sLocalTimeSource() : Plt_GetLocalTime();
}

bool GUIFooter::CreateFooter(Plt_Window* inParent)
{
    return GUI_CreateFrameWindow(*this, cWindowClass, kCS_OwnDC | kCS_DblClks, "GUI Footer", cFrame,
                                 inParent, "Failed to Create GUI Footer Window\n");
}

int32_t GUIFooter::OnCreate(const Plt_CreateStruct* inCreate)
{
    // A base-class failure is passed on before any pane is made.
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    SetDrawingDC(&mDC);
    auto* root = new GUI_Pane(this, nullptr, {0, 0}, {cFrame.Width(), cFrame.Height()});
    SetRootPane(root);

    mMessage =
        new GUI_TextPane(this, root, {4, 4}, {499, 36}, "", cGreen, 15, cFace, cMessageFormat);
    mProgressBar = new GUI_ProgressBarPane(this, root, {403, 6}, {100, 12});
    mProgressBar->SetVisible(false, false);
    mCancelButton =
        new GUI_ActionButton(this, root, {403, 22}, -882, new GUI_CancelCopyAction, 1, false);
    mCancelButton->SetVisible(false, false);

    mLastRecalled =
        new GUI_TextPane(this, root, {513, 20}, {237, 28}, "", cGreen, 18, cFace, cSnapshotFormat);
    mLastRecalled->SetHelpText("Name of the last recalled snapshot.");
    // Writes the last-recalled text; the current one does not exist yet.
    UpdateSnapshotNames();
    mCurrentSnapshot =
        new GUI_TextPane(this, root, {603, 2}, {147, 28}, "", cRed, 15, cFace, cSnapshotFormat);

    mScriptIndicator =
        new GUI_TextPane(this, root, {496, 1}, {195, 28}, "", cBlue, 16, cFace, cLineFormat);
    mScriptIndicator->SetMouseHandler(&mScriptHandler);
    // Its behaviours see the script state once the GUI is in sync.
    if (mProperties.mScriptState != nullptr)
        mProperties.mScriptState->MarkChanged();

    BuildTimeCodeGroup(root);

    mConfigMode =
        new GUI_TextPane(this, root, {867, 20}, {80, 28}, "", cGreen, 18, cFace, cLineFormat);
    mConfigMode->SetMouseHandler(&mConfigModeHandler);
    mConfigMode->SetHelpText("Double-click to enter/exit Config mode. Certain operations are only "
                             "available in Config mode and may cause audio disruptions.");
    OnConfigModeChanged(mProperties.IsInConfigMode());

    BuildStatusArea(root);
    // Visibility is settled before Refresh because OnSystemStatusChanged, which Refresh calls
    // first, asks whether the clock is visible to choose between a delay and an immediate switch.
    UpdateStatusArea();
    Refresh();
    return 0;
}

void GUIFooter::BuildTimeCodeGroup(GUI_Pane* inRoot)
{
    mTimeCodeGroup = new GUI_Pane(this, inRoot, {753, 0}, {106, 43});
    new GUI_ImagePane(this, mTimeCodeGroup, {0, 4}, {38, 39}, 661);
    mTimeCodeText = new GUI_TextPane(this, mTimeCodeGroup, {5, 20}, {101, 28}, "", cGreen, 18,
                                     cFace, cLineFormat);
    mSourceIndicator = new GUI_TimeCodeSourceIndicator(this, mTimeCodeGroup, {42, 2}, mProperties);
    mTimeCodeButtons[0] = new GUI_ActionButton(this, mTimeCodeGroup, {77, 4}, -633,
                                               new GUI_TimeCodeFirstAction(mProperties), 1, false);
    mTimeCodeButtons[1] = new GUI_ActionButton(this, mTimeCodeGroup, {93, 4}, -632,
                                               new GUI_TimeCodeSecondAction(mProperties), 2, false);
}

void GUIFooter::BuildStatusArea(GUI_Pane* inRoot)
{
    mIndicator = new GUI_FooterIndicator(this, inRoot, {914, 4}, {26, 13});
    mRackStatus =
        new GUI_RackStatusPane(this, inRoot, {947, 20}, {63, 20}, cGreen, 18, cFace, cLineFormat);
    // The clock's text at y 16 inside this frame lands at footer y 20, level with the rack status
    // it replaces.
    mClockGroup = new GUI_ClockFrame(this, inRoot, {947, 4}, {77, 39}, *this);
    new GUI_ClockTextPane(this, mClockGroup, {0, 16}, {74, 20}, *this);
    new GUI_AmPmPane(this, mClockGroup, {44, -2}, {30, 20}, *this);
}

// ---- Messages and progress

void GUIFooter::SetMessage(int32_t inPriority, const Cmn_String& inText)
{
    if (mMessage == nullptr)
        return;
    // The style is set only when the priority changes; a new text at the same priority keeps the
    // look. mMessagePriority must be stored before LayoutMessage, which reads it to choose the
    // width.
    if (inPriority != mMessagePriority)
    {
        const MessageStyle style = StyleOf(inPriority);
        mMessage->SetColour(style.mColour, false);
        mMessage->SetFontHeight(style.mHeight, false);
        mMessage->SetFormat(style.mFormat, false);
        mMessagePriority = inPriority;
        LayoutMessage();
    }
    mMessage->SetText(inText);
}

void GUIFooter::LayoutMessage()
{
    // Invalidated before and after the width changes: the first call covers the old extent, so
    // text in a strip the pane gives up is painted over.
    mMessage->Invalidate(false, true);
    // A visible progress bar takes precedence over the priority. The message starts at x 4, so 389
    // ends it at 393, 10 pixels short of the bar at 403; 479 ends it at 483, clear of the script
    // indicator at 496; 499 runs to 503.
    const int32_t width = mProgressBar->IsVisible(false)                   ? 389
                          : mMessagePriority == eFooterPriority_PaneNotice ? 479
                                                                           : 499;
    mMessage->SetWidth(width);
    mMessage->Invalidate(false, true);
}

void GUIFooter::ShowProgress(bool inShow)
{
    if (mProgressBar == nullptr)
        return;
    // The bar's visibility has to change first, since LayoutMessage takes the width from it.
    mProgressBar->SetVisible(inShow, true);
    LayoutMessage();
}

void GUIFooter::SetProgress(float inFraction, bool inRedraw)
{
    if (mProgressBar == nullptr)
        return;
    mProgressBar->SetFraction(inFraction, inRedraw);
    if (inRedraw)
    {
        const Plt_Rect& a = mMessage->GetWindowRect();
        const Plt_Rect& b = mProgressBar->GetWindowRect();
        // The smallest rectangle around both panes: a message at 4 to 393 by 4 to 40 and a bar at
        // 403 to 503 by 6 to 18 give 4, 4, 503, 40. kRDW_UpdateNow paints it within this call
        // instead of leaving it to the message loop, so progress shows during long work.
        const Plt_Rect area{std::min(a.left, b.left), std::min(a.top, b.top),
                            std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
        RedrawWindow(&area, nullptr, kRDW_UpdateNow);
    }
}

void GUIFooter::ShowBusy(bool inShow)
{
    if (mProgressBar != nullptr)
        mProgressBar->SetBusy(inShow);
}

void GUIFooter::ShowCancelButton(bool inShow)
{
    if (mCancelButton != nullptr)
        mCancelButton->SetVisible(inShow, true);
}

void GUIFooter::SetIndicatorState(int32_t inValue)
{
    if (inValue == mIndicatorValue || mIndicator == nullptr)
        return;
    // Stored only once the indicator exists, so a value that came too early is not taken for a
    // repeat later. Values 1 to 3 become pictures 0 to 2 and anything else picture 3: 2 gives 1,
    // while 0 and 7 both give 3.
    mIndicatorValue = inValue;
    mIndicator->SetIndicator(inValue >= 1 && inValue <= 3 ? inValue - 1 : 3);
}

// ---- Snapshots, time code, modes

void GUIFooter::UpdateSnapshotNames()
{
    const int32_t current = mProperties.GetCurrentSnapshot();
    const int32_t last = mProperties.GetLastRecalledSnapshot();
    if (mLastRecalled != nullptr)
    {
        mLastRecalled->SetColour(last == current ? cGold : cDarkGreen, true);
        // Italics need all three: a positive number, a snapshot that still exists and the recalled
        // flag. The colour depends only on whether the last recalled snapshot is the current one.
        const bool recalled =
            last > 0 && mProperties.SnapshotExists(last) && mProperties.IsRecalledSnapshotFlagSet();
        mLastRecalled->SetFontFace(recalled ? cItalicFace : cFace, true);
        mLastRecalled->SetText(SnapshotText(mProperties, last));
    }
    if (mCurrentSnapshot != nullptr)
        mCurrentSnapshot->SetText(SnapshotText(mProperties, current));
}

void GUIFooter::LayoutTimeCode()
{
    mSourceIndicator->Update(false);
    const int32_t source = mProperties.GetTimeCodeSource();
    // With a source, both snapshot panes end at x 750 (513 + 237 and 603 + 147), left of the group
    // at 753. Without one they take over its space and end at 861 (513 + 348 and 603 + 258), short
    // of the mode text at 867. The buttons appear for source 2 only, and with source 0 hiding the
    // group is enough.
    if (source != 0)
    {
        mTimeCodeGroup->SetVisible(true, true);
        mLastRecalled->ResizeWidth(237, true);
        mCurrentSnapshot->ResizeWidth(147, true);
        for (GUI_ActionButton* button : mTimeCodeButtons)
            button->SetVisible(source == 2, true);
    }
    else
    {
        mTimeCodeGroup->SetVisible(false, true);
        mLastRecalled->ResizeWidth(348, true);
        mCurrentSnapshot->ResizeWidth(258, true);
    }
    UpdateTimeCodeDisplay();
}

void GUIFooter::UpdateTimeCodeDisplay()
{
    if (mTimeCodeText == nullptr)
        return;
    const int32_t source = mProperties.GetTimeCodeSource();
    const int32_t rate = mProperties.GetFrameRateIndex();
    Cmn_String text;
    // Source 1 shows dashes until time code is detected, other non-zero sources show the current
    // value, and source 0 leaves the text empty. Rate index 2 puts a semicolon before the frames,
    // the usual mark of drop-frame time code: 01:02:03;04 instead of 01:02:03:04.
    if (source == 1 && !mProperties.IsTimeCodeDetected())
        text = rate == 2 ? "--:--:--;--" : "--:--:--:--";
    else if (source != 0)
    {
        const DM_TimeCode code = mProperties.GetCurrentTimeCode();
        text.Printf("%02d:%02d:%02d%c%02d", code.GetField(eTimeCodeField_Hours),
                    code.GetField(eTimeCodeField_Minutes), code.GetField(eTimeCodeField_Seconds),
                    rate == 2 ? ';' : ':', code.GetField(eTimeCodeField_Frames));
    }
    mTimeCodeText->SetText(text);
}

void GUIFooter::OnConfigModeChanged(bool inConfigMode)
{
    if (mConfigMode == nullptr)
        return;
    mConfigMode->SetText(inConfigMode ? "CONFIG" : "SHOW");
    mConfigMode->SetColour(inConfigMode ? cOrange : cGreen, true);
}

void GUIFooter::OnStatusCodeChanged(int32_t inValue)
{
    if (mScriptIndicator != nullptr)
        mScriptIndicator->SetText(inValue == 3 ? "S" : "");
}

void GUIFooter::OnPageCommand(int32_t inCode)
{
    // Each code refreshes only what it affects: text, buttons, or the whole time-code layout,
    // which also renews the text. Other codes are ignored.
    switch (inCode)
    {
    case 85:
    case 89:
    case 90:
        UpdateTimeCodeDisplay();
        break;
    case 87:
        for (GUI_ActionButton* button : mTimeCodeButtons)
            button->Update(false);
        break;
    case 88:
        LayoutTimeCode();
        break;
    default:
        break;
    }
}

// ---- Rack status and clock

void GUIFooter::EndRackMessages()
{
    if (mMessages != nullptr)
        mMessages->ClearFooterProgress();
}

// Acts only on a change of state. mRackState holds the old state until the last line because the
// tests for leaving 6 or 7 and for leaving 0 depend on it. The initializing message is cleared on
// leaving 6 or 7 and set on entering either, so a step from 6 to 7 clears it and sets it again.
void GUIFooter::UpdateRackStatus()
{
    const int32_t state = mProperties.GetRackState();
    if (state == mRackState)
        return;
    if ((mRackState == 6 || mRackState == 7) && mMessages != nullptr)
        mMessages->SetFooterMessage(eFooterPriority_RackInit, Cmn_String(), -1);
    if (!LS_Startel::IsStandAlone())
    {
        if (state != 0)
            mRackStatus->StartPulse();
        else
            mRackStatus->StopPulse();
    }
    // State 1 and states outside 0 to 10 go to FailedVerify, yet RackStyleOf has a look for them
    // too: BUSY for 1, question marks for the others.
    if (state == 1 || state > 10 || state < 0)
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    const RackStyle style = RackStyleOf(state);
    mRackStatus->SetText(style.mText);
    mRackStatus->SetColour(style.mColour, true);
    mRackStatus->SetHelpText(style.mHelp);
    if (style.mEndsRackMessages)
        EndRackMessages();
    if ((state == 6 || state == 7) && mMessages != nullptr)
        mMessages->SetFooterMessage(eFooterPriority_RackInit, "Initializing the plug-in racks...",
                                    -1);
    // Entering or leaving state 0 refreshes the help display, after the new help text is in place.
    if (state == 0 || mRackState == 0)
        GUI_Pane::RefreshHelpDisplay();
    mRackState = state;
}

void GUIFooter::OnSystemStatusChanged()
{
    const int32_t before = mRackState;
    UpdateRackStatus();
    if (mRackState == before)
        return;
    // Going from 7 to 0 with the clock hidden starts the delay, so the OK can be read first. Going
    // from 0 to 9 switches at once, so LOST appears without waiting.
    if (!mClockGroup->IsVisible(false) && IsRackIdle(mRackState))
        mClockGroup->StartDelay(); // the rack status stays until it ends
    else
        UpdateStatusArea();
}

void GUIFooter::UpdateStatusArea()
{
    const bool idle = IsRackIdle(mRackState);
    // The two conditions are exact opposites, so one of the panes shows and the other does not.
    // With the time setting off, the rack status shows even when idle.
    mRackStatus->SetVisible(!idle || !mDisplayTimeInStatusBar, true);
    mClockGroup->SetVisible(idle && mDisplayTimeInStatusBar, true);
}

void GUIFooter::SetAlertIndicatorWindow(GUI_BlinkPhaseTarget* inWindow)
{
    if (mRackStatus != nullptr)
        mRackStatus->SetIndicatorWindow(inWindow);
}

void GUIFooter::SetDisplayTimeInStatusBar(bool inDisplay)
{
    if (inDisplay == mDisplayTimeInStatusBar)
        return;
    mDisplayTimeInStatusBar = inDisplay;
    // The setting's callback exists from the constructor on, so a change can arrive before the
    // panes do. The value is kept, and OnCreate applies it through UpdateStatusArea.
    if (mClockGroup != nullptr)
        UpdateStatusArea();
}

void GUIFooter::SetDisplayTime24Hour(bool in24Hour)
{
    if (in24Hour == mDisplayTime24Hour)
        return;
    mDisplayTime24Hour = in24Hour;
    if (mClockGroup != nullptr)
        mClockGroup->Invalidate(false, true);
}

// Brings the state-dependent panes up to date by the same methods the notifications use, so it
// needs the panes built. An unchanged rack state leaves the status area alone.
void GUIFooter::Refresh()
{
    OnSystemStatusChanged();
    LayoutTimeCode();
    for (GUI_ActionButton* button : mTimeCodeButtons)
        button->Update(false);
    OnStatusCodeChanged(mProperties.GetScriptState());
    UpdateSnapshotNames();
}
