// The console's software configuration: channel, effect-return and graphic-EQ counts, the panning
// and bus modes, where inputs 1-48 and 49-96 come from, and the option-card settings. A plain value
// that show files describe and the mix engine is built from.
#pragma once

#include <cstdint>

enum eBusConfigMode : int32_t
{
    eBusConfigMode_8AuxesAnd8StereoGroups = 0,
    eBusConfigMode_16AuxesAnd8MonoGroups = 1,
    eBusConfigMode_16AuxesAnd8VariableGroups = 2,
};

enum eInputSource : int32_t
{
    eInputSource_StageRacks = 0,
    eInputSource_Jessek = 1,
    eInputSource_Lurren = 2,
};

struct CME_ConfigDescriptor
{
    int32_t mNumberChannels;
    int32_t mNumberFXReturns;
    int32_t mNumberGEQs;
    // The third mains side is "Center" when set, "Mono" when clear.
    bool mLCRNotLRM;
    // Every byte is a member: the value is published to other programs byte for byte.
    uint8_t mPadding1[3];
    int32_t mBusConfigMode;
    int32_t mInputSource1To48;
    int32_t mInputSource49To96;
    bool mEnableStage2;
    bool mEnableSecondOptionCard;
    bool mSecondCardMirrorsFirst;
    bool mFirstCardForVirtualSoundcheck;
    bool mSecondCardForVirtualSoundcheck;
    uint8_t mPadding2[3];

    bool operator==(const CME_ConfigDescriptor&) const = default;

    int32_t GetNumberBuses() const
    {
        return mBusConfigMode == eBusConfigMode_8AuxesAnd8StereoGroups ? 8 : 16;
    }
    // The aux sends of a bus mode: 8, 16 or 24 of the 24 bus slots; the groups take the rest.
    static int32_t GetNumberAuxSendsInUse(int32_t inBusConfigMode)
    {
        return inBusConfigMode == eBusConfigMode_8AuxesAnd8StereoGroups      ? 8
               : inBusConfigMode == eBusConfigMode_16AuxesAnd8VariableGroups ? 24
                                                                             : 16;
    }
    int32_t GetNumberAuxSendsInUse() const { return GetNumberAuxSendsInUse(mBusConfigMode); }
};
static_assert(sizeof(CME_ConfigDescriptor) == 36);
