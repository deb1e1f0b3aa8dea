// An effect rack that records the holds asked of it and answers fixed port counts and the delays of
// its active plug-ins.
#pragma once

#include "Mixcore/Public/Engine/FX_Interface.h"

#include <map>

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
    bool GetActivePlugInDelay(int32_t inRackPos, int32_t& outDelay) const override
    {
        auto found = mActiveDelays.find(inRackPos);
        if (found == mActiveDelays.end())
            return false;
        outDelay = found->second;
        return true;
    }
    void ResetPlugInHostConsole() override { ++mConsoleResets; }
    void ShowPlugInWindow(bool inShow) override { mPlugInWindowShown = inShow; }

    bool mHeld = false;
    bool mPlugInWindowShown = true;
    int mConsoleResets = 0;
    int mHolds = 0;
    int mReleases = 0;
    int32_t mFreeInputPorts = 0;
    int32_t mFreeOutputPorts = 0;
    // Rack position to the delay of its plug-in; absent: empty or bypassed.
    std::map<int32_t, int32_t> mActiveDelays;
};
