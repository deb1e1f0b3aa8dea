/*
 * Each end of the scope tests for a rack separately; a missing one is reported and skipped.
 */
#include "Mixcore/Public/Engine/FX_Interface.h"

#include "LSCmn/Cmn_Assert.h"

FX_IF_Rack* gFXRack = nullptr;

FX_RackHoldScope::FX_RackHoldScope()
{
    if (Cmn_VERIFY(gFXRack != 0))
        mAlreadyHeld = gFXRack->HoldUpdates();
}

FX_RackHoldScope::~FX_RackHoldScope()
{
    if (Cmn_VERIFY(gFXRack != 0) && !mAlreadyHeld)
        gFXRack->ReleaseUpdates();
}
