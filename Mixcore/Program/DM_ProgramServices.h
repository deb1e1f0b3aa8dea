// The services of the data-model program that command records and event actions reach: clearing
// the console through the launcher, the stage hub's peripheral value through the mix engine, the
// output pair links through the program's behaviours, and the script commands on the current
// script engine. The services not built yet (tap tempo, the patch list export) stay the
// stand-alone ones.
#pragma once

#include "Mixcore/ServerConsole/DM_IF_ConsoleServices.h"

class CME_IF_MixEngine;
class DM_IF_Behaviours;

class DM_ProgramServices : public DM_IF_ConsoleServices
{
public:
    DM_ProgramServices(CME_IF_MixEngine& inEngine, DM_IF_Behaviours& inBehaviours)
        : mEngine(inEngine), mBehaviours(inBehaviours)
    {
    }

    void TapTempo() override;
    void WritePatchListText() override;
    void RefreshOutputPairLinks() override;
    // Nothing is saved at the quit; the auto-save file goes into the history; a script's clear
    // asks the launcher for request 4, any other stops the script and asks for request 3.
    void ClearConsole(bool inByScript) override;
    void SetStageHubValue(int32_t inA1, int32_t inA2, int32_t inA3) override;
    void ExecuteScriptCommand(int32_t inCommand, const Cmn_String& inText) override;

private:
    CME_IF_MixEngine& mEngine;
    DM_IF_Behaviours& mBehaviours;
};
