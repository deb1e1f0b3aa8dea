// The two file lists of the plug-ins tab (installed plug-ins, plug-in installers): a text list
// whose source keeps the selection with an anchor (Control toggles, Shift spans from the anchor, a
// right press keeps a selection it lands in), draws a disabled file's row in italics with
// " (Disabled)", steps the selection with the arrows, page and end keys, selects all with
// Control+A and finds rows by the start of their text. Main thread only.
#pragma once

#include "GUI/Toolkit/Tables/GUI_TextListTable.h"

// A list source whose rows are files that can be selected alone or together.
class GUI_FileListSource : public GUI_TextListSource
{
public:
    static constexpr int32_t cRowDisabled = 2;

    // 2 (cRowDisabled): the row's file is disabled.
    virtual int32_t GetRowState(int32_t /*row*/) { return 0; }
    virtual void SelectAllRows() = 0;
    virtual void DeselectAllRows() = 0;

    // A press with the mouse flags: 2 a right press, 4 Shift, 8 Control; 1 (keys, finds) selects
    // the row alone.
    void SelectRow(int32_t inRow, uint32_t inFlags) override;
    // From the start, or from the row after the first selected one; by the step with wrap-around.
    // outRow: the last row tried.
    bool FindRow(const Cmn_String& inText, bool inFromFirst, int32_t inDirection,
                 int32_t& outRow) override;
    int32_t GetSelectedRow() override;

protected:
    ~GUI_FileListSource() = default;
    virtual void SetRowSelected(int32_t inRow, bool inOn) = 0;

private:
    int32_t mAnchor = 0;
};

class GUI_FileListTable : public GUI_TextListTable
{
public:
    static constexpr const char* cDisabledMark = " (Disabled)";

    // inPartner: the only handler this list gives the key focus up to (null: any that wants it).
    GUI_FileListTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, int32_t inWidth,
                      GUI_FileListSource* inSource, GUI_KeyHandler* inPartner);

    void SetPartner(GUI_KeyHandler* inPartner) { mPartner = inPartner; }
    // The text as the row shows it, with the disabled mark.
    Cmn_String GetShownText(int32_t inRow);
    bool IsRowItalic(int32_t inRow);

    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;
    bool OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t, int32_t, const Plt_Rect&) override
    {
        return true;
    }
    // Control+A selects every row and leaves the key to others.
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    int32_t Find(const Cmn_String& inText, int32_t inMode) override;
    bool WantsKeyFocus() override { return true; }
    // Gives the focus up (to the partner only, when there is one) and then deselects every row.
    bool WillGiveUpFocus(GUI_KeyHandler* inNewFocus) override;

    // Selects row 0 when rows exist and none is selected, takes the key focus, scrolls to the top.
    void FocusList();
    // Takes the key focus (on) or leaves the key-handler stack (off) while a row is selected.
    void FollowActivation(bool inActive);
    // The list follows its source's row count and redraws.
    void Follow();
    void FollowRow(int32_t inRow);
    int32_t VisibleRows() const;

private:
    // Selects the row alone and shows it.
    void PressAlone(int32_t inRow);
    GUI_FileListSource* FileSource() const { return static_cast<GUI_FileListSource*>(mSource); }

    GUI_Font mItalicFont;
    GUI_KeyHandler* mPartner;
};
