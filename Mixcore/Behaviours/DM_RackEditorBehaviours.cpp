/*
 * Drives the rack's effect editor and plug-in window from property requests, and copies effect
 * settings between slots. The display behaviour cleans the slot number, tells the rack, stores it
 * and then updates the flag for an existing effect. The settings commands work on the console's
 * selected rack slot and share one clipboard, which lasts as long as their behaviour.
 */
#include "Mixcore/Behaviours/DM_RackEditorBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
constexpr int32_t kCopySettings = 0;
constexpr int32_t kPasteSettings = 1;
constexpr int32_t kPasteSettingsSecondVariant = 2;
} // namespace

bool DM_SetRackEffectBeingDisplayedValueBehavior::SetRequestedValue(
    DM_Property<int32_t>* inProperty, const int32_t* inValue)
{
    int32_t value = *inValue;
    if (!Cmn_VERIFY(value >= 0 && value <= cMaxNumberRackEffects))
        value = 0;
    else if (!mConsole.mCurrentHWEnvironment.GetValue().IsNthRackSlotAvailable(value))
    {
        Cmn_Assert::FailedVerify("gConsole->mCurrentHWEnvironment().IsNthRackSlotAvailable(value)",
                                 __FILE__, __LINE__);
        value = 0;
    }
    // Remembered before the preview clears it: asking for slot 5 during a preview keeps 5 here,
    // while the rack and the property get 0.
    mConsole.mEffectBeingDisplayed = value;
    if (DM_PropertyBase::GetPreviewMode() == ePreviewMode_Preview)
        value = 0;
    if (Cmn_VERIFY(gFXRack))
        gFXRack->ShowEffectEditor(value);
    const bool result = inProperty->SetValue(value);
    // Slot 0 fails the first test, so the rack is asked for an effect type only for a real slot.
    DM_DisplayedEffectExists(mConsole).RequestSetValue(
        value >= 1 && gFXRack != nullptr && gFXRack->GetEffectTypeID(value) != FX_EffectTypeID{});
    return result;
}

bool DM_SetRackPlugInWindowIsShowingValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                     const bool* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    if (Cmn_VERIFY(gFXRack))
        gFXRack->ShowPlugInWindow(*inValue);
    return result;
}

DM_SetEffectSettingsCommandValueBehavior::DM_SetEffectSettingsCommandValueBehavior(
    DM_ServerConsole& inConsole)
    : mConsole(inConsole)
{
}

// Defined here because deleting the clipboard needs the complete FX_EffectSetting, which the
// header only declares.
DM_SetEffectSettingsCommandValueBehavior::~DM_SetEffectSettingsCommandValueBehavior() = default;

bool DM_SetEffectSettingsCommandValueBehavior::SetRequestedValue(
    DM_Property<EEffectSettingCommand>*, const EEffectSettingCommand* inValue)
{
    const int32_t displayed = mConsole.mSelectedRackSlot.GetValue();
    if (displayed < 1)
        return false;
    const auto command = static_cast<int32_t>(*inValue);
    // The clipboard owns the copy and drops the previous one, even when the new copy is null.
    // Pasting leaves it in place, so one copy can go onto several slots; with an empty clipboard a
    // paste does nothing and still returns true.
    if (command == kCopySettings)
        mClipboard.reset(gFXRack != nullptr ? gFXRack->CopyEffectSetting(displayed) : nullptr);
    else if ((command == kPasteSettings || command == kPasteSettingsSecondVariant) && mClipboard &&
             gFXRack != nullptr)
        gFXRack->SetEffectSetting(displayed, *mClipboard, command == kPasteSettingsSecondVariant);
    return true;
}
