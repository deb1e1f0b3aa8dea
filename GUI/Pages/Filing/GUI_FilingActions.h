// The filing buttons' actions: each holds its collection (and a table where it opens renaming)
// without owning them, is enabled by the selection, the volume's writability and the filing
// state's readiness, and does nothing without a collection.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <memory>

class GUI_FilingCollection;
class GUI_FilingListTable;

// The filing state is ready, and a press being handled came after it became so.
bool GUI_IsFilingReady();

class GUI_FilingAction : public GUI_ButtonAction
{
public:
    explicit GUI_FilingAction(GUI_FilingCollection* inCollection) : mCollection(inCollection) {}

    // The button takes a press only while the action is enabled for it (a press queued while
    // the filing was busy is refused): only the release of a press it took acts.
    void OnPress(uint32_t) override { mPressTaken = true; }
    void OnRelease() final;

protected:
    // What the release does.
    virtual void Act() = 0;
    // A selection of the level, a writable volume and a ready filing state.
    bool IsLevelDisabled(int32_t inSelected, bool inExactlyOne) const;
    GUI_FilingCollection* mCollection;

private:
    bool mPressTaken = false;
};

#define GUI_FILING_ACTION(Name)                                                                    \
    class Name : public GUI_FilingAction                                                           \
    {                                                                                              \
    public:                                                                                        \
        using GUI_FilingAction::GUI_FilingAction;                                                  \
        bool IsDisabled() override;                                                                \
                                                                                                   \
    protected:                                                                                     \
        void Act() override;                                                                       \
    };
GUI_FILING_ACTION(GUI_DuplicateConsolesAction)
GUI_FILING_ACTION(GUI_DuplicateFoldersAction)
GUI_FILING_ACTION(GUI_DuplicateItemsAction)
GUI_FILING_ACTION(GUI_DeleteConsolesAction)
GUI_FILING_ACTION(GUI_DeleteFoldersAction)
GUI_FILING_ACTION(GUI_DeleteItemsAction)
GUI_FILING_ACTION(GUI_LoadItemAction)
#undef GUI_FILING_ACTION

// The actions that open renaming in their table.
class GUI_FilingTableAction : public GUI_FilingAction
{
public:
    GUI_FilingTableAction(GUI_FilingCollection* inCollection, GUI_FilingListTable* inTable)
        : GUI_FilingAction(inCollection), mTable(inTable)
    {
    }

protected:
    GUI_FilingListTable* mTable;
};

#define GUI_FILING_TABLE_ACTION(Name)                                                              \
    class Name : public GUI_FilingTableAction                                                      \
    {                                                                                              \
    public:                                                                                        \
        using GUI_FilingTableAction::GUI_FilingTableAction;                                        \
        bool IsDisabled() override;                                                                \
                                                                                                   \
    protected:                                                                                     \
        void Act() override;                                                                       \
    };
GUI_FILING_TABLE_ACTION(GUI_NewFolderAction)
GUI_FILING_TABLE_ACTION(GUI_RenameConsoleAction)
GUI_FILING_TABLE_ACTION(GUI_RenameFolderAction)
GUI_FILING_TABLE_ACTION(GUI_RenameItemAction)
#undef GUI_FILING_TABLE_ACTION

// A new file from the target: its button follows whether the targeted rack slot holds a plug-in.
class GUI_NewItemAction : public GUI_FilingTableAction
{
public:
    GUI_NewItemAction(GUI_FilingCollection* inCollection, GUI_FilingListTable* inTable);
    ~GUI_NewItemAction() override;
    bool IsDisabled() override;

protected:
    void Act() override;

private:
    class PlugInPresentBehavior;
    std::unique_ptr<PlugInPresentBehavior> mBehavior;
};
