// The data model's listeners on the effect side's page observers: what an observer reports of the
// page it shows (the slot and page, each control's descriptor and value, each new value) is copied
// into the console's properties of that page, so that the control surface sees a plug-in's page
// like any other console setting. One listener per page the surface edits.
#pragma once

#include "Mixcore/FXMgr/FX_EffectPageObserver.h"
#include "Mixcore/Public/Console/DM_EffectPages.h"

#include <cstdint>

// The page's target in its property's form: bits 0-7 the number of pages (0 to 254), bits 8-15
// the page (-1 to 254, as a byte), bits 16-31 the rack slot (0 to 100, 0 none). A part out of its
// range is reported and the whole target is 0.
DM_TargetEffectPage DM_MakeTargetEffectPage(int32_t inEffectNumber, int32_t inPageNumber,
                                            int32_t inTotalPages);

template <class Page> class DM_EffectPageNotification : public FX_IF_EffectPageObserverNotification
{
public:
    // inBusy: the busy counter that every page's requests share.
    DM_EffectPageNotification(Page& inPage, const FX_IF_EffectPageObserver& inObserver,
                              DM_Property<int32_t>& inBusy)
        : mPage(inPage), mObserver(inObserver), mBusy(inBusy)
    {
    }

    // The target, then every control's descriptor and value as the observer holds them, then a
    // notice that the page is in place.
    void PageChanged(int32_t inNthEffect, int32_t inPage, int32_t inNumberPages) override;
    void ControlChanged(int32_t inNthControl, int32_t inValue, int32_t inValue2,
                        const Cmn_String& inShortText, const Cmn_String& inLongText) override;
    // The observers' requests to the host in flight: each adds 1 to the busy counter, each reply
    // (a refused one too) takes 1 off, never below 0.
    void RequestSent() override;
    void PageUpdated() override;

    // What the start-up pulls before the clients are served: the page the observer shows and the
    // value of each of its controls.
    void Sync();

private:
    void CopyControl(int32_t inNthControl);

    Page& mPage;
    const FX_IF_EffectPageObserver& mObserver;
    DM_Property<int32_t>& mBusy;
};

using MyMainObserverNotification = DM_EffectPageNotification<DM_MainEffectPage>;
using MyEQObserverNotification = DM_EffectPageNotification<DM_EQEffectPage>;
using MyCompObserverNotification = DM_EffectPageNotification<DM_CompEffectPage>;
using MyGateObserverNotification = DM_EffectPageNotification<DM_GateEffectPage>;
