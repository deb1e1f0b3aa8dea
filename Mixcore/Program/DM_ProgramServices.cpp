/*
 * Requests are passed on to the server console's services, the behaviours, the mix engine or the
 * current script engine. Clearing the console is the one ordered sequence: saving is turned off,
 * the settings are discarded, and the launcher request comes last.
 */
#include "Mixcore/Program/DM_ProgramServices.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Program/DM_ScriptEngineMonitor.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Platform/Plt_QEL.h"
#include "Shared/LS_Startel.h"

namespace
{
constexpr uint32_t kStageHubItem = 41;
} // namespace

void DM_ProgramServices::TapTempo()
{
    DM_GetServerConsoleServices().TapTempo();
}

void DM_ProgramServices::WritePatchListText()
{
    DM_GetServerConsoleServices().WritePatchListText();
}

void DM_ProgramServices::RefreshOutputPairLinks()
{
    mBehaviours.RefreshOutputPairLinks();
}

void DM_ProgramServices::ClearConsole(bool inByScript)
{
    // Both ways of saving are shut off before the discard, so that neither can write the old
    // settings back afterwards.
    gSaveSettingsAtQuit = false;
    DM_IF_AutoSaver& saver = DM_GetAutoSaver();
    saver.Disable();
    // A script's clear returns from this branch and so never reaches the stop command below.
    if (inByScript)
    {
        saver.DiscardSettings(eDM_Discard_MoveToHistory,
                              "Console settings before a script cleared the console.", false);
        LS_Startel::Request(eStartelCommand_ClearConsoleAndRestartByScript, 0);
        return;
    }
    saver.DiscardSettings(eDM_Discard_MoveToHistory,
                          "Console settings before clearing the console.", false);
    // Command 10 ends in the engine's Stop and ignores the text. Without a current engine it is
    // only traced, and the restart is still requested.
    ExecuteScriptCommand(10, Cmn_String());
    LS_Startel::Request(eStartelCommand_ClearConsoleAndRestart, 0);
}

void DM_ProgramServices::SetStageHubValue(int32_t inA1, int32_t inA2, int32_t inA3)
{
    // The manager is tested first, so the stage hub is asked about only when there is one.
    if (!mEngine.HasManager() || !mEngine.IsStageHubAPresent())
    {
        Cmn_Trace("Stage hub value %d %d %d: no stage hub.\n", inA1, inA2, inA3);
        return;
    }
    const int32_t result = SetPeripheralValue(CME_ConfigInfo::GetStageHubAPeripheral(),
                                              kStageHubItem, inA1, inA2, inA3);
    if (result != eQelNoErr)
        Cmn_Trace("The stage hub refused peripheral value %u: %d.\n", kStageHubItem, result);
}

void DM_ProgramServices::ExecuteScriptCommand(int32_t inCommand, const Cmn_String& inText)
{
    DM_ExecuteScriptCommand(inCommand, inText);
}
