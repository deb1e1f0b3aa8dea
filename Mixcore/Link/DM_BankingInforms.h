// The front-of-house surface's banking properties, handed to the fader-bank helper: the surface
// and the banking information (whose tables go out once both name one surface), the input strip
// layout, the banks-linked flag, each unit's bank index, the FX returns in bank, each physical
// fader's bank-safe state and the custom bank. The bank indexes, the FX returns in bank and the
// bank-safe states are of the resync kind: on a reconnect they take what the helper read back
// from the master DSP.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/Vocabulary/DM_FOHCS.h"

#include <cstdint>

class DM_SharedConsole;
struct DM_CustomBank;
struct DM_InputStripLayout;
enum EBankSafeType : int32_t;

class FOHCSChangedInformMixEngine final : public DM_ValueChangedBehavior<DM_FOHCS>
{
public:
    void OnValueChanged(DM_Property<DM_FOHCS>*, const DM_FOHCS* inValue) override;
};

class BankInfoInformMixEngine final : public DM_ValueChangedBehavior<DM_FaderBankingInfo>
{
public:
    void OnValueChanged(DM_Property<DM_FaderBankingInfo>*,
                        const DM_FaderBankingInfo* inValue) override;
};

class InputStripLayoutChangedInformMixEngine final
    : public DM_ValueChangedBehavior<DM_InputStripLayout>
{
public:
    void OnValueChanged(DM_Property<DM_InputStripLayout>*, const DM_InputStripLayout*) override;
};

class FaderBanksAreLinkedInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};

class CustomBankChangedInformMixEngine final : public DM_ValueChangedBehavior<DM_CustomBank>
{
public:
    void OnValueChanged(DM_Property<DM_CustomBank>*, const DM_CustomBank* inValue) override;
};

// inUnit: 0 the main unit, 1-6 the sidecars.
class FaderBankIndexInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit FaderBankIndexInformMixEngine(int32_t inUnit) : mUnit(inUnit) {}
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    int32_t mUnit;
};

// inControl: 0 or 1.
class FXReturnsInBankInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit FXReturnsInBankInformMixEngine(int32_t inControl) : mControl(inControl) {}
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    int32_t mControl;
};

// inFader: the physical fader 0-55.
class BankSafeStateInformMixEngine final : public DM_ValueChangedBehavior<EBankSafeType>
{
public:
    explicit BankSafeStateInformMixEngine(int32_t inFader) : mFader(inFader) {}
    void OnValueChanged(DM_Property<EBankSafeType>* inProperty,
                        const EBankSafeType* inValue) override;

private:
    int32_t mFader;
};

// The linker's banking rows: held while the surface, the banking information, the bank indexes,
// the FX returns in bank and the layout are linked, so that the tables go out once at the
// release; then the bank-safe states and the custom bank. On a reconnect the bank indexes and the
// bank-safe states are read back from the master DSP before their properties are primed.
void LinkControlSurfaceBanking(DM_SharedConsole& ioConsole);
