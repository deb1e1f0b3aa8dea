/*
 * Reads the environment anew at each call and scans it letter by letter; an unset or empty
 * variable means no key.
 */
#include "Platform/Plt_KeyState.h"

#include <cctype>
#include <cstdlib>

bool Plt_IsKeyHeld(char inKey)
{
    const char* held = std::getenv("KESTRO_KEYS_HELD");
    if (held == nullptr)
        return false;
    // toupper is undefined for negative values, hence the casts.
    const int wanted = std::toupper(static_cast<unsigned char>(inKey));
    for (; *held; ++held)
        if (std::toupper(static_cast<unsigned char>(*held)) == wanted)
            return true;
    return false;
}
