/*
 * Keeps one text with an expiry per priority in an ordered map and sends the first live one to the
 * footer display. SetFooterMessage stores the entry and calls UpdateFooterMessage, which drops
 * expired entries from the front and notes when the shown one runs out. Nothing here runs on a
 * timer, so the update has to be called again after that time. Progress and busy calls reach the
 * display only if NoneAbove finds no lower-numbered message.
 */
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Time.h"

namespace
{
// Display times in ms by priority: with a text, and with the empty text (how long the old text
// stays before it goes).
constexpr int32_t cTextTimes[eFooterPriority_None] = {4000, 2500, 2000, 1200, 1500, 1500,
                                                      0,    0,    3000, 0,    0};
// A 0 here ends the old text at once, while a 0 in cTextTimes keeps a text until it is replaced or
// cleared.
constexpr int32_t cEmptyTimes[eFooterPriority_None] = {0, 0, 0, 0, 0, 0, 400, 400, 0, 400, 400};
} // namespace

GUI_FooterMessages::GUI_FooterMessages(GUI_FooterDisplay* inDisplay, Clock inClock)
    : mDisplay(inDisplay), mClock(inClock)
{
}

int32_t GUI_FooterMessages::DefaultTime(int32_t inPriority, bool inWithText)
{
    if (inPriority < 0 || inPriority >= eFooterPriority_None)
        return 0;
    return inWithText ? cTextTimes[inPriority] : cEmptyTimes[inPriority];
}

uint64_t GUI_FooterMessages::Now() const
{
    return mClock != nullptr ? mClock() : Cmn_Time::GetInMilliseconds();
}

void GUI_FooterMessages::SetFooterMessage(int32_t inFooterPriority, const Cmn_String& inText,
                                          int32_t inTime)
{
    const bool withText = !inText.IsEmpty();
    if (inTime < 0)
    {
        inTime = 0;
        if (Cmn_VERIFY(inFooterPriority >= 0 && inFooterPriority < eFooterPriority_None))
            inTime = DefaultTime(inFooterPriority, withText);
    }
    Entry& entry = mMessages[inFooterPriority];
    // At clock 10000 a time of 4000 gives expiry 14000. Time 0 gives 0, which becomes cNever for a
    // text but means already expired for the empty text.
    const uint64_t timed = inTime >= 1 ? Now() + static_cast<uint64_t>(inTime) : 0;
    if (withText)
    {
        entry.mExpiry = inTime >= 1 ? timed : cNever;
        entry.mText = inText;
    }
    else
    {
        // The old text stays on show until it expires.
        entry.mExpiry = timed;
    }
    UpdateFooterMessage();
}

void GUI_FooterMessages::UpdateFooterMessage()
{
    // Only the top entry is examined: expired entries below it wait until they come first.
    const uint64_t now = Now();
    // The comparison is strict: an entry with expiry 14000 still shows at 14000 and goes at 14001.
    // cNever can't be below the clock, so such an entry stays.
    while (!mMessages.empty() && mMessages.begin()->second.mExpiry < now)
        mMessages.erase(mMessages.begin());
    if (mMessages.empty())
    {
        mNextExpiry = cNever;
        if (mDisplay != nullptr)
            mDisplay->SetMessage(eFooterPriority_None, Cmn_String());
        return;
    }
    const auto& [priority, entry] = *mMessages.begin();
    mNextExpiry = entry.mExpiry;
    if (mDisplay != nullptr)
        mDisplay->SetMessage(priority, entry.mText);
}

int32_t GUI_FooterMessages::GetShownPriority() const
{
    return mMessages.empty() ? eFooterPriority_None : mMessages.begin()->first;
}

bool GUI_FooterMessages::NoneAbove(int32_t inPriority) const
{
    // A message of the same priority does not count as above, so a text at 7 leaves the progress
    // of 7 visible. The clock is not asked: an expired entry counts until an update removes it.
    return mMessages.empty() || mMessages.begin()->first >= inPriority;
}

void GUI_FooterMessages::EnableFooterProgress(int32_t inPriority, bool inEnable)
{
    if (inEnable)
        mProgress[inPriority] = 0.0f;
    else
        mProgress.erase(inPriority);
    if (mDisplay != nullptr && NoneAbove(inPriority))
        mDisplay->ShowProgress(inEnable);
}

void GUI_FooterMessages::SetFooterProgress(int32_t inPriority, float inFraction, bool inRedraw)
{
    mProgress[inPriority] = inFraction;
    if (mDisplay != nullptr && NoneAbove(inPriority))
        mDisplay->SetProgress(inFraction, inRedraw);
}

void GUI_FooterMessages::SetFooterBusy(int32_t inPriority, bool inBusy)
{
    if (mDisplay != nullptr && NoneAbove(inPriority))
        mDisplay->ShowBusy(inBusy);
}

void GUI_FooterMessages::EndProgress(int32_t inPriority)
{
    // Expiry 0 lets the update inside this call drop the message if it comes first, before
    // NoneAbove looks at the map below.
    SetFooterMessage(inPriority, Cmn_String(), 0);
    mProgress.erase(inPriority);
    if (mDisplay != nullptr && NoneAbove(inPriority))
        mDisplay->ShowProgress(false);
}

void GUI_FooterMessages::ClearFooterProgress()
{
    // Priority 7 has to end first: while its message is in the map, NoneAbove(10) is false and the
    // second call would not hide the bar.
    EndProgress(eFooterPriority_RackInit);
    EndProgress(eFooterPriority_RackShuffle);
}
