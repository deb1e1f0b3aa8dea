/*
 * Joins the four version parts into one decimal number, where a part of 0 still takes up one
 * digit.
 */
#include "Mixcore/ScriptEngine/Commands/ScriptControl/SE_ProgramVersion.h"

uint64_t SE_JoinVersionParts(const uint32_t (&inParts)[4])
{
    uint64_t number = inParts[0];
    for (int i = 1; i < 4; ++i)
    {
        uint64_t scale = 10;
        // Equality also moves on: a part of 10 needs a scale of 100.
        while (scale <= inParts[i])
            scale *= 10;
        number = number * scale + inParts[i];
    }
    return number;
}

uint64_t SE_ProgramVersionNumber()
{
    static constexpr uint32_t cParts[4] = {KESTRO_VERSION_MAJOR, KESTRO_VERSION_MINOR,
                                           KESTRO_VERSION_PATCH, KESTRO_VERSION_BUILD};
    return SE_JoinVersionParts(cParts);
}
