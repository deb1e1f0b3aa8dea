// A page observer that records what it is asked to do and answers what a test gave it: the page it
// shows and every control's descriptor and value.
#pragma once

#include "Mixcore/Behaviours/DM_EffectPageBehaviours.h"
#include "Mixcore/FXMgr/FX_EffectPageObserver.h"

#include <map>
#include <string>
#include <vector>

namespace Kt
{
// Requests that would change something go through Record, which adds one line of text to mCalls
// and returns mAnswer, so a test reads them in order and decides whether they succeed. The page
// and control queries leave no record and answer from the public fields, which the test fills in
// beforehand. The two sides are not connected: after "set 3 10" control 3 still reports its old
// mValue until the test changes mControls.
class FakePageObserver : public FX_IF_EffectPageObserver
{
public:
    struct Control
    {
        Cmn_String mName;
        // Above 0 the control is reported as discrete with that many steps; 0 reports it as not
        // discrete.
        int32_t mSteps = 0;
        int32_t mValue = 0;
        Cmn_String mShortText;
        Cmn_String mLongText;
    };

    FX_EffectPageSpec GetSpec() const override { return cDM_EffectPageSpecs[0]; }
    bool Observe(int32_t inNthEffect, int32_t inPage) override
    {
        return Record("observe " + std::to_string(inNthEffect) + " " + std::to_string(inPage));
    }
    // The effect is the return value, while the page and the page count go out through the
    // parameters.
    int32_t GetObservedPage(int32_t& outPage, int32_t& outNumberPages) const override
    {
        outPage = mPage;
        outNumberPages = mNumberPages;
        return mEffect;
    }
    int32_t GetNumberPages(bool) const override { return mNumberPages; }
    bool SetControlValue(int32_t inNth, int32_t inValue) override
    {
        return Record("set " + std::to_string(inNth) + " " + std::to_string(inValue));
    }
    bool OffsetControlValue(int32_t inNth, int32_t inOffset) override
    {
        return Record("offset " + std::to_string(inNth) + " " + std::to_string(inOffset));
    }
    bool ResetControl(int32_t inNth) override { return Record("reset " + std::to_string(inNth)); }
    bool GetControlInfo(int32_t inNth, Cmn_String& outName, bool& outDiscrete,
                        int32_t& outNumberSteps, bool& outFlag1, bool& outFlag2, bool& outFlag3,
                        int32_t& outInfo) const override
    {
        auto found = mControls.find(inNth);
        // An unknown number fails before any output is written, so the caller's variables keep
        // what they held.
        if (found == mControls.end())
            return false;
        outName = found->second.mName;
        outDiscrete = found->second.mSteps > 0;
        outNumberSteps = found->second.mSteps;
        outFlag1 = outFlag2 = outFlag3 = true;
        outInfo = 0;
        return true;
    }
    bool GetControlValue(int32_t inNth, int32_t& outValue, int32_t& outValue2,
                         Cmn_String& outShortText, Cmn_String& outLongText) const override
    {
        auto found = mControls.find(inNth);
        if (found == mControls.end())
            return false;
        outValue = found->second.mValue;
        outValue2 = 0;
        outShortText = found->second.mShortText;
        outLongText = found->second.mLongText;
        return true;
    }
    // The pointer is dropped, so this fake never calls back.
    FX_IF_EffectPageObserverNotification*
    SetNotification(FX_IF_EffectPageObserverNotification*) override
    {
        return nullptr;
    }

    bool Record(std::string inCall)
    {
        mCalls.push_back(std::move(inCall));
        return mAnswer;
    }
    // Grows until the test clears it.
    std::vector<std::string> mCalls;
    // One answer for every recorded request, whichever kind it is.
    bool mAnswer = true;
    int32_t mEffect = 0;
    int32_t mPage = 0;
    int32_t mNumberPages = 0;
    // By control number; the others are not valid.
    std::map<int32_t, Control> mControls;
};
} // namespace Kt
