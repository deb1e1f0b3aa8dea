// The launcher's central routine: it builds the list of programs for the run mode, ends stale
// instances of them, starts them one after another, restarts any that dies (except the data
// model, whose death ends the whole system), and once every program is told to quit closes them
// in a fixed order with fixed time-outs, killing what does not quit.
//
// The lists, in start order (start wait in ms; quit method):
//   console:        GUI (5,000; window quit), CS (2,000; none), Mixcore "reconnect" or "reset"
//                   (0; its quit event), TolvaLinkApp/TolvaLinkApp (2,000; none). CS and the
//                   link program are left out in stand-alone mode, and each entry when its
//                   preference "Disable GUI", "Disable CS", "Disable Mixcore" or
//                   "Disable TolvaLink" is true.
//   manufacturing:  Mixcore "reset" (3,000; its quit event), KestroCSTest (0; none).
//   diagnostics:    HalvTest-LS (0; its own exit).
// An entry whose program is not installed beside the launcher is traced and left out, so the
// console runs with the programs that exist; with none of them the run ends at once.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Startel/Startel_RunMode.h"

#include <cstdint>

class ShellShared;

// How a supervised program is asked to quit.
enum EQuitMethod : int32_t
{
    eQuitMethod_Event = 0,       // set its named quit event
    eQuitMethod_QuitMessage = 1, // post the quit message to every window of the process
    eQuitMethod_ExitProcess = 2, // make the process leave through its own exit, and wait
    eQuitMethod_None = 3,        // nothing: it quits on the quit-all event itself
};
static_assert(sizeof(EQuitMethod) == 4);

// Supervises the programs of the run mode until they have all quit; inReconnect starts the data
// model with "reconnect" instead of "reset". True when the data model died during supervision.
// outFailure, when given, tells why the console did not run as asked, or stays empty: no program
// to start, a program that could not be started or restarted, the data model's death, or its end
// with a code other than 0 (its own start-up failed, or it was killed at the close).
bool SuperviseProcesses(ShellShared& inShared, ERunMode inRunMode, bool inReconnect,
                        Cmn_String* outFailure = nullptr);
