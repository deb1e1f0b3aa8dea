// The strip-control lookup: a control kind names one control of a strip whatever the strip's type,
// so that one strip-control request reaches the same control on every strip it applies to, and
// scripts reach strip controls by name. Continuous kinds 0..125 name a control, on/off kinds
// 0..155 a bool property. A strip that lacks the control gives none.
//
// The lookups read only the strips' fixed layout and, for the width control, the stereo flag; they
// change nothing and take no lock.
#pragma once

#include "Mixcore/Public/Strips/DM_ConsoleStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"

#include <cstdint>

// The control of a kind on the strip; a kind outside the table is reported ("false").
DM_Control* DM_GetStripIntControl(DM_Strip& inStrip, int32_t inKind);
DM_Property<bool>* DM_GetStripBoolControl(DM_Strip& inStrip, int32_t inKind);

// The console's forms: the strip named by a strip type among the console's strips. A strip type
// of kind None gives none without a report.
DM_Control* DM_GetStripIntControl(DM_ConsoleStrips& inStrips, DM_StripType inStrip, int32_t inKind);
DM_Property<bool>* DM_GetStripBoolControl(DM_ConsoleStrips& inStrips, DM_StripType inStrip,
                                          int32_t inKind);
// The current value of the bool that DM_GetStripBoolControl finds; false (reported) when there is
// none.
bool DM_GetStripBoolControlValue(DM_ConsoleStrips& inStrips, DM_StripType inStrip, int32_t inKind);
