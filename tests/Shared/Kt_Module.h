// Writes small module files that carry version information, as the build's programs do: an ELF
// file whose only content is the section of version strings.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Kt
{
// The U.S. English strings given (name, value) become the module's version information.
void WriteModule(const std::string& inPath,
                 const std::vector<std::pair<std::string, std::string>>& inStrings);
} // namespace Kt
