// The state that every inform behaviour shares, and the attach-and-prime the linker uses. An
// inform behaviour sits on a property's online chain and turns each new value into its field of a
// DSP parameter image at once: no queue and no lock lie between a change and its packet.
#pragma once

#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <memory>

// Marks a resync-capable change in progress, so that the SetValue a read-back makes (which runs
// the chain again) takes the normal write path instead of reading back once more.
class DM_InformScope
{
public:
    DM_InformScope();
    ~DM_InformScope();
    DM_InformScope(const DM_InformScope&) = delete;
    DM_InformScope& operator=(const DM_InformScope&) = delete;

    // True when the change must read back: a resync is on and no inform call encloses this one.
    bool ShouldReadBack() const;

private:
    bool mWasInside;
};

// Appends the behaviour to the property's online chain (once) and primes it with the online value:
// the first write of its field, or during a resync its read-back.
template <class T>
void AttachInformBehavior(DM_Property<T>& inProperty, DM_ValueChangedBehavior<T>* inBehavior)
{
    inProperty.AddOnlineValueChangedBehavior(inBehavior);
    const T value = inProperty.GetOnlineValue();
    inBehavior->OnValueChanged(&inProperty, &value);
}

// Hands a link object that follows properties through behaviours of its own (a source handler) to
// the property's online chain, which deletes it with its behaviours when the console goes: the
// object then never outlives the properties it refers to, and its queued steps are dropped.
template <class T, class O>
O& KeepWithProperty(DM_Property<T>& ioProperty, std::unique_ptr<O> inObject)
{
    class Holder final : public DM_ValueChangedBehavior<T>
    {
    public:
        explicit Holder(std::unique_ptr<O> inHeld) : mHeld(std::move(inHeld)) {}
        void OnValueChanged(DM_Property<T>*, const T*) override {}
        std::unique_ptr<O> mHeld;
    };
    auto* holder = new Holder(std::move(inObject));
    ioProperty.AddOnlineValueChangedBehavior(holder);
    return *holder->mHeld;
}
