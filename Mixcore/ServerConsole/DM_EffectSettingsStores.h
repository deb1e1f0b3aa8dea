// The stores of copied effect settings: a plug-in's, or the settings of a strip's EQ, graphic EQ,
// compressor/limiter or expander/gate as a chunk of the rack's format. Each holds its own copy,
// the kind of setting and the rack slot or strip it came from. The program has one hold store
// and ten clipboard stores; a clipboard store also tells the screens what it holds. The stores
// live for the run and are never saved.
#pragma once

#include <cstdint>
#include <memory>

class FX_EffectSetting;

// The kinds of setting, numbered as the file commands number their items.
enum EEffectSettingsKind : int32_t
{
    eEffectSettingsKind_PlugIn = 1,
    eEffectSettingsKind_EQ = 2,
    eEffectSettingsKind_GEQ = 3,
    eEffectSettingsKind_CompLim = 4,
    eEffectSettingsKind_ExpGate = 5,
};

class EffectSettingsStore
{
public:
    virtual ~EffectSettingsStore();

    // Stores the kind and source and replaces the held copy with a copy of inSetting (none when
    // it is null); true when a copy is held.
    virtual bool Set(int32_t inKind, int32_t inSource, const FX_EffectSetting* inSetting);

    int32_t GetKind() const { return mKind; }
    int32_t GetSource() const { return mSource; }
    const FX_EffectSetting* GetEffectSetting() const { return mSetting.get(); }

private:
    int32_t mKind = eEffectSettingsKind_PlugIn;
    int32_t mSource = 0;
    std::unique_ptr<FX_EffectSetting> mSetting;
};

class EffectSettingsCopyClipboardStore : public EffectSettingsStore
{
public:
    static constexpr int32_t cNumberStores = 10;

    // As the store's, then publishes the effect identity of the held copy (all zero when none)
    // on the console's clipboard-content property of the kind.
    bool Set(int32_t inKind, int32_t inSource, const FX_EffectSetting* inSetting) override;
};

EffectSettingsStore& DM_GetEffectSettingsHoldStore();
// The clipboard store 0 to 9; another index is reported and gives store 0.
EffectSettingsCopyClipboardStore& DM_GetEffectSettingsClipboard(int32_t inIndex);
