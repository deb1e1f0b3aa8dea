// The target snapshot's plug-in entries, one row each: the rack slot's name, the plug-in's type,
// then " - NO SETTINGS" when none were stored and its patch or " - BYPASSED"; a slot this system
// lacks reads in italics. The context menu updates, opens and removes the selected plug-ins in
// the selected snapshots (domain 5); a double-click opens the plug-in on the Plug-ins page. Main
// thread only.
#pragma once

#include "GUI/Pages/Snapshots/GUI_SnapshotRowList.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"

#include <cstdint>

class GUI_SnapshotPlugInTable : public GUI_SnapshotRowList
{
public:
    static constexpr Plt_Colour cTextColour = 0xE0E0E0;
    static constexpr int32_t cUpdatePlugIn = 34;
    static constexpr int32_t cRemovePlugIn = 35;
    static constexpr int32_t cPlugInsPage = 5;

    GUI_SnapshotPlugInTable(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                            GUI_SnapshotMIDI* inPane);

    // The text of entry inNth (1-based) of the target snapshot; empty for an empty entry.
    static Cmn_String GetEntryText(int32_t inNth);
    // Opens the plug-in of row inRow on the Plug-ins page.
    void OpenPlugIn(int32_t inRow);
    GUI_PopupMenu* BuildContextMenu() override;

    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    int32_t GetHighlightKind(int32_t) override { return 1; }

protected:
    Cmn_String GetRowFindText(int32_t inRow) override;
    // The target when the menu opened: its answer acts on that snapshot.
    int32_t GetMenuContext() override;

private:
    GUI_Font mFont;
    GUI_Font mItalicFont;
};
