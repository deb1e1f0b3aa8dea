/*
 * Copies what an effect-page observer reports into the console's properties for that page. A page
 * change writes the packed target, pulls each control's descriptor and value back out of the
 * observer, and gives the notice last, so that a client that acts on the notice reads the new page
 * and not a mixture. A single value change enters at ControlChanged, which the page copy uses too,
 * so both fill a value in the same way. Sync sends the page the observer holds now down the same
 * path.
 */
#include "Mixcore/Program/DM_EffectPageNotification.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

namespace
{
// A bounded copy that fills the rest of the field with zeros and leaves no terminating zero when
// the text fills it: a reader takes at most the field's size.
template <size_t N> void CopyField(char (&outField)[N], const Cmn_String& inText)
{
    DM_Name<N>::CopyText(outField, inText.c_str(), N);
}
} // namespace

DM_TargetEffectPage DM_MakeTargetEffectPage(int32_t inEffectNumber, int32_t inPageNumber,
                                            int32_t inTotalPages)
{
    if (inEffectNumber < 0 || inEffectNumber > cMaxNumberRackEffects)
        return Cmn_Assert::FailedVerify("inEffectNumber >= 0 && inEffectNumber <= "
                                        "cMaxNumberRackEffects",
                                        __FILE__, __LINE__),
               DM_TargetEffectPage{};
    // Page 255 is refused because its byte would be 0xFF, which already stands for page -1.
    if (inPageNumber < -1 || inPageNumber >= 255)
        return Cmn_Assert::FailedVerify("inPageNumber >= -1 && inPageNumber < 255", __FILE__,
                                        __LINE__),
               DM_TargetEffectPage{};
    if (inTotalPages < 0 || inTotalPages >= 255)
        return Cmn_Assert::FailedVerify("inTotalPages >= 0 && inTotalPages < 255", __FILE__,
                                        __LINE__),
               DM_TargetEffectPage{};
    // Slot 3, page 1 of 4 gives 0x00030104. The page goes through uint8_t first, so that -1 gives
    // 0x0003FF04; widened directly, its sign bits would overwrite the slot.
    return DM_TargetEffectPage{static_cast<uint32_t>(inEffectNumber) << 16 |
                               uint32_t(static_cast<uint8_t>(inPageNumber)) << 8 |
                               static_cast<uint32_t>(inTotalPages)};
}

// The control is used without a null test, so the number must lie in 1 to cNumberControls, as the
// loop in PageChanged ensures.
template <class Page> void DM_EffectPageNotification<Page>::CopyControl(int32_t inNthControl)
{
    typename Page::Control& control = *mPage.GetControl(inNthControl);
    Cmn_String name;
    bool discrete = false;
    bool flags[3] = {};
    DM_ObservedControlInfo info;
    // The descriptor is set even when the observer has none for this number: mValid 0 then
    // replaces what the previous page left there.
    info.mValid = mObserver.GetControlInfo(inNthControl, name, discrete, info.mNumberSteps,
                                           flags[0], flags[1], flags[2], info.mInfo)
                      ? 1
                      : 0;
    CopyField(info.mName, name);
    info.mDiscrete = discrete ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        info.mFlags[i] = flags[i] ? 1 : 0;
    control.mInfo.SetValue(info);

    int32_t value = 0;
    int32_t value2 = 0;
    Cmn_String shortText;
    Cmn_String longText;
    // The values start at 0 and the texts empty, so that is what gets published if the observer
    // leaves them untouched.
    mObserver.GetControlValue(inNthControl, value, value2, shortText, longText);
    ControlChanged(inNthControl, value, value2, shortText, longText);
}

template <class Page>
void DM_EffectPageNotification<Page>::PageChanged(int32_t inNthEffect, int32_t inPage,
                                                  int32_t inNumberPages)
{
    // Set, not requested: the target's own behaviour would ask the observer for the page again.
    mPage.mTargetPage.SetValue(DM_MakeTargetEffectPage(inNthEffect, inPage, inNumberPages));
    for (int32_t control = 1; control <= Page::cNumberControls; ++control)
        CopyControl(control);
    mPage.mPageChanged.NotifyClients();
}

template <class Page>
void DM_EffectPageNotification<Page>::ControlChanged(int32_t inNthControl, int32_t inValue,
                                                     int32_t inValue2,
                                                     const Cmn_String& inShortText,
                                                     const Cmn_String& inLongText)
{
    // The number may come straight from the observer here, so a control that the page does not
    // have is reported and dropped.
    typename Page::Control* control = mPage.GetControl(inNthControl);
    if (!control)
    {
        Cmn_Assert::FailedVerify("inNthControl >= 1 && inNthControl <= cNumberControls", __FILE__,
                                 __LINE__);
        return;
    }
    typename Page::Control::ValueType value;
    value.mValue = inValue;
    value.mValue2 = inValue2;
    CopyField(value.mShortText, inShortText);
    CopyField(value.mLongText, inLongText);
    control->mValue.SetValue(value);
}

template <class Page> void DM_EffectPageNotification<Page>::RequestSent()
{
    mBusy.SetValue(mBusy.GetValue() + 1);
}

// Without the test, a late reply would take the count to -1, and the next request would bring it
// only to 0, which looks idle while that request is still open.
template <class Page> void DM_EffectPageNotification<Page>::PageUpdated()
{
    // A reply may come after a rack state change has cleared the count.
    if (mBusy.GetValue() > 0)
        mBusy.SetValue(mBusy.GetValue() - 1);
}

template <class Page> void DM_EffectPageNotification<Page>::Sync()
{
    int32_t page = 0;
    int32_t numberPages = 0;
    const int32_t effect = mObserver.GetObservedPage(page, numberPages);
    PageChanged(effect, page, numberPages);
}

// The member bodies are visible only here, so each page type needs its own instantiation; a new
// page type without one fails to link.
template class DM_EffectPageNotification<DM_MainEffectPage>;
template class DM_EffectPageNotification<DM_EQEffectPage>;
template class DM_EffectPageNotification<DM_CompEffectPage>;
template class DM_EffectPageNotification<DM_GateEffectPage>;
