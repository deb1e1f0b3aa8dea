// The bases that the data model's value-changed behaviours build on: trigger observers (a set of a
// trigger property is an event, whatever the value), forwarding notifiers (a change becomes a call
// of a handler object) and cached behaviours (a change is seen beside the value before it). The
// message recipients, which act on texts only, are DM_MessageRecipient.
//
// A behaviour that attaches itself joins the end of the property's chain once: attaching it again
// leaves the chain as it is, and attaching never runs the chain. The property owns it from then on.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_TriggerObserver : public DM_ValueChangedBehavior<bool>
{
public:
    explicit DM_TriggerObserver(DM_Property<bool>& inProperty)
    {
        inProperty.AddValueChangedBehavior(this);
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) final { Trigger(); }
    void OnText(const Cmn_String&) final {}
    virtual void Trigger() = 0;
};

// Hands each new value to one operation of a handler that it does not own.
template <class T, class U> class DM_ValueChangedNotifier : public DM_ValueChangedBehavior<T>
{
public:
    using Operation = void (U::*)(const T&);

    DM_ValueChangedNotifier(U* inHandler, Operation inOperation)
        : mHandler(inHandler), mOperation(inOperation)
    {
    }
    void OnValueChanged(DM_Property<T>*, const T* inValue) override
    {
        if (mHandler != nullptr)
            (mHandler->*mOperation)(*inValue);
    }

private:
    U* mHandler;
    Operation mOperation;
};

// Sees every change beside the value the previous change left (the value when it was attached, at
// first). In preview mode 1 a previewable property's value is its online copy.
template <class T> class DM_CachedValueChangedBehavior : public DM_ValueChangedBehavior<T>
{
public:
    explicit DM_CachedValueChangedBehavior(DM_Property<T>& inProperty)
        : mCached(inProperty.GetValue())
    {
        inProperty.AddValueChangedBehavior(this);
    }
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) final
    {
        Changed(inProperty, *inValue, mCached);
        mCached = inProperty->GetValue();
    }
    virtual void Changed(DM_Property<T>* inProperty, const T& inNew, const T& inPrevious) = 0;

private:
    T mCached;
};
