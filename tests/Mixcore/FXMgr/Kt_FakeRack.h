// An effect rack that records the holds asked of it and answers fixed port counts.
#pragma once

#include "Mixcore/FXMgr/FX_Interface.h"

class Kt_FakeRack : public FX_IF_Rack
{
public:
    bool HoldUpdates() override
    {
        ++mHolds;
        const bool previous = mHeld;
        mHeld = true;
        return previous;
    }
    void ReleaseUpdates() override
    {
        ++mReleases;
        mHeld = false;
    }
    int32_t GetNumberFreeInputPorts() const override { return mFreeInputPorts; }
    int32_t GetNumberFreeOutputPorts() const override { return mFreeOutputPorts; }

    bool mHeld = false;
    int mHolds = 0;
    int mReleases = 0;
    int32_t mFreeInputPorts = 0;
    int32_t mFreeOutputPorts = 0;
};
