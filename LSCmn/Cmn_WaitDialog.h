// A message box shown on a thread of its own while the caller goes on working (a firmware update,
// for example): the caller can change its message, wait for a button or for an object of its own,
// and close it. Only one wait dialog of a process is shown at a time.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_Thread.h"
#include "Platform/Plt_Event.h"
#include "Platform/Plt_Wait.h"

#include <cstdint>

enum EWaitDialogCause : int32_t
{
    eWaitDialogCause_DialogEnded = 0,
    eWaitDialogCause_Object = 1,
    eWaitDialogCause_Timeout = 2,
};

class COREKIT_API Cmn_WaitDialog : public Cmn_Thread
{
public:
    // Labels may be null (the button's standard text); a first label that is empty with a set of
    // one or two buttons shows no button.
    Cmn_WaitDialog(const Cmn_String& inMessage, const Cmn_String& inCaption, uint32_t inFlags,
                   const char* inLabel1 = nullptr, const char* inLabel2 = nullptr,
                   const char* inLabel3 = nullptr);
    // A copy takes the texts, flags and result; it has no box of its own until shown.
    Cmn_WaitDialog(const Cmn_WaitDialog& inDialog);
    Cmn_WaitDialog& operator=(const Cmn_WaitDialog& inDialog);
    ~Cmn_WaitDialog();

    // Shows the box on the dialog thread; true once it is shown. False when another wait dialog
    // is shown, or when the thread did not start or ended before its box existed.
    bool Show();
    // Changes the texts (the caption only when inCaption is not empty), also of the shown box;
    // false when no box is shown (the texts then wait for the next Show).
    bool UpdateMessage(const Cmn_String& inMessage, const Cmn_String& inCaption);
    // Waits for the box to end, or for inObject (may be null), up to inMilliseconds.
    EWaitDialogCause Wait(const Plt_Waitable* inObject, uint32_t inMilliseconds);
    // Ends the box and its thread.
    bool Close();
    // Closes, then re-arms with new texts.
    void Reset(const Cmn_String& inMessage, const Cmn_String& inCaption, uint32_t inFlags,
               const char* inLabel1 = nullptr, const char* inLabel2 = nullptr,
               const char* inLabel3 = nullptr);

    bool IsVisible() const;
    // The Windows id of the button that ended the box; 0 before it ended and after Close.
    int GetResult() const { return mResult; }
    EDialogButton GetButton() const { return Cmn_Dialog::ConvertAnswer(mFlags, mResult); }

private:
    static int32_t Thread(void* inDialog);
    int32_t ShowDialog();
    void CopyTexts(const Cmn_WaitDialog& inDialog);

    Cmn_String mMessage;
    Cmn_String mCaption;
    uint32_t mFlags = 0;
    Cmn_String mLabel1;
    Cmn_String mLabel2;
    Cmn_String mLabel3;
    bool mNoLabel1 = true;
    bool mNoLabel2 = true;
    bool mNoLabel3 = true;
    int mResult = 0;
    // The shown box, written under the dialog's window lock.
    Cmn_DialogWindow mBoxWindow = nullptr;
    // Close asked the thread to end: a box that shows afterwards is ended at once.
    bool mQuitRequested = false;
    // Set when the dialog thread has ended its box, so that Wait can wait on it beside an object.
    Plt_Event mEnded;
};
