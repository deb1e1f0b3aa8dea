// A value-changed behaviour that hands each new value of its property to a callable: for the
// watchers whose only work is to pass a change on to the alert or window they serve.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <functional>
#include <utility>

template <class T> class GUI_ValueCallback : public DM_ValueChangedBehavior<T>
{
public:
    explicit GUI_ValueCallback(std::function<void(const T&)> inCallback)
        : mCallback(std::move(inCallback))
    {
    }
    void OnValueChanged(DM_Property<T>*, const T* inValue) override
    {
        if (inValue != nullptr)
            mCallback(*inValue);
    }

private:
    std::function<void(const T&)> mCallback;
};

// The shell's watchers that only pass a change on.
template <class T> using GUI_AlertForwarder = GUI_ValueCallback<T>;
using GUI_DSPCommunicationWatcher = GUI_ValueCallback<bool>;
using GUI_HardwareMonitorDeviceWatcher = GUI_ValueCallback<EHWMonitoringDevice>;

// Appends the callable to the end of the property's chain; with inMarkChanged the property's
// current value reaches it once the GUI is in sync with the data model.
template <class T, class F>
void GUI_OnValueChanged(DM_Property<T>& inProperty, F&& inCallback, bool inMarkChanged = false)
{
    inProperty.AddValueChangedBehavior(new GUI_ValueCallback<T>(std::forward<F>(inCallback)),
                                       inMarkChanged);
}
