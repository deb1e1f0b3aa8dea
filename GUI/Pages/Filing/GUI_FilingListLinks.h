// The links that keep the filing screens in step with their collection: a table follows one
// level (rows added, removed, redrawn; a new entry opened for renaming when the table asked for
// it), a drop-down follows the folders or the volumes, and a controller hears the selections.
#pragma once

#include "GUI/Pages/Filing/GUI_FilingCollectionObserver.h"

class GUI_ChoicePopupPane;
class GUI_FilingController;
class GUI_FilingListTable;

class GUI_FilingListLink : public GUI_FilingCollectionObserver
{
public:
    GUI_FilingListLink(GUI_FilingCollection& inCollection, GUI_FilingListTable* inTable);
    GUI_FilingListTable* GetTable() const { return mTable; }

protected:
    void Added(int32_t inIndex);
    void Removed(int32_t inIndex);
    void RowChanged(int32_t inIndex);
    void Changed(int32_t inIndex);

    GUI_FilingListTable* mTable;
};

class GUI_FilingFolderListLink : public GUI_FilingListLink
{
public:
    using GUI_FilingListLink::GUI_FilingListLink;
    void OnFolderAdded(int32_t inIndex) override { Added(inIndex); }
    void OnFolderRemoved(int32_t inIndex) override { Removed(inIndex); }
    void OnFolderSelectionChanged(int32_t inIndex, bool) override { RowChanged(inIndex); }
    void OnFolderRenamed(int32_t inIndex, const char*) override { RowChanged(inIndex); }
    void OnFolderChanged(int32_t inIndex) override { Changed(inIndex); }
};

class GUI_FilingFileListLink : public GUI_FilingListLink
{
public:
    using GUI_FilingListLink::GUI_FilingListLink;
    void OnFileAdded(int32_t inIndex) override { Added(inIndex); }
    void OnFileRemoved(int32_t inIndex) override { Removed(inIndex); }
    void OnFileSelectionChanged(int32_t inIndex, bool) override { RowChanged(inIndex); }
    void OnFileRenamed(int32_t inIndex, const char*) override { RowChanged(inIndex); }
    void OnFileChanged(int32_t inIndex) override { Changed(inIndex); }
};

class GUI_FilingConsoleListLink : public GUI_FilingListLink
{
public:
    using GUI_FilingListLink::GUI_FilingListLink;
    void OnConsoleAdded(int32_t inIndex) override { Added(inIndex); }
    void OnConsoleRemoved(int32_t inIndex) override { Removed(inIndex); }
    void OnConsoleSelectionChanged(int32_t inIndex, bool) override { RowChanged(inIndex); }
    void OnConsoleRenamed(int32_t inIndex, const char*) override { RowChanged(inIndex); }
    void OnConsoleChanged(int32_t inIndex) override { Changed(inIndex); }
};

// A drop-down kept up to date on its creation, its end and the changes of its level.
class GUI_FilingChoiceLink : public GUI_FilingCollectionObserver
{
public:
    GUI_FilingChoiceLink(GUI_FilingCollection& inCollection, GUI_ChoicePopupPane* inPane);
    ~GUI_FilingChoiceLink() override;

protected:
    void Update();
    GUI_ChoicePopupPane* mPane;
};

class GUI_FilingFolderChoiceLink : public GUI_FilingChoiceLink
{
public:
    using GUI_FilingChoiceLink::GUI_FilingChoiceLink;
    void OnFolderRemoved(int32_t) override { Update(); }
    void OnFolderSelectionChanged(int32_t, bool) override { Update(); }
    void OnFolderRenamed(int32_t, const char*) override { Update(); }
    void OnFolderChanged(int32_t) override { Update(); }
};

class GUI_FilingVolumeChoiceLink : public GUI_FilingChoiceLink
{
public:
    using GUI_FilingChoiceLink::GUI_FilingChoiceLink;
    void OnVolumeRemoved(int32_t) override { Update(); }
    void OnVolumeSelectionChanged(int32_t, bool) override { Update(); }
    void OnVolumeRenamed(int32_t, const char*) override { Update(); }
    void OnVolumeChanged(int32_t) override { Update(); }
};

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
