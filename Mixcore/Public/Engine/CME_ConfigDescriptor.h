// The console's requested software configuration: channel, effect-return and graphic-EQ counts,
// the panning and bus modes, where inputs 1-48 and 49-96 come from, and the option-card settings.
// A plain value that the console publishes byte for byte, that show files describe, that the
// preferences keep between runs and from which the mix engine is built; it fits itself to a
// hardware environment (MakeBestConfig).
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/DM_FlagBytes.h"

#include <cstdint>

class CME_HWEnvironment;

enum EBusConfigMode : int32_t
{
    eBusConfigMode_8AuxSends_StereoGroups = 0,
    eBusConfigMode_16AuxSends_MonoGroups = 1,
    eBusConfigMode_24AuxSends_VariableGroups = 2,
    eBusConfigMode_FirstChoice = 0,
    eBusConfigMode_LastChoice = 2,
};

// Where a half of the 96 stage inputs comes from: the stage rack, the TDM option card or the MADI
// card of that half.
enum EInputSource : int32_t
{
    eInputSource_Stage = 0,
    eInputSource_Jessek = 1,
    eInputSource_MADI = 2,
    eInputSource_FirstChoice = 0,
    eInputSource_LastChoice = 2,
};

struct CME_ConfigDescriptor
{
    int32_t mNumChannels;
    int32_t mNumFXReturns;
    int32_t mNumGEQs;
    // The third mains side is "Center" when set, "Mono" when clear.
    bool mLCRNotLRMPanning;
    // Every byte is a member: the value is published to other programs byte for byte.
    uint8_t mPadding1[3];
    int32_t mBusConfigMode;     // EBusConfigMode
    int32_t mInputSource1To48;  // EInputSource
    int32_t mInputSource49To96; // EInputSource
    bool mEnableStage2;
    bool mEnableOrvend2;
    bool mOrvend2MirrorsOrvend1;
    // An option card that is the source of its half serves virtual soundcheck, else it is an
    // input mode.
    bool mUseOrvend1ForVSC;
    bool mUseOrvend2ForVSC;
    uint8_t mPadding2[3];

    bool operator==(const CME_ConfigDescriptor&) const = default;
    // The flag bytes of a descriptor read from outside (a client, a show) become 0 or 1.
    void KeepInRange()
    {
        DM_NormaliseFlags(mLCRNotLRMPanning, mEnableStage2, mEnableOrvend2, mOrvend2MirrorsOrvend1,
                          mUseOrvend1ForVSC, mUseOrvend2ForVSC);
    }

    // The aux sends of a bus mode: 8, 16 or 24 of the 24 bus slots; the groups take the rest.
    static int32_t GetNumberAuxSendsInUse(int32_t inBusConfigMode);
    int32_t GetNumberAuxSendsInUse() const { return GetNumberAuxSendsInUse(mBusConfigMode); }
    // The aux buses: 8 in mode 0, 16 in modes 1 and 2.
    int32_t GetNumberAuxes() const;
    bool IsVarGroups() const { return mBusConfigMode == eBusConfigMode_24AuxSends_VariableGroups; }
    bool IsJessekSourceForInputs49_96() const { return mInputSource49To96 == eInputSource_Jessek; }
    bool IsLurrenSourceForInputs49_96() const { return mInputSource49To96 == eInputSource_MADI; }
    bool IsInputs1To48FromStage() const { return mInputSource1To48 == eInputSource_Stage; }
    bool IsInputs49To96FromStage() const { return mInputSource49To96 == eInputSource_Stage; }

    static const char* GetBusConfigModeName(int32_t inBusConfigMode);
    const char* GetPanningModeName() const { return mLCRNotLRMPanning ? "LCR" : "LR+M"; }
    const char* GetInputs1To48SourceName() const;
    const char* GetInputs49To96SourceName() const;
    Cmn_String GetDescription() const;

    // The DSPs the configuration takes, and those the environment has beyond them.
    int32_t GetNumberDSPsNeeded(const CME_HWEnvironment& inEnvironment) const;
    int32_t GetNumberSpareDSPs(const CME_HWEnvironment& inEnvironment) const;
    // True when the environment carries the configuration exactly as it is.
    bool IsSupported(const CME_HWEnvironment& inEnvironment) const;

    // The console's configuration as it runs (its live value while a preview is on), and whether
    // this one is it. The console object holds it: these are defined with the console's services,
    // and without a console object they report the failure and answer with an empty descriptor.
    static CME_ConfigDescriptor GetCurrentConfiguration();
    bool IsCurrentConfiguration() const { return *this == GetCurrentConfiguration(); }

    // The configuration a fresh console of that hardware starts with; the virtual-soundcheck
    // flags stay as they are.
    void MakeDefaultConfig(const CME_HWEnvironment& inEnvironment);
    // Rounds and clamps every field into what the hardware offers.
    void ApplyHardwareLimits(const CME_HWEnvironment& inEnvironment);
    // The limits, then reductions until the environment's mix-engine DSPs suffice. False, with
    // the configuration cleared, when even the smallest does not fit.
    bool MakeBestConfig(const CME_HWEnvironment& inEnvironment);

    // The preferences' values; false when a required one is missing or the bus mode is invalid
    // (the fields read until then keep their new values).
    bool ReadFromRegistry();
    void WriteToRegistry() const;
};
static_assert(sizeof(CME_ConfigDescriptor) == 36);
