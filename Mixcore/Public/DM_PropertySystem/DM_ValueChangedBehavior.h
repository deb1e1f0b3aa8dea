// The behaviours that a property runs: value-changed behaviours in two singly linked chains (one
// for the value, one for the live online value), and at most one set-value behaviour that filters
// requested values. A property owns its behaviours: destroying the head of a chain destroys the
// whole chain.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

template <class T> class DM_Property;

class DM_ValueChangedBehaviorBase
{
public:
    DM_ValueChangedBehaviorBase() = default;
    virtual ~DM_ValueChangedBehaviorBase() = default;
    DM_ValueChangedBehaviorBase(const DM_ValueChangedBehaviorBase&) = delete;
    DM_ValueChangedBehaviorBase& operator=(const DM_ValueChangedBehaviorBase&) = delete;

    // Deletes this behaviour and, through its destructor, every behaviour after it.
    virtual void Destroy() { delete this; }

    DM_ValueChangedBehaviorBase* mNext = nullptr;
};

template <class T> class DM_ValueChangedBehavior : public DM_ValueChangedBehaviorBase
{
public:
    ~DM_ValueChangedBehavior() override
    {
        if (mNext != nullptr)
            mNext->Destroy();
    }
    virtual void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) = 0;
    // A text message delivered to the property.
    virtual void OnText(const Cmn_String& inText) {}

    DM_ValueChangedBehavior<T>* Next() const
    {
        return static_cast<DM_ValueChangedBehavior<T>*>(mNext);
    }
};

// Decides what becomes of a value that is requested of a property (through RequestSetValue and the
// client request kinds); writers that call SetValue directly bypass it.
template <class T> class DM_SetValueBehavior
{
public:
    DM_SetValueBehavior() = default;
    virtual ~DM_SetValueBehavior() = default;
    DM_SetValueBehavior(const DM_SetValueBehavior&) = delete;
    DM_SetValueBehavior& operator=(const DM_SetValueBehavior&) = delete;

    virtual void Destroy() { delete this; }
    // Its result is the result of the request.
    virtual bool SetRequestedValue(DM_Property<T>* inProperty, const T* inValue) = 0;
    // Offered every text message first; true consumes it.
    virtual bool OnText(const Cmn_String& inText) { return false; }
};
