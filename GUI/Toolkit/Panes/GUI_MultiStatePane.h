// Image panes that show one of several pictures cut side by side from one bitmap of the cache: the
// picture of the pane's current state. The state is recomputed (GetState) at every update, refresh
// and draw, and the pane is redrawn only when it changed. The buttons are built on it
// (GUI_ActionButton.h, GUI_Button.h); here are the plain state panes: an indicator that its owner
// sets, and a pane that hands its mouse to a handler which also names its state.
#pragma once

#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>

class GUI_Bitmap;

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

// Nine levels (bitmap -797) that the page owning it sets and then refreshes.
class GUI_IndicatorPane : public GUI_MultiStatePane
{
public:
    GUI_IndicatorPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);
    int32_t GetState() override { return mIndicatorState; }

    int32_t mIndicatorState = 0;
};

// A mouse handler that also names the state its pane shows (0 unless it says otherwise).
class GUI_StateMouseHandler : public GUI_PaneMouseHandler
{
public:
    virtual int32_t GetState() { return 0; }

protected:
    ~GUI_StateMouseHandler() = default;
};

// Two pictures; the handler (kept by the owner) takes the pane's clicks and names its state.
class GUI_HandlerStatePane : public GUI_MultiStatePane
{
public:
    GUI_HandlerStatePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         int32_t inBitmapID, GUI_StateMouseHandler* inHandler);

    int32_t GetState() override;
    // A left press always counts as taken; the others answer what the handler answers.
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    // Without a handler the double click goes on to the parent.
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    GUI_StateMouseHandler* mHandler;
};
