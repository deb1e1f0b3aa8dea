// Image panes that show one of several pictures cut side by side from one bitmap of the cache: the
// picture of the pane's current state. The state is recomputed (GetState) at every update, refresh
// and draw, and the pane is redrawn only when it changed.
//
// GUI_ActionButton is the button that hands every decision to its owned GUI_ButtonAction. Its
// bitmap has three rows of columns side by side: disabled, normal, hovered; picture number =
// row x states per row + column.
#pragma once

#include "GUI/Toolkit/GUI_Pane.h"

#include <cstdint>

class GUI_Bitmap;
class GUI_ButtonAction;

class GUI_MultiStatePane : public GUI_Pane
{
public:
    // With inResizeToPicture the pane takes one picture's width and the bitmap's height.
    GUI_MultiStatePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       int32_t inBitmapID, int32_t inNumberStates, bool inResizeToPicture);

    // Stores GetState through SetState; when it changed the pane is invalidated (at once with
    // inNow, else deferred).
    virtual void Update(bool inNow);
    // The state to show now.
    virtual int32_t GetState() = 0;
    // False when unchanged; a state outside 0 .. states - 1 is reported and refused.
    virtual bool SetState(int32_t inNewState);

    // Every refresh re-reads the state and redraws only when it changed.
    void Refresh(bool inNow) override;
    void OnDraw() override;

    void SetBitmap(int32_t inBitmapID, bool inResize, bool inInvalidate);
    // A count of 0 or less is reported and ignored.
    void SetNumberStates(int32_t inNumStates);
    int32_t GetNumberStates() const { return mNumberStates; }
    int32_t GetCurrentState() const { return mState; }
    // One picture's size; 10 (after a report) without a bitmap.
    int32_t GetStateWidth() const;
    int32_t GetStateHeight() const;

    // Members that owners set directly.
    int32_t mVerticalOffset = 0;
    bool mTransparentColourMode = false;
    Plt_Colour mKeyColour = 0;
    uint8_t mConstantAlpha = 255;

protected:
    // Draws picture number inState at (0, vertical offset).
    void DrawState(int32_t inState);

    int32_t mNumberStates;
    GUI_Bitmap* mBitmap = nullptr;

private:
    int32_t mState = 0;
};

class GUI_ActionButton : public GUI_MultiStatePane
{
public:
    // The pane takes its size from the bitmap: one picture wide, the bitmap high. The button owns
    // inAction (may be null: the button is then disabled).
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
