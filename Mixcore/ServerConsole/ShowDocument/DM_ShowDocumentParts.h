// The parts of the show document, each written by one function and read by its twin, so that a
// part's layout is stated once on each side and the two can be read together. UpdateDocument and
// LoadDocument run them in the document's order.
#pragma once

#include "Mixcore/ServerConsole/DM_ServerConsole.h"

class St_Storage;

// What the state part of a load holds from its beginning to its end: the values it applies last,
// so that nothing it reads meanwhile follows them.
struct DM_ShowLoadState
{
    explicit DM_ShowLoadState(DM_ServerConsole& inConsole);

    DM_LoadContext mContext;
    // Field 7 of "Interaction Options" (the surface works on the input target), and the two
    // targets of fields 8 and 9.
    bool mTargetIsInput;
    DM_StripType mLastInputTarget;
    DM_StripType mLastOutputTarget;
    // Fields 3 and 5: engaging a solo moves the target; kept off while the load runs.
    bool mEngagingInputSolosChangesTarget = true;
    bool mEngagingOutputSolosChangesTarget = true;
    // The time-code chase switched on again at the end.
    bool mChaseToRestore = false;
    // The config-mode flag before the load took the console into config mode.
    bool mHeldConfigMode = false;
    // The functions of the two foot switches in files older than their events: a show without
    // events gets the default events of these.
    int32_t mFootswitchFunctions[2] = {};
};

// "Devices Configuration": the control surface and the stage hardware.
void DM_WriteDevices(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadDevices(DM_ServerConsole& ioConsole, const St_Storage& inDocument);
// "Console Options": the option serials and "Events Active" (written after the graphic EQs).
void DM_WriteConsoleOptions(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_WriteEventsActive(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadConsoleOptions(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                           DM_ShowLoadState& ioState);
// "Plug-In PatchBay" and the two rack routings.
void DM_WriteRack(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadRack(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                 DM_LoadContext& ioContext);
// "Input Gains" and the fixed arrays of the stage inputs and cards.
void DM_WriteInputs(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadInputs(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                   const DM_LoadContext& inContext);
// "Output Routing".
void DM_WriteOutputRouting(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadOutputRouting(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                          const DM_LoadContext& inContext);
// "31-Band EQs".
void DM_WriteGraphicEQs(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadGraphicEQs(DM_ServerConsole& ioConsole, const St_Storage& inDocument);
// "Events List" (written after "Events Active").
void DM_WriteEvents(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadEvents(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                   const DM_LoadContext& inContext, const int32_t (&inFootswitchFunctions)[2]);
// "All Strips": the mic/line strips (after which a save may give up), then the other kinds and
// the running cross-fades. The read sets the channels in use and the input strip layout.
void DM_WriteMicLineStrips(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_WriteOtherStrips(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadStrips(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                   DM_LoadContext& ioContext);
// "Misc Settings", "Input Strip Layout" and "RecallSafe v02".
void DM_WriteMiscSettings(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadMiscSettings(DM_ServerConsole& ioConsole, const St_Storage& inDocument, bool inApply);
void DM_WriteInputStripLayout(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_WriteRecallSafe(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_ReadRecallSafe(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                       const DM_LoadContext& inContext);
