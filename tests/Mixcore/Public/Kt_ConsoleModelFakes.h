// A settable stand-in for the console object's settings that strip types and controls read.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"

namespace Kt
{
class Kt_FakeStripConfiguration : public DM_IF_StripConfiguration
{
public:
    Kt_FakeStripConfiguration() { sConfiguration = this; }
    ~Kt_FakeStripConfiguration() { sConfiguration = nullptr; }
    int32_t GetBusConfigMode() const override { return mBusMode; }
    bool IsLCRPanning() const override { return mLCR; }

    int32_t mBusMode = 0;
    bool mLCR = false;
};
} // namespace Kt

#include "Mixcore/Public/Model/DM_Control.h"

#include <map>
#include <set>

namespace Kt
{
// The server console's side of controls: one cross-fade table, a strip-modifier pass and the
// settings, all settable. Tick runs the fades as the console's timer would.
class Kt_FakeControlConsole : public DM_IF_ControlConsole
{
public:
    Kt_FakeControlConsole() { sConsole = this; }
    ~Kt_FakeControlConsole() { sConsole = nullptr; }

    DM_XFadeInfo* GetXFadeInfo(DM_Control* inControl) override { return &mXFades[inControl]; }
    void CancelXFade(DM_Control* inControl) override { mXFades.erase(inControl); }
    bool IsInStripModifierPass() const override { return mInPass; }
    bool StampPropertyOnce(uint32_t inPropertyID) override
    {
        return !mStamped.insert(inPropertyID).second;
    }
    int32_t GetDelayDisplayUnit() const override { return mDelayDisplayUnit; }
    int32_t GetTapTempoFormat() const override { return mTapTempoFormat; }
    bool IsPanFollowOn() const override { return mPanFollow; }

    // One tick at inNow: steps every fade and drops those that ended.
    void Tick(uint64_t inNow)
    {
        for (auto it = mXFades.begin(); it != mXFades.end();)
            it = it->first->StepXFade(inNow, it->second) ? std::next(it) : mXFades.erase(it);
    }

    std::map<DM_Control*, DM_XFadeInfo> mXFades;
    bool mInPass = false;
    std::set<uint32_t> mStamped;
    int32_t mDelayDisplayUnit = 0;
    int32_t mTapTempoFormat = 0;
    bool mPanFollow = false;
};
} // namespace Kt
