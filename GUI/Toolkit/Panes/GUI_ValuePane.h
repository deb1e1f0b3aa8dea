// The base of table cells: a pane that draws nothing and keeps two pairs of numbers, the cell's
// row and column (-1, -1 for a cell that shows nothing) and the table's numbers of rows and
// columns.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

class GUI_ValuePane : public GUI_Pane
{
public:
    using GUI_Pane::GUI_Pane;

    virtual void SetValues(int32_t inFirst, int32_t inSecond)
    {
        mFirstValue = inFirst;
        mSecondValue = inSecond;
    }
    virtual void SetLimits(int32_t inFirst, int32_t inSecond)
    {
        mFirstLimit = inFirst;
        mSecondLimit = inSecond;
    }

protected:
    int32_t mFirstValue = 0;
    int32_t mSecondValue = 0;
    int32_t mFirstLimit = 0;
    int32_t mSecondLimit = 0;
};
