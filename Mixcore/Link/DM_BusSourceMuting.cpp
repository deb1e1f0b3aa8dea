#include "Mixcore/Link/DM_BusSourceMuting.h"

#include "Mixcore/Link/DM_FaderInforms.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
constexpr uint32_t kPlugInsMutedBit = 108975;
constexpr uint32_t kMuteSettle = 150, kBitsSettle = 50;

bool LocalBit(uint32_t inAddress)
{
    return CME_ImageTypes::ReadImageField(inAddress, 1, true, false) != 0;
}
} // namespace

DM_BusSourcePlugInsMuter::DM_BusSourcePlugInsMuter()
    : Cmn_SuspendableSwitch(!LocalBit(MasterAddress(kPlugInsMutedBit)))
{
}

void DM_BusSourcePlugInsMuter::AddBusSourcePlugInMute(const DM_Property<bool>& inSwitch,
                                                      uint32_t inAddress)
{
    mMutes.emplace_back(&inSwitch, inAddress);
}

void DM_BusSourcePlugInsMuter::RefreshBusSourcePlugInMutes()
{
    SetChangePending();
    Run();
}

uint32_t DM_BusSourcePlugInsMuter::Switch(bool inOn)
{
    const uint32_t bit = MasterAddress(kPlugInsMutedBit);
    if (LocalBit(bit) == !inOn)
        return 0;
    CME_ImageTypes::WriteImageField(bit, 1, false, inOn ? 0 : 1);
    DM_CopyWordToAllDSPs(bit);
    return kMuteSettle;
}

uint32_t DM_BusSourcePlugInsMuter::ChangeWhileOff()
{
    bool wrote = false;
    for (const auto& [property, address] : mMutes)
    {
        const bool value = property->GetValue();
        if (LocalBit(address) == value)
            continue;
        CME_ImageTypes::WriteImageField(address, 1, false, value ? 1 : 0);
        wrote = true;
    }
    return wrote ? kBitsSettle : 0;
}

int32_t DM_BusSourcePlugInsMuter::ChangeCondition()
{
    return LocalBit(MasterAddress(cEngineLinkedBit)) ? 0 : 1;
}

DM_BusSourceMuteInformMixEngine::DM_BusSourceMuteInformMixEngine(
    DM_BusSourcePlugInsMuter& inMuter, const DM_Property<bool>& inSwitch, uint32_t inAddress)
    : mMuter(inMuter)
{
    mMuter.AddBusSourcePlugInMute(inSwitch, inAddress);
}

void DM_BusSourceMuteInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    mMuter.RefreshBusSourcePlugInMutes();
    gDelayCompDirty = true;
}
