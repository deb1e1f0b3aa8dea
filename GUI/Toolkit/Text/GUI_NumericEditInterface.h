// The value behind a numeric entry or a step button. The widget never touches a value itself: it
// asks the interface afresh at every update and draw for the value, its limits, its steps and its
// text, and hands every change to it. Pages implement and own interfaces; widgets hold plain
// pointers to them. The base implements the generic step and drag rules over the limits.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

class GUI_NumericEditInterface
{
public:
    virtual int32_t GetValue() = 0;
    virtual void SetValue(int32_t inValue) = 0;
    // One step of GetStepSize up or down, held at the limits.
    virtual void Step(bool inUp, bool inFine);
    virtual Cmn_String GetText() = 0;
    virtual int32_t GetMinimum() { return 0; }
    virtual int32_t GetMaximum() = 0;
    // The value after a vertical drag of inDistance pixels (up positive) from inBaseValue: 120
    // pixels cover the whole range, 960 when fine.
    virtual int32_t GetDragValue(int32_t inBaseValue, int32_t inDistance, bool inFine);
    virtual int32_t GetStepSize(bool inFine) = 0;
    virtual bool IsHighlighted() { return false; }
    virtual bool IsEnabled() { return true; }

protected:
    ~GUI_NumericEditInterface() = default;
};

// What an interface that follows the page's strip needs of its entry when the strip changes: the
// typed text goes to the old strip first, and the entry shows the new one afterwards.
class GUI_NumericEditEntry
{
public:
    virtual void EndEdit() = 0;
    virtual void Refresh(bool inNow) = 0;

protected:
    ~GUI_NumericEditEntry() = default;
};
