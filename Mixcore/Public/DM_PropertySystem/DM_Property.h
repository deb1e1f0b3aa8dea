// The typed property: one console setting of value type T. The value and its online copy (the live
// value while a snapshot preview is edited) are stored inside the property, so other processes read
// them in place in the shared console block. SetValue is the road of every change: it picks the
// copy that the preview mode selects, drops a change that changes nothing, runs the two behaviour
// chains, publishes the change to the clients, counts it for the auto-saver and calls the change
// callback.
#pragma once

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// What the property system asks of the console object: the number of stored snapshots, which
// bounds the steps of a snapshot-target property.
class DM_IF_SharedConsole
{
public:
    virtual int32_t GetNumberSnapshots() const = 0;
    // Whether the console previews: the online copies hold the live values meanwhile. A client's
    // console answers from its preview-mode property; the data model's mode is the process's.
    virtual bool IsInPreviewMode() const
    {
        return DM_PropertyBase::GetPreviewMode() != ePreviewMode_Off;
    }
    // The console object of this process; null until it is built.
    static DM_IF_SharedConsole* sConsole;

protected:
    ~DM_IF_SharedConsole() = default;
};

template <class T> class DM_Property : public DM_PropertyBase
{
public:
    using ValueType = T;

    // Compiled once per value type with the type list below: the console object and the strips
    // hold thousands of properties, and call these rather than repeat their code.
    DM_Property();
    ~DM_Property() override;
    // Only the number types that the console starts at a fixed value have this form; it writes the
    // value, not the online copy.
    explicit DM_Property(const T& inInitialValue) requires(std::is_same_v<T, bool> ||
                                                           std::is_same_v<T, int32_t>)
    {
        SetObserved(false);
        mValue = inInitialValue;
    }

    // The current value: the online copy when previewable and the preview mode is 1. A client's
    // copy of the console reads the value in the data model's image (LocateClientValue).
    T GetValue() const { return GetConstRef(); }
    const T& GetConstRef() const
    {
        if (sValueImageOffset == 0)
            return UsesOnlineCopy() ? mOnlineValue : mValue;
        // A member of the client's copy: its value where the data model keeps it, or its own when
        // carried in messages (LocateClientValue's rule, without its call).
        if (IsInValueImageCopy())
            return IsSentInline() ? mValue
                                  : *reinterpret_cast<const T*>(
                                        reinterpret_cast<const char*>(&mValue) + sValueImageOffset);
        return *static_cast<const T*>(LocateClientValue(&mValue, &mOnlineValue, false));
    }
    // The value itself, never the online copy: what a preview shows, and outside a preview the
    // live value too.
    T GetStoredValue() const
    {
        if (sValueImageOffset != 0)
            return *static_cast<const T*>(LocateClientValue(&mValue, &mValue, false));
        return mValue;
    }
    // The live value: the online copy when previewable and a preview is on.
    T GetOnlineValue() const { return GetOnlineConstRef(); }
    const T& GetOnlineConstRef() const
    {
        if (sValueImageOffset != 0)
            return *static_cast<const T*>(LocateClientValue(&mValue, &mOnlineValue, true));
        return IsPreviewable() && GetPreviewMode() != ePreviewMode_Off ? mOnlineValue : mValue;
    }

    // A 32-bit value kept in tenths, as a float; and a float requested in tenths, truncated
    // towards zero and held inside the 32-bit range (not a number requests 0).
    // Templates, so that an explicit instantiation of another T leaves them out (clang 14
    // instantiates constrained members of an explicitly instantiated class).
    template <class U = T> float GetTenthsAsFloat() const requires std::is_same_v<U, int32_t>
    {
        return static_cast<float>(GetValue()) / 10.0f;
    }
    template <class U = T>
    bool RequestFloatAsTenths(float inValue) requires std::is_same_v<U, int32_t>
    {
        const double tenths = static_cast<double>(inValue) * 10.0;
        if (!(tenths == tenths))
            return RequestSetValue(0);
        if (tenths >= 2147483647.0)
            return RequestSetValue(2147483647);
        if (tenths <= -2147483648.0)
            return RequestSetValue(-2147483647 - 1);
        return RequestSetValue(static_cast<int32_t>(tenths));
    }

    // Behaviours, owned by the property from now on. A behaviour already in the chain stays where
    // it is.
    void AddValueChangedBehavior(DM_ValueChangedBehavior<T>* inBehavior)
    {
        SetObserved(true);
        mValueChanged.Append(inBehavior);
    }
    // The same; with inMarkChanged the property also goes on the changed list, so that the
    // behaviour sees the value once when a client is in step with the data model.
    void AddValueChangedBehavior(DM_ValueChangedBehavior<T>* inBehavior, bool inMarkChanged)
    {
        SetObserved(true);
        mValueChanged.Append(inBehavior);
        if (inMarkChanged)
            MarkChanged();
    }
    // The online chain follows the live value (the mix-engine link informs the DSPs from there).
    void AddOnlineValueChangedBehavior(DM_ValueChangedBehavior<T>* inBehavior)
    {
        SetObserved(true);
        mOnlineValueChanged.Append(inBehavior);
    }
    // A behaviour that lives only while its owner needs the property goes first in the online
    // chain and leaves it again; the property never deletes it while it is in the chain only
    // through these two. The property stays observed once it has been.
    void PrependOnlineValueChangedBehavior(DM_ValueChangedBehavior<T>* inBehavior)
    {
        SetObserved(true);
        mOnlineValueChanged.Prepend(inBehavior);
    }
    void RemoveOnlineValueChangedBehavior(DM_ValueChangedBehavior<T>* inBehavior)
    {
        mOnlineValueChanged.Remove(inBehavior);
    }
    // Replaces (and destroys) the set-value behaviour; null removes it.
    void SetSetValueBehavior(DM_SetValueBehavior<T>* inBehavior) { mSetValue.Reset(inBehavior); }
    DM_SetValueBehavior<T>* GetSetValueBehavior() const { return mSetValue.mBehavior; }

    // A client's request for a new value, sent as it lies in memory. Always false: nothing changes
    // in the client before the data model's notification brings the new value.
    bool RequestValue(const T& inValue) const
    {
        RequestRawValue(&inValue, sizeof(T));
        return false;
    }

    // A value that only the client keeps (its sync flag, its key states) stored in its own copy:
    // no behaviour runs, nothing is sent.
    const T& AssignValue(const T& inValue)
    {
        mValue = inValue;
        return inValue;
    }

    // Requests: the new value goes through the set-value behaviour when there is one. The kinds a
    // value type does not offer report a failed verification and change nothing. In a client's
    // copy of the console, which only reads the data model's values, the value goes to the data
    // model as a value request instead.
    bool RequestSetValue(const T& inValue)
    {
        if (sValueImageOffset != 0 && IsInValueImageCopy())
            return RequestValue(inValue);
        if (mSetValue.mBehavior != nullptr)
            return mSetValue.mBehavior->SetRequestedValue(this, &inValue);
        return SetValue(inValue);
    }
    bool RequestAdd(const T& inArgument);
    bool RequestMultiply(const T& inArgument);
    bool RequestAnd(const T& inArgument);
    bool RequestOr(const T& inArgument);
    bool RequestXor(const T& inArgument);
    bool RequestInvert() override;

    void NotifyBehaviors() override;
    void DeliverMessage(const Cmn_String& inText) override;
    void RevertToOnlineValue() override;
    void CopyValueToOnline() override
    {
        if (IsPreviewable())
            mOnlineValue = mValue;
    }
    bool RequestSetRaw(const void* inValue) override { return RequestSetValue(ReadRaw(inValue)); }
    bool RequestAddRaw(const void* inValue) override { return RequestAdd(ReadRaw(inValue)); }
    bool RequestMultiplyRaw(const void* inValue) override
    {
        return RequestMultiply(ReadRaw(inValue));
    }
    bool RequestAndRaw(const void* inValue) override { return RequestAnd(ReadRaw(inValue)); }
    bool RequestOrRaw(const void* inValue) override { return RequestOr(ReadRaw(inValue)); }
    bool RequestXorRaw(const void* inValue) override { return RequestXor(ReadRaw(inValue)); }
    void SendValue(uint32_t inClientMask, uint8_t inKind) override;
    void SetFromRaw(const void* inData, int32_t inSize, bool inOnline, bool inNotify) override;
    uint32_t GetValueSize() const override { return sizeof(T); }
    void ListBehaviors(DM_BehaviorList& outList) const override
    {
        const DM_SetValueBehavior<T>* setValue = mSetValue.mBehavior;
        outList.mSetValue = setValue;
        outList.mSetValueType = setValue != nullptr ? &typeid(*setValue) : nullptr;
        outList.mChain.clear();
        for (const DM_ValueChangedBehavior<T>* node = mValueChanged.mHead; node != nullptr;
             node = node->Next())
            outList.mChain.push_back(&typeid(*node));
    }

    // Stores and publishes a new value; false when nothing changed.
    virtual bool SetValue(const T& inValue);
    // Stores the value only: no comparison, no behaviour, no publishing, no flag.
    virtual void SetStoredValue(const T& inValue) { mValue = inValue; }

private:
    bool UsesOnlineCopy() const
    {
        return IsPreviewable() && GetPreviewMode() == ePreviewMode_Online;
    }
    // Hands a value that a request derived from the current one on as RequestSetValue does.
    bool RequestDerived(const T& inValue) { return RequestSetValue(inValue); }
    // The bytes come from outside (a client's request, a notification, a file): a bool is any
    // non-zero byte, and a structure that has a range of its own (bool members, counts) is
    // brought into it before it is read.
    static T ReadRaw(const void* inValue)
    {
        if constexpr (std::is_same_v<T, bool>)
            return *static_cast<const unsigned char*>(inValue) != 0;
        else
        {
            T value;
            std::memcpy(static_cast<void*>(&value), inValue, sizeof(T));
            if constexpr (requires { value.KeepInRange(); })
                value.KeepInRange();
            return value;
        }
    }

    // A chain of value-changed behaviours, owned through its first node.
    struct Chain
    {
        DM_ValueChangedBehavior<T>* mHead = nullptr;

        Chain() = default;
        Chain(const Chain&) = delete;
        Chain& operator=(const Chain&) = delete;
        ~Chain()
        {
            if (mHead != nullptr)
                mHead->Destroy();
        }
        void Append(DM_ValueChangedBehavior<T>* inBehavior)
        {
            if (mHead == nullptr)
            {
                mHead = inBehavior;
                inBehavior->mNext = nullptr;
                return;
            }
            DM_ValueChangedBehavior<T>* node = mHead;
            for (;;)
            {
                if (node == inBehavior)
                    return;
                if (node->mNext == nullptr)
                    break;
                node = node->Next();
            }
            node->mNext = inBehavior;
            inBehavior->mNext = nullptr;
        }
        // A behaviour the chain holds already stays where it is, as in Append: relinking it at the
        // head would close the chain into a loop.
        void Prepend(DM_ValueChangedBehavior<T>* inBehavior)
        {
            for (DM_ValueChangedBehaviorBase* node = mHead; node != nullptr; node = node->mNext)
                if (node == inBehavior)
                    return;
            inBehavior->mNext = mHead;
            mHead = inBehavior;
        }
        // Unlinks the behaviour without deleting it, nor what followed it.
        void Remove(DM_ValueChangedBehavior<T>* inBehavior)
        {
            if (mHead == inBehavior)
                mHead = inBehavior->Next();
            else
                for (DM_ValueChangedBehaviorBase* node = mHead; node != nullptr; node = node->mNext)
                    if (node->mNext == inBehavior)
                    {
                        node->mNext = inBehavior->mNext;
                        break;
                    }
                    else if (node->mNext == nullptr)
                        return;
            inBehavior->mNext = nullptr;
        }
        // The next link is read after each call, so a behaviour appended meanwhile runs too.
        void Run(DM_Property* inProperty, const T* inValue) const
        {
            for (DM_ValueChangedBehavior<T>* node = mHead; node != nullptr; node = node->Next())
                node->OnValueChanged(inProperty, inValue);
        }
    };

    struct SetValueHolder
    {
        DM_SetValueBehavior<T>* mBehavior = nullptr;

        SetValueHolder() = default;
        SetValueHolder(const SetValueHolder&) = delete;
        SetValueHolder& operator=(const SetValueHolder&) = delete;
        ~SetValueHolder() { Reset(nullptr); }
        void Reset(DM_SetValueBehavior<T>* inBehavior)
        {
            if (mBehavior != nullptr && mBehavior != inBehavior)
                mBehavior->Destroy();
            mBehavior = inBehavior;
        }
    };

    // Destroyed in reverse: the set-value behaviour, the online chain, then the value chain.
    Chain mValueChanged;
    Chain mOnlineValueChanged;
    SetValueHolder mSetValue;
    // Value-initialised: numbers start at zero, structures at their own default.
    T mValue{};
    T mOnlineValue{};
};

// A behaviour at the head of a property's online chain for as long as it lives: its owner, not the
// property, deletes it, and must do so before the property goes.
template <class T> class DM_OnlineValueChangedBehavior : public DM_ValueChangedBehavior<T>
{
public:
    explicit DM_OnlineValueChangedBehavior(DM_Property<T>& inProperty) : mProperty(inProperty)
    {
        inProperty.PrependOnlineValueChangedBehavior(this);
    }
    ~DM_OnlineValueChangedBehavior() override { mProperty.RemoveOnlineValueChangedBehavior(this); }

    DM_Property<T>& GetProperty() const { return mProperty; }

private:
    DM_Property<T>& mProperty;
};

// The same, seeing each change beside the value before it.
template <class T>
class DM_CachedOnlineValueChangedBehavior : public DM_OnlineValueChangedBehavior<T>
{
public:
    explicit DM_CachedOnlineValueChangedBehavior(DM_Property<T>& inProperty)
        : DM_OnlineValueChangedBehavior<T>(inProperty), mPrevious(inProperty.GetValue())
    {
    }
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) final
    {
        const T previous = mPrevious;
        mPrevious = *inValue;
        OnValueChanged(inProperty, *inValue, previous);
    }

protected:
    virtual void OnValueChanged(DM_Property<T>* inProperty, const T& inValue,
                                const T& inPrevious) = 0;

private:
    T mPrevious;
};

// Takes a requested value inside [minimum, maximum] as it is and sets any other to the fallback
// value (not to the nearer bound).
template <class T> class DM_SetRangeBehavior : public DM_SetValueBehavior<T>
{
public:
    DM_SetRangeBehavior(T inMinimum, T inMaximum, T inFallback)
        : mMinimum(inMinimum), mMaximum(inMaximum), mFallback(inFallback)
    {
    }
    bool SetRequestedValue(DM_Property<T>* inProperty, const T* inValue) override
    {
        bool inRange = *inValue >= mMinimum && *inValue <= mMaximum;
        return inProperty->SetValue(inRange ? *inValue : mFallback);
    }

private:
    T mMinimum;
    T mMaximum;
    T mFallback;
};

namespace DM_PropertyKinds
{
template <class T> inline constexpr bool kIsBool = std::is_same_v<T, bool>;
template <class T> inline constexpr bool kIsLong = std::is_same_v<T, int32_t>;
template <class T>
inline constexpr bool kIsBitMask = std::is_same_v<T, Cmn_SimpleBitMask<8, unsigned char>>;
template <class T> inline constexpr bool kIsSnapshotTarget = std::is_same_v<T, DM_SnapshotTarget>;

// 32-bit arithmetic that wraps instead of overflowing.
inline int32_t WrapAdd(int32_t inA, int32_t inB)
{
    return static_cast<int32_t>(static_cast<uint32_t>(inA) + static_cast<uint32_t>(inB));
}
inline int32_t WrapMultiply(int32_t inA, int32_t inB)
{
    return static_cast<int32_t>(static_cast<uint32_t>(inA) * static_cast<uint32_t>(inB));
}

// Snapshot steps; false when the step has no target.
bool ClampedSnapshotStep(int32_t inCurrent, int32_t inStep, int32_t& outTarget);
bool WrappingSnapshotStep(int32_t inCurrent, int32_t inStep, int32_t& outTarget);
} // namespace DM_PropertyKinds

template <class T> bool DM_Property<T>::RequestAdd(const T& inArgument)
{
    using namespace DM_PropertyKinds;
    if constexpr (kIsLong<T>)
        return RequestDerived(WrapAdd(GetValue(), inArgument));
    else if constexpr (kIsSnapshotTarget<T>)
    {
        int32_t target = 0;
        if (!ClampedSnapshotStep(GetValue().mValue, inArgument.mValue, target))
            return false;
        return RequestDerived(T{target});
    }
    else
        return Cmn_VERIFY(false);
}

template <class T> bool DM_Property<T>::RequestMultiply(const T& inArgument)
{
    using namespace DM_PropertyKinds;
    if constexpr (kIsLong<T>)
        return RequestDerived(WrapMultiply(GetValue(), inArgument));
    else if constexpr (kIsSnapshotTarget<T>)
    {
        int32_t target = 0;
        if (!WrappingSnapshotStep(GetValue().mValue, inArgument.mValue, target))
            return false;
        return RequestDerived(T{target});
    }
    else
        return Cmn_VERIFY(false);
}

template <class T> bool DM_Property<T>::RequestAnd(const T& inArgument)
{
    using namespace DM_PropertyKinds;
    if constexpr (kIsBool<T>)
        return RequestDerived(inArgument && GetValue());
    else if constexpr (kIsLong<T> || kIsBitMask<T>)
        return RequestDerived(GetValue() & inArgument);
    else
        return Cmn_VERIFY(false);
}

template <class T> bool DM_Property<T>::RequestOr(const T& inArgument)
{
    using namespace DM_PropertyKinds;
    if constexpr (kIsBool<T>)
        return RequestDerived(inArgument || GetValue());
    else if constexpr (kIsLong<T> || kIsBitMask<T>)
        return RequestDerived(GetValue() | inArgument);
    else
        return Cmn_VERIFY(false);
}

template <class T> bool DM_Property<T>::RequestXor(const T& inArgument)
{
    using namespace DM_PropertyKinds;
    if constexpr (kIsBool<T>)
        return RequestDerived(inArgument != GetValue());
    else if constexpr (kIsLong<T>)
        return RequestDerived(GetValue() ^ inArgument);
    else
        return Cmn_VERIFY(false);
}

template <class T> bool DM_Property<T>::RequestInvert()
{
    using namespace DM_PropertyKinds;
    if constexpr (kIsBool<T>)
        return RequestDerived(!GetValue());
    else if constexpr (kIsLong<T>)
        return RequestDerived(WrapMultiply(GetValue(), -1));
    else
        return Cmn_VERIFY(false);
}

template <class T> bool DM_Property<T>::SetValue(const T& inValue)
{
    const uint32_t flags = mIDAndFlags;
    const bool previewable = (flags & cFlagPreviewable) != 0;
    const bool alwaysPublish = (flags & cFlagAlwaysPublish) != 0;

    if (previewable && GetPreviewMode() == ePreviewMode_Online)
    {
        if (mOnlineValue == inValue && !alwaysPublish)
            return false;
        mOnlineValue = inValue;
        mOnlineValueChanged.Run(this, &inValue);
        PublishChange(&inValue, sizeof(T), kValueMsgKind_OnlineChange);
        CountChange();
        CallChangeCallback();
        return true;
    }

    if (previewable)
        SetWrittenOffline();
    if (mValue == inValue && !alwaysPublish)
        return false;
    mValue = inValue;
    mValueChanged.Run(this, &inValue);
    // A behaviour may have changed the mode.
    if (!(previewable && GetPreviewMode() == ePreviewMode_Preview))
        mOnlineValueChanged.Run(this, &inValue);
    PublishChange(&inValue, sizeof(T), kValueMsgKind_Change);
    CountChange();
    if (previewable)
        CallChangeCallback();
    return true;
}

template <class T> void DM_Property<T>::NotifyBehaviors()
{
    // A client runs the value chain on the value where it reads it; the online chain is the data
    // model's.
    if (sValueImageOffset != 0 && IsInValueImageCopy())
    {
        mValueChanged.Run(this, &GetConstRef());
        return;
    }
    if (UsesOnlineCopy())
    {
        mOnlineValueChanged.Run(this, &mOnlineValue);
        return;
    }
    mValueChanged.Run(this, &mValue);
    if (!(IsPreviewable() && GetPreviewMode() == ePreviewMode_Preview))
        mOnlineValueChanged.Run(this, &GetConstRef());
}

template <class T>
void DM_Property<T>::SetFromRaw(const void* inData, int32_t inByteCount, bool inOnline,
                                bool inNotify)
{
    // Named for the report's text; a negative count never matches.
    const size_t inSize = static_cast<size_t>(static_cast<uint32_t>(inByteCount));
    if (!Cmn_VERIFY(inSize == sizeof(T)))
        return;
    // The console is asked only about a previewable property's online value.
    const bool online = inOnline && IsPreviewable() && DM_IF_SharedConsole::sConsole != nullptr &&
                        DM_IF_SharedConsole::sConsole->IsInPreviewMode();
    T& destination = online ? mOnlineValue : mValue;
    // Through the value type's own copy: a name keeps nothing of the bytes after its terminator.
    destination = ReadRaw(inData);
    if (inNotify)
        mValueChanged.Run(this, &destination);
}

template <class T> void DM_Property<T>::DeliverMessage(const Cmn_String& inText)
{
    if (mSetValue.mBehavior != nullptr && mSetValue.mBehavior->OnText(inText))
        return;
    for (DM_ValueChangedBehavior<T>* node = mValueChanged.mHead; node != nullptr;
         node = node->Next())
        node->OnText(inText);
}

template <class T> void DM_Property<T>::RevertToOnlineValue()
{
    if (!IsPreviewable() || mOnlineValue == mValue || gMsgSender == nullptr)
        return;
    mValue = mOnlineValue;
    mValueChanged.Run(this, &GetConstRef());
    NotifyClients();
}

template <class T> void DM_Property<T>::SendValue(uint32_t inClientMask, uint8_t inKind)
{
    if (gMsgSender == nullptr)
        return;
    const uint32_t id = GetPropertyID();
    const uint32_t kind = inKind;
    if (UsesOnlineCopy())
        gMsgSender->SendWithHeader(((kind | kValueMsgKind_OnlineValue) << 30) | id, &mOnlineValue,
                                   sizeof(T), inClientMask);
    gMsgSender->SendWithHeader((kind << 30) | id, &mValue, sizeof(T), inClientMask);
}

// Every value type of the console, with the width that a property of it stores and publishes (the
// mix engine's types follow in DM_EngineValueTypes.h). The data model and the GUI read these values
// in one shared block, so the widths are part of the contract between them. The properties of
// these types are compiled once, in the property system's library (DM_PropertyInstantiation.h);
// every other file uses those, and a property of a type missing here does not link.
#define DM_SINGLE_ARG(...) __VA_ARGS__

#define DM_NUMBER_VALUE_TYPES(X)                                                                   \
    X(bool, 1)                                                                                     \
    X(unsigned char, 1)                                                                            \
    X(uint16_t, 2)                                                                                 \
    X(int32_t, 4)                                                                                  \
    X(uint32_t, 4)                                                                                 \
    X(uint64_t, 8)

#define DM_ENUM_VALUE_TYPES(X)                                                                     \
    X(EMainBus, 4)                                                                                 \
    X(ESelectButtonMode, 4)                                                                        \
    X(EInsertSlot, 4)                                                                              \
    X(EAlertControl, 4)                                                                            \
    X(EModuleControl, 4)                                                                           \
    X(EFX_EffectState, 4)                                                                          \
    X(EEQControlType, 4)                                                                           \
    X(ETolvaConnectionState, 4)                                                                    \
    X(ECoreControlMode, 4)                                                                         \
    X(ESoloOperationType, 4)                                                                       \
    X(ETapTempoFormat, 4)                                                                          \
    X(ELurrenChannelFormat, 4)                                                                     \
    X(ELurrenInputSource, 4)                                                                       \
    X(EStageIOCard, 4)                                                                             \
    X(EGUIActivePage, 4)                                                                           \
    X(EPreviewMode, 4)                                                                             \
    X(EMTCGenerateState, 4)                                                                        \
    X(ESE_State, 4)                                                                                \
    X(EEffectSettingCommand, 4)                                                                    \
    X(EDiagnosticType, 4)                                                                          \
    X(EFaderTest, 4)                                                                               \
    X(EGroupRoutingIndicatorsMode, 4)                                                              \
    X(EFX_RackState, 4)                                                                            \
    X(ESwitchLEDBehavior, 4)                                                                       \
    X(EStageIOCardLocation, 4)                                                                     \
    X(ELumoProcess, 4)                                                                             \
    X(ESnakeControl, 4)                                                                            \
    X(EFanStatus, 4)                                                                               \
    X(EHWMonitoringDevice, 4)                                                                      \
    X(EBicolorLED, 4)                                                                              \
    X(EBankSafeType, 4)                                                                            \
    X(EExtIntControlType, 4)

#define DM_STRUCTURE_VALUE_TYPES(X)                                                                \
    X(DM_SINGLE_ARG(Cmn_SimpleBitMask<8, unsigned char>), 1)                                       \
    X(DM_StripTypeAndSide, 2)                                                                      \
    X(DM_SelectionRequest, 2)                                                                      \
    X(DM_SoloRequest, 2)                                                                           \
    X(DM_PatchBayIO, 2)                                                                            \
    X(DM_StripType, 2)                                                                             \
    X(DM_EffectPatch, 4)                                                                           \
    X(DM_ExternalSource, 4)                                                                        \
    X(DM_TargetEffectPage, 4)                                                                      \
    X(DM_31BandEQsAssigned, 4)                                                                     \
    X(DM_FOHPSUStatus, 4)                                                                          \
    X(DM_TimeCode, 4)                                                                              \
    X(DM_SnapshotDataTypeScope, 4)                                                                 \
    X(DM_SnapshotTarget, 4)                                                                        \
    X(DM_DaskelStatus, 4)                                                                          \
    X(DM_StageStatus, 4)                                                                           \
    X(DM_Name<8>, 8)                                                                               \
    X(DM_Range, 8)                                                                                 \
    X(DM_Name<16>, 16)                                                                             \
    X(DM_XFade, 16)                                                                                \
    X(DM_StripOutputAssignCommand, 16)                                                             \
    X(DM_Command, 20)                                                                              \
    X(DM_SnapshotStripScope, 24)                                                                   \
    X(DM_ConfirmedCommand, 24)                                                                     \
    X(DM_Name<31>, 31)                                                                             \
    X(DM_FOHUnitsLayout, 36)                                                                       \
    X(DM_ObservedControlInfo, 48)                                                                  \
    X(DM_SINGLE_ARG(DM_ObservedControlValue<6, 31>), 48)                                           \
    X(DM_Name<64>, 64)                                                                             \
    X(DM_SINGLE_ARG(DM_ObservedControlValue<31, 31>), 72)                                          \
    X(DM_FaderBankingInfo, 112)                                                                    \
    X(DM_CustomBank, 114)                                                                          \
    X(DM_FOHCS, 120)                                                                               \
    X(DM_InputStripLayout, 196)                                                                    \
    X(DM_Name<256>, 256)                                                                           \
    X(DM_StoreCommand, 272)                                                                        \
    X(DM_Name<300>, 300)                                                                           \
    X(DM_OutputAssignments, 640)                                                                   \
    X(DM_SnapshotRecallSafe, 1284)

#define DM_EXTERN_PROPERTY(inType, inSize) extern template class DM_Property<inType>;
DM_NUMBER_VALUE_TYPES(DM_EXTERN_PROPERTY)
DM_ENUM_VALUE_TYPES(DM_EXTERN_PROPERTY)
DM_STRUCTURE_VALUE_TYPES(DM_EXTERN_PROPERTY)
