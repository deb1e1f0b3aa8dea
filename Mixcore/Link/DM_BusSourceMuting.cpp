/*
 * Keeps a bus-source switch registered with the mix-engine manager for as long as its behaviour
 * lives, and on a change refreshes the bits before marking delay compensation as due.
 */
#include "Mixcore/Link/DM_BusSourceMuting.h"

#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"

DM_BusSourceMuteInformMixEngine::DM_BusSourceMuteInformMixEngine(
    const DM_Property<bool>& inSwitch, uint32_t inAddress)
    : mSwitch(inSwitch)
{
    CME_Manager::GetInstance().AddBusSourcePlugInMute(inSwitch, inAddress);
}

DM_BusSourceMuteInformMixEngine::~DM_BusSourceMuteInformMixEngine()
{
    // Asks only for an existing manager, so that teardown does not create one.
    if (CME_Manager* manager = CME_Manager::GetInstanceIfMade())
        manager->RemoveBusSourcePlugInMute(mSwitch);
}

void DM_BusSourceMuteInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    if (CME_Manager* manager = CME_Manager::GetInstanceIfMade())
        manager->RefreshBusSourcePlugInMutes();
    gDelayCompDirty = true;
}
