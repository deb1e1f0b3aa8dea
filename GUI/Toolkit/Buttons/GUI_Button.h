// Buttons configured by behaviour flags that do their work in their own operations: the push
// button, the check box, the latching button and the latching button bound to a GUI setting.
//
// Flags: 1 the bitmap begins with a disabled row and the button honours its disabled flag; 2 the
// bitmap has a hover row; 4 the button redraws at once on press and release; 8 the bitmap has a
// second half of the same layout shown while the button is selected. The rows follow one another
// in the strip (disabled, normal, hovered): picture = row x states per row + column.
//
// A release runs the button's work only over the button: a press dragged off and released outside
// does nothing (ReleaseAnywhere is the release of the buttons that act on every release).
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class GUI_Button : public GUI_MultiStatePane
{
public:
    enum : int32_t
    {
        cFlag_DisabledRow = 1,
        cFlag_HoverRow = 2,
        cFlag_RedrawOnPress = 4,
        cFlag_SelectedHalf = 8,
    };

    GUI_Button(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
               int32_t inBitmapID, int16_t inStatesPerRow, int32_t inFlags);

    // Owners change these and then refresh the button.
    virtual void SetDisabled(bool inDisabled) { mDisabled = inDisabled; }
    virtual bool IsDisabled() { return mDisabled; }
    virtual void SetSelected(bool inSelected) { mSelected = inSelected; }
    virtual bool IsSelected() { return mSelected; }
    virtual void OnPress(uint32_t inFlags) {}
    virtual void OnRelease() {}
    // The column within a row.
    virtual int16_t GetColumn() = 0;

    int32_t GetState() override;
    // Clears pressed and runs OnRelease wherever the pointer is.
    void ReleaseAnywhere();

    bool IsHovered() const { return mHovered; }
    bool IsPressed() const { return mPressed; }
    int32_t GetFlags() const { return mFlags; }

    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnPageShown() override;

protected:
    bool HonoursDisabled() { return (mFlags & cFlag_DisabledRow) != 0 && IsDisabled(); }
    // The state picture, then a label right of it in bitmap font 1125 (check boxes and radio
    // buttons); an empty label draws only the picture.
    void DrawWithLabel(const Cmn_String& inLabel, Plt_Colour inColour);

private:
    void SetHovered(bool inHovered);

    bool mHovered = false;
    int32_t mFlags;
    bool mDisabled = false;
    bool mSelected = false;
    int16_t mStatesPerRow;
    bool mPressed = false;
};

// Fires at the press; column 1 while pressed. Always redraws on press and release.
class GUI_PushButton : public GUI_Button
{
public:
    GUI_PushButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                   int32_t inBitmapID, int32_t inFlags);

    virtual void Fire() = 0;

    int16_t GetColumn() override;
    void OnPress(uint32_t inFlags) override { Fire(); }
};

// The value behind a check box, which its page implements and owns.
class GUI_CheckboxControlInterface
{
public:
    virtual bool GetValue() = 0;
    virtual void SetValue(bool inValue) = 0;

    // Non-zero: the check box redraws after a set.
    uint8_t mRedrawAfterSet = 0;

protected:
    ~GUI_CheckboxControlInterface() = default;
};

// A box ticked while the value is true, labelled in bitmap font 1125; a release over it sets the
// inverse value.
class GUI_CheckboxButton : public GUI_Button
{
public:
    static constexpr int32_t cDefaultBitmap = -767;
    static constexpr Plt_Colour cLabelColour = 0x5C5350;

    // The box is centred vertically in the pane. inLabel may be null.
    GUI_CheckboxButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       GUI_CheckboxControlInterface* inControlInterface, const char* inLabel,
                       int32_t inBitmapID = cDefaultBitmap);

    int16_t GetColumn() override { return GetValue() ? 1 : 0; }
    virtual const Cmn_String& GetLabel() const { return mLabel; }
    virtual void SetLabel(const Cmn_String& inLabel);
    // Without an interface: reported, false, and a set changes nothing.
    virtual void SetValue(bool inValue);
    virtual bool GetValue();

    void OnRelease() override { SetValue(!GetValue()); }
    void OnDraw() override;

private:
    GUI_CheckboxControlInterface* mControlInterface;
    Cmn_String mLabel;
};

// A button that switches a value on at one press and off at the next. With the momentary option a
// press that switched it on and is held more than a second switches it off again at the release.
class GUI_LatchingButton : public GUI_Button
{
public:
    static constexpr uint64_t cMomentaryHold = 1000;

    GUI_LatchingButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       int32_t inBitmapID, bool inMomentary, int32_t inFlags);

    int16_t GetColumn() override { return GetValue() ? 1 : 0; }
    virtual void SetValue(bool inValue) = 0;
    virtual bool GetValue() = 0;

    void OnPress(uint32_t inFlags) override;
    void OnRelease() override;

private:
    bool mMomentary;
    bool mTurnedOnByThisPress = false;
    uint64_t mPressTime = 0;
};

// A latching button whose value is the inverse of a bool GUI setting (bitmap -444): it shows the
// setting's changes from elsewhere too.
class GUI_SettingLatchingButton : public GUI_LatchingButton
{
public:
    static constexpr int32_t cBitmap = -444;

    GUI_SettingLatchingButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                              Plt_Size inSize, GUI_SettingValue<bool>* inSetting);

    void SetValue(bool inValue) override;
    bool GetValue() override;
    // Taken and ignored: it goes no further.
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override { return false; }

private:
    GUI_SettingValue<bool>* mSetting;
    GUI_SettingCallback mObserver;
};
