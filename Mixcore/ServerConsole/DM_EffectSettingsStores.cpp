/*
 * Keeps private copies of effect settings in stores that live in function-local statics. A
 * clipboard store first lets the base class take the copy, then publishes the copy's type on the
 * console property chosen by the kind.
 */
#include "Mixcore/ServerConsole/DM_EffectSettingsStores.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"

#include <array>

namespace
{
// The property that shows what a clipboard of the kind holds; null for a kind without one.
DM_Property<FX_EffectTypeID>* ClipboardContentOf(DM_SharedConsole& inConsole, int32_t inKind)
{
    // The choice depends on the kind alone, so all clipboard stores share one property per kind,
    // and it shows the latest Set of that kind, whichever store took it.
    switch (inKind)
    {
    case eEffectSettingsKind_PlugIn:
        return &DM_PlugInClipboardContent(inConsole);
    case eEffectSettingsKind_EQ:
        return &DM_SectionClipboardHeader(inConsole, eDM_SectionClipboard_EQ);
    case eEffectSettingsKind_GEQ:
        return &DM_SectionClipboardHeader(inConsole, eDM_SectionClipboard_GEQ);
    case eEffectSettingsKind_CompLim:
        return &DM_SectionClipboardHeader(inConsole, eDM_SectionClipboard_CompLim);
    case eEffectSettingsKind_ExpGate:
        return &DM_SectionClipboardHeader(inConsole, eDM_SectionClipboard_ExpGate);
    default:
        return nullptr;
    }
}
} // namespace

EffectSettingsStore::~EffectSettingsStore() = default;

bool EffectSettingsStore::Set(int32_t inKind, int32_t inSource, const FX_EffectSetting* inSetting)
{
    mKind = inKind;
    mSource = inSource;
    // The store owns a clone, so the caller keeps its setting. The clone is made before reset
    // deletes the old copy, so even the setting held here may be passed in.
    mSetting.reset(inSetting != nullptr ? inSetting->Clone() : nullptr);
    return mSetting != nullptr;
}

bool EffectSettingsCopyClipboardStore::Set(int32_t inKind, int32_t inSource,
                                           const FX_EffectSetting* inSetting)
{
    // This comes first because GetEffectSetting below must answer the new copy.
    const bool held = EffectSettingsStore::Set(inKind, inSource, inSetting);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_Property<FX_EffectTypeID>* content =
        console != nullptr ? ClipboardContentOf(*console, inKind) : nullptr;
    // Without a console or for an unknown kind the copy is still held, just not published.
    if (content != nullptr)
        content->RequestSetValue(held ? GetEffectSetting()->GetTypeID() : FX_EffectTypeID{});
    return held;
}

EffectSettingsStore& DM_GetEffectSettingsHoldStore()
{
    static EffectSettingsStore sStore;
    return sStore;
}

EffectSettingsCopyClipboardStore& DM_GetEffectSettingsClipboard(int32_t inIndex)
{
    static std::array<EffectSettingsCopyClipboardStore,
                      EffectSettingsCopyClipboardStore::cNumberStores>
        sStores;
    // An index such as 10 falls back to store 0, so the reference is valid in every case.
    if (!Cmn_VERIFY(inIndex >= 0 && inIndex < EffectSettingsCopyClipboardStore::cNumberStores))
        inIndex = 0;
    return sStores[static_cast<size_t>(inIndex)];
}
