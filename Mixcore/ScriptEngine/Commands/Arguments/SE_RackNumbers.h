// The numbers by which scripts name the effects of the plug-in rack. The rack's 100 slots lie in
// 4 columns of 25 rows, slot s in column (s - 1) div 25 + 1; a script counts its rack numbers row
// by row across the columns instead (1 to 4 are row 1 of columns 1 to 4, 5 row 2 of column 1),
// up to the number of slots the hardware offers.
#pragma once

#include <cstdint>

// The slots the console's hardware environment offers: 100, or 40 on the rack type with 10 rows
// per column; 0 without a console.
int32_t SE_GetNumberRackSlots();
// Rack number to rack slot in place; false (the number unchanged) outside 1 to the usable slots.
bool SE_RackNumberToSlot(int32_t& ioNumber);
// Rack slot to rack number in place; false (unchanged) outside 1 to 100.
bool SE_RackSlotToNumber(int32_t& ioSlot);
