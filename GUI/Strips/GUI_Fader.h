// One on-screen fader: a cap picture that moves along a vertical travel, dragged with the mouse,
// showing and setting one console level. The pane keeps no level of its own: where the level comes
// from and where a new position goes are the subclass's. A position is the full signed 32-bit
// range, the maximum at the top of the travel and the minimum at its bottom.
//
// A press on the cap starts a drag (or, with Alt held, resets the level); every move sends a new
// position, none held back; the release ends the touch. A double click on the cap resets the
// level too. A press on the travel beside the cap does nothing. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class GUI_Bitmap;
class GUI_PopupMenu;

class GUI_Fader : public GUI_Pane
{
public:
    GUI_Fader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);

    // Geometry of the travel (pane pixels): the cap's top for a position, the position for a cap
    // top, clamped to the travel.
    int32_t CapTopForPosition(int32_t inPosition) const;
    int32_t PositionForCapTop(int32_t inY) const;
    void SetMenuOnlyOnCap(bool inOnCap) { mMenuOnlyOnCap = inOnCap; }

    // What a subclass binds.
    virtual GUI_PopupMenu* BuildPopupMenu(uint32_t inFlags);
    virtual bool IsTouched() = 0;
    virtual int32_t GetFaderPosition() = 0;
    virtual void BeginTouch(uint32_t inFlags) = 0;
    virtual void EndTouch() = 0;
    virtual void SetFaderPosition(int32_t inPosition) = 0;
    virtual void ResetToDefault() = 0;
    // Something drawn besides the cap may have changed.
    virtual bool NeedsOverlayRedraw() { return false; }
    virtual Cmn_String GetResetText() = 0;

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnPageShown() override;
    // Invalidates only when the position, the touched state or the overlay changed.
    void Refresh(bool inNow) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    // The console's Alt: the GUI's key or the control surface's.
    static bool IsAltHeld();

protected:
    void SetCap(GUI_Bitmap* inTouched, GUI_Bitmap* inUntouched, int32_t inWidth, int32_t inHeight);
    int32_t GetCapHeight() const { return mCapHeight; }
    bool IsInCap(int32_t inX, int32_t inY);

private:
    int32_t mDragOffset = 0;
    int32_t mLastPosition = 0;
    bool mLastTouched = false;
    GUI_Bitmap* mCapTouched = nullptr;
    GUI_Bitmap* mCapUntouched = nullptr;
    int32_t mCapWidth = 0;
    int32_t mCapHeight = 0;
    bool mDragging = false;
    bool mMenuOnlyOnCap = false;
};
