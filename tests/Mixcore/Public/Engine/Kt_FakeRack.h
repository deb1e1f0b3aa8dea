// An effect rack that records the holds asked of it and answers fixed port counts, the delays of
// its active plug-ins and the routing of its slots.
#pragma once

#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Engine/FX_Interface.h"

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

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
    bool HasPlugInWindow(int32_t inRackPos) const override
    {
        return inRackPos >= 1 && inRackPos == mPlugInWindowSlot;
    }
    FX_EffectSetting* NewEffectSetting() const override { return new FX_EffectSetting; }
    FX_EffectSetting* CopyEffectSetting(int32_t inRackPos) const override
    {
        auto found = mSettings.find(inRackPos);
        return found == mSettings.end() ? nullptr : found->second->Clone();
    }
    bool SetEffectSetting(int32_t inRackPos, const FX_EffectSetting& inSetting, bool) override
    {
        mSettings[inRackPos].reset(inSetting.Clone());
        return true;
    }

    bool SetTargetEffect(int32_t inRackPos, bool inCompressor) override
    {
        mTargetEffects.emplace_back(inRackPos, inCompressor);
        return true;
    }
    FX_RackSlotRouting GetSlotRouting(int32_t inRackPos) const override
    {
        auto found = mRouting.find(inRackPos);
        return found == mRouting.end() ? FX_RackSlotRouting() : found->second;
    }
    void SetSideChainSourceSet(int32_t inRackPos, bool inSet) override
    {
        mSideChainSources[inRackPos] = inSet;
    }

    void SetControlSurfaceType(int32_t inType) override { mSurfaceTypes.push_back(inType); }
    void SetTempo(float inBeatsPerMinute) override { mTempos.push_back(inBeatsPerMinute); }
    void SetActive(int32_t inRackPos, bool inActive) override { mActive[inRackPos] = inActive; }
    void SetBypass(int32_t inRackPos, bool inBypass) override { mBypassed[inRackPos] = inBypass; }
    void ReserveCardDSPs(bool inReserve, int32_t inCard, int32_t inDSP) override
    {
        mReservations.push_back({inReserve ? 1 : 0, inCard, inDSP});
    }
    FX_EffectTypeID GetEffectTypeID(int32_t inRackPos) const override
    {
        auto found = mTypes.find(inRackPos);
        return found == mTypes.end() ? FX_EffectTypeID{} : found->second;
    }
    bool SetEffectTypeID(int32_t inRackPos, const FX_EffectTypeID& inID) override
    {
        mTypes[inRackPos] = inID;
        return true;
    }
    void ShowEffectEditor(int32_t inRackPos) override { mEditors.push_back(inRackPos); }

    bool mHeld = false;
    // The type of each rack position the rack was given one, and each editor it showed.
    std::map<int32_t, FX_EffectTypeID> mTypes;
    std::vector<int32_t> mEditors;
    // Each surface type and each tempo the rack was told, in order.
    std::vector<int32_t> mSurfaceTypes;
    std::vector<float> mTempos;
    // Reserve (1) or free (0), card, DSP.
    std::vector<std::array<int32_t, 3>> mReservations;
    // The user switch and the bypass the rack was told last, by rack position.
    std::map<int32_t, bool> mActive;
    std::map<int32_t, bool> mBypassed;
    // Each surface target the rack was told, in order.
    std::vector<std::pair<int32_t, bool>> mTargetEffects;
    bool mPlugInWindowShown = true;
    // The rack position whose plug-in the host's window shows; 0 none.
    int32_t mPlugInWindowSlot = 0;
    // The settings of the plug-in of each rack position that holds one.
    std::map<int32_t, std::unique_ptr<FX_EffectSetting>> mSettings;
    int mConsoleResets = 0;
    int mHolds = 0;
    int mReleases = 0;
    int32_t mFreeInputPorts = 0;
    int32_t mFreeOutputPorts = 0;
    // Rack position to the delay of its plug-in; absent: empty or bypassed.
    std::map<int32_t, int32_t> mActiveDelays;
    // Rack position to its routing; absent: an empty slot.
    std::map<int32_t, FX_RackSlotRouting> mRouting;
    // Rack position to whether it was last told a side-chain source feeds it.
    std::map<int32_t, bool> mSideChainSources;
};
