/*
 * Turns a caught host-port exception into a log line and a lasting flag, so that the catcher can
 * go on to its next message.
 */
#include "Mixcore/Clients/DM_HostPortFaults.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"

std::atomic<bool> gHostPortExceptionSeen{false};

void DM_AbsorbHostPortException(const CHostPortException& inException)
{
    if (inException.GetKind() != eHostPortError_Disabled)
        Cmn_Warning("Caught host port exception '%s' in DM's event thread, node %d. We keep "
                    "going...",
                    inException.GetKindName(), inException.GetNode());
    // Reached for the disabled kind too, which skips only the warning; relaxed order is enough for
    // a lone flag that publishes no other data.
    gHostPortExceptionSeen.store(true, std::memory_order_relaxed);
}
