// The list of plug-in installers on the plug-ins tab: its data source over the installer model,
// with the menu that deletes unused cached installers in "Previous Installs"; the table, which
// gives the key focus up only to the installed plug-ins' list; and the observer that keeps its
// rows in step with the model.
#pragma once

#include "GUI/Pages/Options/GUI_FileListTable.h"
#include "GUI/Pages/Options/GUI_InstallerCollection.h"

#include <memory>

class GUI_PopupMenu;

class GUI_InstallerListModel : public GUI_FileListSource
{
public:
    static constexpr const char* cDeleteCommand = "Delete ";
    static constexpr const char* cInstalledKept =
        "Installers for currently installed plug-ins may not be deleted.";

    explicit GUI_InstallerListModel(GUI_InstallerCollection* inModel) : mModel(inModel) {}
    virtual ~GUI_InstallerListModel() = default;

    Cmn_String GetRowText(int32_t inRow) override { return mModel->GetInstallerName(inRow); }
    bool IsRowSelected(int32_t inRow) override { return mModel->IsInstallerSelected(inRow); }
    int32_t GetRowCount() override { return mModel->GetInstallerCount(); }
    int32_t GetSelectedCount() override { return mModel->GetSelectedInstallerCount(); }
    void SelectAllRows() override { mModel->SelectAllInstallers(); }
    void DeselectAllRows() override { mModel->DeselectAllInstallers(); }
    bool FindRow(const Cmn_String& inText, bool inFromFirst, int32_t inDirection,
                 int32_t& outRow) override
    {
        return mModel->FindInstaller(inText, inFromFirst, inDirection, outRow);
    }
    // In "Previous Installs", on a selected row: the deletion of the selection.
    std::unique_ptr<GUI_PopupMenu> BuildRowMenu(int32_t inRow);
    void ShowRowMenu(GUI_TextListTable* inTable, int32_t inRow, Plt_Point inScreenPoint,
                     Plt_Window* inOwner) override;
    void OnPopupText(GUI_TextListTable* inTable, const Cmn_String& inText, int32_t inFirst,
                     int32_t inSecond) override;

private:
    void SetRowSelected(int32_t inRow, bool inOn) override { mModel->SelectInstaller(inRow, inOn); }

    GUI_InstallerCollection* mModel;
};

class GUI_InstallerListTable : public GUI_FileListTable
{
public:
    static constexpr const char* cHelp = "Click to select the plug-in you wish to install. Use the "
                                         "Shift key to select multiple plug-ins.";

    GUI_InstallerListTable(CGUIPage* inOwner, GUI_Pane* inParent, GUI_InstallerListModel* inSource,
                           GUI_KeyHandler* inPartner);
};

class GUI_InstallerTableObserver : public GUI_InstallerCollectionObserver
{
public:
    GUI_InstallerTableObserver(GUI_InstallerCollection* inModel, GUI_FileListTable* inTable)
        : GUI_InstallerCollectionObserver(inModel), mTable(inTable)
    {
    }

    void OnInstallerAdded(int32_t inIndex) override { mTable->FollowRow(inIndex); }
    void OnInstallerRemoved(int32_t) override { mTable->Follow(); }
    void OnInstallerSelected(int32_t inIndex, bool) override { mTable->FollowRow(inIndex); }
    void OnInstallerRenamed(int32_t inIndex, const char*) override { mTable->FollowRow(inIndex); }
    void OnInstallerChanged(int32_t inIndex) override { mTable->FollowRow(inIndex); }

private:
    GUI_FileListTable* mTable;
};
