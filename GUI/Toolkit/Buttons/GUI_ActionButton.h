// Buttons that hand every decision to the GUI_ButtonAction they own: whether they are disabled,
// which column they show, and what a press, a release, a double click or a popup answer does.
// Their bitmap has three rows of columns side by side (disabled, normal, hovered; picture number =
// row x states per row + column) and gives the button its size: one picture.
//
// The release runs the action when the pointer is over the button, or anywhere when the action
// fires on a release outside. The two-state forms show column 1 while pressed under the pointer;
// the text buttons stretch the middle of their picture between two caps and write a label on it.
#pragma once

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class GUI_ButtonAction;

class GUI_ActionButton : public GUI_MultiStatePane
{
public:
    // The button owns inAction (may be null: the button is then disabled).
    GUI_ActionButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                     int32_t inBitmapID, GUI_ButtonAction* inAction, int32_t inStatesPerRow,
                     bool inRedrawOnPress);
    ~GUI_ActionButton() override;

    // The old action is not deleted: the caller takes it back.
    void SetAction(GUI_ButtonAction* inAction);
    GUI_ButtonAction* GetAction() const { return mAction; }

    virtual bool FiresOnReleaseOutside();
    virtual bool IsDisabled();
    virtual void OnPress(uint32_t inFlags);
    virtual void OnRelease();
    virtual int32_t GetColumn();

    // Disabled: the column in row 0; hovered: row 2; else row 1.
    int32_t GetState() override;
    // The click of a keyboard shortcut: press, 50 ms, then release as the pointer lies.
    void Click(uint32_t inFlags);

    bool IsHovered() const { return mHovered; }
    bool IsPressed() const { return mPressed; }
    int32_t GetStatesPerRow() const { return mStatesPerRow; }

    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    void OnPageShown() override;

private:
    void SetHovered(bool inHovered);
    // The release as the pointer lies: over the button, or outside when the action wants it.
    void Release(bool inHovered);

    bool mHovered = false;
    bool mRedrawOnPress;
    int32_t mStatesPerRow;
    bool mPressed = false;
    bool mClicking = false;
    GUI_ButtonAction* mAction;
};

// Two columns, redrawn on press: column 1 while pressed under the pointer.
class GUI_TwoStateActionButton : public GUI_ActionButton
{
public:
    GUI_TwoStateActionButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             int32_t inBitmapID, GUI_ButtonAction* inAction);
    int32_t GetColumn() override;
};
using GUI_TwoStateActionPane = GUI_TwoStateActionButton;

// A label in white Arial on a picture whose caps keep their width while the middle stretches to
// the button's width (which the owner sets).
class GUI_TextButton : public GUI_ActionButton
{
public:
    GUI_TextButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, int32_t inBitmapID,
                   GUI_ButtonAction* inAction, int32_t inStatesPerRow, bool inRedrawOnPress,
                   int32_t inLeftCap, int32_t inRightCap);

    // Stores the label and answers the width the button needs for it (it is not resized).
    int32_t SetLabel(const Cmn_String& inLabel);
    const Cmn_String& GetLabel() const { return mLabel; }

    void OnDraw() override;

private:
    int32_t mLeftCap;
    int32_t mRightCap;
    Cmn_String mLabel;
    GUI_Font mFont;
};

// A text button with two columns, redrawn on press: column 1 while pressed under the pointer.
class GUI_MomentaryTextButton : public GUI_TextButton
{
public:
    GUI_MomentaryTextButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            int32_t inBitmapID, GUI_ButtonAction* inAction, int32_t inLeftCap,
                            int32_t inRightCap);
    int32_t GetColumn() override;
};
