// One panel of the Routing page: a patchbay grid with its row and column labels, its two scroll
// bars, its two tab lists (row kinds down the left, I/O groups along the top) and its route
// display, over one set of settings (the tabs, the current cell, the pointer flag). Each panel
// builds and places its panes; what the page needs of any panel is here: refresh, reveal, find,
// the tab counts, and the wheel and key routing while it shows. Main thread only.
#pragma once

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <cstdint>

class GUIPatchbayGrid;
class GUI_HScrollBar;
class GUI_RouteDisplay;
class GUI_ScrollPane;
class GUI_RoutingHLabelTable;
class GUI_RoutingVLabelTable;
class GUI_TabListPane;
class GUI_VScrollBar;

class GUI_RoutingPanel : public GUI_Pane
{
public:
    static constexpr Plt_Size cSize = {830, 619};

    ~GUI_RoutingPanel() override;

    // Shows or hides the tabs by the hardware and the configuration.
    virtual void UpdateTabs() {}
    // The rows again (strips may have come or gone).
    virtual void RefreshTables();
    // Scrolls to the strip's rows and the patch point's column; with inMoveCursor the current cell
    // moves there and the pointer follows.
    void Reveal(DM_StripType inStrip, DM_PatchBayIO inPatch, bool inMoveCursor);
    // Scrolls to the monitor bus's row of the side and the output's column.
    void RevealMonitor(int32_t inSide, DM_PatchBayIO inOutput);
    void StepHorizontalTab(int32_t inDirection);
    int32_t CountVisibleHorizontalTabs() const;
    int32_t CountVisibleVerticalTabs() const;

    int32_t FindByNumber(const Cmn_String& inText, int32_t inMode) override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;
    bool WantsKeyFocus() override { return true; }
    void OnPageShown() override;
    bool SetVisible(bool inVisible, bool inInvalidate) override;

    GUI_PatchbaySettings* GetSettings() const { return mSettings; }
    GUI_RoutingVLabelTable* GetRowTable() const { return mRoutingVLabelTable; }
    GUI_RoutingHLabelTable* GetColumnTable() const { return mColumnTable; }
    GUIPatchbayGrid* GetGrid() const { return mGrid; }
    GUI_HScrollBar* GetHorizontalBar() const { return mHorizontalBar; }
    GUI_VScrollBar* GetVerticalBar() const { return mVerticalBar; }
    GUI_TabListPane* GetVerticalTabs() const { return mVerticalTabs; }
    GUI_TabListPane* GetHorizontalTabs() const { return mHorizontalTabs; }
    GUI_RouteDisplay* GetRouteDisplay() const { return mRouteDisplay; }

    // The settings of a patchbay: the GUI's, or without them a set that lives for the run.
    static GUI_PatchbaySettings* SettingsOf(EGUI_Patchbay inPatchbay);

protected:
    GUI_RoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                     GUI_PatchbaySettings* inSettings);

    // Every panel has one layout: the views of the row labels, the column labels and the grid,
    // made first so that the panel's tables and grid go into them; then the scroll bars that move
    // them together and the two tab lists.
    struct Views
    {
        GUI_ScrollPane* rows;
        GUI_ScrollPane* columns;
        GUI_ScrollPane* grid;
    };
    Views AddViews();
    void AddBarsAndTabs(const Views& inViews, int32_t inRowTabCount, const int32_t* inRowTabs,
                        int32_t inGroupTabCount, const int32_t* inGroupTabs);
    // The group tabs of an output panel by the configuration: tab 2 goes without stage 2 outputs
    // (tab 1 then shows the single-rack image) and tab 4 shows the MADI card's mode.
    void UpdateOutputGroupTabs();
    // The group tabs' option-card tab by the MADI card's mode.
    void UpdateOptionGroupTab();

    static constexpr Plt_Point cRouteDisplayPosition = {63, 0};
    static constexpr Plt_Size cRouteDisplaySize = {708, 40};
    static constexpr Plt_Size cRowTableSize = {96, 20};
    static constexpr Plt_Size cColumnTableSize = {20, 50};

    GUI_PatchbaySettings* mSettings;
    GUI_RoutingVLabelTable* mRoutingVLabelTable = nullptr;
    GUI_RoutingHLabelTable* mColumnTable = nullptr;
    GUIPatchbayGrid* mGrid = nullptr;
    GUI_HScrollBar* mHorizontalBar = nullptr;
    GUI_VScrollBar* mVerticalBar = nullptr;
    GUI_TabListPane* mVerticalTabs = nullptr;
    GUI_TabListPane* mHorizontalTabs = nullptr;
    GUI_RouteDisplay* mRouteDisplay = nullptr;
};
