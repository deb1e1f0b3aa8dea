/*
 * Turns a typed position into an insertion place by clamping it, then walking over the selected
 * items in its way.
 */
#include "GUI/Pages/GUI_SelectionMove.h"

#include "LSCmn/Cmn_Assert.h"

int32_t GUI_SelectionMoveDestination(const GUI_ListSelection& inSelection, int32_t inIndex,
                                     int32_t inTyped,
                                     const std::function<bool(int32_t)>& inIsSelected,
                                     const char* inFailure)
{
    const int32_t k = inSelection.selected;
    int32_t d = inTyped - inIndex;
    if (d > 0 && d > inSelection.count - k + 1)
        d = inSelection.count - k + 1;
    if (d <= 0)
        d = 1;
    // Every selected item lies before the place, so no walk is needed. Otherwise, with items 2 and
    // 4 of 10 selected and 4 typed for the first, the walk ends at 6.
    if (d > inSelection.last)
        return d + k;
    // Every selected item before the place moves with the block and pushes the place on.
    for (int32_t i = inSelection.first, g = d - inSelection.first; g > 0; ++i)
    {
        if (i < 1 || i > inSelection.count)
        {
            Cmn_Assert::FailedVerify(inFailure, __FILE__, __LINE__);
            break;
        }
        if (inIsSelected(i))
            ++d;
        else
            --g;
    }
    return d;
}
