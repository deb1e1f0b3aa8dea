// A text pane the user can edit. The pane draws no caret or selection of its own: its page's
// text-edit host lays an edit control over it for the edit (GUI_TextEditHost.h). A double click
// starts an edit unless the pane is selected; Enter, Tab and any focus change commit, Escape
// discards. An edit that ends empty puts the default text back (the initial text).
#pragma once

#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"

#include <memory>

class GUI_TextEditPane : public GUI_TextPane, public GUI_TabStop
{
public:
    // inText is the initial text and the default text; a tab-stop pane joins the page's Tab order.
    GUI_TextEditPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                     const char* inText, Plt_Colour inColour, int32_t inFontHeight,
                     const char* inFontFace, uint32_t inFormat, bool inTabStop, int32_t inTextLimit,
                     bool inNumeralsOnly);
    ~GUI_TextEditPane() override;

    // Starts an edit through the page's host.
    void BeginEditOnPage() override;
    virtual void EndEdit() { mEditing = false; }
    // Tab and Shift+Tab: commit and go on to the page's next (previous) tab stop.
    virtual void EditNextField();
    virtual void EditPreviousField();
    virtual void SetEditing() { mEditing = true; }
    virtual void SetSelected(bool inSelected);
    bool IsSelected() const override { return mSelected; }
    // After each character typed.
    virtual void OnTextChanged() {}
    // Sees each typed character first; true when it replaced it (the new one is inserted).
    virtual bool FilterChar(uint32_t& inOutChar) { return false; }

    void CommitEditOnPage();
    // The page window takes the focus, which ends any edit.
    void FocusWindow();
    // While editing the control shows the pane's text again, else the pane redraws.
    void RefreshEdit();
    // The edited text: an empty one puts the default text back when there is one.
    void SetTextFromEdit(const Cmn_String& inText);

    bool IsEditing() const { return mEditing; }
    bool IsNumeralsOnly() const { return mNumeralsOnly; }
    int32_t GetTextLimit() const { return mTextLimit; }
    bool GetSelectAllOnBegin() const { return mSelectAllOnBegin; }
    void SetSelectAllOnBegin(bool inSelectAll) { mSelectAllOnBegin = inSelectAll; }
    bool GetMultiLineEnter() const { return mMultiLineEnter; }
    void SetMultiLineEnter(bool inMultiLineEnter) { mMultiLineEnter = inMultiLineEnter; }
    bool IsPassword() const { return mPassword; }
    void SetPassword(bool inPassword) { mPassword = inPassword; }
    void SetDefaultText(const char* inText);

    GUI_Pane& GetTabStopPane() override { return *this; }
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnDraw() override;

private:
    bool mSelected = false;
    bool mTabStop;
    int32_t mTabIndex = -1;
    std::unique_ptr<Cmn_String> mDefaultText;
    bool mEditing = false;
    bool mNumeralsOnly;
    int32_t mTextLimit;
    bool mSelectAllOnBegin = true;
    bool mMultiLineEnter = false;
    bool mPassword = false;
};
