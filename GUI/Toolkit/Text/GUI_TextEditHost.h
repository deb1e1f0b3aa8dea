// The one editor of a page's text-edit panes: a framed pane holding seven edit controls of the
// window system, one per style (single-line and multi-line, left, centred and right, and the
// password field). An edit lays the host and the matching control over the pane, loads the
// pane's text and gives the control the keyboard focus; the control's caret, selection and
// clipboard are the window system's. The console's own rules (Enter, Escape, Tab, numerals-only
// fields, the pane's character filter) are applied to each typed character, and the text goes
// back into the pane when the control loses the focus, unless the edit was discarded.
#pragma once

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Panes/GUI_EditorPane.h"
#include "Platform/GUI/Plt_Edit.h"

#include <array>
#include <memory>

class GUI_TextEditHost;
class GUI_TextEditPane;

class GUI_EditControl : public Plt_Edit
{
public:
    static constexpr Plt_Colour cTextColour = 0xE0E0E0;
    static constexpr Plt_Colour cBackgroundColour = 0x433F3E;

    explicit GUI_EditControl(GUI_TextEditHost& inHost) : mHost(inHost) {}
    void SetNumeralsOnly(bool inNumeralsOnly) { mNumeralsOnly = inNumeralsOnly; }
    void SetMultiLineEnter(bool inMultiLineEnter) { mMultiLineEnter = inMultiLineEnter; }

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;

private:
    void OnChar(uint32_t inChar, intptr_t inLParam);

    GUI_TextEditHost& mHost;
    bool mNumeralsOnly = false;
    bool mMultiLineEnter = false;
};

class GUI_TextEditHost : public GUI_EditorPane
{
public:
    enum EGUI_EditStyle : int32_t
    {
        eGUI_EditStyle_Left = 0,
        eGUI_EditStyle_MultiLeft = 1,
        eGUI_EditStyle_Centre = 2,
        eGUI_EditStyle_MultiCentre = 3,
        eGUI_EditStyle_Right = 4,
        eGUI_EditStyle_MultiRight = 5,
        eGUI_EditStyle_Password = 6,
        eGUI_EditStyle_Count = 7,
    };

    // Hidden, made by the page on first use; its controls are children of the owner window.
    GUI_TextEditHost(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);
    ~GUI_TextEditHost() override;

    // Lays the host over the pane and starts editing it (an edit in progress is committed first).
    void Prepare(GUI_TextEditPane* inPane);
    void BeginEdit();
    // The control lost the focus: commits unless discarded, hides the control and the host.
    void EndEdit();
    void Commit();
    void RefreshText();
    // The edit that ends next leaves the pane's text as it was.
    void Discard() { mCommitOnEnd = false; }
    // The edited pane is going away: the edit ends without touching it.
    void ForgetPane();
    void FocusPage();

    // What the edit control hands to the edited pane.
    void EditNextField();
    void EditPreviousField();
    void OnTextChanged();
    bool FilterChar(uint32_t& inOutChar);

    GUI_TextEditPane* GetEditedPane() const { return mPane; }
    GUI_EditControl* GetCurrentControl() const { return mCurrent; }
    GUI_EditControl& GetControl(EGUI_EditStyle inStyle) { return *mControls[inStyle]; }
    bool IsShowing() const { return mShowing; }

    void MoveBy(int32_t inDX, int32_t inDY) override;
    void OnDraw() override;

private:
    void PlaceControls();

    std::array<std::unique_ptr<GUI_EditControl>, eGUI_EditStyle_Count> mControls;
    GUI_Font mFont;
    GUI_EditControl* mCurrent = nullptr;
    GUI_TextEditPane* mPane = nullptr;
    bool mShowing = false;
    bool mCommitOnEnd = false;
};
