#include "LSCmn/Cmn_Dialog.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_LibraryStartup.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Thread.h"
#include "Platform/Plt_MessageBox.h"

#include <atomic>
#include <iterator>
#include <mutex>
#include <string>

namespace
{
struct Cmn_ButtonSet
{
    int mIds[3];
    const char* mNames[3];
    int mCount;
};

// The platform's button sets, by flags & 0xF.
const Cmn_ButtonSet cButtonSets[] = {
    {{1, 0, 0}, {"OK", nullptr, nullptr}, 1},
    {{1, 2, 0}, {"OK", "Cancel", nullptr}, 2},
    {{3, 4, 5}, {"Abort", "Retry", "Ignore"}, 3},
    {{6, 7, 2}, {"Yes", "No", "Cancel"}, 3},
    {{6, 7, 0}, {"Yes", "No", nullptr}, 2},
    {{4, 2, 0}, {"Retry", "Cancel", nullptr}, 2},
    {{2, 10, 11}, {"Cancel", "Try Again", "Continue"}, 3},
};
const Cmn_ButtonSet cNoButtons = {{0, 0, 0}, {nullptr, nullptr, nullptr}, 0};

const Cmn_ButtonSet& ButtonSet(uint32_t inFlags)
{
    uint32_t set = inFlags & 0xF;
    return set < std::size(cButtonSets) ? cButtonSets[set] : cNoButtons;
}

std::atomic<int32_t> sAskingCount{0};
std::atomic<Cmn_DialogOwner> sBackgroundWindow{nullptr};
// Makes the preparation of boxes one at a time.
Cmn_LibraryGlobal<Cmn_CriticalSection, eCmn_LibraryGlobal_DialogLock>
    sDialogLock Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_DialogLock);
// Guards the windows given to the callers' out-pointers.
std::recursive_mutex sWindowLock;

const char* LabelText(const char* inLabel)
{
    return inLabel ? inLabel : "empty";
}

// Set while this thread puts a picture on the clipboard: a failure of the clipboard asks its own
// question, which then shows without a picture instead of failing again.
thread_local bool tCopyingPicture = false;

std::string Padded(const char* inText, size_t inWidth)
{
    std::string text(inText ? inText : "");
    if (text.size() < inWidth)
        text.append(inWidth - text.size(), ' ');
    return text;
}

// A text picture of the box, so that the tests on the console's own machine can read what it
// asked: the caption, the text and the labels in three columns filled from the right.
std::string BoxPicture(const char* inText, const char* inCaption, const char* inLabel1,
                       const char* inLabel2, const char* inLabel3)
{
    std::string text(inText ? inText : "");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const char* labels[3] = {inLabel1, inLabel2, inLabel3};
    const int given = inLabel3 ? 3 : inLabel2 ? 2 : 1;
    const char* columns[3] = {};
    for (int i = 0; i < given; ++i)
        columns[3 - given + i] = labels[i];
    return " ----- " + std::string(inCaption ? inCaption : "") + " ----- \r\n\r\n" + text +
           "\r\n\r\n " + Padded(columns[0], 15) + "  |  " + Padded(columns[1], 4) + "  |  " +
           Padded(columns[2], 0) + "\r\n";
}
} // namespace

uint32_t Cmn_Dialog::ForcedFlags = 0;
void (*Cmn_Dialog::DialogShownCallback)(Cmn_DialogWindow inWindow) = nullptr;
Cmn_Dialog::PictureHook Cmn_Dialog::PictureCopier = {nullptr, nullptr};

void Cmn_Dialog::LockWindows()
{
    sWindowLock.lock();
}

void Cmn_Dialog::UnlockWindows()
{
    sWindowLock.unlock();
}

Cmn_DialogOwner Cmn_Dialog::SetBackgroundWindow(Cmn_DialogOwner inWindow)
{
    return sBackgroundWindow.exchange(inWindow);
}

int Cmn_Dialog::Ask(Cmn_DialogOwner inOwner, Cmn_DialogWindow* outWindow, const char* inText,
                    const char* inCaption, uint32_t inFlags, const char* inLabel1,
                    const char* inLabel2, const char* inLabel3)
{
    if (!tCopyingPicture && PictureCopier.mWanted && PictureCopier.mWanted() && Cmn_InTestMode())
    {
        struct Copying
        {
            Copying() { tCopyingPicture = true; }
            ~Copying() { tCopyingPicture = false; }
        } copying;
        PictureCopier.mCopy(BoxPicture(inText, inCaption, inLabel1, inLabel2, inLabel3).c_str(),
                            inOwner);
    }
    // The log is on disk before the program may wait on the user.
    Cmn_Log::Flush();

    // The buttons are those of the caller's flags; the forced flags only add style.
    const Cmn_ButtonSet& set = ButtonSet(inFlags);
    const char* labels[3] = {inLabel1, inLabel2, inLabel3};
    Plt_MessageBoxRequest request;
    request.mText = inText;
    request.mCaption = inCaption;
    request.mFlags = ForcedFlags | inFlags | 0x10000;
    request.mOwner = inOwner;
    request.mEndedByCaller = outWindow != nullptr;
    request.mTrace = [](const char* inLine)
    {
        Cmn_Trace("%s", inLine);
    };
    // A box of one or two buttons whose first label is empty shows no button: only its program
    // ends it.
    request.mButtonCount = set.mCount <= 2 && inLabel1 && !*inLabel1 ? 0 : set.mCount;
    for (int i = 0; i < request.mButtonCount; ++i)
        request.mLabels[i] = labels[i] ? labels[i] : set.mNames[i];
    int defaultButton = static_cast<int>((inFlags & 0xF00) >> 8);
    request.mDefaultButton = defaultButton < request.mButtonCount ? defaultButton : 0;
    // Escape chooses Cancel where the set has one, and the only button of an OK box.
    for (int i = 0; i < request.mButtonCount; ++i)
        if (set.mIds[i] == 2 || set.mCount == 1)
            request.mEscapeButton = i;

    // The preparation of boxes is one at a time; the lock is let go once the box is shown.
    sDialogLock.Enter();
    bool locked = true;
    request.mOnWindow = [&](Plt_MessageBoxWindow* inWindow)
    {
        if (outWindow)
        {
            std::lock_guard<std::recursive_mutex> windows(sWindowLock);
            *outWindow = inWindow;
        }
        if (inWindow && DialogShownCallback)
            DialogShownCallback(inWindow);
        if (locked)
        {
            locked = false;
            sDialogLock.Leave();
        }
    };
    sAskingCount.fetch_add(1);
    int answer = Plt_ShowMessageBox(request);
    sAskingCount.fetch_sub(1);
    if (locked)
        sDialogLock.Leave();
    return answer >= 0 && answer < set.mCount ? set.mIds[answer] : 0;
}

EDialogButton Cmn_Dialog::AskUser(Cmn_DialogOwner inOwner, Cmn_DialogWindow* outWindow,
                                  const char* inText, const char* inCaption, uint32_t inFlags,
                                  const char* inLabel1, const char* inLabel2, const char* inLabel3)
{
    return ConvertAnswer(
        inFlags, Ask(inOwner, outWindow, inText, inCaption, inFlags, inLabel1, inLabel2, inLabel3));
}

int Cmn_Dialog::Ask(const char* inText, const char* inCaption, uint32_t inFlags,
                    const char* inLabel1, const char* inLabel2, const char* inLabel3)
{
    return Ask(sBackgroundWindow.load(), nullptr, inText, inCaption, inFlags, inLabel1, inLabel2,
               inLabel3);
}

EDialogButton Cmn_Dialog::AskUser(const char* inText, const char* inCaption, uint32_t inFlags,
                                  const char* inLabel1, const char* inLabel2, const char* inLabel3)
{
    if (!Cmn_InAutomationTestMode())
        return AskUser(sBackgroundWindow.load(), nullptr, inText, inCaption, inFlags, inLabel1,
                       inLabel2, inLabel3);

    Cmn_Trace("MessageBox: TITLE=%s\n MSG=%s\n ACTIONS= [ %s ] [ %s ] [ %s ]\n", inCaption, inText,
              LabelText(inLabel1), LabelText(inLabel2), LabelText(inLabel3));
    const char* labels[3] = {inLabel1, inLabel2, inLabel3};
    int count = ButtonSet(inFlags).mCount;
    uint32_t defaultButton = inFlags & 0xF00;
    int answer = -1;
    if ((defaultButton == 0 && count >= 1) || count == 1)
        answer = 0;
    else if (defaultButton == 0x100 && count >= 2)
        answer = 1;
    else if (defaultButton == 0x200 && count >= 3)
        answer = 2;
    if (answer < 0)
    {
        Cmn_Trace("MessageBox: no default action specified, selecting first button =%s\n",
                  LabelText(inLabel1));
        return eDialogButton_Action1;
    }
    Cmn_Trace("MessageBox: performing default action =%s\n", LabelText(labels[answer]));
    return static_cast<EDialogButton>(answer + 1);
}

EDialogButton Cmn_Dialog::ConvertAnswer(uint32_t inFlags, int inButtonId)
{
    const Cmn_ButtonSet& set = ButtonSet(inFlags);
    for (int i = 0; i < set.mCount; ++i)
        if (set.mIds[i] == inButtonId)
            return static_cast<EDialogButton>(i + 1);
    return eDialogButton_None;
}

bool Cmn_Dialog::IsAsking()
{
    return sAskingCount.load() > 0;
}
