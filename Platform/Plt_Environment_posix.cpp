#include "Platform/Plt_Environment.h"

#include <cstdlib>

bool Plt_SetEnvironment(const char* inName, const char* inValue)
{
    return inName && inValue && ::setenv(inName, inValue, 1) == 0;
}
