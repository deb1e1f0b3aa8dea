// Fields that show the current choice as one line of text with an arrow picture at their right and
// open a popup menu when pressed; the answer comes back as a text. The base leaves the choice, its
// text and the menu to subclasses and re-reads them before every draw, press and refresh, so it
// always shows the subclass's present state without notifications.
//
// GUI_ChoicePopupPane fills everything from a GUI_ChoiceSource, for instance the values of an
// integer console property (GUI_PropertyChoiceSource). GUI_PopupEnabledAction disables a button
// (an edit button beside the field) while the field is disabled.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class DM_Control;
class GUI_Bitmap;
class GUI_PopupMenu;

class GUI_PopupMenuPane : public GUI_Pane
{
public:
    // Where the menu opens: below, above, left, right, below from the middle, below-right of the
    // bottom-right corner, or above in the lower part of the screen and below elsewhere.
    enum EPlacement : int32_t
    {
        ePlacement_Below = 0,
        ePlacement_Above,
        ePlacement_Left,
        ePlacement_Right,
        ePlacement_BelowMiddle,
        ePlacement_BelowRight,
        ePlacement_AboveOrBelow,
    };
    // Pane bottoms below this window row open an ePlacement_AboveOrBelow menu upwards.
    static constexpr int32_t cLowerScreenTop = 576;

    // inBitmapID 0: no arrow picture.
    GUI_PopupMenuPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      Plt_Colour inTextColour, int32_t inCharHeight, const char* inFaceName,
                      int32_t inBitmapID, int32_t inPlacement);

    // 1-based; below 1 means none.
    virtual int32_t GetChoice() = 0;
    virtual bool IsEnabled() { return mEnabled; }
    // Reads the choice, the text and the enabled state from the subclass.
    virtual void Update();
    // Sets mText (and mItalic where wanted) for the current choice.
    virtual void UpdateText() = 0;
    virtual void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) = 0;
    // A new menu (shown and taken over by the pane), or null; a and b come back in the answer.
    virtual GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) = 0;

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnCaptureCancelled(int32_t inValue) override;
    void Refresh(bool inNow) override;
    // An answer equal to the stored choice is not applied.
    void OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB) override;

    const Cmn_String& GetText() const { return mText; }
    int32_t GetStoredChoice() const { return mChoice; }
    // The menu's point in pane coordinates and its track flags for the placement style.
    void GetMenuPlacement(Plt_Point& outPoint, uint32_t& outTrackFlags) const;

    // Set by the pages directly after construction.
    bool mShrinkToFit = false;
    int32_t mLeftMargin = 4;
    int32_t mRightMargin = 4;
    int32_t mPictureMargin = 2;
    uint32_t mExtraTextFormat = 0;

protected:
    GUI_Font mFont;
    GUI_Font mItalicFont;
    bool mItalic = false;
    Plt_Colour mTextColour;
    GUI_Bitmap* mPicture = nullptr;
    Cmn_String mText;
    int32_t mChoice = 0;
    bool mEnabled = true;
    int32_t mPlacement;
};

// The choices a GUI_ChoicePopupPane lists. Choices are 1-based; an empty item text is a separator.
class GUI_ChoiceSource
{
public:
    virtual void Prepare() {}
    virtual int32_t GetChoice() = 0;
    virtual void GetMenuNumbers(int32_t& outA, int32_t& outB)
    {
        outA = 0;
        outB = 0;
    }
    virtual void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) = 0;
    virtual bool IsEnabled() { return true; }
    virtual Cmn_String GetItemText(int32_t inItem) = 0;
    virtual bool IsItalic(int32_t inItem) { return false; }
    virtual bool IsItemEnabled(int32_t inItem) { return true; }
    virtual int32_t GetCount() = 0;
    // A complete menu of the source's own, shown instead of the list; null by default.
    virtual GUI_PopupMenu* CreateMenu(uint32_t inFlags, int32_t inChoice, int32_t& outA,
                                      int32_t& outB)
    {
        return nullptr;
    }
    virtual int32_t ParseAnswer(const Cmn_String& inAnswer, int32_t inA, int32_t inB)
    {
        return inAnswer.AsInt32();
    }

protected:
    ~GUI_ChoiceSource() = default;
};

// The values of an integer console control: choice k stands for the value k - 1, so the menu lists
// 0 to (maximum - minimum), the control's own values when its minimum is 0. A choice is requested
// from the data model; the field shows it once the data model's notification brought it.
class GUI_PropertyChoiceSource : public GUI_ChoiceSource
{
public:
    // The control is not owned and may be null (no items, choice 0, nothing sent).
    explicit GUI_PropertyChoiceSource(DM_Control* inProperty) : mProperty(inProperty) {}

    int32_t GetChoice() override;
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    Cmn_String GetItemText(int32_t inItem) override;
    int32_t GetCount() override;

private:
    DM_Control* mProperty;
};

class GUI_ChoicePopupPane : public GUI_PopupMenuPane
{
public:
    // The source is not owned and may be null (an empty field without a menu).
    GUI_ChoicePopupPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, GUI_ChoiceSource* inSource, Plt_Colour inTextColour,
                        int32_t inCharHeight, const char* inFaceName, int32_t inBitmapID,
                        int32_t inPlacement);

    int32_t GetChoice() override;
    bool IsEnabled() override;
    void UpdateText() override;
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;
    // Every answer reaches the source, also one equal to the current choice.
    void OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB) override;

private:
    GUI_ChoiceSource* mSource;
};

// Disables its button while the popup-menu pane (set by the page) is disabled.
class GUI_PopupEnabledAction : public GUI_ButtonAction
{
public:
    bool IsDisabled() override { return mPane != nullptr && !mPane->IsEnabled(); }

    GUI_PopupMenuPane* mPane = nullptr;
};
