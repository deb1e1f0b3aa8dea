// The message box of every program: up to three buttons with the caller's own labels, the answer
// given as the position of the chosen button. In automation test mode the short form of AskUser
// answers itself, so unattended tests never block on a question.
//
// Flags keep the Windows message-box layout: flags & 0xF is the button set, flags & 0xF00 the
// default button (0x000 first, 0x100 second, 0x200 third); icons and modality are accepted.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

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
// Shows the box and returns the Windows id of the chosen button (1 OK, 2 Cancel, 3 Abort,
// 4 Retry, 5 Ignore, 6 Yes, 7 No, 10 Try Again, 11 Continue), 0 when none was chosen. A null label
// keeps the button's standard text.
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
