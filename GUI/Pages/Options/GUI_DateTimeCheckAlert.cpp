/*
 * Reminds the user to check the clock and records when that was last done. RunStartupCheck either
 * finds a recent check and stays quiet, or sets the alert up minimised and asks for idle updates,
 * which refresh the time in its text until it is closed. MarkChecked stores the time of the check,
 * which the next start compares against.
 */
#include "GUI/Pages/Options/GUI_DateTimeCheckAlert.h"

#include "GUI/Frame/GUIFooter.h"
#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_Startel.h"

GUI_DateTimeCheckAlert* gGUIDateTimeCheckAlert = nullptr;

GUI_DateTimeCheckAlert::GUI_DateTimeCheckAlert() : GUI_Alert(3, "Date & Time Check", "", "", "")
{
    gGUIDateTimeCheckAlert = this;
}

GUI_DateTimeCheckAlert::~GUI_DateTimeCheckAlert()
{
    if (mDone && gGUIMixcore != nullptr)
        gGUIMixcore->WriteLastDateCheck(Plt_File::GetSystemTimeAsFileTime());
    if (gGUIDateTimeCheckAlert == this)
        gGUIDateTimeCheckAlert = nullptr;
}

Cmn_String GUI_DateTimeCheckAlert::MakeText(bool in24Hour)
{
    Cmn_String text = "The date & time are set to ";
    text += Cmn_Time::GetAsString(GUIFooter::GetLocalTime(), "MMMM d yyyy",
                                  in24Hour ? "H':'mm" : "h':'mm tt", ", ");
    text += ".\n\nTo ensure optimal filing operations, please make sure that the date & time are "
            "set correctly.";
    return text;
}

void GUI_DateTimeCheckAlert::RunStartupCheck()
{
    if (!LS_Startel::IsXPEmbedded() || gGUIMixcore == nullptr)
        return;
    uint64_t last = 0;
    // A failed read leads to the question. The interval is added to the stored time because an
    // unsigned subtraction would wrap if the clock stood before it; 15 days are 12,960,000,000,000
    // units.
    if (gGUIMixcore->ReadLastDateCheck(last) &&
        Plt_File::GetSystemTimeAsFileTime() < last + cCheckInterval)
    {
        mDone = true;
        return;
    }
    SetText(MakeText(gGUIMixcore->mDisplayTime24Hour.Get()));
    SetLeftButton("Set Date & Time");
    SetRightButton("Date & Time are Correct");
    Minimize();
    mWantsIdleUpdates = true;
}

bool GUI_DateTimeCheckAlert::OnIdleUpdate(uint64_t inNowMs)
{
    if (GetState() == eGUI_AlertState_Closed)
    {
        mWantsIdleUpdates = false;
        return false;
    }
    // mTextOnce lets the first pass through whatever inNowMs is, since mLastText starts at 0.
    if (!mTextOnce || inNowMs >= mLastText + cTextRefresh)
    {
        mTextOnce = true;
        mLastText = inNowMs;
        SetText(MakeText(gGUIMixcore != nullptr && gGUIMixcore->mDisplayTime24Hour.Get()));
    }
    return true;
}

void GUI_DateTimeCheckAlert::OnLeftButton()
{
    // The alert stays open as a bar, because the clock has not been confirmed yet.
    Minimize();
    GUI_Shell::Get().ShowOptionsPane(eOptionsPane_Misc, true);
}

void GUI_DateTimeCheckAlert::OnRightButton()
{
    Close();
    MarkChecked();
}

void GUI_DateTimeCheckAlert::MarkChecked()
{
    mDone = true;
    if (gGUIMixcore != nullptr)
        gGUIMixcore->WriteLastDateCheck(Plt_File::GetSystemTimeAsFileTime());
}
