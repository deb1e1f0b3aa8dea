// The patch bay's view of the running console: the names, labels and hardware tests of the
// physical inputs and outputs answered from the console's own properties (configuration, hardware
// environment, stage units, stage cards, option-card settings). Both programs install one over
// their console; reads go through the console's image, so a client copy answers as the data model.
#pragma once

#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

class DM_SharedConsole;

class DM_ConsolePatchBayHardware final : public DM_IF_PatchBayHardware
{
public:
    // Installs itself as the patch bay's hardware for its lifetime. inStandAlone: the program runs
    // without a mix engine, where the FireWire card offers its full channel count.
    DM_ConsolePatchBayHardware(const DM_SharedConsole& inConsole, bool inStandAlone);
    ~DM_ConsolePatchBayHardware();
    DM_ConsolePatchBayHardware(const DM_ConsolePatchBayHardware&) = delete;
    DM_ConsolePatchBayHardware& operator=(const DM_ConsolePatchBayHardware&) = delete;

    int32_t GetInputSource(bool inSecondHalf) const override;
    bool IsBrel48Present(bool inSecondHub) const override;
    bool IsJessekPresent(bool inSecondCard) const override;
    bool IsLurrenPresent(bool inSecondCard) const override;
    bool IsFeatureAvailable(int32_t inFeatureRow) const override;
    int32_t GetFeatureSupport(int32_t inFeatureRow) const override;
    int32_t GetAssignablesLabel() const override;
    int32_t GetYarrikChannelCount() const override;
    bool IsYarrikPresent() const override;
    int32_t GetLurrenChannelFormat(bool inSecondCard) const override;
    bool IsStage2Enabled() const override;
    bool IsSecondCardEnabled() const override;
    bool IsStageRackPresent(bool inSecondRack) const override;
    bool IsFOHExpansionPresent() const override;
    int32_t GetStageSourceMode(bool inSecondStage) const override;
    bool GetStageCardOfChannel(bool inInput, int32_t inChannel,
                               DM_StageCardOfChannel& outCard) const override;
    int32_t GetStageCardSlotPosition(bool inInput, int32_t inCardIndex) const override;
    bool StageChannelHasCapabilities(bool inInput, int32_t inChannel,
                                     uint32_t inMask) const override;

private:
    const DM_SharedConsole& mConsole;
    const bool mStandAlone;
};
