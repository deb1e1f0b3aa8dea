#include "Mixcore/Behaviours/DM_RackEditorBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
constexpr int32_t kCopySettings = 0;
constexpr int32_t kPasteSettings = 1;
constexpr int32_t kPasteSettingsSecondVariant = 2;
} // namespace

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

DM_SetEffectSettingsCommandValueBehavior::~DM_SetEffectSettingsCommandValueBehavior() = default;

bool DM_SetEffectSettingsCommandValueBehavior::SetRequestedValue(
    DM_Property<EEffectSettingCommand>*, const EEffectSettingCommand* inValue)
{
    const int32_t displayed = mConsole.mSelectedRackSlot.GetValue();
    if (displayed < 1)
        return false;
    const auto command = static_cast<int32_t>(*inValue);
    if (command == kCopySettings)
        mClipboard.reset(gFXRack != nullptr ? gFXRack->CopyEffectSetting(displayed) : nullptr);
    else if ((command == kPasteSettings || command == kPasteSettingsSecondVariant) && mClipboard &&
             gFXRack != nullptr)
        gFXRack->SetEffectSetting(displayed, *mClipboard, command == kPasteSettingsSecondVariant);
    return true;
}
