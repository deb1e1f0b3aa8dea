/*
 * Converts in both directions between rack numbers counted by row and slots counted by column,
 * working on an index from 0.
 */
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_RackNumbers.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"

namespace
{
constexpr int32_t cRowsPerRackColumn = cMaxNumberRackEffects / cMaxNumberRackColumns;
} // namespace

int32_t SE_GetNumberRackSlots()
{
    const DM_SharedConsole* console = SE_GetConsole();
    return console ? console->mCurrentHWEnvironment.GetValue().GetNumberRackSlots() : 0;
}

bool SE_RackNumberToSlot(int32_t& ioNumber)
{
    // The range comes first: div and mod then only see non-negative values.
    if (ioNumber < 1 || ioNumber > SE_GetNumberRackSlots())
        return false;
    // Number 2 has index 1, and 1 * 25 + 0 + 1 gives slot 26.
    const int32_t index = ioNumber - 1;
    ioNumber =
        (index % cMaxNumberRackColumns) * cRowsPerRackColumn + index / cMaxNumberRackColumns + 1;
    return true;
}

bool SE_RackSlotToNumber(int32_t& ioSlot)
{
    if (ioSlot < 1 || ioSlot > cMaxNumberRackEffects)
        return false;
    // Slot 26 has index 25, and 0 * 4 + 1 + 1 gives number 2. The range is the full rack, so the
    // result can exceed the slots the hardware offers.
    const int32_t index = ioSlot - 1;
    ioSlot = (index % cRowsPerRackColumn) * cMaxNumberRackColumns + index / cRowsPerRackColumn + 1;
    return true;
}
