// The words by which scripts name patch-bay groups and pick-off points. Blanks and hyphens are
// ignored, as is letter case, so "Stage 1", "STAGE-1" and "stage1" name one group. Warnings go to
// the running script.
#pragma once

#include <cstdint>

// 1 stage rack 1, 2 stage rack 2, 3 front-of-house analog, 4 front-of-house miscellaneous, 5 the
// studio link; a word not in the table warns "Invalid patchbay name: '%s'" and gives 0.
int32_t SE_ParsePatchBayName(const char* inWord);
// The value of a pick-off point: 0 top of the channel, 1 insert return, 2 the fader ("pre" and
// "post" alike: the strip's own setting chooses); any other word warns "Invalid pick-off point
// name: '%s'" and gives 6.
int32_t SE_ParsePickOffPoint(const char* inWord);
// The physical input or output of a group at its 1-based number.
uint16_t SE_PatchBayPoint(int32_t inGroup, int32_t inNumber, bool inInput);
