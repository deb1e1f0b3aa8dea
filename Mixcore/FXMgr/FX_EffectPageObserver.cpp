#include "Mixcore/FXMgr/FX_EffectPageObserver.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/FXMgr/FX_Listener.h"
#include "Mixcore/FXMgr/FX_Rack.h"

#include <algorithm>

namespace
{
const char* const cBadControlText =
    "inNthControlInPage >= 1 && inNthControlInPage <= mSpec.GetNumberControlsInPage()";
} // namespace

FX_EffectPageObserver::FX_EffectPageObserver(const FX_EffectPageSpec& inSpec, int32_t inIndex,
                                             FX_Rack* inRack)
    : mSpec(inSpec), mIndex(inIndex), mRack(inRack),
      mControls(static_cast<size_t>(std::max(inSpec.GetNumberControlsInPage(), 0)))
{
    Cmn_ASSERT(inRack != 0);
    mRememberedPages.fill(1);
}

FX_IF_EffectPageObserverNotification*
FX_EffectPageObserver::SetNotification(FX_IF_EffectPageObserverNotification* inListener)
{
    return FX_ReplaceListener(mNotification, inListener);
}

void FX_EffectPageObserver::ResetControls()
{
    for (Control& control : mControls)
        control = Control();
}

int32_t FX_EffectPageObserver::GetNumberPages(bool inConfirmed) const
{
    const FX_RackEffect* effect = mRack->GetEffect(inConfirmed ? mEffect : mTargetEffect);
    if (!effect)
        return 0;
    const FX_EffectType* type = inConfirmed ? effect->mInstanceType : effect->mWishedType;
    return type ? std::max(type->GetPageCount(mIndex), 0) : 0;
}

int32_t FX_EffectPageObserver::GetObservedPage(int32_t& outPage, int32_t& outNumberPages) const
{
    outPage = mPage;
    outNumberPages = mNumberPages;
    return mEffect;
}

void FX_EffectPageObserver::SetConfirmed(int32_t inNthEffect, int32_t inPage)
{
    mEffect = inNthEffect;
    mNumberPages = inNthEffect >= 1 && inPage >= 1 ? GetNumberPages(true) : 0;
    mPage = inPage < 1 ? 0 : std::min(inPage, mNumberPages);
    if (mNotification)
        mNotification->PageChanged(mEffect, mPage, mNumberPages);
}

bool FX_EffectPageObserver::Observe(int32_t inNthEffect, int32_t inPage)
{
    if (!Cmn_VERIFY(inNthEffect >= 0 && inNthEffect <= cMaxNumberRackEffects))
        return false;
    const int32_t oldEffect = mTargetEffect;
    const int32_t oldPage = mTargetPage;
    const int32_t oldInstance = mTargetInstanceID;
    const FX_RackEffect* effect = mRack->GetEffect(inNthEffect);
    mTargetEffect = inNthEffect;
    mTargetPage = 0;
    mTargetInstanceID = effect && effect->mInstanceID > 0 ? effect->mInstanceID : 0;
    if (effect)
    {
        int32_t& remembered = mRememberedPages[static_cast<size_t>(inNthEffect - 1)];
        if (inPage < 0)
            inPage = remembered;
        else if (inPage > 0)
            remembered = inPage;
        const int32_t pages = effect->mWishedType ? effect->mWishedType->GetPageCount(mIndex) : -1;
        if (effect->mState == eFX_EffectState_Ready && inPage >= 0 && pages >= inPage)
            mTargetPage = inPage;
    }
    if (mTargetEffect == oldEffect && mTargetPage == oldPage && mTargetInstanceID == oldInstance)
        return true;
    const bool complete = mTargetEffect >= 1 && mTargetPage >= 1 && mTargetInstanceID >= 1;
    const bool wasComplete = oldEffect >= 1 && oldPage >= 1 && oldInstance >= 1;
    if (complete || wasComplete)
    {
        IPC_MessageClass_PluginControl message(IPC_MessageClass_PluginControl::eObserverRequest,
                                               mTargetEffect, mIndex, mTargetInstanceID);
        message.mParameter = mTargetPage;
        if (!mRack->SendToPalisk(message))
            Cmn_Assert::FailedVerify("mRack->SendToPalisk(&msg)", __FILE__, __LINE__);
        if (mNotification)
            mNotification->RequestSent();
        if (complete)
            return true;
    }
    ResetControls();
    SetConfirmed(mTargetEffect, mTargetPage);
    return true;
}

void FX_EffectPageObserver::ReceiveObserverRequestReply(
    const IPC_MessageClass_PluginControl& inMessage)
{
    if (!Cmn_VERIFY(inMessage.mRequestStatus == eIPC_PIControlStatus_Success))
    {
        if (mNotification)
            mNotification->PageUpdated();
        return;
    }
    mInstanceID = inMessage.mInstanceID;
    int32_t cookie = 0;
    uint32_t ignored = 0;
    if (!inMessage.Get(cookie, &ignored))
        ResetControls();
    else
    {
        bool ended = false;
        for (Control& control : mControls)
        {
            uint8_t present = 0;
            Control read;
            read.mValid = true;
            const char* name = nullptr;
            const char* shortText = nullptr;
            const char* longText = nullptr;
            uint8_t discrete = 0;
            uint8_t flags[3] = {};
            uint32_t words[4] = {};
            ended = ended || !inMessage.Get(cookie, &present);
            if (!ended && present)
                ended = !inMessage.GetString(cookie, name) || !inMessage.Get(cookie, &discrete) ||
                        !inMessage.Get(cookie, &words[0]) || !inMessage.Get(cookie, &flags[0]) ||
                        !inMessage.Get(cookie, &flags[1]) || !inMessage.Get(cookie, &flags[2]) ||
                        !inMessage.Get(cookie, &words[1]) || !inMessage.Get(cookie, &words[2]) ||
                        !inMessage.Get(cookie, &words[3]) ||
                        !inMessage.GetString(cookie, shortText) ||
                        !inMessage.GetString(cookie, longText);
            if (ended)
            {
                Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
                control = Control();
                continue;
            }
            if (!present)
            {
                control = Control();
                continue;
            }
            read.mName = name;
            read.mDiscrete = discrete != 0;
            read.mNumberSteps = static_cast<int32_t>(words[0]);
            read.mFlag1 = flags[0] != 0;
            read.mFlag2 = flags[1] != 0;
            read.mFlag3 = flags[2] != 0;
            read.mInfo = static_cast<int32_t>(words[1]);
            read.mValue = static_cast<int32_t>(words[2]);
            read.mValue2 = static_cast<int32_t>(words[3]);
            read.mShortText = shortText;
            read.mLongText = longText;
            control = read;
        }
    }
    SetConfirmed(inMessage.mPosition, inMessage.mParameter);
    if (mNotification)
        mNotification->PageUpdated();
}

void FX_EffectPageObserver::ReceiveControlChange(const IPC_MessageClass_PluginControl& inMessage)
{
    if (!Cmn_VERIFY(inMessage.mRequestStatus == eIPC_PIControlStatus_Success))
        return;
    if (inMessage.mInstanceID != mInstanceID || inMessage.mPosition != mEffect ||
        inMessage.mParameter != mPage || mEffect != mTargetEffect || mPage != mTargetPage ||
        mInstanceID != mTargetInstanceID)
        return;
    int32_t cookie = 0;
    uint32_t nthControl = 0;
    uint32_t value = 0;
    uint32_t value2 = 0;
    const char* shortText = nullptr;
    const char* longText = nullptr;
    if (!inMessage.Get(cookie, &nthControl))
        return (void)Cmn_Assert::FailedVerify("inResult->Get(cookie, &NthControlInPage)", __FILE__,
                                              __LINE__);
    if (!inMessage.Get(cookie, &value) || !inMessage.Get(cookie, &value2) ||
        !inMessage.GetString(cookie, shortText) || !inMessage.GetString(cookie, longText))
        return (void)Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    const auto n = static_cast<int32_t>(nthControl);
    if (n < 1 || n > mSpec.GetNumberControlsInPage())
        return (void)Cmn_Assert::FailedVerify(cBadControlText, __FILE__, __LINE__);
    Control& control = mControls[static_cast<size_t>(n - 1)];
    control.mValue = static_cast<int32_t>(value);
    control.mValue2 = static_cast<int32_t>(value2);
    control.mShortText = shortText;
    control.mLongText = longText;
    if (mNotification)
        mNotification->ControlChanged(n, control.mValue, control.mValue2, control.mShortText,
                                      control.mLongText);
}

bool FX_EffectPageObserver::CanSend() const
{
    if (mEffect < 1 || mPage < 1 || mEffect != mTargetEffect || mPage != mTargetPage ||
        mInstanceID != mTargetInstanceID)
        return false;
    const FX_RackEffect* effect = mRack->GetEffect(mEffect);
    return effect && effect->mWishedType && effect->mState == eFX_EffectState_Ready;
}

bool FX_EffectPageObserver::SendControlChange(int32_t inNthControl, int32_t inValue,
                                              bool inAbsolute)
{
    if (inNthControl < 1 || inNthControl > mSpec.GetNumberControlsInPage())
        return Cmn_Assert::FailedVerify(cBadControlText, __FILE__, __LINE__);
    if (!CanSend())
        return false;
    // On the stack: a change comes with every turn of a control, and only the message's first
    // bytes are written and sent.
    IPC_MessageClass_PluginControl message(IPC_MessageClass_PluginControl::eControlChange, mEffect,
                                           mIndex, mInstanceID);
    message.mParameter = mPage;
    message.Put(static_cast<uint32_t>(inNthControl));
    message.Put(static_cast<uint32_t>(inValue));
    message.Put(static_cast<uint8_t>(inAbsolute ? 1 : 0));
    if (!mRack->SendToPalisk(message))
        Cmn_Assert::FailedVerify("mRack->SendToPalisk(&msg)", __FILE__, __LINE__);
    return true;
}

bool FX_EffectPageObserver::SetControlValue(int32_t inNthControl, int32_t inValue)
{
    return SendControlChange(inNthControl, inValue, true);
}

bool FX_EffectPageObserver::OffsetControlValue(int32_t inNthControl, int32_t inOffset)
{
    return SendControlChange(inNthControl, inOffset, false);
}

bool FX_EffectPageObserver::ResetControl(int32_t inNthControl)
{
    if (inNthControl < 1 || inNthControl > mSpec.GetNumberControlsInPage())
        return Cmn_Assert::FailedVerify(cBadControlText, __FILE__, __LINE__);
    if (!CanSend())
        return false;
    IPC_MessageClass_PluginControl message(IPC_MessageClass_PluginControl::eResetControl, mEffect,
                                           mIndex, mInstanceID);
    message.mParameter = mPage;
    message.Put(static_cast<uint32_t>(inNthControl));
    if (!mRack->SendToPalisk(message))
        Cmn_Assert::FailedVerify("mRack->SendToPalisk(&msg)", __FILE__, __LINE__);
    return true;
}

const FX_EffectPageObserver::Control* FX_EffectPageObserver::FindControl(int32_t inNthControl) const
{
    const auto index = static_cast<size_t>(inNthControl - 1);
    if (inNthControl < 1 || index >= mControls.size())
        return Cmn_Assert::FailedVerify("index < mControls.size()", __FILE__, __LINE__), nullptr;
    return &mControls[index];
}

bool FX_EffectPageObserver::GetControlInfo(int32_t inNthControl, Cmn_String& outName,
                                           bool& outDiscrete, int32_t& outNumberSteps,
                                           bool& outFlag1, bool& outFlag2, bool& outFlag3,
                                           int32_t& outInfo) const
{
    const Control* control = FindControl(inNthControl);
    if (!control)
        return false;
    outName = control->mName;
    outDiscrete = control->mDiscrete;
    outNumberSteps = control->mNumberSteps;
    outFlag1 = control->mFlag1;
    outFlag2 = control->mFlag2;
    outFlag3 = control->mFlag3;
    outInfo = control->mInfo;
    return control->mValid;
}

bool FX_EffectPageObserver::GetControlValue(int32_t inNthControl, int32_t& outValue,
                                            int32_t& outValue2, Cmn_String& outShortText,
                                            Cmn_String& outLongText) const
{
    const Control* control = FindControl(inNthControl);
    if (!control)
        return false;
    outValue = control->mValue;
    outValue2 = control->mValue2;
    outShortText = control->mShortText;
    outLongText = control->mLongText;
    return control->mValid;
}
