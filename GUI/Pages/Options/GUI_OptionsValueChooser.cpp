/*
 * Turns an integral value into a named menu choice and back. UpdateText reads the live value
 * through ReadValue, keeps it in mCurrentValue and looks up its name; BuildMenu does that first
 * and then lists the range with the numbers as answers. A picked answer returns as text through
 * OnPopupText to SetChoice, which checks it and passes it to the property or, failing that, to the
 * accessor. Both constructors end in the same state except for which of these two sources is set.
 */
#include "GUI/Pages/Options/GUI_OptionsValueChooser.h"

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Mixcore/Public/Strips/DM_StripConsole.h"

#include <algorithm>
#include <type_traits>

template <class T> const T* GUI_SettingValueAccessor<T>::GetValue()
{
    // Hands out the address of what the setting's Get refers to, not of a copy made here, so
    // callers should read it at once rather than keep it.
    return &mSetting.Get();
}

template <class T> void GUI_SettingValueAccessor<T>::SetValue(const T* inValue)
{
    if (inValue != nullptr)
        mSetting.Set(*inValue);
}

template <class T>
GUI_OptionsValueChooser<T>::GUI_OptionsValueChooser(DM_Property<T>* inProperty,
                                                    int32_t inFirstValue, int32_t inLastValue,
                                                    std::vector<Cmn_String> inTexts,
                                                    CGUIPage* inOwner, GUI_ActionButton* inButton,
                                                    Plt_Point inPosition, Plt_Size inSize,
                                                    int32_t inPlacement)
    : GUI_PopupMenuPane(inOwner, inButton, inPosition, inSize, cTextColour, cFontHeight,
                        "Arial Bold", 0, inPlacement),
      mFirstValue(inFirstValue), mLastValue(inLastValue), mTexts(std::move(inTexts)),
      mProperty(inProperty), mButton(inButton)
{
}

template <class T>
GUI_OptionsValueChooser<T>::GUI_OptionsValueChooser(GUI_OptionsValueAccessor<T>* inAccessor,
                                                    int32_t inFirstValue, int32_t inLastValue,
                                                    std::vector<Cmn_String> inTexts,
                                                    CGUIPage* inOwner, GUI_ActionButton* inButton,
                                                    Plt_Point inPosition, Plt_Size inSize,
                                                    int32_t inPlacement)
    : GUI_OptionsValueChooser(static_cast<DM_Property<T>*>(nullptr), inFirstValue, inLastValue,
                              std::move(inTexts), inOwner, inButton, inPosition, inSize,
                              inPlacement)
{
    // A delegating constructor can't initialise members itself, so the accessor is set here. The
    // cast of nullptr above picks the property overload.
    mAccessor = inAccessor;
}

template <class T>
GUI_OptionsValueChooser<T>*
GUI_OptionsValueChooser<T>::OnButton(DM_Property<T>& inProperty, int32_t inFirstValue,
                                     int32_t inLastValue, std::vector<Cmn_String> inTexts,
                                     CGUIPage* inOwner, GUI_ActionButton* inButton)
{
    // The field starts 2 pixels in and loses 4 in each dimension: a button of 100 by 30 gets a
    // field of 96 by 26.
    return new GUI_OptionsValueChooser(
        &inProperty, inFirstValue, inLastValue, std::move(inTexts), inOwner, inButton, {2, 2},
        {inButton->GetWidth() - 4, inButton->GetHeight() - 4}, ePlacement_Below);
}

template <class T>
GUI_OptionsValueChooser<T>*
GUI_OptionsValueChooser<T>::OnButton(GUI_OptionsValueAccessor<T>* inAccessor, int32_t inFirstValue,
                                     int32_t inLastValue, std::vector<Cmn_String> inTexts,
                                     CGUIPage* inOwner, GUI_ActionButton* inButton)
{
    return new GUI_OptionsValueChooser(
        inAccessor, inFirstValue, inLastValue, std::move(inTexts), inOwner, inButton, {2, 2},
        {inButton->GetWidth() - 4, inButton->GetHeight() - 4}, ePlacement_Below);
}

template <class T> bool GUI_OptionsValueChooser<T>::InRange(int32_t inValue) const
{
    // With a range of 5 down to 1, 3 passes by the second test. Equal bounds take that test too
    // and let just the one value through.
    return mFirstValue < mLastValue ? inValue >= mFirstValue && inValue <= mLastValue
                                    : inValue <= mFirstValue && inValue >= mLastValue;
}

template <class T> Cmn_String GUI_OptionsValueChooser<T>::GetValueText(int32_t inVal) const
{
    // Texts count up from the lower bound even when the menu runs down: for 3 to 1, value 3 takes
    // mTexts[2] and value 1 takes mTexts[0].
    const int32_t lower = std::min(mFirstValue, mLastValue);
    const bool known = mFirstValue < mLastValue
                           ? Cmn_VERIFY(inVal >= mFirstValue && inVal <= mLastValue)
                           : Cmn_VERIFY(inVal <= mFirstValue && inVal >= mLastValue);
    const auto index = static_cast<size_t>(inVal - lower);
    return known && index < mTexts.size() ? mTexts[index] : Cmn_String("???");
}

template <class T> int32_t GUI_OptionsValueChooser<T>::ReadValue() const
{
    // The property wins over the accessor. With neither, or when the accessor returns null, the
    // last known value stands, which is 0 at the start.
    if (mProperty != nullptr)
        return static_cast<int32_t>(mProperty->GetValue());
    if (mAccessor != nullptr)
        if (const T* value = mAccessor->GetValue())
            return static_cast<int32_t>(*value);
    return mCurrentValue;
}

template <class T> void GUI_OptionsValueChooser<T>::UpdateText()
{
    mCurrentValue = ReadValue();
    mText = GetValueText(mCurrentValue);
}

template <class T> bool GUI_OptionsValueChooser<T>::IsEnabled()
{
    if (mButton == nullptr)
        return GUI_PopupMenuPane::IsEnabled();
    GUI_ButtonAction* action = mButton->GetAction();
    // The answer is also stored in the pane's own flag, so asking refreshes it. A button without
    // an action counts as disabled.
    mEnabled = action != nullptr && !action->IsDisabled();
    return mEnabled;
}

template <class T>
GUI_PopupMenu* GUI_OptionsValueChooser<T>::BuildMenu(uint32_t, int32_t&, int32_t&)
{
    // Read the value afresh before building, or the tick could mark an outdated entry.
    UpdateText();
    auto* menu = new GUI_PopupMenu();
    const int32_t step = mFirstValue <= mLastValue ? 1 : -1;
    // The end is tested after the insertion, so both directions include the last value and equal
    // bounds give one entry. A range of 3 to 1 lists 3, 2, 1.
    for (int32_t value = mFirstValue;; value += step)
    {
        Cmn_String answer;
        answer.Printf("%d", value);
        menu->InsertItem(menu->GetRoot(), GetValueText(value), answer, true,
                         value == mCurrentValue ? GUI_PopupMenuItem::eStyle_Checked : 0u);
        if (value == mLastValue)
            break;
    }
    return menu;
}

template <class T> void GUI_OptionsValueChooser<T>::SetChoice(int32_t inValue, int32_t, int32_t)
{
    // Checked before the cast below, so a number outside the range never becomes a T.
    if (!InRange(inValue))
        return;
    // Shown as current before the source has taken it; the next UpdateText replaces it with what
    // the source then holds.
    mCurrentValue = inValue;
    T value;
    if constexpr (std::is_same_v<T, bool>)
        value = inValue != 0;
    else
        value = static_cast<T>(inValue);
    // Without a pipe writer the property drops the request.
    if (mProperty != nullptr)
        mProperty->RequestValue(value);
    else if (mAccessor != nullptr)
        mAccessor->SetValue(&value);
    Invalidate(false, true);
}

template <class T>
void GUI_OptionsValueChooser<T>::OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB)
{
    SetChoice(inText.AsInt32(), inA, inB);
}

// The member templates are defined in this source file, so other files can link only against the
// types instantiated here. A chooser for a new type needs its own line.
template class GUI_SettingValueAccessor<bool>;
template class GUI_OptionsValueChooser<bool>;
template class GUI_OptionsValueChooser<int32_t>;
template class GUI_OptionsValueChooser<ESoloOperationType>;
template class GUI_OptionsValueChooser<ETapTempoFormat>;
