// Why the mix-engine manager could not start: its result, and what some of its parts throw.
#pragma once

#include <cstdint>

enum ECME_ManagerError : int32_t
{
    eCME_ManagerError_None = 0,
    // Attaching the DSPs failed with a host-port, internal or unknown error.
    eCME_ManagerError_Attach = 1,
    // The library failed to set the bus mode, or to prepare a node's TDM connections.
    eCME_ManagerError_TDMLibrary = 2,
    // The library answered 0xFB99 when preparing a node's TDM connections.
    eCME_ManagerError_TDMClock = 3,
    eCME_ManagerError_RestartShells = 4,
    eCME_ManagerError_Signature = 6,
};
