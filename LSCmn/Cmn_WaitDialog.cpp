#include "LSCmn/Cmn_WaitDialog.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_LibraryStartup.h"
#include "Platform/Plt_MessageBox.h"

namespace
{
// Guards sCurrentWaitDialog and every wait dialog's quit request.
Cmn_LibraryGlobal<Cmn_Benaphore, eCmn_LibraryGlobal_WaitDialogLock>
    sStaticsLock Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_WaitDialogLock);
Cmn_WaitDialog* sCurrentWaitDialog = nullptr;

const char* LabelOrNull(const Cmn_String& inLabel, bool inNotGiven)
{
    return inNotGiven ? nullptr : inLabel.c_str();
}
} // namespace

Cmn_WaitDialog::Cmn_WaitDialog(const Cmn_String& inMessage, const Cmn_String& inCaption,
                               uint32_t inFlags, const char* inLabel1, const char* inLabel2,
                               const char* inLabel3)
    : Cmn_Thread(Cmn_String("Wait Dialog '") + inCaption + "'",
                 Cmn_ThreadPriority(Cmn_ThreadPriority::ePriority_Normal))
{
    mEnded.CreateUnnamed(true, false);
    Reset(inMessage, inCaption, inFlags, inLabel1, inLabel2, inLabel3);
}

Cmn_WaitDialog::Cmn_WaitDialog(const Cmn_WaitDialog& inDialog) : Cmn_Thread(inDialog)
{
    mEnded.CreateUnnamed(true, false);
    CopyTexts(inDialog);
}

Cmn_WaitDialog& Cmn_WaitDialog::operator=(const Cmn_WaitDialog& inDialog)
{
    if (this != &inDialog)
    {
        Close();
        Cmn_Thread::operator=(inDialog);
        CopyTexts(inDialog);
    }
    return *this;
}

void Cmn_WaitDialog::CopyTexts(const Cmn_WaitDialog& inDialog)
{
    mMessage = inDialog.mMessage;
    mCaption = inDialog.mCaption;
    mFlags = inDialog.mFlags;
    mLabel1 = inDialog.mLabel1;
    mLabel2 = inDialog.mLabel2;
    mLabel3 = inDialog.mLabel3;
    mNoLabel1 = inDialog.mNoLabel1;
    mNoLabel2 = inDialog.mNoLabel2;
    mNoLabel3 = inDialog.mNoLabel3;
    mResult = inDialog.mResult;
}

Cmn_WaitDialog::~Cmn_WaitDialog()
{
    Close();
}

void Cmn_WaitDialog::Reset(const Cmn_String& inMessage, const Cmn_String& inCaption,
                           uint32_t inFlags, const char* inLabel1, const char* inLabel2,
                           const char* inLabel3)
{
    Close();
    mMessage = inMessage;
    mCaption = inCaption;
    mFlags = inFlags;
    mNoLabel1 = !inLabel1;
    mNoLabel2 = !inLabel2;
    mNoLabel3 = !inLabel3;
    mLabel1 = inLabel1 ? inLabel1 : "";
    mLabel2 = inLabel2 ? inLabel2 : "";
    mLabel3 = inLabel3 ? inLabel3 : "";
    mResult = 0;
    Cmn_Dialog::LockWindows();
    mBoxWindow = nullptr;
    Cmn_Dialog::UnlockWindows();
}

bool Cmn_WaitDialog::Show()
{
    {
        Cmn_BenaphoreLocker lock(&sStaticsLock);
        if (sCurrentWaitDialog == this)
            return true;
        if (sCurrentWaitDialog)
            return Cmn_Assert::FailedVerify("sCurrentWaitDialog == 0", __FILE__, __LINE__);
        // The dialog is current from here, so a second Show cannot start another box meanwhile.
        sCurrentWaitDialog = this;
        mQuitRequested = false;
    }
    ThreadEnd();
    mEnded.Reset();
    if (Launch(Thread, this) != 0)
    {
        Cmn_BenaphoreLocker lock(&sStaticsLock);
        sCurrentWaitDialog = nullptr;
        return false;
    }
    // The box's window becomes known on the dialog thread.
    for (;;)
    {
        if (IsVisible())
            return true;
        if (!IsLaunched() || IsGone())
            return false;
        Snooze(10);
    }
}

int32_t Cmn_WaitDialog::Thread(void* inDialog)
{
    return static_cast<Cmn_WaitDialog*>(inDialog)->ShowDialog();
}

int32_t Cmn_WaitDialog::ShowDialog()
{
    Cmn_String message, caption;
    {
        Cmn_BenaphoreLocker lock(&sStaticsLock);
        message = mMessage;
        caption = mCaption;
    }
    int answer = Cmn_Dialog::Ask(nullptr, &mBoxWindow, message.c_str(), caption.c_str(), mFlags,
                                 LabelOrNull(mLabel1, mNoLabel1), LabelOrNull(mLabel2, mNoLabel2),
                                 LabelOrNull(mLabel3, mNoLabel3));
    {
        Cmn_BenaphoreLocker lock(&sStaticsLock);
        mResult = mQuitRequested ? 0 : answer;
        if (sCurrentWaitDialog == this)
            sCurrentWaitDialog = nullptr;
        else
            Cmn_Assert::FailedVerify("sCurrentWaitDialog == this", __FILE__, __LINE__);
    }
    mEnded.Set();
    return answer;
}

bool Cmn_WaitDialog::UpdateMessage(const Cmn_String& inMessage, const Cmn_String& inCaption)
{
    Cmn_BenaphoreLocker lock(&sStaticsLock);
    mMessage = inMessage;
    if (!inCaption.IsEmpty())
        mCaption = inCaption;
    if (sCurrentWaitDialog != this)
        return false;
    Cmn_Dialog::LockWindows();
    bool shown = mBoxWindow != nullptr;
    if (shown)
        mBoxWindow->SetTexts(mMessage.c_str(), mCaption.c_str());
    Cmn_Dialog::UnlockWindows();
    return shown;
}

bool Cmn_WaitDialog::IsVisible() const
{
    Cmn_Dialog::LockWindows();
    bool visible = mBoxWindow != nullptr;
    Cmn_Dialog::UnlockWindows();
    return visible;
}

bool Cmn_WaitDialog::Close()
{
    if (IsRunning())
    {
        {
            Cmn_BenaphoreLocker lock(&sStaticsLock);
            mQuitRequested = true;
        }
        // The box may not be shown yet: keep ending it until the thread is gone.
        do
        {
            Cmn_Dialog::LockWindows();
            if (mBoxWindow)
                mBoxWindow->End();
            Cmn_Dialog::UnlockWindows();
        } while (!WaitForEnd(100));
        mResult = 0;
    }
    ThreadEnd();
    return true;
}

EWaitDialogCause Cmn_WaitDialog::Wait(const Plt_Waitable* inObject, uint32_t inMilliseconds)
{
    Plt_Waitable handles[2];
    int count = 0;
    bool threadWaited = IsLaunched();
    if (threadWaited)
        handles[count++] = mEnded.Waitable();
    if (inObject)
        handles[count++] = *inObject;
    if (count == 0)
        return eWaitDialogCause_Timeout;
    int result = Plt_WaitAny(handles, count, inMilliseconds);
    if (result == kPlt_WaitTimeout)
        return eWaitDialogCause_Timeout;
    if (result != 0 && result != 1)
    {
        Cmn_Assert::FailedVerify("result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1", __FILE__,
                                 __LINE__);
        return eWaitDialogCause_Timeout;
    }
    return threadWaited && result == 0 ? eWaitDialogCause_DialogEnded : eWaitDialogCause_Object;
}
