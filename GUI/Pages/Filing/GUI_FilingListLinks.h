// The links that keep the filing screens in step with their collection: a table follows one
// list (rows added, removed, redrawn; a new entry opened for renaming when the table asked for
// it), a drop-down follows the folders or the volumes, and a controller hears the selections.
#pragma once

#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Pages/Filing/GUI_FilingCollectionObserver.h"

class GUI_ChoicePopupPane;
class GUI_FilingController;
class GUI_FilingListTable;

class GUI_FilingListLink : public GUI_FilingCollectionObserver
{
public:
    GUI_FilingListLink(GUI_FilingCollection& inCollection, GUI_FilingListTable* inTable,
                       EGUI_FilingList inList);
    GUI_FilingListTable* GetTable() const { return mTable; }
    void OnNotice(EGUI_FilingList inList, EGUI_FilingNotice inNotice, int32_t inIndex) override;

private:
    void Added();
    void Removed();
    void Changed(int32_t inIndex);

    GUI_FilingListTable* mTable;
    EGUI_FilingList mList;
};

// A drop-down kept up to date on its creation, its end and every change of its list but an
// addition (an added entry is told again when it takes its place).
class GUI_FilingChoiceLink : public GUI_FilingCollectionObserver
{
public:
    GUI_FilingChoiceLink(GUI_FilingCollection& inCollection, GUI_ChoicePopupPane* inPane,
                         EGUI_FilingList inList);
    ~GUI_FilingChoiceLink() override;
    void OnNotice(EGUI_FilingList inList, EGUI_FilingNotice inNotice, int32_t inIndex) override;

private:
    void Update();

    GUI_ChoicePopupPane* mPane;
    EGUI_FilingList mList;
};

// A link of one list: the link with its list given.
template <class Link, EGUI_FilingList tList> class GUI_FilingLinkOf : public Link
{
public:
    template <class Target>
    GUI_FilingLinkOf(GUI_FilingCollection& inCollection, Target* inTarget)
        : Link(inCollection, inTarget, tList)
    {
    }
};
using GUI_FilingFolderListLink = GUI_FilingLinkOf<GUI_FilingListLink, eGUI_FilingList_Folders>;
using GUI_FilingFileListLink = GUI_FilingLinkOf<GUI_FilingListLink, eGUI_FilingList_Files>;
using GUI_FilingConsoleListLink = GUI_FilingLinkOf<GUI_FilingListLink, eGUI_FilingList_Consoles>;
using GUI_FilingFolderChoiceLink = GUI_FilingLinkOf<GUI_FilingChoiceLink, eGUI_FilingList_Folders>;
using GUI_FilingVolumeChoiceLink = GUI_FilingLinkOf<GUI_FilingChoiceLink, eGUI_FilingList_Volumes>;

class GUI_FilingControllerLink : public GUI_FilingCollectionObserver
{
public:
    GUI_FilingControllerLink(GUI_FilingCollection& inCollection,
                             GUI_FilingController* inController);
    void OnFolderSelectionChanged(int32_t inIndex, bool inSelected) override;
    void OnFileSelectionChanged(int32_t inIndex, bool inSelected) override;

private:
    GUI_FilingController* mController;
};
