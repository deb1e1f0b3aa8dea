/*
 * Forwards the console model's hardware requests to the stage helper functions, passing the stage
 * or rack flag on unchanged. The master image's stage-output enable bits and the MIDI messages are
 * handled here without the helpers. The one shared object holds no state: open updates are counted
 * in the helpers, so each BeginStageUpdate needs a matching EndStageUpdate.
 */
#include "Mixcore/StageHelpers/DM_StageConsoleHardware.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MIDI/MIDI_Services.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/StageHelpers/DM_StageHelperFunctions.h"
#include "Shared/LS_Startel.h"

namespace
{
// The two stage-output enable bits of the master image.
constexpr uint32_t kStageOutputEnableBits[2] = {368568, 368569};

class DM_StageConsoleHardware : public DM_IF_ConsoleHardware
{
public:
    void WriteHubOutputMutes(bool inStage1) override { SHF_WriteBrel48OutputMutes(inStage1); }
    void WriteStageRackOutputMutes(bool inStage1) override
    {
        SHF_WriteStageRackOutputMutes(inStage1);
    }
    void WriteHubInputSettings(int32_t inInput, bool inStage1) override
    {
        SHF_WriteBrel48InputSettings(inInput, inStage1);
    }
    void WriteStageRackInputSettings(int32_t inInput, bool inStage1) override
    {
        SHF_WriteStageRackInputSettings(inInput, inStage1);
    }
    void ResendStageRack(bool inRack1) override { SHF_RefreshStageRack(inRack1); }
    void TransitionToNewStageBoxContents(bool inRack1) override
    {
        SHF_TransitionStageRack(inRack1);
    }
    // No address of the hub's input slot blocks is known in the DSP image: the four words that
    // a slot's block takes are named in the run log, not written.
    void WriteHubInputSlot(int32_t inSlot, bool inConnected) override
    {
        // A connected slot is logged as (384, 288, 48, 0), an unconnected one as (0, 48, 48, 0).
        if (LS_Startel::IsStandAlone())
            return;
        Cmn_Trace("The I/O hub's input slot %d block (%d, %d, 48, 0) is not written: no address "
                  "of the hub's slot blocks is known.\n",
                  inSlot, inConnected ? 384 : 0, inConnected ? 288 : 48);
    }
    void WriteHubCardTypes(const SStageCards<PBrel48Cards>&) override
    {
        // The card list passed in is not used: the helper reads hub A's list from the shared
        // console, which must therefore hold the new cards before this call.
        SHF_WriteBrel48CardTypes();
    }
    void WriteStageOutputEnables(bool inEnabled) override
    {
        if (LS_Startel::IsStandAlone())
            return;
        for (const uint32_t bit : kStageOutputEnableBits)
            CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_MasterMain, bit), 1, false,
                                            inEnabled ? 1 : 0);
        Cmn_Trace(inEnabled ? "Stage outputs enabled.\n" : "Stage outputs disabled.\n");
    }
    void SendMIDI(const DM_MIDIMsg& inMessage) override { gMIDI_Services.Send(inMessage); }
    void BeginStageUpdate() override { SHF_BeginStageUpdate(); }
    void EndStageUpdate() override { SHF_EndStageUpdate(); }
};
} // namespace

DM_IF_ConsoleHardware& DM_GetStageConsoleHardware()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static DM_StageConsoleHardware sHardware;
    return sHardware;
}
