// The console's hardware before its writers are built. In stand-alone mode there is no stage
// hardware and no parameter image, and the writers do nothing there either; with hardware present
// the run log says what was not written. MIDI goes out through the MIDI services.
#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MIDI/MIDI_Services.h"
#include "Shared/LS_Startel.h"

namespace
{
class DM_StandAloneConsoleHardware : public DM_IF_ConsoleHardware
{
public:
    void WriteHubOutputMutes(bool inStage1) override
    {
        NotWritten("the output mutes of the I/O hub of stage", inStage1 ? 1 : 2);
    }
    void WriteStageRackOutputMutes(bool inStage1) override
    {
        NotWritten("the output mutes of stage rack", inStage1 ? 1 : 2);
    }
    void WriteHubInputSettings(int32_t inInput, bool inStage1) override
    {
        NotWritten(inStage1 ? "the settings of the I/O hub of stage 1, input"
                            : "the settings of the I/O hub of stage 2, input",
                   inInput);
    }
    void WriteStageRackInputSettings(int32_t inInput, bool inStage1) override
    {
        NotWritten(inStage1 ? "the settings of stage rack 1, input"
                            : "the settings of stage rack 2, input",
                   inInput);
    }
    void ResendStageRack(bool inRack1) override
    {
        NotWritten("the input data, output data and card types of stage rack", inRack1 ? 1 : 2);
    }
    void TransitionToNewStageBoxContents(bool inRack1) override
    {
        NotWritten("the new card types of stage rack", inRack1 ? 1 : 2);
    }
    void WriteHubInputSlot(int32_t inSlot, bool) override
    {
        NotWritten("the words of the I/O hub's input slot", inSlot);
    }
    void WriteHubCardTypes(const SStageCards<PBrel48Cards>&) override
    {
        NotWritten("the card types of the I/O hub, of its slots", PBrel48Cards::kNumberCards);
    }
    void WriteStageOutputEnables(bool inEnabled) override
    {
        NotWritten("the stage-output enable bits, set to", inEnabled ? 1 : 0);
    }
    // MIDI works off the console too: the services send it when an output device is open.
    void SendMIDI(const DM_MIDIMsg& inMessage) override { gMIDI_Services.Send(inMessage); }

    // Without stage hardware there is nothing to gather.
    void BeginStageUpdate() override
    {
        if (!LS_Startel::IsStandAlone())
            Cmn_Trace("The stage hardware writers are not built yet: no stage update begun.\n");
    }
    void EndStageUpdate() override {}

private:
    static void NotWritten(const char* inWhat, int32_t inNumber)
    {
        if (!LS_Startel::IsStandAlone())
            Cmn_Trace("The stage hardware writers are not built yet: %s %d not written.\n", inWhat,
                      inNumber);
    }
};
} // namespace

DM_IF_ConsoleHardware& DM_GetStandAloneConsoleHardware()
{
    static DM_StandAloneConsoleHardware sHardware;
    return sHardware;
}
