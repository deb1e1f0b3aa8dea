// The motherboard's I/O ports, one byte a request, for the Super-I/O chip's monitoring block. A
// request's status is 0 on success. The Linux form reaches the ports through /dev/port, which
// only a privileged user may open: without it every request fails. A simulated chip
// (Plt_SensorSim.h) stands in for tests and machines without one.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>

// The status of a request that did not reach the port.
inline constexpr uint32_t cPlt_PortRefused = 1;

// A space of ports that answers the requests.
class COREKIT_API Plt_PortSpace
{
public:
    virtual ~Plt_PortSpace() = default;
    virtual uint32_t Read(uint32_t inPort, uint8_t& outValue) = 0;
    virtual uint32_t Write(uint32_t inPort, uint8_t inValue) = 0;
};

// One byte read from a port (outValue must not be null).
COREKIT_API uint32_t Plt_ReadMotherboardPort(uint32_t inPort, uint8_t* outValue);
// The low 8 bits of inValue written to a port.
COREKIT_API uint32_t Plt_WriteMotherboardPort(uint32_t inPort, uint32_t inValue);
// Installs a space of ports (null: the machine's); returns the previous one.
COREKIT_API Plt_PortSpace* Plt_SetPortSpace(Plt_PortSpace* inSpace);
// Installs the file that stands for /dev/port (empty: that one); for tests of the Linux form.
COREKIT_API void Plt_SetPortDevice(const std::string& inPath);
