// The release of the operating system the software runs on, as its os-release file describes it
// (/etc/os-release, else /usr/lib/os-release: lines NAME=value, the value bare or quoted).
//
// The console's own machine runs an image of ours whose fixes are numbered as service packs: the
// image writes the text of the one installed into its os-release file as the field
// KESTRO_SERVICE_PACK (for example "Service Pack 2"). An image without the field, or any other
// system, has no service pack.
#pragma once

#include "Corekit/Corekit_API.h"

#include <string>

// The field of the os-release file at the path (empty: the system's own); empty when the file or
// the field is missing.
COREKIT_API std::string Plt_ReadOSReleaseField(const std::string& inName,
                                               const std::string& inPath = std::string());
// The installed service pack's text; empty for none.
COREKIT_API std::string Plt_GetServicePackText();
