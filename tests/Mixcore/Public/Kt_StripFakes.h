// A settable console for the strips: it holds every strip and records the operations that a strip
// reset reaches beyond the strip.
#pragma once

#include "Mixcore/Public/Model/DM_LevelControls.h"
#include "Mixcore/Public/Strips/DM_ConsoleStrips.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kt
{
// One object answers both interfaces and publishes itself through their two static pointers, so
// only one may live at a time: a second would take over both pointers, and the first of the two to
// be destroyed would null them for the other.
class Kt_FakeStripConsole : public DM_IF_StripConsole, public DM_IF_StripQueries
{
public:
    // Builds every strip as the console does: previewable, counters reset per array.
    Kt_FakeStripConsole()
    {
        // The member initializers have already run here, so the strips are built before either
        // pointer refers to this object.
        DM_IF_StripConsole::sConsole = this;
        DM_IF_StripQueries::sQueries = this;
    }
    ~Kt_FakeStripConsole()
    {
        // This body runs before the members are destroyed, so the strips go away with both
        // pointers already null.
        DM_IF_StripConsole::sConsole = nullptr;
        DM_IF_StripQueries::sQueries = nullptr;
    }

    bool StripIsAvailable(DM_StripType inStrip) const override { return inStrip.IsValid(); }
    bool IsStereo(DM_StripType inStrip) const override
    {
        // A strip that is not found counts as mono.
        const DM_Strip* strip = mStrips->GetStrip(inStrip);
        return strip != nullptr && strip->mIsStereo.GetValue();
    }
    bool HasLinkedPartner(DM_StripType inStrip) const override
    {
        // Looks only at this strip's own entry, so a pair linked both ways needs two entries in
        // mPartners, one under each strip's value.
        return mPartners.count(inStrip.mValue) != 0;
    }
    Cmn_String GetDisplayName(DM_StripType inStrip) const override
    {
        return inStrip.GetShortName();
    }
    Cmn_String GetDefaultName(DM_StripType inStrip) const override
    {
        return inStrip.GetShortName();
    }
    int32_t GetNumberAssignedOutputs(DM_StripType inStrip, ESide inSide) const override
    {
        return 0;
    }

    DM_Strip* GetStrip(DM_StripType inStrip) override { return mStrips->GetStrip(inStrip); }
    int32_t GetNumberStrips(EStripType inType) const override
    {
        // A type without an entry reports 255; an entry of 0 is kept and reports 0.
        auto it = mNumberStrips.find(inType);
        return it == mNumberStrips.end() ? 255 : it->second;
    }
    ESoloOperationType GetSoloOperationType() const override { return mSoloType; }
    // The mask keeps the index within the two counters: 0 and 2 read the first, 1 and 3 the
    // second.
    int32_t GetSoloCount(int32_t inWhich) const override { return mSoloCounts[inWhich & 1]; }
    bool IsInputPriorityOn() const override { return mInputPriority; }
    bool IsMuteGroupLockoutOn() const override { return mMuteGroupLockout; }
    uint8_t GetActiveMuteGroups() const override { return mActiveMuteGroups; }
    bool IsFeatureAvailable(int32_t inFeatureRow) const override
    {
        return inFeatureRow == 20 && mHWInsertFeature;
    }
    bool GetLinkedPartnerStrip(DM_StripType inStrip, DM_StripType& outPartner,
                               bool& outIsFirstSide) const override
    {
        // Without an entry both outputs keep the caller's values, so they are meaningful only
        // after a true result.
        auto it = mPartners.find(inStrip.mValue);
        if (it == mPartners.end())
            return false;
        outPartner = it->second.first;
        outIsFirstSide = it->second.second;
        return true;
    }
    bool GetActivePlugInDelay(int32_t inRackPos, int32_t& outDelay) const override
    {
        // Being in the map is what makes a delay active: an entry of 0 still returns true, with a
        // delay of 0.
        auto it = mPlugInDelays.find(inRackPos);
        if (it == mPlugInDelays.end())
            return false;
        outDelay = it->second;
        return true;
    }
    DM_OutputAssignments GetOutputAssignments() const override { return mOutputs; }
    void RemoveStripOutputs(DM_StripType inStrip, ESide inSide, bool inDirectOut) override
    {
        // Reads as kind, short name and side, such as "direct ", the name, then " L"; a side other
        // than eSide_Left is written as R.
        mCalls.push_back(std::string(inDirectOut ? "direct " : "main ") +
                         inStrip.GetShortName().c_str() + (inSide == eSide_Left ? " L" : " R"));
    }
    void SetInputStripPad(DM_InputStrip& inStrip, bool inOn) override
    {
        mCalls.push_back(std::string("pad ") + inStrip.mStripType.GetShortName().c_str() +
                         (inOn ? " on" : " off"));
    }
    void SetInputStripPhantomPower(DM_InputStrip& inStrip, bool inOn) override
    {
        mCalls.push_back(std::string("phantom ") + inStrip.mStripType.GetShortName().c_str() +
                         (inOn ? " on" : " off"));
    }
    DM_Control* GetNthInputGainControl(int32_t inNth) override
    {
        mCalls.push_back("input gain " + std::to_string(inNth));
        // The same control serves each inNth, so a value set through one number shows through the
        // others; only the recorded text tells them apart.
        return &mInputGain;
    }
    DM_Control* GetInputStripGainControl(DM_StripType inStrip, bool inLeftSide,
                                         DM_PatchBayIO& outPatch) override
    {
        // outPatch is not written, so the caller's patch stays as it was.
        mCalls.push_back(std::string("strip gain ") + inStrip.GetShortName().c_str() +
                         (inLeftSide ? " L" : " R"));
        return &mStripGain;
    }
    void ResetEffectPatch(int32_t inRackPos) override
    {
        mCalls.push_back("effect patch " + std::to_string(inRackPos));
    }

    // Static because it runs as the initializer of mStrips, before the members declared below it
    // exist.
    static std::unique_ptr<DM_ConsoleStrips> BuildStrips()
    {
        DM_PropertyBase::SetRegisterAsPreviewable(true);
        auto strips = std::make_unique<DM_ConsoleStrips>();
        // Switched off again so that the controls declared after mStrips are not built under this
        // setting.
        DM_PropertyBase::SetRegisterAsPreviewable(false);
        return strips;
    }

    // First, so that the strips take the first property numbers.
    std::unique_ptr<DM_ConsoleStrips> mStrips = BuildStrips();
    std::map<EStripType, int32_t> mNumberStrips;
    ESoloOperationType mSoloType = eSoloOperationType_PFL;
    int32_t mSoloCounts[2] = {0, 0};
    bool mInputPriority = false;
    bool mMuteGroupLockout = false;
    uint8_t mActiveMuteGroups = 0;
    bool mHWInsertFeature = true;
    // Keyed by the strip's mValue; holds the partner and the flag handed out as outIsFirstSide.
    std::map<uint16_t, std::pair<DM_StripType, bool>> mPartners;
    std::map<int32_t, int32_t> mPlugInDelays;
    DM_OutputAssignments mOutputs;
    DM_MicPreInputGainControl mInputGain;
    DM_NonMicPreInputGainControl mStripGain;
    // Calls in the order they arrived; nothing in this class empties the list.
    std::vector<std::string> mCalls;
};
} // namespace Kt
