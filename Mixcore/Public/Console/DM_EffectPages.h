// The console's side of the effect pages through which the control surface edits a plug-in in the
// rack: the main controls of a plug-in and its EQ, compressor and gate sections. The data model
// copies what the effect side reports of a page into these properties, so every client sees the
// page like any other console setting, and a client changes a control by a request on the control's
// set, offset or default property, which the data model hands on to the effect side.
//
// Only properties live here, so the pages can be built in place in the shared console block. The
// property numbers follow declaration order: target page, then control by control, then the
// page-changed trigger.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Mixcore/Public/Messages/DM_StatusProperties.h"

#include <cstdint>

// One control of a page. The value's texts are tShortText and tLongText bytes: the widths that the
// page asks of the plug-in host.
template <int tShortText, int tLongText> struct DM_EffectPageControl
{
    using ValueType = DM_ObservedControlValue<tShortText, tLongText>;

    // What the host reported of the control, and its current value.
    DM_Property<DM_ObservedControlInfo> mInfo;
    DM_Property<ValueType> mValue;
    // Requests only: a new value, a move by an offset, a reset to the default. The redirecting
    // behaviours on them leave their own values as they are.
    DM_Property<int32_t> mSetValue;
    DM_Property<int32_t> mOffsetValue;
    DM_TriggerProperty mDefault;
};

template <int tNumberControls, int tShortText, int tLongText> struct DM_EffectPage
{
    static constexpr int cNumberControls = tNumberControls;
    using Control = DM_EffectPageControl<tShortText, tLongText>;

    // The rack slot and page shown, and the number of pages the slot's plug-in offers.
    DM_Property<DM_TargetEffectPage> mTargetPage;
    DM_EffectPageControl<tShortText, tLongText> mControls[tNumberControls];
    // Notified once a new page is in place, after all of its controls.
    DM_TriggerProperty mPageChanged;

    // inControl counts from 1, as the effect side numbers controls; null outside the page.
    Control* GetControl(int inControl)
    {
        if (inControl < 1 || inControl > tNumberControls)
            return nullptr;
        return &mControls[inControl - 1];
    }
};

// The four pages the console holds, in this order.
using DM_MainEffectPage = DM_EffectPage<16, 6, 31>;
using DM_EQEffectPage = DM_EffectPage<36, 31, 31>;
using DM_CompEffectPage = DM_EffectPage<19, 31, 31>;
using DM_GateEffectPage = DM_EffectPage<20, 31, 31>;
