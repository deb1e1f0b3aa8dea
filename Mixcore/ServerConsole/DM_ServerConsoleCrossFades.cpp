// Preview mode and the snapshot cross-fades. Both live on the two value sets of the previewable
// properties: a preview edits the offline copies while the engine plays the live ones, and a glide
// moves a control of either set from its old to its new value on the 20 ms tick.
#include "LSCmn/Cmn_ScopeExit.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/Public/Model/DM_Taper.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Storage/St_Serial.h"

#include <cmath>
#include <cstdint>

namespace
{
// A glide cancelled while the step walks its map: the walk drops it without stepping it.
constexpr int32_t kCancelledGlide = -1;
// The clients re-read the gliding values every third step.
constexpr uint32_t kStepsPerFadeTick = 3;

void ToggleFadeProperty(DM_Property<bool>& ioProperty)
{
    ioProperty.RequestSetValue(!ioProperty.GetValue());
}
} // namespace

bool DM_ServerConsole::SetPreviewMode(EPreviewMode inMode)
{
    if (mSnapshotSystemIsDisabled.GetValue() && inMode != ePreviewMode_Off)
        return false;
    CancelPendingSelectionCommand();
    for (int32_t blocker = 0; blocker < cDM_ConfigModeBlockerCount; ++blocker)
        DM_ConfigModeBlockerAlert(*this, blocker).RequestSetValue(eAlertControl_Close);
    CancelGainGuessOnInputStrips();
    // A preview leaves config mode.
    if (inMode != ePreviewMode_Off && DM_ConfigModeSwitch(*this).GetValue())
        CancelEditModes(false);
    bool changed = false;
    if (DM_PropertyBase::GetPreviewMode() == inMode)
        Cmn_VERIFY(DM_PropertyBase::GetPreviewMode() == mPreviewMode.GetValue());
    else
    {
        changed = true;
        if (mSelectButtonMode.GetValue() != 0)
            SetSelectButtonMode(ESelectButtonMode(0), true, false);
        mPropagateModeActive.RequestSetValue(false);
        mSnapshotEditModeActive.RequestSetValue(false);
        mPreviewMode.SetValue(inMode);
        if (inMode != ePreviewMode_Off)
        {
            DM_PropertyBase::SetPreviewMode(inMode, false);
            // Glides in progress go on in both value sets.
            mOfflineCrossFades = mOnlineCrossFades;
        }
        else
        {
            const DM_ScopedBoolRequest bulk(mSyncFlags[0], true);
            DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
            mOfflineCrossFades.clear();
            // A copy of the previewed state alone means nothing once the preview is committed.
            std::erase_if(mHistoryList, [](const HistoryEntry& inEntry)
                          { return inEntry.mLoadFlags == eLoadFlag_PreviewState; });
        }
    }
    RefreshUndoEntry();
    RequestAvailabilityUpdateAll(0);
    // The rack shows the remembered plug-in as the new mode has it (none while a preview shows).
    mSelectedRackSlot.RequestSetValue(mEffectBeingDisplayed);
    return changed;
}

DM_ServerConsole::CrossFadeMap& DM_ServerConsole::ActiveCrossFades()
{
    return DM_PropertyBase::GetPreviewMode() == ePreviewMode_Preview ? mOfflineCrossFades
                                                                     : mOnlineCrossFades;
}

DM_XFadeInfo* DM_ServerConsole::GetXFadeInfo(DM_Control* inControl)
{
    return &ActiveCrossFades()[inControl];
}

void DM_ServerConsole::RemoveControlFromCrossFade(DM_Control* inControl)
{
    CrossFadeMap& map = ActiveCrossFades();
    const auto found = map.find(inControl);
    if (found == map.end())
        return;
    if (mSteppingCrossFades)
    {
        found->second.mControlNumber = kCancelledGlide;
        return;
    }
    map.erase(found);
    if (mOnlineCrossFades.empty() && mOfflineCrossFades.empty())
    {
        ToggleFadeProperty(DM_CrossFadeTick(*this));
        ToggleFadeProperty(DM_CrossFadeFinished(*this));
    }
}

void DM_ServerConsole::StepCrossFades()
{
    StepCrossFadesAt(Cmn_Time::GetInMilliseconds());
}

void DM_ServerConsole::StepCrossFadesAt(uint64_t inNow)
{
    if (mOnlineCrossFades.empty() && mOfflineCrossFades.empty())
        return;
    // The watch is on again however the steps end, once the sync flags are back.
    const Cmn_ScopeExit watchAgain([this] { WatchCurrentSnapshotModified(); });
    {
        // The glides mark no snapshot modified, and the clients read the values when the fade
        // tick tells them to rather than one message per control and step.
        const DM_ScopedBoolRequest bulk(mSyncFlags[0], true);
        const DM_ScopedBoolRequest sync(mSyncFlags[2], true);
        DM_PropertyBase::SetValueChangedCallback(nullptr);
        {
            const DM_MsgSenderSuspendScope detached;
            const auto walk = [this, inNow](CrossFadeMap& ioMap)
            {
                mSteppingCrossFades = true;
                const Cmn_ScopeExit stepped([this] { mSteppingCrossFades = false; });
                for (auto it = ioMap.begin(); it != ioMap.end();)
                {
                    if (it->second.mControlNumber == kCancelledGlide ||
                        !it->first->StepXFade(inNow, it->second))
                        it = ioMap.erase(it);
                    else
                        ++it;
                }
            };
            if (!mOnlineCrossFades.empty())
            {
                const DM_ForceOnlineScope online(true);
                walk(mOnlineCrossFades);
            }
            if (!mOfflineCrossFades.empty())
            {
                const DM_ForceOfflineScope offline(true);
                walk(mOfflineCrossFades);
            }
        }
        ++mChangeCounter;
        const bool finished = mOnlineCrossFades.empty() && mOfflineCrossFades.empty();
        if (mFadeStepCounter % kStepsPerFadeTick == 0 || finished)
            ToggleFadeProperty(DM_CrossFadeTick(*this));
        ++mFadeStepCounter;
        if (finished)
            ToggleFadeProperty(DM_CrossFadeFinished(*this));
    }
}

void DM_ServerConsole::WriteCrossFades(const CrossFadeMap& inMap, St_Serial& outSerial) const
{
    outSerial.Reserve(
        static_cast<uint32_t>(sizeof(uint64_t) + sizeof(DM_XFadeInfo) * inMap.size()));
    if (inMap.empty())
    {
        outSerial.Put(uint64_t{0});
        return;
    }
    outSerial.Put(Cmn_Time::GetInMilliseconds());
    for (const auto& [control, glide] : inMap)
        outSerial.Put(glide);
}

void DM_ServerConsole::ClearCrossFades(bool inOffline)
{
    (inOffline ? mOfflineCrossFades : mOnlineCrossFades).clear();
}

void DM_ServerConsole::ResumeStoredCrossFades(St_Serial& inSerial)
{
    inSerial.ResetReadPositions();
    uint64_t savedAt = 0;
    if (!inSerial.Get(savedAt))
        return;
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    // A glide's ends are external integers; a record whose ends no control can take is not a
    // glide this console wrote.
    const auto takesEnds = [](double inValue)
    {
        return std::isfinite(inValue) && inValue >= static_cast<double>(cExtIntMin) &&
               inValue <= static_cast<double>(cExtIntMax);
    };
    for (DM_XFadeInfo glide; inSerial.Get(glide);)
    {
        if (glide.mStrip.IsNone() || !glide.mStrip.IsValid() || !takesEnds(glide.mStartExtInt) ||
            !takesEnds(glide.mEndExtInt))
            continue;
        if (DM_Control* control =
                DM_GetStripIntControl(mStrips, glide.mStrip, glide.mControlNumber))
            control->RetimeXFade(glide, savedAt, now);
    }
}
