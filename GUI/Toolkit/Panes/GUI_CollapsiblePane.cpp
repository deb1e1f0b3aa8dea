/*
 * Switches a panel between two stored layouts. SetExpanded does all the work, and three paths lead
 * to it: a change of the setting through mObserver, ApplySetting, and a double click on the title.
 * The double click leaves the setting alone, so mExpanded and the setting can differ.
 */
#include "GUI/Toolkit/Panes/GUI_CollapsiblePane.h"

#include "GUI/Toolkit/Buttons/GUI_Button.h"

namespace
{
constexpr Plt_Size cToggleSize{36, 29};
} // namespace

GUI_CollapsiblePane::GUI_CollapsiblePane(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize,
                                         GUI_Pane* inCompanion, Plt_Point inExpandedPosition,
                                         Plt_Size inExpandedSize, Plt_Point inCollapsedPosition,
                                         Plt_Size inCollapsedSize,
                                         GUI_SettingValue<bool>* inSetting)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mSetting(inSetting),
      mObserver(inSetting, this, &GUI_CollapsiblePane::OnSettingChanged),
      mExpandedPosition(inExpandedPosition), mExpandedSize(inExpandedSize),
      mCollapsedPosition(inCollapsedPosition), mCollapsedSize(inCollapsedSize),
      mToggleButton(new GUI_SettingLatchingButton(inOwner, this, {inSize.cx - cToggleSize.cx, 1},
                                                  cToggleSize, inSetting)),
      mCompanion(inCompanion)
{
    if (mCompanion != nullptr)
        mCompanion->SetVisible(false, false);
}

void GUI_CollapsiblePane::OnSettingChanged()
{
    // Skips the layout work when a double click has already brought the panel to the setting's new
    // state.
    if (mSetting != nullptr && mSetting->Get() != mExpanded)
        SetExpanded(mSetting->Get());
}

void GUI_CollapsiblePane::ApplySetting()
{
    if (mSetting != nullptr)
        SetExpanded(mSetting->Get());
}

void GUI_CollapsiblePane::SetExpanded(bool inExpanded)
{
    mExpanded = inExpanded;
    if (mCompanion != nullptr)
    {
        // The companion is raised before the panel raises itself below, so the panel ends up in
        // front of it.
        if (!inExpanded)
            mCompanion->BringToFront();
        mCompanion->SetVisible(!inExpanded, false);
    }
    // The stored positions are relative to the parent, while MoveTo takes the parent's origin
    // added in.
    const Plt_Point parentOrigin = mParent != nullptr ? mParent->GetOrigin() : Plt_Point{0, 0};
    const Plt_Point position = inExpanded ? mExpandedPosition : mCollapsedPosition;
    const Plt_Size size = inExpanded ? mExpandedSize : mCollapsedSize;
    SetHeight(size.cy);
    SetWidth(size.cx);
    MoveTo(parentOrigin.x + position.x, parentOrigin.y + position.y);
    if (!inExpanded)
        BringToFront();
    // Read after the resize and move, because the button hangs on the new right edge: with right
    // 400, top 50 and width 36 it goes to 363, 51.
    const Plt_Rect& rect = GetWindowRect();
    mToggleButton->MoveTo(rect.right - mToggleButton->GetWidth() - 1, rect.top + 1);
    // The parent is redrawn because a smaller or moved panel uncovers area outside its new
    // rectangle.
    if (mParent != nullptr)
        mParent->Invalidate(false, false);
}

bool GUI_CollapsiblePane::OnDoubleClick(uint32_t, int32_t, int32_t inY)
{
    if (inY >= cTitleHeight)
        return false;
    SetExpanded(!mExpanded);
    return true;
}
