// The message box of every program: up to three buttons with the caller's own labels, the answer
// given as the position of the chosen button. In automation test mode the short form of AskUser
// answers itself, so unattended tests never block on a question.
//
// Flags keep the Windows message-box layout: flags & 0xF is the button set, flags & 0xF00 the
// default button (0x000 first, 0x100 second, 0x200 third); icons and modality are accepted.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

class Plt_MessageBoxWindow;
// The owner of a box: a window of the program's window system, opaque to the library; null for
// none.
using Cmn_DialogOwner = void*;
// A box while it is shown: its texts can be changed and it can be ended from any thread while
// the window lock is held (Cmn_Dialog::LockWindows).
using Cmn_DialogWindow = Plt_MessageBoxWindow*;

// Position of the chosen button in its set.
enum EDialogButton : int32_t
{
    eDialogButton_None = 0,
    eDialogButton_Action1 = 1,
    eDialogButton_Action2 = 2,
    eDialogButton_Action3 = 3,
};

namespace Cmn_Dialog
{
// Flags added to every box; programs on the embedded console set top-most and system modal.
COREKIT_API extern uint32_t ForcedFlags;
// Called with the box once it has been laid out and shown; null at first.
COREKIT_API extern void (*DialogShownCallback)(Cmn_DialogWindow inWindow);
// On the console's own machine in test mode each box is first copied to the clipboard as a text
// picture, for the automatic tests. Whether the machine is the console's, and the clipboard, are
// the console-wide services' to tell, which sit above this library: they install the hook while
// they load. While mWanted is null, or answers false, nothing is copied.
struct PictureHook
{
    bool (*mWanted)();
    void (*mCopy)(const char* inPicture, Cmn_DialogOwner inOwner);
};
COREKIT_API extern PictureHook PictureCopier;

// The full forms: inOwner owns the box (null: none), and *outWindow (when given) holds the box
// while it is shown and null again once it has ended, written under the window lock.
COREKIT_API int Ask(Cmn_DialogOwner inOwner, Cmn_DialogWindow* outWindow, const char* inText,
                    const char* inCaption, uint32_t inFlags, const char* inLabel1,
                    const char* inLabel2, const char* inLabel3);
COREKIT_API EDialogButton AskUser(Cmn_DialogOwner inOwner, Cmn_DialogWindow* outWindow,
                                  const char* inText, const char* inCaption, uint32_t inFlags,
                                  const char* inLabel1, const char* inLabel2, const char* inLabel3);
// The owner of the short forms' boxes; returns the previous one.
COREKIT_API Cmn_DialogOwner SetBackgroundWindow(Cmn_DialogOwner inWindow);
// Guards the windows written to out-pointers: hold it while using such a window.
COREKIT_API void LockWindows();
COREKIT_API void UnlockWindows();

// The short forms: the background window as owner. Ask shows the box and returns the Windows id of
// the chosen button (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No, 10 Try Again, 11
// Continue), 0 when none was chosen. A null label keeps the button's standard text.
COREKIT_API int Ask(const char* inText, const char* inCaption, uint32_t inFlags,
                    const char* inLabel1 = nullptr, const char* inLabel2 = nullptr,
                    const char* inLabel3 = nullptr);
// The same as a position; in automation test mode the default button, traced, without a box.
COREKIT_API EDialogButton AskUser(const char* inText, const char* inCaption, uint32_t inFlags,
                                  const char* inLabel1 = nullptr, const char* inLabel2 = nullptr,
                                  const char* inLabel3 = nullptr);
// The position of a button id in the flags' button set; eDialogButton_None when it is not there.
COREKIT_API EDialogButton ConvertAnswer(uint32_t inFlags, int inButtonId);
// True while a box is open.
COREKIT_API bool IsAsking();
} // namespace Cmn_Dialog
