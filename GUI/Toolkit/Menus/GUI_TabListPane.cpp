/*
 * Builds one button per tab and keeps the buttons in step with a selection setting. A press runs
 * the button's action, which writes the setting; the observer is bound to Refresh, where each tab
 * re-reads its state from that setting. Visibility is kept in the buttons, not in the setting, so
 * showing, hiding or changing a picture is followed by Layout, which packs the visible tabs
 * together again.
 */
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"

#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "LSCmn/Cmn_Assert.h"

namespace
{
constexpr uint32_t cShiftFlag = 4;
constexpr int32_t cTabColumns = 2;
} // namespace

void GUI_SelectValueAction::OnPress(uint32_t)
{
    if (mSetting != nullptr)
        mSetting->Set(mIndex);
}

int32_t GUI_SelectValueAction::GetState()
{
    // A tab without a setting always reads as unselected.
    return mSetting != nullptr && mSetting->Get() == mIndex ? 1 : 0;
}

// The shift is done unsigned so that index 31 is well defined. Index 3 gives the mask 8, and the
// remainder keeps the shift below 32.
GUI_ToggleBitAction::GUI_ToggleBitAction(GUI_SettingValue<int32_t>* inSetting, int32_t inIndex)
    : mSetting(inSetting), mBit(static_cast<int32_t>(1u << (static_cast<uint32_t>(inIndex) % 32)))
{
}

void GUI_ToggleBitAction::OnPress(uint32_t inFlags)
{
    if (mSetting == nullptr)
        return;
    // With mask 5 and the tab of bit 2, a plain press leaves 2; with Shift the mask becomes 7, and
    // a second Shift press brings back 5.
    mSetting->Set((inFlags & cShiftFlag) != 0 ? mSetting->Get() ^ mBit : mBit);
}

int32_t GUI_ToggleBitAction::GetState()
{
    return mSetting != nullptr && (mSetting->Get() & mBit) != 0 ? 1 : 0;
}

GUI_TabListPane::GUI_TabListPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                 Plt_Size inSize, int32_t inNumberTabs, const int32_t* inBitmapIDs,
                                 GUI_SettingValue<int32_t>* inSelection, bool inMultiSelect)
    : GUI_Pane(inOwner, inParent, inPosition, inSize),
      mSelectionObserver(inSelection, this, &GUI_TabListPane::Refresh), mSelection(inSelection)
{
    for (int32_t i = 0; i < inNumberTabs; ++i)
    {
        GUI_ButtonAction* action = nullptr;
        if (inMultiSelect)
            action = new GUI_ToggleBitAction(inSelection, i);
        else
            action = new GUI_SelectValueAction(inSelection, i);
        // The position is provisional; Layout places the tabs once all of them exist and their
        // sizes are known.
        mTabList.push_back(new GUI_ActionButton(inOwner, this, {0, 0}, inBitmapIDs[i], action,
                                                cTabColumns, false));
    }
    Layout();
}

void GUI_TabListPane::Refresh()
{
    for (GUI_ActionButton* tab : mTabList)
        tab->Update(false);
}

bool GUI_TabListPane::CheckIndex(int32_t inTabIndex) const
{
    // Callers index mTabList unchecked after this test, so each must return when it answers false.
    if (inTabIndex >= 0 && static_cast<size_t>(inTabIndex) < mTabList.size())
        return true;
    Cmn_Assert::FailedVerify("inTabIndex >= 0 && (Cmn_UInt32) inTabIndex < mTabList.size()",
                             __FILE__, __LINE__);
    return false;
}

bool GUI_TabListPane::IsTabVisible(int32_t inTabIndex)
{
    return CheckIndex(inTabIndex) && mTabList[inTabIndex]->IsVisible(false);
}

bool GUI_TabListPane::ShowTab(int32_t inTabIndex)
{
    if (!CheckIndex(inTabIndex))
        return false;
    const bool changed = mTabList[inTabIndex]->SetVisible(true, false);
    Layout();
    return changed;
}

bool GUI_TabListPane::HideTab(int32_t inTabIndex)
{
    if (!CheckIndex(inTabIndex))
        return false;
    GUI_ActionButton* tab = mTabList[inTabIndex];
    // The selection moves even when its new tab is hidden too: a page always has one.
    if (tab->GetColumn() != 0)
        SetSelection(inTabIndex != 0 ? 0 : static_cast<int32_t>(mTabList.size()) - 1);
    const bool changed = tab->SetVisible(false, false);
    Layout();
    return changed;
}

void GUI_TabListPane::SetTabVisible(int32_t inTabIndex, bool inVisible)
{
    if (inVisible)
        ShowTab(inTabIndex);
    else
        HideTab(inTabIndex);
}

void GUI_TabListPane::SetTabBitmap(int32_t inTabIndex, int32_t inBitmapID)
{
    if (!CheckIndex(inTabIndex))
        return;
    mTabList[inTabIndex]->SetBitmap(inBitmapID, true, false);
    // The new picture may have another size, which moves the tabs after this one.
    Layout();
}

int32_t GUI_TabListPane::CountVisibleTabs() const
{
    int32_t count = 0;
    for (const GUI_ActionButton* tab : mTabList)
        count += tab->IsVisible(false) ? 1 : 0;
    return count;
}

void GUI_TabListPane::StepSelection(bool inForward)
{
    if (mSelection == nullptr || mTabList.empty())
        return;
    const int32_t count = static_cast<int32_t>(mTabList.size());
    // These start values serve a list without a visible tab: forward then lands on tab 0, backward
    // on the last one.
    int32_t start = inForward ? count : 0;
    for (int32_t i = 0; i < count; ++i)
        if (mTabList[i]->IsVisible(false))
        {
            start = i;
            break;
        }
    // With four tabs of which tab 1 is the first visible, forward sets 2 and backward sets 0.
    int32_t next = 0;
    if (inForward)
        next = start + 1 >= count ? 0 : start + 1;
    else
        next = start == 0 ? count - 1 : start - 1;
    mSelection->Set(next);
}

void GUI_TabListPane::SetSelection(int32_t inTabIndex)
{
    if (mSelection != nullptr)
        mSelection->Set(inTabIndex);
}

void GUI_TabListPane::Layout()
{
    // A square pane counts as horizontal.
    const bool vertical = GetWidth() < GetHeight();
    int32_t x = 0;
    int32_t y = GetHeight();
    for (GUI_ActionButton* tab : mTabList)
    {
        if (!tab->IsVisible(false))
            continue;
        if (vertical)
        {
            // The height is taken off first because y is the tab's top edge: in a pane 90 high
            // with tabs of 30, tab 0 goes to 60 and tab 1 to 30. Hidden tabs were skipped above
            // and leave no gap.
            y -= tab->GetHeight();
            tab->SetPosition({0, y}, false);
        }
        else
        {
            tab->SetPosition({x, 0}, false);
            x += tab->GetWidth();
        }
    }
    Invalidate(false, true);
}
