// The popup value chooser of the Options panes: a field that shows the name of an integral value
// and offers every value of its range in a popup menu, the current one ticked. The value lives in
// a console property (a choice is sent to the data model as a value request: four bytes for an
// enumeration or a 32-bit value, one byte 0 or 1 for a bool) or behind an accessor (a GUI setting,
// say). The range may run downwards (first value above the last); the menu lists it in that
// direction. With an enabling button (the action button the field sits on) the field is enabled
// exactly while that button's action is; without one it keeps its own enabled flag.
#pragma once

#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>
#include <vector>

class GUI_ActionButton;
template <class T> class GUI_SettingValue;

// Where a chooser's value lives when it is not a console property.
template <class T> class GUI_OptionsValueAccessor
{
public:
    virtual ~GUI_OptionsValueAccessor() = default;
    virtual const T* GetValue() = 0;
    virtual void SetValue(const T* inValue) = 0;
};

// An accessor over one of the GUI's own settings.
template <class T> class GUI_SettingValueAccessor : public GUI_OptionsValueAccessor<T>
{
public:
    explicit GUI_SettingValueAccessor(GUI_SettingValue<T>& inSetting) : mSetting(inSetting) {}
    const T* GetValue() override;
    void SetValue(const T* inValue) override;

private:
    GUI_SettingValue<T>& mSetting;
};

template <class T> class GUI_OptionsValueChooser : public GUI_PopupMenuPane
{
public:
    static constexpr Plt_Colour cTextColour = 0xEEEEEE;
    static constexpr int32_t cFontHeight = 13;

    // inTexts: one per value, from the lower bound up. The property (may be null: nothing shown
    // or sent) and the accessor stay their owners'; inButton may be null.
    GUI_OptionsValueChooser(DM_Property<T>* inProperty, int32_t inFirstValue, int32_t inLastValue,
                            std::vector<Cmn_String> inTexts, CGUIPage* inOwner,
                            GUI_ActionButton* inButton, Plt_Point inPosition, Plt_Size inSize,
                            int32_t inPlacement);
    GUI_OptionsValueChooser(GUI_OptionsValueAccessor<T>* inAccessor, int32_t inFirstValue,
                            int32_t inLastValue, std::vector<Cmn_String> inTexts, CGUIPage* inOwner,
                            GUI_ActionButton* inButton, Plt_Point inPosition, Plt_Size inSize,
                            int32_t inPlacement);

    // A chooser over the whole of its action button but a 2-pixel rim, opening below it.
    static GUI_OptionsValueChooser* OnButton(DM_Property<T>& inProperty, int32_t inFirstValue,
                                             int32_t inLastValue, std::vector<Cmn_String> inTexts,
                                             CGUIPage* inOwner, GUI_ActionButton* inButton);
    static GUI_OptionsValueChooser* OnButton(GUI_OptionsValueAccessor<T>* inAccessor,
                                             int32_t inFirstValue, int32_t inLastValue,
                                             std::vector<Cmn_String> inTexts, CGUIPage* inOwner,
                                             GUI_ActionButton* inButton);

    // The menu's answers are values, not positions: the stored choice stays 0.
    int32_t GetChoice() override { return 0; }
    bool IsEnabled() override;
    void UpdateText() override;
    // A value of the range becomes the current one and is sent; any other is ignored.
    void SetChoice(int32_t inValue, int32_t inA, int32_t inB) override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;
    // Every answer is a choice, also one that equals the stored choice.
    void OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB) override;
    // A cancelled menu chooses nothing.
    void OnCaptureCancelled(int32_t) override {}

    // The name of a value; "???" (reported) outside the range.
    Cmn_String GetValueText(int32_t inValue) const;
    int32_t GetCurrentValue() const { return mCurrentValue; }
    bool InRange(int32_t inValue) const;

private:
    int32_t ReadValue() const;

    int32_t mFirstValue;
    int32_t mLastValue;
    std::vector<Cmn_String> mTexts;
    int32_t mCurrentValue = 0;
    DM_Property<T>* mProperty = nullptr;
    GUI_OptionsValueAccessor<T>* mAccessor = nullptr;
    GUI_ActionButton* mButton;
};
