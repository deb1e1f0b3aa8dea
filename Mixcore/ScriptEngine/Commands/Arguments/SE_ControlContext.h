// Whether a strip control means something now, and whether it follows another control. The digital
// EQ is dead while a strip runs its analog EQ, the second aux of a linked aux pair has no level of
// its own, and some controls of a linked strip pair or of a matrix source pair follow the first of
// the pair. The rules read the console's current values and change nothing.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"

class DM_Control;
class DM_Strip;
template <class T> class DM_Property;

// The rules by strip type: a control that is not live is passed over by the commands.
bool SE_IsBoolControlActive(int32_t inControl, DM_StripType inStrip);
bool SE_IsIntControlActive(int32_t inControl, DM_StripType inStrip);
// The rules by strip object.
bool SE_IsIntControlUsable(const DM_Strip& inStrip, int32_t inControl);
bool SE_IsBoolControlUsable(const DM_Strip& inStrip, int32_t inControl);
// Whether the control follows another; outInsideStrip: it follows the control numbered one less on
// the same strip, else the same control of the strip's partner, of which outIsFirst tells whether
// this strip is the first side.
bool SE_GetIntControlLink(int32_t inControl, DM_StripType inStrip, bool& outInsideStrip,
                          bool& outIsFirst);
bool SE_GetBoolControlLink(int32_t inControl, DM_StripType inStrip, bool& outInsideStrip,
                           bool& outIsFirst);
bool SE_IsIntControlLinked(int32_t inControl, DM_StripType inStrip);
bool SE_IsBoolControlLinked(int32_t inControl, DM_StripType inStrip);
// The control that a linked control follows; none for a control that follows none.
DM_Control* SE_GetLinkedIntControl(int32_t inControl, DM_StripType inStrip);
DM_Property<bool>* SE_GetLinkedBoolControl(int32_t inControl, DM_StripType inStrip);
