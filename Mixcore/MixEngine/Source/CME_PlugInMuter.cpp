/*
 * Supplies the steps by which a suspendable switch mutes the plug-ins, changes their bus-source
 * bits and lets them play again. A refresh marks a change pending and a request sets the target
 * state; both then leave the sequence to Run of the base class. The overrides compare with the
 * local image copy first, so a step that finds nothing to change reports no settling time.
 */
#include "Mixcore/MixEngine/Source/CME_PlugInMuter.h"

#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_WordCopies.h"

#include <algorithm>

namespace
{
constexpr uint32_t kPlugInsMutedBit = 108975;
constexpr uint32_t kMuteSettle = 150, kBitsSettle = 50;

uint32_t Master(uint32_t inBit)
{
    return CME_ImageAddress(eCME_Image_MasterMain, inBit);
}

bool LocalBit(uint32_t inAddress)
{
    return CME_ImageTypes::ReadImageField(inAddress, 1, true, false) != 0;
}
} // namespace

BusSourcePlugInsMuter::BusSourcePlugInsMuter()
    : Cmn_SuspendableSwitch(!LocalBit(Master(kPlugInsMutedBit)))
{
}

void BusSourcePlugInsMuter::AddBusSourcePlugInMute(const DM_Property<bool>& inSwitch,
                                                   uint32_t inAddress)
{
    mMutes.emplace_back(&inSwitch, inAddress);
}

void BusSourcePlugInsMuter::RemoveBusSourcePlugInMute(const DM_Property<bool>& inSwitch)
{
    // The list holds the switch's address and ChangeWhileOff reads through it, so an entry must go
    // before its switch does.
    std::erase_if(mMutes, [&inSwitch](const auto& inMute) { return inMute.first == &inSwitch; });
}

void BusSourcePlugInsMuter::RefreshBusSourcePlugInMutes()
{
    SetChangePending();
    Run();
}

void BusSourcePlugInsMuter::SetRequested(bool inOn)
{
    SetTargetState(inOn);
    Run();
}

uint32_t BusSourcePlugInsMuter::Switch(bool inOn)
{
    const uint32_t bit = Master(kPlugInsMutedBit);
    // The bit means muted, the inverse of inOn: asked to play with the bit already 0, this returns
    // without a write or a wait.
    if (LocalBit(bit) == !inOn)
        return 0;
    CME_ImageTypes::WriteImageField(bit, 1, false, inOn ? 0 : 1);
    DM_CopyWordToAllDSPs(bit);
    return kMuteSettle;
}

uint32_t BusSourcePlugInsMuter::ChangeWhileOff()
{
    bool wrote = false;
    for (const auto& [property, address] : mMutes)
    {
        // The value the engine plays: the online copy in preview mode 1.
        const bool value = property->GetValue();
        if (LocalBit(address) == value)
            continue;
        CME_ImageTypes::WriteImageField(address, 1, false, value ? 1 : 0);
        wrote = true;
    }
    return wrote ? kBitsSettle : 0;
}

int32_t BusSourcePlugInsMuter::ChangeCondition()
{
    return LocalBit(Master(cEngineLinkedBit)) ? 0 : 1;
}
