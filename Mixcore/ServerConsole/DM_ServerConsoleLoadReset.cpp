// The console a show file's load starts from. A show leaves unsaid what an older version did not
// store and the strips it does not use; none of that may linger from the show before it, so every
// value below goes back to its default through its request path before the show is read.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
constexpr EStripType kFirstStripType = eStripType_Input_MicLine;
constexpr EStripType kLastStripType = eStripType_VCA;
constexpr int32_t kStageInputPairs = cMaxNumberStageInputs / 2;

// A stage input's control; null only for an input number the getters report.
void RequestDefault(DM_Control* inControl)
{
    if (inControl != nullptr)
        DM_RequestDefault(*inControl);
}

// Every strip of the configuration, kind by kind, reset whole.
void ResetEveryStrip(DM_ServerConsole& ioConsole)
{
    for (int32_t type = kFirstStripType; type <= kLastStripType; ++type)
    {
        const auto kind = static_cast<EStripType>(type);
        for (int32_t index = 0; index < ioConsole.GetMaxNumberStrips(kind); ++index)
            ioConsole.GetStrip(DM_StripType(kind, index))->Reset(false);
    }
}

void ResetStageInputs(DM_ServerConsole& ioConsole)
{
    for (int32_t nth = 1; nth <= cMaxNumberStageInputs; ++nth)
    {
        RequestDefault(ioConsole.GetNthStageInputReplacedGainControl(nth));
        RequestDefault(ioConsole.GetNthStageInputMicPreGainControl(nth));
        RequestDefault(ioConsole.GetNthStageInputDigitalGainControl(nth));
        ioConsole.mPads[nth - 1].RequestSetValue(false);
        ioConsole.mPhantomPowers[nth - 1].RequestSetValue(false);
    }
}
} // namespace

void DM_ServerConsole::ResetConsoleSettings()
{
    ResetEveryStrip(*this);
    ResetStageInputs(*this);
    for (int32_t pair = 0; pair < kStageInputPairs; ++pair)
        DM_StageInputPairLink(*this, pair).RequestSetValue(false);
    for (int32_t card = 0; card < cMaxNumberStageInputCards; ++card)
        for (bool second : {false, true})
            DM_StageInputCardLink(*this, card, second).RequestSetValue(false);
    for (int32_t nth = cMaxNumberStageInputs + 1; nth <= cMaxNumberInputs; ++nth)
    {
        DM_Control* control = GetNthInputGainControl(nth);
        if (Cmn_VERIFY(control))
            DM_RequestDefault(*control);
    }
    for (int32_t card = 0; card < cMaxNumberStageOutputCards; ++card)
        for (int32_t pair = 0; pair < cDM_OutputPairsPerCard; ++pair)
            DM_OutputPairLink(*this, card, pair).RequestSetValue(false);
    for (int32_t card = 0; card < cMaxNumberStageOutputCards; ++card)
        DM_OutputCardLink(*this, card).RequestSetValue(true);
    for (int32_t card = 0; card < cMaxNumberStageOutputCards; ++card)
        DM_ANetTestMode(*this, card).RequestSetValue(false);
}
