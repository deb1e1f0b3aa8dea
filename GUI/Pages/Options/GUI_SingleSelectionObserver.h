// Told by a list of files the full path of its one selected file, or an empty text when no single
// file is selected there.
#pragma once

#include "LSCmn/Cmn_String.h"

class GUI_SingleSelectionObserver
{
public:
    virtual ~GUI_SingleSelectionObserver() = default;
    // inSender: the list that tells it.
    virtual void OnSingleSelection(const Cmn_String& inPath, const void* inSender) = 0;
};
