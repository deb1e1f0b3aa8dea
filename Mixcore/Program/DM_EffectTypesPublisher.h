// The data model's listener on the effect-type catalogue: every change of the catalogue is
// published again in the "Effect Types" block, from which the GUI and the other clients read the
// types by number.
#pragma once

#include "Mixcore/FXMgr/FX_Mgr.h"

struct DM_EffectTypesBlock;

// Fills the block's records from the catalogue (at most 1,000) and writes the count last.
void DM_FillEffectTypesBlock(DM_EffectTypesBlock& outBlock, const FX_IF_Mgr& inManager);

class DM_EffectTypesPublisher : public FX_IF_MgrNotification
{
public:
    // Publishes gFXMgr's catalogue in the console's block, under the block's lock.
    void EffectTypesChanged() override;
};
