// An effect page observer: the data model's view of one page of controls (EQ, compressor, gate,
// main controls) of the plug-in in a chosen rack slot. It asks the plug-in host for the page's
// controls, keeps their names, properties and values, follows the host's value changes and sends
// new values; one listener hears of each change.
#pragma once

#include "IPC/IPC_MessageClasses.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include <array>
#include <cstdint>
#include <vector>

class FX_Rack;

class FX_IF_EffectPageObserverNotification
{
public:
    virtual ~FX_IF_EffectPageObserverNotification() = default;
    // The confirmed slot or page was set.
    virtual void PageChanged(int32_t inNthEffect, int32_t inPage, int32_t inNumberPages) = 0;
    virtual void ControlChanged(int32_t inNthControl, int32_t inValue, int32_t inValue2,
                                const Cmn_String& inShortText, const Cmn_String& inLongText) = 0;
    virtual void RequestSent() = 0;
    // An Observer Request reply was processed (also a refused one).
    virtual void PageUpdated() = 0;
};

class FX_IF_EffectPageObserver
{
public:
    virtual ~FX_IF_EffectPageObserver() = default;
    virtual FX_EffectPageSpec GetSpec() const = 0;
    // Slot 0 to 100 (0 none); page -1 is the page last asked for on the slot.
    virtual bool Observe(int32_t inNthEffect, int32_t inPage) = 0;
    // The confirmed slot, with its page and the number of pages of this kind.
    virtual int32_t GetObservedPage(int32_t& outPage, int32_t& outNumberPages) const = 0;
    virtual int32_t GetNumberPages(bool inConfirmed) const = 0;
    virtual bool SetControlValue(int32_t inNthControl, int32_t inValue) = 0;
    virtual bool OffsetControlValue(int32_t inNthControl, int32_t inOffset) = 0;
    virtual bool ResetControl(int32_t inNthControl) = 0;
    virtual bool GetControlInfo(int32_t inNthControl, Cmn_String& outName, bool& outDiscrete,
                                int32_t& outNumberSteps, bool& outFlag1, bool& outFlag2,
                                bool& outFlag3, int32_t& outInfo) const = 0;
    virtual bool GetControlValue(int32_t inNthControl, int32_t& outValue, int32_t& outValue2,
                                 Cmn_String& outShortText, Cmn_String& outLongText) const = 0;
    // The previous listener; none when this one was already set.
    virtual FX_IF_EffectPageObserverNotification*
    SetNotification(FX_IF_EffectPageObserverNotification* inListener) = 0;
};

class FX_EffectPageObserver : public FX_IF_EffectPageObserver
{
public:
    // One control of the page as the host reported it.
    struct Control
    {
        bool mValid = false;
        Cmn_String mName;
        bool mDiscrete = false;
        int32_t mNumberSteps = 0;
        bool mFlag1 = true;
        bool mFlag2 = true;
        bool mFlag3 = true;
        int32_t mInfo = 0;
        int32_t mValue = 0;
        int32_t mValue2 = 0;
        Cmn_String mShortText;
        Cmn_String mLongText;
    };

    // The rack is required; the index is the observer's place in the rack's list.
    FX_EffectPageObserver(const FX_EffectPageSpec& inSpec, int32_t inIndex, FX_Rack* inRack);

    FX_EffectPageSpec GetSpec() const override { return mSpec; }
    bool Observe(int32_t inNthEffect, int32_t inPage) override;
    int32_t GetObservedPage(int32_t& outPage, int32_t& outNumberPages) const override;
    int32_t GetNumberPages(bool inConfirmed) const override;
    bool SetControlValue(int32_t inNthControl, int32_t inValue) override;
    bool OffsetControlValue(int32_t inNthControl, int32_t inOffset) override;
    bool ResetControl(int32_t inNthControl) override;
    bool GetControlInfo(int32_t inNthControl, Cmn_String& outName, bool& outDiscrete,
                        int32_t& outNumberSteps, bool& outFlag1, bool& outFlag2, bool& outFlag3,
                        int32_t& outInfo) const override;
    bool GetControlValue(int32_t inNthControl, int32_t& outValue, int32_t& outValue2,
                         Cmn_String& outShortText, Cmn_String& outLongText) const override;
    FX_IF_EffectPageObserverNotification*
    SetNotification(FX_IF_EffectPageObserverNotification* inListener) override;

    // The host's messages for this observer, routed by the rack.
    void ReceiveObserverRequestReply(const IPC_MessageClass_PluginControl& inMessage);
    void ReceiveControlChange(const IPC_MessageClass_PluginControl& inMessage);

    // The slot whose page this observer asked for (0 none) and that page.
    int32_t GetTargetEffect() const { return mTargetEffect; }
    int32_t GetTargetPage() const { return mTargetPage; }

private:
    const Control* FindControl(int32_t inNthControl) const;
    void ResetControls();
    void SetConfirmed(int32_t inNthEffect, int32_t inPage);
    bool CanSend() const;
    bool SendControlChange(int32_t inNthControl, int32_t inValue, bool inAbsolute);

    FX_EffectPageSpec mSpec;
    int32_t mIndex;
    FX_Rack* mRack;
    std::vector<Control> mControls;
    int32_t mTargetEffect = 0;
    int32_t mTargetPage = 0;
    int32_t mTargetInstanceID = 0;
    std::array<int32_t, cMaxNumberRackEffects> mRememberedPages;
    int32_t mEffect = 0;
    int32_t mPage = 0;
    int32_t mInstanceID = 0;
    int32_t mNumberPages = 0;
    FX_IF_EffectPageObserverNotification* mNotification = nullptr;
};
