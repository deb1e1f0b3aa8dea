// What the server console asks of the hardware beyond the console block: the stage I/O (hubs and
// stage racks), the mix engine's parameter images and the MIDI output. The stand-alone
// implementation does what they do on a machine without that hardware, and says in the run log
// what it leaves undone where the hardware may be there; on the mix engine the stage helper
// functions write the stage (DM_GetStageConsoleHardware).
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"
#include "Mixcore/Public/Vocabulary/DM_MIDIMsg.h"

class DM_IF_ConsoleHardware
{
public:
    virtual ~DM_IF_ConsoleHardware() = default;

    // The console's output mutes of stage 1 (outputs 1-48) or stage 2 (49-96) to the stage's I/O
    // hub, or to its stage rack.
    virtual void WriteHubOutputMutes(bool inStage1) = 0;
    virtual void WriteStageRackOutputMutes(bool inStage1) = 0;
    // The settings (gain, pad, phantom power) of input inInput (1-48) of stage 1 or 2 to the
    // stage's I/O hub, or to its stage rack.
    virtual void WriteHubInputSettings(int32_t inInput, bool inStage1) = 0;
    virtual void WriteStageRackInputSettings(int32_t inInput, bool inStage1) = 0;
    // Everything for stage rack 1 (or 2) again: its input data, its output data, its card types
    // and its inputs' gains. After a rack reported new cards, its card types are first written
    // empty, and everything follows 100 ms later.
    virtual void ResendStageRack(bool inRack1) = 0;
    virtual void TransitionToNewStageBoxContents(bool inRack1) = 0;
    // The I/O hub's words of input slot 0-2, as connected or not, and the hub's card types.
    virtual void WriteHubInputSlot(int32_t inSlot, bool inConnected) = 0;
    virtual void WriteHubCardTypes(const SStageCards<PBrel48Cards>& inCards) = 0;
    // The mix engine's two stage-output enable bits (image 0, bits 368,568 and 368,569).
    virtual void WriteStageOutputEnables(bool inEnabled) = 0;
    // One message on the console's MIDI output.
    virtual void SendMIDI(const DM_MIDIMsg& inMessage) = 0;
    // Between the two, the stage I/O changes gather and go to the hardware together at the end
    // (a show load brackets its changes so).
    virtual void BeginStageUpdate() = 0;
    virtual void EndStageUpdate() = 0;
};

DM_IF_ConsoleHardware& DM_GetStandAloneConsoleHardware();
