// The read-out above a patchbay: what the cell under the mouse or the keyboard cursor connects, as
// three texts side by side (a source, a joining word, a destination). It follows the panel's
// current cell; each patchbay fills the texts for the cell. Main thread only.
#pragma once

#include "GUI/Pages/Routing/GUI_RoutingVLabelTable.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

class GUI_RoutingHLabelTable;

class GUI_RouteDisplay : public GUI_Pane
{
public:
    GUI_RouteDisplay(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                     GUI_RoutingVLabelTable* inRows, GUI_RoutingHLabelTable* inColumns,
                     GUI_PatchbaySettings* inSettings);
    ~GUI_RouteDisplay() override;

    // Fills the three texts for the current cell.
    virtual void UpdateTexts() = 0;
    // A row as the read-out names it: the strip's name with its side in a pair, and its default
    // name in brackets when the user renamed it.
    virtual Cmn_String GetRowLabel(const GUI_RoutingRowEntry& inEntry) const;

    void OnDraw() override;
    const Cmn_String& GetLeftText() const { return mLeftText; }
    const Cmn_String& GetMiddleText() const { return mMiddleText; }
    const Cmn_String& GetRightText() const { return mRightText; }

protected:
    GUI_RoutingVLabelTable* GetRows() const { return mRows; }
    GUI_RoutingHLabelTable* GetColumns() const { return mColumns; }
    GUI_SettingPair GetCell() const { return mSettings->mPosition.Get(); }

    Cmn_String mLeftText;
    Cmn_String mMiddleText;
    Cmn_String mRightText;

private:
    void OnCursorChanged();

    GUI_RoutingVLabelTable* mRows;
    GUI_RoutingHLabelTable* mColumns;
    GUI_PatchbaySettings* mSettings;
    GUI_SettingCallback mCursorObserver;
    GUI_SettingPair mLastCell;
    GUI_Font mFont;
};
