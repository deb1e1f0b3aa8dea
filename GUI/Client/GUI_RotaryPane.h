// A knob for a continuous control: the LED ring of the control's position (the pane's own
// pictures, a normal and an alternate row of N ring positions) drawn between a shadow and the
// knob cap, whose seven frames turn with the value. Dragged vertically: 60 pixels sweep the whole
// range, 480 while the console's fine adjustment is on. A right press opens the reset item and,
// on systems with the Channel Control section, the assignment of the control to one of its eight
// encoders. The knob shows an active look while it is dragged and for 1.2 s after its value
// changed from elsewhere (a surface, a snapshot), except during the data model's bulk changes.
#pragma once

#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class GUI_PopupMenu;
class GUI_RotaryControlInterface;

// The Channel Control section's hardware encoders.
constexpr int32_t cNumberOfCoreControlRotaries = 8;

class GUI_RotaryPane : public GUI_MultiStatePane
{
public:
    // The knob images: caps in three column groups of seven frames (normal, hovered, active),
    // the alternate caps in the same layout, and the shadow's seven frames.
    static constexpr int32_t cKnobBitmap = -898;
    static constexpr int32_t cAlternateKnobBitmap = -915;
    static constexpr int32_t cShadowBitmap = -899;
    // How long the active look outlasts a change.
    static constexpr uint32_t cActiveLookTime = 1200;

    // inBitmapID: the LED ring, 2 x inRingPositions pictures. The interface stays its owner's.
    GUI_RotaryPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, int32_t inBitmapID,
                   uint16_t inRingPositions, GUI_RotaryControlInterface* inInterface,
                   bool inAlternateKnob);
    // Kills the active look's timer: a deleted knob gets no tick.
    ~GUI_RotaryPane() override;

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnTimer(uint32_t inTimerID) override;
    void OnPageShown() override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    // Redraws when the ring changed or the value moved (see NoteValueChange).
    void Update(bool inNow) override;
    // The ring position of the value, in the alternate row when the interface says so.
    int32_t GetState() override;

    // Forwarders to the interface, with what a knob without one shows.
    virtual int32_t GetRingMode();
    virtual int32_t GetPosition();
    virtual void SetPosition(int32_t inPosition);
    virtual void ResetToDefault();
    virtual Cmn_String GetDefaultText();
    virtual bool IsAlternate();
    virtual bool IsEnabled();
    virtual Cmn_String GetResetTitle();
    // The value text as a footer message.
    virtual void ShowValueInFooter();

    // Takes the current position as the one shown.
    void CacheValue();
    // Opens the reset and Channel Control menu at the press point.
    bool ShowAssignmentMenu(uint32_t inFlags, int32_t inX, int32_t inY);
    // That menu, the caller's to show or delete; null when the control has no default text.
    GUI_PopupMenu* BuildAssignmentMenu();
    // Assigns the knob's control to encoder inEncoder (0..7); false when it has no number.
    bool AssignToChannelControl(int32_t inEncoder);
    // The name of strip-control number inNumber in the Channel Control menu.
    static Cmn_String GetControlName(int32_t inNumber);

    GUI_RotaryControlInterface* GetInterface() const { return mInterface; }
    bool IsDragging() const { return mDragging; }
    bool IsActiveLookTimerRunning() const { return mActiveLookTimer != 0; }
    int32_t GetCachedPosition() const { return mCachedPosition; }

protected:
    // Whether a value that left the ring as it was still needs a redraw; starts the active look
    // when the value moved from elsewhere.
    bool NoteValueChange();

private:
    void StartActiveLook();
    int32_t GetRingPositions() const { return mNumberStates / 2; }

    GUI_RotaryControlInterface* mInterface;
    bool mHovered = false;
    bool mDragging = false;
    uint32_t mActiveLookTimer = 0;
    Plt_Point mDragReference{};
    Plt_Point mLastDragPoint{};
    bool mFineAtLastStep = false;
    int32_t mCachedPosition = 0;
    int32_t mDragReferencePosition = 0;
    int32_t mLastKnobSourceX = -1;
    bool mAlternateKnob;
};

// A knob whose partner pane (a label, a value) hovers with it.
class GUI_RotaryPropertyPane : public GUI_RotaryPane
{
public:
    GUI_RotaryPropertyPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           int32_t inBitmapID, uint16_t inRingPositions,
                           GUI_RotaryControlInterface* inInterface, GUI_Pane* inPartner,
                           bool inAlternateKnob);

    void OnMouseEnter() override;
    void OnMouseLeave() override;

private:
    GUI_Pane* mPartner;
};
