// The move that a position typed into a list row asks for, shared by the lists whose selection
// moves as one block (snapshots, events): item inItem, the inIndex-th selected item (0 for the
// first), is to land on inTyped; the answer is the place, before the item now numbered so, that
// the first selected item must take. Numbers are 1-based; inIsSelected tells a selected item.
#pragma once

#include <cstdint>
#include <functional>

struct GUI_ListSelection
{
    int32_t count = 0;
    int32_t first = 0;
    int32_t last = 0;
    int32_t selected = 0;
};

// inFailure: the condition reported when the walk leaves the list.
int32_t GUI_SelectionMoveDestination(const GUI_ListSelection& inSelection, int32_t inIndex,
                                     int32_t inTyped,
                                     const std::function<bool(int32_t)>& inIsSelected,
                                     const char* inFailure);
