// One level of a filing collection (consoles, folders or files) as a list: what a table or a
// drop-down shows of each row, how a click selects, and the operations of the level's rows. The
// adapters hold their collection without owning it. Main thread only.
#pragma once

#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

// The flags of a click: 1 the left button, 2 a right click's selection, 4 Shift, 8 Ctrl.
enum EGUI_SelectFlag : uint32_t
{
    eGUI_SelectFlag_Left = 1,
    eGUI_SelectFlag_Context = 2,
    eGUI_SelectFlag_Shift = 4,
    eGUI_SelectFlag_Control = 8,
};

class GUI_FilingListAdapter
{
public:
    GUI_FilingListAdapter(GUI_FilingCollection* inCollection, EGUI_FilingList inLevel);
    virtual ~GUI_FilingListAdapter() = default;
    GUI_FilingListAdapter(const GUI_FilingListAdapter&) = delete;
    GUI_FilingListAdapter& operator=(const GUI_FilingListAdapter&) = delete;

    // Files: without the extension.
    virtual Cmn_String GetName(int32_t inRow);
    // Files: the display name (a backup show's time with its colons).
    virtual Cmn_String GetText(int32_t inRow);
    virtual void Select(int32_t inRow, uint32_t inFlags) = 0;
    virtual bool IsSelected(int32_t inRow);
    // Folders: the open folder has a selected file.
    virtual bool HasSelectedChild() { return false; }
    virtual void Rename(int32_t inRow, const Cmn_String& inNewName);
    virtual void DeleteRow(int32_t inRow);
    // From the first row or on from the selection, forwards (1) or backwards (-1).
    virtual bool FindByName(const char* inText, bool inFirst, int32_t inDirection, int32_t& outRow);
    virtual void DuplicateRow(int32_t inRow);
    virtual int32_t GetCount();
    virtual int32_t GetSelectedIndex();
    virtual int32_t GetSelectedCount();
    // With the question first.
    virtual void DeleteSelected();
    virtual void DuplicateSelected();
    virtual bool IsWritable();
    virtual void OverwriteRow(int32_t inRow);
    virtual void ViewRowAsXML(int32_t inRow);
    virtual void UseRowAsCompareReference(int32_t inRow);
    virtual void LoadRow(int32_t inRow);

    GUI_FilingCollection* GetCollection() const { return mCollection; }
    EGUI_FilingList GetLevel() const { return mLevel; }
    // The row alone selected (the others deselected first, so that an open folder that stays
    // selected is not opened again).
    void SelectOnly(int32_t inRow);
    void SetRowSelected(int32_t inRow, bool inSelected);
    void ClearSelection();

protected:
    // Ctrl toggles, Shift selects from the anchor; the rest is left to the kind.
    bool SelectWithModifiers(int32_t inRow, uint32_t inFlags);

    GUI_FilingCollection* mCollection;
    EGUI_FilingList mLevel;
    int32_t mAnchor = 0;
};

// Consoles and folders: several may be selected; a right click keeps a selected row's selection.
class GUI_FilingMultiLevelAdapter : public GUI_FilingListAdapter
{
public:
    using GUI_FilingListAdapter::GUI_FilingListAdapter;
    void Select(int32_t inRow, uint32_t inFlags) override;
    int32_t GetAnchor() const { return mAnchor; }
};

class GUI_ConsoleListAdapter : public GUI_FilingMultiLevelAdapter
{
public:
    explicit GUI_ConsoleListAdapter(GUI_FilingCollection* inCollection);
};

class GUI_FolderListAdapter : public GUI_FilingMultiLevelAdapter
{
public:
    explicit GUI_FolderListAdapter(GUI_FilingCollection* inCollection);
    bool HasSelectedChild() override;
};

// Files, one at a time.
class GUI_ItemListAdapter : public GUI_FilingListAdapter
{
public:
    explicit GUI_ItemListAdapter(GUI_FilingCollection* inCollection);
    void Select(int32_t inRow, uint32_t inFlags) override;
};

// Files, several at a time.
class GUI_ItemListMultiAdapter : public GUI_FilingListAdapter
{
public:
    explicit GUI_ItemListMultiAdapter(GUI_FilingCollection* inCollection);
    void Select(int32_t inRow, uint32_t inFlags) override;
    int32_t GetAnchor() const { return mAnchor; }
};

// Files, one at a time; a plain click loads the file while loading on click is on.
class GUI_LoadOnClickItemAdapter : public GUI_ItemListAdapter
{
public:
    using GUI_ItemListAdapter::GUI_ItemListAdapter;
    void Select(int32_t inRow, uint32_t inFlags) override;

    uint8_t mLoadOnClick = 0;
};

// A drop-down over one level: choice 0 is none, choice n the entry n - 1.
class GUI_FilingLevelChoiceSource : public GUI_ChoiceSource
{
public:
    GUI_FilingLevelChoiceSource(GUI_FilingCollection* inCollection, EGUI_FilingList inLevel);
    int32_t GetChoice() override;
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    bool IsEnabled() override { return GetCount() > 0; }
    Cmn_String GetItemText(int32_t inItem) override;
    int32_t GetCount() override;

private:
    GUI_FilingCollection* mCollection;
    EGUI_FilingList mLevel;
};

class GUI_FolderChoiceSource : public GUI_FilingLevelChoiceSource
{
public:
    explicit GUI_FolderChoiceSource(GUI_FilingCollection* inCollection)
        : GUI_FilingLevelChoiceSource(inCollection, eGUI_FilingList_Folders)
    {
    }
};

class GUI_VolumeChoiceSource : public GUI_FilingLevelChoiceSource
{
public:
    explicit GUI_VolumeChoiceSource(GUI_FilingCollection* inCollection)
        : GUI_FilingLevelChoiceSource(inCollection, eGUI_FilingList_Volumes)
    {
    }
};
