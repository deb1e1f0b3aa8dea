#include "Mixcore/Events/DM_EventWatchers.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/Events/DM_EventTasks.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include <algorithm>
#include <iterator>

namespace
{
template <class T> class DM_EventWatcher : public DM_OnlineValueChangedBehavior<T>
{
public:
    DM_EventWatcher(DM_Property<T>& inProperty, DM_EventHandlerManager& inManager)
        : DM_OnlineValueChangedBehavior<T>(inProperty), mManager(inManager)
    {
    }

protected:
    DM_EventHandlerManager& mManager;
};

// A mode: On while the value says so, Off otherwise.
template <class T> class DM_EventModeWatcher : public DM_EventWatcher<T>
{
public:
    using IsOn = bool (*)(const T&);
    DM_EventModeWatcher(DM_Property<T>& inProperty, DM_EventHandlerManager& inManager,
                        EEventTriggerEvent inOn, IsOn inIsOn)
        : DM_EventWatcher<T>(inProperty, inManager), mOn(inOn), mIsOn(inIsOn)
    {
    }
    void OnValueChanged(DM_Property<T>*, const T* inValue) override
    {
        // Every mode's Off event follows its On event.
        this->mManager.ReceiveModeTrigger(
            mIsOn(*inValue) ? mOn : static_cast<EEventTriggerEvent>(mOn + 1));
    }

private:
    EEventTriggerEvent mOn;
    IsOn mIsOn;
};

bool IsWatchedOn(const bool& inValue)
{
    return inValue;
}
bool IsPreviewOn(const EPreviewMode& inValue)
{
    return inValue != ePreviewMode_Off;
}
bool IsSoloInPlace(const ESoloOperationType& inValue)
{
    return inValue == eSoloOperationType_SoloInPlace;
}

class EventPreviewValueChangedBehavior : public DM_EventModeWatcher<EPreviewMode>
{
public:
    EventPreviewValueChangedBehavior(DM_SharedConsole& inConsole, DM_EventHandlerManager& inManager)
        : DM_EventModeWatcher(inConsole.mPreviewMode, inManager, eEventTriggerEvent_PreviewOn,
                              IsPreviewOn)
    {
    }
};

class EventSoloOperationValueChangedBehavior : public DM_EventModeWatcher<ESoloOperationType>
{
public:
    EventSoloOperationValueChangedBehavior(DM_SharedConsole& inConsole,
                                           DM_EventHandlerManager& inManager)
        : DM_EventModeWatcher(inConsole.mSoloOperationType, inManager,
                              eEventTriggerEvent_SoloInPlaceOn, IsSoloInPlace)
    {
    }
};

// The bool modes: edit, propagate, talkback, either flip-to-faders row, config, variable groups
// and the user switch.
class EventBoolModeValueChangedBehavior : public DM_EventModeWatcher<bool>
{
public:
    EventBoolModeValueChangedBehavior(DM_Property<bool>& inProperty,
                                      DM_EventHandlerManager& inManager, EEventTriggerEvent inOn)
        : DM_EventModeWatcher(inProperty, inManager, inOn, IsWatchedOn)
    {
    }
};

// The plug-in racks are ready when their state becomes 0 and no longer when it leaves 0.
class EventRackActiveStateValueChangedBehavior
    : public DM_CachedOnlineValueChangedBehavior<EFX_RackState>
{
public:
    EventRackActiveStateValueChangedBehavior(DM_SharedConsole& inConsole,
                                             DM_EventHandlerManager& inManager)
        : DM_CachedOnlineValueChangedBehavior(inConsole.mRackState), mManager(inManager)
    {
    }

protected:
    void OnValueChanged(DM_Property<EFX_RackState>*, const EFX_RackState& inValue,
                        const EFX_RackState& inPrevious) override
    {
        if (inValue == 0 && inPrevious != 0)
            mManager.ReceiveModeTrigger(eEventTriggerEvent_RackOn);
        else if (inValue != 0 && inPrevious == 0)
            mManager.ReceiveModeTrigger(eEventTriggerEvent_RackOff);
    }

private:
    DM_EventHandlerManager& mManager;
};

// Function switch, GPI input or footswitch inIndex (0-based): pressed (closed) while true.
class EventSwitchValueChangedBehavior : public DM_EventWatcher<bool>
{
public:
    EventSwitchValueChangedBehavior(DM_Property<bool>& inProperty,
                                    DM_EventHandlerManager& inManager, EEventTriggerType inType,
                                    int32_t inIndex)
        : DM_EventWatcher(inProperty, inManager), mType(inType), mIndex(inIndex)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
    {
        const bool on = *inValue;
        switch (mType)
        {
        case eEventTriggerType_FunctionBtn:
            return mManager.ReceiveFunctionButtonTrigger(
                mIndex, on ? eEventTriggerEvent_FunctionBtnPressed
                           : eEventTriggerEvent_FunctionBtnReleased);
        case eEventTriggerType_GPI:
            return mManager.ReceiveGPITrigger(mIndex, on ? eEventTriggerEvent_GPIClose
                                                         : eEventTriggerEvent_GPIOpen);
        default:
            return mManager.ReceiveFootswitchTrigger(mIndex,
                                                     on ? eEventTriggerEvent_FootswitchPressed
                                                        : eEventTriggerEvent_FootswitchReleased);
        }
    }

private:
    EEventTriggerType mType;
    int32_t mIndex;
};

class EventMuteChannelValueChangedBehavior : public DM_EventWatcher<bool>
{
public:
    EventMuteChannelValueChangedBehavior(DM_Strip& inStrip, DM_EventHandlerManager& inManager)
        : DM_EventWatcher(inStrip.mIsMuted, inManager), mStrip(inStrip.GetStripType())
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
    {
        mManager.ReceiveMuteTrigger(mStrip, *inValue ? eEventTriggerEvent_MuteOn
                                                     : eEventTriggerEvent_MuteOff);
    }

private:
    DM_StripType mStrip;
};

// A solo changes many strips at once: its triggers are always handled after the change.
class EventSoloAFLValueChangedBehavior : public DM_EventWatcher<bool>
{
public:
    EventSoloAFLValueChangedBehavior(DM_Strip& inStrip, DM_EventHandlerManager& inManager)
        : DM_EventWatcher(inStrip.mIsSoloed, inManager), mStrip(inStrip.GetStripType())
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
    {
        const DM_StripType strip = mStrip;
        const EEventTriggerEvent event =
            *inValue ? eEventTriggerEvent_SoloOn : eEventTriggerEvent_SoloOff;
        DM_QueueTriggerTask(0, [strip, event](DM_EventHandlerManager& ioManager)
                            { ioManager.ReceiveSoloTrigger(strip, event); });
    }

private:
    DM_StripType mStrip;
};

// Every fader level the gain crossed: Fader Up for the levels it left below, Fader Down for those
// it fell to or below.
class EventGainValueChangedBehavior : public DM_CachedOnlineValueChangedBehavior<int32_t>
{
public:
    EventGainValueChangedBehavior(DM_Strip& inStrip, DM_EventHandlerManager& inManager)
        : DM_CachedOnlineValueChangedBehavior(inStrip.mFader), mManager(inManager),
          mStrip(inStrip.GetStripType())
    {
    }

protected:
    void OnValueChanged(DM_Property<int32_t>*, const int32_t& inValue,
                        const int32_t& inPrevious) override
    {
        // Most moves cross no level: they cost a lookup, and no copy.
        if (!mManager.HasFaderLevelIn(mStrip, std::min(inValue, inPrevious),
                                      std::max(inValue, inPrevious)))
            return;
        // A copy: a crossing's events may change the registrations.
        for (const DM_FaderRegistration& entry : mManager.GetFaderRegistrations(mStrip))
            if (inPrevious <= entry.mLevel && entry.mLevel < inValue)
                mManager.ReceiveFaderTrigger(mStrip, entry.mLevel, eEventTriggerEvent_FaderUp);
            else if (inValue <= entry.mLevel && entry.mLevel < inPrevious)
                mManager.ReceiveFaderTrigger(mStrip, entry.mLevel, eEventTriggerEvent_FaderDown);
    }

private:
    DM_EventHandlerManager& mManager;
    DM_StripType mStrip;
};

DM_Strip* WatchedStripOfKey(DM_SharedConsole& inConsole, int32_t inKey)
{
    DM_StripType strip;
    strip.mValue = static_cast<uint16_t>(inKey);
    return strip.IsValid() && !strip.IsNone() ? inConsole.GetStrip(strip) : nullptr;
}

template <class TArray> DM_Property<bool>* WatchedSwitchOf(TArray& inSwitches, int32_t inIndex)
{
    const int32_t count = static_cast<int32_t>(std::size(inSwitches));
    return inIndex >= 0 && inIndex < count ? &inSwitches[inIndex] : nullptr;
}

// The one property of every kind but the strips' and Flip to Faders.
DM_PropertyBase* WatchedModeProperty(DM_SharedConsole& inConsole, EEventTriggerType inType)
{
    switch (inType)
    {
    case eEventTriggerType_PreviewMode:
        return &inConsole.mPreviewMode;
    case eEventTriggerType_EditMode:
        return &inConsole.mSnapshotEditModeActive;
    case eEventTriggerType_PropagateMode:
        return &inConsole.mPropagateModeActive;
    case eEventTriggerType_Talkback:
        return &DM_TalkbackSwitch(inConsole);
    case eEventTriggerType_ConfigMode:
        return &DM_ConfigModeSwitch(inConsole);
    case eEventTriggerType_SoloInPlace:
        return &inConsole.mSoloOperationType;
    case eEventTriggerType_PluginsReady:
        return &inConsole.mRackState;
    case eEventTriggerType_VariableGroupsMode:
        return &inConsole.mVariableGroupsEnabled;
    case eEventTriggerType_UserButton:
        return &inConsole.mSwitchState;
    default:
        return nullptr;
    }
}

std::unique_ptr<DM_ValueChangedBehaviorBase> MakeModeWatcher(DM_EventHandlerManager& inManager,
                                                             DM_SharedConsole& inConsole,
                                                             EEventTriggerType inType)
{
    auto boolMode = [&](DM_Property<bool>& inProperty, EEventTriggerEvent inOn)
    {
        return std::make_unique<EventBoolModeValueChangedBehavior>(inProperty, inManager, inOn);
    };
    switch (inType)
    {
    case eEventTriggerType_PreviewMode:
        return std::make_unique<EventPreviewValueChangedBehavior>(inConsole, inManager);
    case eEventTriggerType_EditMode:
        return boolMode(inConsole.mSnapshotEditModeActive, eEventTriggerEvent_EditModeOn);
    case eEventTriggerType_PropagateMode:
        return boolMode(inConsole.mPropagateModeActive, eEventTriggerEvent_PropagateModeOn);
    case eEventTriggerType_Talkback:
        return boolMode(DM_TalkbackSwitch(inConsole), eEventTriggerEvent_TalkbackOn);
    case eEventTriggerType_ConfigMode:
        return boolMode(DM_ConfigModeSwitch(inConsole), eEventTriggerEvent_ConfigModeOn);
    case eEventTriggerType_SoloInPlace:
        return std::make_unique<EventSoloOperationValueChangedBehavior>(inConsole, inManager);
    case eEventTriggerType_PluginsReady:
        return std::make_unique<EventRackActiveStateValueChangedBehavior>(inConsole, inManager);
    case eEventTriggerType_VariableGroupsMode:
        return boolMode(inConsole.mVariableGroupsEnabled, eEventTriggerEvent_VariableGroupsModeOn);
    case eEventTriggerType_UserButton:
        return boolMode(inConsole.mSwitchState, eEventTriggerEvent_UserButtonPressed);
    default:
        return nullptr;
    }
}
} // namespace

std::vector<DM_StripType> DM_SoloTriggerStrips(const DM_SharedConsole& inConsole,
                                               int32_t inSoloType)
{
    static const std::vector<EStripType> kKinds[] = {
        {eStripType_Input_MicLine, eStripType_Input_FXReturn, eStripType_Output_Aux,
         eStripType_Output_Group, eStripType_Output_Matrix, eStripType_Output_ZK,
         eStripType_Output_LCR, eStripType_VCA},
        {eStripType_Input_MicLine, eStripType_Input_FXReturn},
        {eStripType_Output_Aux, eStripType_Output_Group, eStripType_Output_Matrix,
         eStripType_Output_ZK, eStripType_Output_LCR},
        {eStripType_VCA}};
    std::vector<DM_StripType> strips;
    if (inSoloType < 1 || inSoloType > 4)
        return strips;
    for (EStripType kind : kKinds[inSoloType - 1])
        for (int32_t index = 0; index < inConsole.GetNumberStrips(kind); ++index)
            strips.emplace_back(kind, index);
    return strips;
}

std::vector<uint32_t> DM_EventWatchedProperties(DM_SharedConsole& inConsole,
                                                EEventTriggerType inType, int32_t inKey)
{
    DM_PropertyBase* property = nullptr;
    switch (inType)
    {
    case eEventTriggerType_FaderAbove:
    case eEventTriggerType_FaderBelow:
        if (DM_Strip* strip = WatchedStripOfKey(inConsole, inKey))
            property = &strip->mFader;
        break;
    case eEventTriggerType_MuteChannel:
        if (DM_Strip* strip = WatchedStripOfKey(inConsole, inKey))
            property = &strip->mIsMuted;
        break;
    case eEventTriggerType_SoloAFL:
        if (DM_Strip* strip = WatchedStripOfKey(inConsole, inKey))
            property = &strip->mIsSoloed;
        break;
    case eEventTriggerType_FunctionBtn:
        property = WatchedSwitchOf(inConsole.mGPIMore, inKey);
        break;
    case eEventTriggerType_GPI:
        property = WatchedSwitchOf(inConsole.mGPIInputs, inKey);
        break;
    case eEventTriggerType_Footswitch:
        property = WatchedSwitchOf(inConsole.mFootSwitches, inKey);
        break;
    case eEventTriggerType_FlipToFaders:
        return {DM_FlipToFaders(inConsole, true).GetPropertyID(),
                DM_FlipToFaders(inConsole, false).GetPropertyID()};
    default:
        property = WatchedModeProperty(inConsole, inType);
    }
    if (property == nullptr)
        return {};
    return {property->GetPropertyID()};
}

std::vector<DM_EventWatch> DM_MakeEventWatchers(DM_EventHandlerManager& inManager,
                                                DM_SharedConsole& inConsole,
                                                EEventTriggerType inType, int32_t inKey)
{
    std::vector<DM_EventWatch> watches;
    auto add =
        [&](DM_PropertyBase& inProperty, std::unique_ptr<DM_ValueChangedBehaviorBase> inWatcher)
    {
        watches.push_back({inProperty.GetPropertyID(), std::move(inWatcher)});
    };
    auto addSwitch = [&](DM_Property<bool>* inSwitch)
    {
        if (inSwitch != nullptr)
            add(*inSwitch, std::make_unique<EventSwitchValueChangedBehavior>(*inSwitch, inManager,
                                                                             inType, inKey));
    };
    switch (inType)
    {
    case eEventTriggerType_FaderAbove:
    case eEventTriggerType_FaderBelow:
        if (DM_Strip* strip = WatchedStripOfKey(inConsole, inKey))
            add(strip->mFader, std::make_unique<EventGainValueChangedBehavior>(*strip, inManager));
        break;
    case eEventTriggerType_MuteChannel:
        if (DM_Strip* strip = WatchedStripOfKey(inConsole, inKey))
            add(strip->mIsMuted,
                std::make_unique<EventMuteChannelValueChangedBehavior>(*strip, inManager));
        break;
    case eEventTriggerType_SoloAFL:
        if (DM_Strip* strip = WatchedStripOfKey(inConsole, inKey))
            add(strip->mIsSoloed,
                std::make_unique<EventSoloAFLValueChangedBehavior>(*strip, inManager));
        break;
    case eEventTriggerType_FunctionBtn:
        addSwitch(WatchedSwitchOf(inConsole.mGPIMore, inKey));
        break;
    case eEventTriggerType_GPI:
        addSwitch(WatchedSwitchOf(inConsole.mGPIInputs, inKey));
        break;
    case eEventTriggerType_Footswitch:
        addSwitch(WatchedSwitchOf(inConsole.mFootSwitches, inKey));
        break;
    case eEventTriggerType_FlipToFaders:
        for (bool top : {true, false})
        {
            DM_Property<bool>& row = DM_FlipToFaders(inConsole, top);
            add(row, std::make_unique<EventBoolModeValueChangedBehavior>(
                         row, inManager, eEventTriggerEvent_FlipToFadersOn));
        }
        break;
    default:
        if (DM_PropertyBase* property = WatchedModeProperty(inConsole, inType))
            add(*property, MakeModeWatcher(inManager, inConsole, inType));
    }
    return watches;
}
