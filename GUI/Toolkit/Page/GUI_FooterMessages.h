// The footer's one line of status text, shared by everyone who has something to say: a pane's help
// text, an operation's result, the plug-in racks' progress, the filing page's activity. One
// message per priority (0 to 10, lower numbers win), each with its own expiry; the footer always
// shows the message of the highest priority that has not expired. Two priorities (7 and 10) also
// carry a progress fraction, shown in the footer's progress bar while no higher message is up.
// Main thread only.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <map>

enum EFooterPriority : int32_t
{
    eFooterPriority_Error = 0,
    eFooterPriority_Notice = 1,
    eFooterPriority_PaneNotice = 3,
    eFooterPriority_Options = 4,
    eFooterPriority_Activity = 6,
    eFooterPriority_RackInit = 7,
    eFooterPriority_Network = 8,
    eFooterPriority_Help = 9,
    eFooterPriority_RackShuffle = 10,
    // No message; the bound of the range.
    eFooterPriority_None = 11,
};

// What the footer window offers the messages.
class GUI_FooterDisplay
{
public:
    // Priority eFooterPriority_None with the empty text clears the line.
    virtual void SetMessage(int32_t inPriority, const Cmn_String& inText) = 0;
    virtual void ShowProgress(bool inShow) = 0;
    virtual void SetProgress(float inFraction, bool inRedraw) = 0;
    virtual void ShowBusy(bool inShow) = 0;

protected:
    ~GUI_FooterDisplay() = default;
};

class GUI_FooterMessages
{
public:
    static constexpr uint64_t cNever = UINT64_MAX;
    using Clock = uint64_t (*)();

    // inDisplay may be null until the footer window exists; the clock is the common library's
    // millisecond clock unless a test gives its own.
    explicit GUI_FooterMessages(GUI_FooterDisplay* inDisplay = nullptr, Clock inClock = nullptr);

    void SetDisplay(GUI_FooterDisplay* inDisplay) { mDisplay = inDisplay; }

    // The default display time of a priority (0 to 10) for a text or for the empty text.
    static int32_t DefaultTime(int32_t inPriority, bool inWithText);

    // Sets the priority's entry: a text shows for inTime ms (0: until replaced or cleared); the
    // empty text keeps the old one on show for inTime ms. A negative time takes the default.
    void SetFooterMessage(int32_t inFooterPriority, const Cmn_String& inText, int32_t inTime);
    // Drops expired entries from the top and shows the first one left.
    void UpdateFooterMessage();
    // Adds (at 0) or removes the priority's progress; the bar follows while no higher message is
    // shown.
    void EnableFooterProgress(int32_t inPriority, bool inEnable);
    void SetFooterProgress(int32_t inPriority, float inFraction, bool inRedraw);
    void SetFooterBusy(int32_t inPriority, bool inBusy);
    // Ends the plug-in racks' two progress priorities (7 and 10): their messages and bars.
    void ClearFooterProgress();

    // The expiry of the message on show (cNever when none): the run loop updates the footer once
    // the clock passes it.
    uint64_t GetNextFooterExpiry() const { return mNextExpiry; }
    // The priority on show, eFooterPriority_None when none.
    int32_t GetShownPriority() const;

private:
    struct Entry
    {
        Cmn_String mText;
        uint64_t mExpiry = 0; // 0: already expired
    };

    uint64_t Now() const;
    // No message of a higher priority (a smaller number) than inPriority is in the map.
    bool NoneAbove(int32_t inPriority) const;
    void EndProgress(int32_t inPriority);

    GUI_FooterDisplay* mDisplay;
    Clock mClock;
    std::map<int32_t, Entry> mMessages;
    std::map<int32_t, float> mProgress;
    uint64_t mNextExpiry = cNever;
};
