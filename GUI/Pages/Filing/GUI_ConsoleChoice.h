// The console popup of the transfer screens: a choice source over the console folders of the
// filing collection model's volume (choice 0 none, choice v the console at v - 1), and the link
// that makes the popup read it again whenever a console goes, is selected or deselected, is
// renamed or changes.
#pragma once

#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"

class GUI_ConsoleChoiceSource : public GUI_ChoiceSource
{
public:
    explicit GUI_ConsoleChoiceSource(GUI_FilingCollection& inCollection) : mCollection(inCollection)
    {
    }

    // The first selected console's choice; 0 when none is selected.
    int32_t GetChoice() override;
    // Clears the console selection, then selects the console of the choice.
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    bool IsEnabled() override { return mCollection.GetNumConsoles() > 0; }
    Cmn_String GetItemText(int32_t inItem) override;
    int32_t GetCount() override { return mCollection.GetNumConsoles(); }

private:
    GUI_FilingCollection& mCollection;
};

class GUI_ConsoleChoiceLink : public GUI_FilingCollectionObserver
{
public:
    // The popup is not owned; it re-reads its source now and when the link goes.
    GUI_ConsoleChoiceLink(GUI_FilingCollection& inCollection, GUI_ChoicePopupPane* inPopup);
    ~GUI_ConsoleChoiceLink() override;

    void OnConsoleRemoved(int32_t inIndex) override { Refresh(); }
    void OnConsoleSelectionChanged(int32_t inIndex, bool inSelected) override { Refresh(); }
    void OnConsoleRenamed(int32_t inIndex, const char* inNewName) override { Refresh(); }
    void OnConsoleChanged(int32_t inIndex) override { Refresh(); }

private:
    // Re-reads the source and redraws the popup when it shows.
    void Refresh();

    GUI_ChoicePopupPane* mPopup;
};
