#include "Mixcore/Commands/DM_CommandHandlers.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// The domain of the channel-strip operations of the server console, and its matrix-send switch:
// argument 1 the strip (12-bit form in the low 16 bits), 2 the send (0 to 11), 3 the state.
constexpr int32_t kStripDomain = 28;
constexpr int32_t kSetMatrixSendOn = 0;

// The console's first command property reaches the data model, the second the GUI.
constexpr int32_t kDMCommander = 0;
constexpr int32_t kGUICommander = 1;
} // namespace

DM_DMCommandHandler::DM_DMCommandHandler(DM_ServerConsole& inConsole) : mConsole(inConsole)
{
    inConsole.mCommanders[kDMCommander].SetSetValueBehavior(this);
}

void DM_DMCommandHandler::ExecuteCommand(const DM_Command& inCommand, const Cmn_String&)
{
    if (inCommand.mDomain == kStripDomain && inCommand.mCommand == kSetMatrixSendOn)
    {
        DM_StripType strip;
        strip.SetFrom12Bits(static_cast<uint16_t>(inCommand.GetNthIntegerArgument(1) & 0xFFFF));
        mConsole.SetMatrixSendOn(strip, inCommand.GetNthIntegerArgument(2),
                                 inCommand.GetNthIntegerArgument(3) != 0);
        return;
    }
    Cmn_Trace("Command %d of domain %d is not built yet: dropped.\n", inCommand.mCommand,
              inCommand.mDomain);
}

DM_GUICommandHandler::DM_GUICommandHandler(DM_Commander& inGUICommander)
    : mCommander(inGUICommander)
{
    inGUICommander.SetSetValueBehavior(this);
}

bool DM_GUICommandHandler::SetRequestedValue(DM_Property<DM_Command>*, const DM_Command* inValue)
{
    mCommander.SendTextMessage(DM_Commander::ConvertToString(*inValue, Cmn_String()),
                               kClientMask_GUI);
    return true;
}

bool DM_GUICommandHandler::OnText(const Cmn_String& inText)
{
    mCommander.SendTextMessage(inText, kClientMask_GUI);
    return true;
}

void DM_InstallCommandHandlers(DM_ServerConsole& inConsole)
{
    new DM_DMCommandHandler(inConsole);
    new DM_GUICommandHandler(inConsole.mCommanders[kGUICommander]);
}
