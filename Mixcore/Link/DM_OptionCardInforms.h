// The two option cards' settings in the master image: input source (8 bits), output mode and
// self-test (one bit each, slots 0 and 1 only), and their read-back on a reconnect.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <cstdint>

class DM_LurrenInputSourceChanged final : public DM_ValueChangedBehavior<ELurrenInputSource>
{
public:
    explicit DM_LurrenInputSourceChanged(int32_t inSlot) : mSlot(inSlot) {}
    void OnValueChanged(DM_Property<ELurrenInputSource>* inProperty,
                        const ELurrenInputSource* inValue) override;

private:
    int32_t mSlot;
};

class DM_LurrenOutputModeChanged final : public DM_ValueChangedBehavior<ELurrenChannelFormat>
{
public:
    explicit DM_LurrenOutputModeChanged(int32_t inSlot) : mSlot(inSlot) {}
    void OnValueChanged(DM_Property<ELurrenChannelFormat>* inProperty,
                        const ELurrenChannelFormat* inValue) override;

private:
    int32_t mSlot;
};

class DM_LurrenSelfTestChanged final : public DM_ValueChangedBehavior<bool>
{
public:
    explicit DM_LurrenSelfTestChanged(int32_t inSlot) : mSlot(inSlot) {}
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    int32_t mSlot;
};

// The console's option-card settings the reconnect sets; the linker names the members.
struct DM_OptionCardProperties
{
    DM_Property<ELurrenChannelFormat>& mOutputMode1;
    DM_Property<ELurrenInputSource>& mInputSource1;
    DM_Property<ELurrenChannelFormat>& mOutputMode2;
    DM_Property<ELurrenInputSource>& mInputSource2;
};

// Reconnect: the output modes and input sources as the master image holds them (inBase added to
// each field's address), then each card's revision from its status word into the configuration
// info.
void ReadBackLurrenSettings(uint32_t inBase, const DM_OptionCardProperties& inProperties);
