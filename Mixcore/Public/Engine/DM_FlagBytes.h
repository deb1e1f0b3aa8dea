// Bool members of a record whose bytes were copied in from outside (a client's request, a file):
// such a byte may hold any value, and reading it as a bool is undefined unless it is 0 or 1.
#pragma once

#include <cstring>

// Reads the flag's byte as a byte and stores it back as a bool: any non-zero is true.
inline void DM_NormaliseFlag(bool& ioFlag)
{
    unsigned char byte = 0;
    std::memcpy(&byte, &ioFlag, 1);
    ioFlag = byte != 0;
}

template <class... Flags> void DM_NormaliseFlags(Flags&... ioFlags)
{
    (DM_NormaliseFlag(ioFlags), ...);
}
