// Whether the system is still setting up devices that were plugged in: the device manager (udev)
// keeps its queue marker while events wait to be handled.
#pragma once

#include "Corekit/Corekit_API.h"

// The marker that the device manager holds while device events are pending.
inline constexpr const char* kPlt_DeviceQueueMarker = "/run/udev/queue";

// True while the marker exists. A system without the device manager never has one pending.
COREKIT_API bool Plt_DeviceSetupPending(const char* inMarker = kPlt_DeviceQueueMarker);
