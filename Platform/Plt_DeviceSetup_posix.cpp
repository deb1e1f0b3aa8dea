/*
 * Tests only that the marker exists, without opening or reading it.
 */
#include "Platform/Plt_DeviceSetup.h"

#include <unistd.h>

bool Plt_DeviceSetupPending(const char* inMarker)
{
    return access(inMarker, F_OK) == 0;
}
