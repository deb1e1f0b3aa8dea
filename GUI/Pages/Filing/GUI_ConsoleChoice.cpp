/*
 * Maps popup choices to the filing collection's console selection, shifted by one to leave 0 for
 * none, and refreshes the popup when the link is made and when it goes.
 */
#include "GUI/Pages/Filing/GUI_ConsoleChoice.h"

int32_t GUI_ConsoleChoiceSource::GetChoice()
{
    // No selection is index -1 and so choice 0; the console at index 2 is choice 3.
    return mCollection.GetIndexOfFirstSelectedConsole() + 1;
}

void GUI_ConsoleChoiceSource::SetChoice(int32_t inChoice, int32_t /*inA*/, int32_t /*inB*/)
{
    mCollection.ClearConsoleSelection();
    if (inChoice > 0)
        mCollection.SelectConsole(inChoice - 1, true);
}

Cmn_String GUI_ConsoleChoiceSource::GetItemText(int32_t inItem)
{
    return inItem > 0 ? mCollection.GetConsoleName(inItem - 1) : Cmn_String();
}

GUI_ConsoleChoiceLink::GUI_ConsoleChoiceLink(GUI_FilingCollection& inCollection,
                                             GUI_ChoicePopupPane* inPopup)
    : GUI_FilingCollectionObserver(inCollection), mPopup(inPopup)
{
    Refresh();
}

GUI_ConsoleChoiceLink::~GUI_ConsoleChoiceLink()
{
    Refresh();
}

void GUI_ConsoleChoiceLink::Refresh()
{
    if (mPopup)
        mPopup->Refresh(false);
}
