// The apply pass of the strip modifiers: while a pass is open every console control accepts only
// its first change of the pass, so that the selection, links and behaviours that mirror a change
// onto a partner never change one control twice for one request. Passes nest: an apply within an
// open pass joins it, and only the outermost opening starts a new pass number.
//
// Process-wide state of the data model's event-manager thread; it takes no lock.
#pragma once

#include <cstdint>

class DM_StripModifierPass
{
public:
    // Opens a pass, or joins the open one; closed when the object goes, also by an exception.
    DM_StripModifierPass();
    ~DM_StripModifierPass();
    DM_StripModifierPass(const DM_StripModifierPass&) = delete;
    DM_StripModifierPass& operator=(const DM_StripModifierPass&) = delete;

    static bool IsOpen();
    // True when the property was changed already in this pass; otherwise marks it and answers
    // false. An ID outside 1..36,000 is reported and answers false.
    static bool StampPropertyOnce(uint32_t inPropertyID);
};
