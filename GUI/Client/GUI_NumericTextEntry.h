// The field that shows a number (a gain, a delay, a time, a count) and lets the user change it:
// drag vertically (up raises it), turn the wheel, type a number, or hold a step button beside it.
// The entry knows nothing of the value: every read, write, limit, step and text goes through the
// owner's GUI_NumericEditInterface. A press starts editing (the number before its unit shows
// selected); typing replaces the text; Return or a focus change commits what was typed, Escape
// puts back the value shown when editing began, undoing the drag steps of that edit too.
//
// In GUI/Client: a press samples the console's fine adjustment, and the mode entry reads the
// console's delay display unit. Main thread only; timers are pane timers.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <memory>

class GUI_Bitmap;
class GUI_NamedStripControlEditInterface;

// Inside the pane, around the text.
struct GUI_TextMargins
{
    int32_t left = 2;
    int32_t top = 0;
    int32_t right = 2;
    int32_t bottom = 0;

    bool operator==(const GUI_TextMargins&) const = default;
};

class GUI_NumericTextEntry : public GUI_Pane, public GUI_NumericEditEntry
{
public:
    // A press moves less than this many pixels up or down before a drag begins.
    static constexpr int32_t cDragThreshold = 5;

    // Opaque background, Arial of inFontHeight; the highlight colour is the text colour.
    GUI_NumericTextEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, int32_t inFontHeight,
                         GUI_NumericEditInterface* inInterface, Plt_Colour inTextColour,
                         Plt_Colour inBackgroundColour);
    // Transparent background over the bitmap inBackgroundID (0: none); alignment 0 left,
    // 1 centre, 2 right.
    GUI_NumericTextEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, int32_t inFontHeight,
                         GUI_NumericEditInterface* inInterface, Plt_Colour inTextColour,
                         int32_t inBackgroundID, GUI_TextMargins inMargins, uint32_t inAlignment,
                         Plt_Colour inHighlightColour);
    // The same with the bitmap font inFontStripID in place of Arial.
    GUI_NumericTextEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, GUI_NumericEditInterface* inInterface,
                         int32_t inFontStripID, Plt_Colour inTextColour, int32_t inBackgroundID,
                         GUI_TextMargins inMargins, uint32_t inAlignment,
                         Plt_Colour inHighlightColour);
    ~GUI_NumericTextEntry() override;

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnTimer(uint32_t inTimerID) override;
    // Invalidates only when the value or the highlight answer moved since the last draw.
    void Refresh(bool inNow) override;

    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnChar(uint32_t inChar, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool WillGiveUpFocus(GUI_KeyHandler* inNewFocus) override;
    bool WantsKeyFocus() override;

    virtual bool IsEnabled();
    virtual void NextField() {}
    virtual void PreviousField() {}
    virtual int32_t GetValue();
    virtual void SelectDefault();
    virtual void UpdateSelection();
    virtual void SelectAtPoint(int32_t inX, int32_t inY);
    virtual void Step(bool inUp, bool inFine);
    virtual void ApplyDrag(int32_t inDistance, bool inFine);
    virtual void AddChar(char inChar);
    virtual void OnAltWheel(int32_t inFirst, int32_t inSecond) {}
    virtual void Commit();
    virtual void Cancel();
    virtual Cmn_String GetText();
    virtual int32_t GetDragStartValue();
    virtual void DrawNormal(Plt_DC* inDC);
    virtual void DrawEditing(Plt_DC* inDC);
    virtual void BeginEdit();
    void EndEdit() override;
    virtual void SelectFont(Plt_DC* inDC);

    // Moves within this many milliseconds of the last applied drag step wait for a timer.
    void SetDragThrottle(uint32_t inMilliseconds) { mDragThrottle = inMilliseconds; }
    GUI_NumericEditInterface* GetInterface() const { return mInterface; }
    // The text's room inside the pane; a change redraws the pane.
    void SetMargins(const GUI_TextMargins& inMargins);
    const GUI_TextMargins& GetMargins() const { return mMargins; }
    bool IsEditing() const { return mEditing; }
    bool IsDragging() const { return mDragging; }
    bool HasTyped() const { return mTyped; }
    const Cmn_String& GetTypedText() const { return mTypedText; }
    int32_t GetSelectionStart() const { return mSelectionStart; }
    int32_t GetSelectionEnd() const { return mSelectionEnd; }

protected:
    // The text the look shows: the typed one once the user typed.
    Cmn_String GetShownText();
    Plt_Rect GetTextRect() const;
    void DrawBackground(Plt_DC* inDC);
    // The text in one line of the pane's alignment, in the bitmap font when there is one.
    void DrawLine(Plt_DC* inDC, const Cmn_String& inText, Plt_Rect inRect, uint32_t inFormat);
    // Remembers the value drawn; invalidates when it changed while part of the pane was clipped.
    void NoteDrawnValue(int32_t inValue);
    // Appends inChar to the typed text under the rules common to every entry.
    void AppendTyped(char inChar);
    void SetValueLimited(int64_t inValue);

    int32_t mSelectionStart = 0;
    int32_t mSelectionEnd = 0;
    Plt_Colour mTextColour;
    Plt_Colour mHighlightColour;
    Plt_Colour mBackgroundColour = 0;
    GUI_Font mFont;
    bool mLastHighlighted = true;
    GUI_NumericEditInterface* mInterface;
    bool mEditing = false;
    int32_t mLastDrawnValue = 0;
    int32_t mLastStepValue = 0;
    int32_t mDragBaseValue = 0;
    int32_t mSavedValue = 0;
    bool mTyped = false;
    Cmn_String mTypedText;
    bool mDragging = false;
    Plt_Point mPressPoint{};
    Plt_Point mDragAnchor{};
    Plt_Point mLastPoint{};
    bool mFineAtLastEvent = false;
    bool mOpaque;
    GUI_TextMargins mMargins;
    GUI_Bitmap* mBackground = nullptr;
    uint32_t mAlignment = 1;
    uint32_t mDragThrottle = 0;
    uint32_t mTimerID = 0;
    int32_t mPendingDistance = 0;
    uint64_t mLastStepTime = 0;
    std::unique_ptr<GUI_FontStrip> mFontStrip;
};

// Takes decimal input: the typed number times the scale is the value (12.35 with scale 10 sets
// 123), truncated toward zero and held in the interface's limits.
class GUI_DecimalTextEntry : public GUI_NumericTextEntry
{
public:
    static constexpr Plt_Colour cHighlightColour = 0x997F61;

    GUI_DecimalTextEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, int32_t inFontHeight,
                         GUI_NumericEditInterface* inInterface, Plt_Colour inTextColour,
                         int32_t inBackgroundID, GUI_TextMargins inMargins, uint32_t inAlignment,
                         int32_t inScale);
    GUI_DecimalTextEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, GUI_NumericEditInterface* inInterface,
                         int32_t inFontStripID, Plt_Colour inTextColour, int32_t inBackgroundID,
                         GUI_TextMargins inMargins, uint32_t inAlignment, int32_t inScale);

    void Commit() override;
    virtual int32_t GetScale() { return mScale; }

private:
    int32_t mScale;
};

// A delay in the console's display unit: whole samples, else tenths (milliseconds, metres, feet).
class GUI_ModeDecimalTextEntry : public GUI_DecimalTextEntry
{
public:
    GUI_ModeDecimalTextEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, int32_t inFontHeight,
                             GUI_NumericEditInterface* inInterface, Plt_Colour inTextColour,
                             int32_t inBackgroundID, GUI_TextMargins inMargins,
                             uint32_t inAlignment);
    GUI_ModeDecimalTextEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, GUI_NumericEditInterface* inInterface,
                             int32_t inFontStripID, Plt_Colour inTextColour, int32_t inBackgroundID,
                             GUI_TextMargins inMargins, uint32_t inAlignment);

    int32_t GetScale() override;
};

// A send level that shows its bus name while idle: the pointer over it or an edit shows the
// value. The name and the value each have their bitmap font; a text too wide loses characters.
class GUI_NameValueTextEntry : public GUI_DecimalTextEntry
{
public:
    GUI_NameValueTextEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, GUI_NamedStripControlEditInterface* inInterface,
                           int32_t inValueFontID, int32_t inNameFontID, Plt_Colour inTextColour,
                           int32_t inBackgroundID, GUI_TextMargins inMargins, uint32_t inAlignment,
                           int32_t inScale);

    void OnDraw() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void BeginEdit() override;
    void EndEdit() override;
    void DrawNormal(Plt_DC* inDC) override;

private:
    GUI_NamedStripControlEditInterface* mNamed;
    int32_t mValueFontID;
    int32_t mNameFontID;
};

// Steps its interface once at the press, again after 330 ms, then every 55 ms while held.
class GUI_NumericStepButton : public GUI_PushButton
{
public:
    static constexpr uint32_t cFirstRepeat = 330;
    static constexpr uint32_t cRepeat = 55;

    GUI_NumericStepButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize, bool inUp, int32_t inBitmapID,
                          GUI_NumericEditInterface* inInterface, int32_t inFlags);
    ~GUI_NumericStepButton() override;

    void Fire() override;
    void OnTimer(uint32_t inTimerID) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool IsDisabled() override;

    bool IsRepeating() const { return mRepeating; }

private:
    void StopTimer();

    GUI_NumericEditInterface* mInterface;
    bool mUp;
    uint32_t mTimerID = 0;
    bool mRepeating = false;
};
// Every step button of an edit interface repeats while it is held.
using GUI_StepButton = GUI_NumericStepButton;
