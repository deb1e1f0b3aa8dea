// One side's recall-safe editor (input strips or output strips): the strip-group tabs, the strip
// names as row headers, the slanted data-scope headers, the summary cells, the Safe switches, the
// grid, the two buttons that act on all listed strips, and the two scroll bars that move the
// grid with its headers. The global snapshot-safe pane owns one per side and shows one of them.
// Main thread only.
#pragma once

#include "GUI/Pages/Snapshots/GUI_RecallSafeShared.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>

class CME_HWEnvironment;
class GUI_ActionButton;
class GUI_HScrollBar;
class GUI_RecallSafeAllStripsTable;
class GUI_RecallSafeAllTypesTable;
class GUI_RecallSafeChannelSafeTable;
class GUI_RecallSafeGrid;
class GUI_RecallSafeHTable;
class GUI_RecallSafeVTable;
class GUI_ScrollPane;
class GUI_TabListPane;
class GUI_VScrollBar;

// All listed strips' Safe switches: state 1 all on, 2 none, 0 some; a press switches them all on,
// or off when all are on.
class GUI_RecallSafeChannelSafeAllAction : public GUI_ButtonAction
{
public:
    explicit GUI_RecallSafeChannelSafeAllAction(GUI_RecallSafeVTable& inRows) : mRows(inRows) {}
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    GUI_RecallSafeVTable& mRows;
};

// Every scope of every listed strip: state 1 all rows wholly safe, 2 none safe, 0 otherwise; a
// press makes every row wholly safe, or clears them all when all are.
class GUI_RecallSafeAllTypesAction : public GUI_ButtonAction
{
public:
    explicit GUI_RecallSafeAllTypesAction(GUI_RecallSafeAllTypesTable& inTable) : mTable(inTable) {}
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    GUI_RecallSafeAllTypesTable& mTable;
};

class GUI_RecallSafePanel : public GUI_Pane
{
public:
    static constexpr Plt_Size cSize = {620, 511};

    ~GUI_RecallSafePanel() override;

    virtual void RefreshRows();
    void RefreshCells();
    void OnTargetChanged();
    void OnHardwareEnvironmentChanged(const CME_HWEnvironment* inEnvironment);
    void OnVisibilityChanged();
    bool SetVisible(bool inVisible, bool inInvalidate) override;
    void OnPageShown() override;
    bool WantsKeyFocus() override { return true; }
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;

    GUI_TabListPane* GetTabs() const { return mTabs; }
    GUI_RecallSafeVTable* GetRowTable() const { return mRowTable; }
    GUI_RecallSafeHTable* GetHeader() const { return mHeader; }
    GUI_RecallSafeGrid* GetGrid() const { return mGrid; }
    GUI_RecallSafeAllStripsTable* GetAllStrips() const { return mAllStrips; }
    GUI_RecallSafeAllTypesTable* GetAllTypes() const { return mAllTypes; }
    GUI_RecallSafeChannelSafeTable* GetChannelSafe() const { return mChannelSafe; }
    GUI_ActionButton* GetChannelSafeAllButton() const { return mChannelSafeAllButton; }
    GUI_ActionButton* GetAllTypesButton() const { return mAllTypesButton; }
    GUI_ScrollPane* GetGridScroller() const { return mGridScroller; }
    GUI_VScrollBar* GetVerticalBar() const { return mVerticalBar; }
    GUI_HScrollBar* GetHorizontalBar() const { return mHorizontalBar; }
    const GUI_RecallSafeSettings& GetSettings() const { return mSettings; }

protected:
    GUI_RecallSafePanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, ERecallSafePanel inSide);
    // Builds the members in drawing order; the side supplies its tabs and its two header tables.
    void Build(const int32_t* inTabBitmaps, int32_t inTabCount);
    virtual GUI_RecallSafeVTable* MakeRowTable(GUI_Pane* inParent, Plt_Size inSize) = 0;
    virtual GUI_RecallSafeHTable* MakeHeader(GUI_Pane* inParent, Plt_Size inSize) = 0;

private:
    void OnStripGroupsChanged();

    GUI_RecallSafeSettings mSettings;
    GUI_SettingCallback mStripGroupObserver;
    GUI_TabListPane* mTabs = nullptr;
    GUI_RecallSafeVTable* mRowTable = nullptr;
    GUI_RecallSafeChannelSafeTable* mChannelSafe = nullptr;
    GUI_RecallSafeHTable* mHeader = nullptr;
    GUI_RecallSafeAllStripsTable* mAllStrips = nullptr;
    GUI_ActionButton* mChannelSafeAllButton = nullptr;
    GUI_RecallSafeAllTypesTable* mAllTypes = nullptr;
    GUI_ActionButton* mAllTypesButton = nullptr;
    GUI_ScrollPane* mGridScroller = nullptr;
    GUI_RecallSafeGrid* mGrid = nullptr;
    GUI_VScrollBar* mVerticalBar = nullptr;
    GUI_HScrollBar* mHorizontalBar = nullptr;
};

class GUI_RecallSafeInputPanel : public GUI_RecallSafePanel
{
public:
    GUI_RecallSafeInputPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize);

protected:
    GUI_RecallSafeVTable* MakeRowTable(GUI_Pane* inParent, Plt_Size inSize) override;
    GUI_RecallSafeHTable* MakeHeader(GUI_Pane* inParent, Plt_Size inSize) override;
};

class GUI_RecallSafeOutputPanel : public GUI_RecallSafePanel
{
public:
    GUI_RecallSafeOutputPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                              Plt_Size inSize);
    // Also hides the ZK tab on a console without ZK strips.
    void RefreshRows() override;

protected:
    GUI_RecallSafeVTable* MakeRowTable(GUI_Pane* inParent, Plt_Size inSize) override;
    GUI_RecallSafeHTable* MakeHeader(GUI_Pane* inParent, Plt_Size inSize) override;
};
