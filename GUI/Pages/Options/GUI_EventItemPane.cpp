/*
 * Builds the pane around an event's item table and carries menu choices on towards the event. The
 * constructor makes frame, table and editor through factories the derived class supplies; the add
 * button follows later and gives the table its first refresh. A popup's choice comes back as text,
 * is parsed into a word and goes to a virtual method that sends it. The add popup works on the
 * event shown now, the type popup on the event its row editor holds.
 */
#include "GUI/Pages/Options/GUI_EventItemPane.h"

#include "GUI/Pages/Options/GUI_EventCommands.h"
#include "GUI/Pages/Options/GUI_EventMenus.h"
#include "GUI/Toolkit/Panes/GUI_ColourPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

// ---- Add

GUI_EventAddItemPopup::GUI_EventAddItemPopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition, Plt_Size inSize,
                                             int32_t inPlacement, int32_t inMaxItems)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, 0xFFFFFF, 14, "Arial", 0,
                        inPlacement),
      mMaxItems(inMaxItems)
{
}

// Keeps -1 apart from 0: an empty event can take an item, but no shown event, no console or a
// number without an event cannot.
int32_t GUI_EventAddItemPopup::CountShown() const
{
    const int32_t shown = GUI_ShownEventNumber();
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (shown == 0 || console == nullptr)
        return -1;
    // The event pointer is used only while this lock is held, so the count is taken before
    // returning.
    DM_SnapshotsLock lock;
    const DM_Event* event = console->GetEvent(shown);
    return event != nullptr ? CountItems(*event) : -1;
}

bool GUI_EventAddItemPopup::IsEnabled()
{
    const int32_t count = CountShown();
    return count >= 0 && count < mMaxItems;
}

GUI_PopupMenu* GUI_EventAddItemPopup::BuildMenu(uint32_t, int32_t&, int32_t&)
{
    if (GUI_ShownEventNumber() == 0)
    {
        Cmn_Assert::FailedVerify("targetEvent > 0", __FILE__, __LINE__);
        return nullptr;
    }
    return BuildItemMenu();
}

// Counts again instead of relying on IsEnabled, because the event can change while the menu is
// open. With 3 of 8 slots in use the word goes into slot 4; with 8 in use nothing is sent. This
// needs the used slots to lie together from slot 1.
void GUI_EventAddItemPopup::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    const int32_t shown = GUI_ShownEventNumber();
    if (shown == 0)
    {
        Cmn_Assert::FailedVerify("targetEvent > 0", __FILE__, __LINE__);
        return;
    }
    uint32_t word = 0;
    const int32_t count = CountShown();
    if (!GUI_ParseEventWord(inText, word) || count < 0 || count >= mMaxItems)
        return;
    AddItem(shown, count + 1, word);
}

// ---- Type

GUI_EventItemTypePopup::GUI_EventItemTypePopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize,
                                               GUI_EventItemEditor* inEditor,
                                               Plt_Colour inTextColour, int32_t inCharHeight,
                                               int32_t inPlacement)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, inTextColour, inCharHeight,
                        "Arial Bold", 0, inPlacement),
      mItemEditor(inEditor)
{
}

// The editor gives event number 0 until SetItem has been called, so no menu is built before a row
// has been edited.
GUI_PopupMenu* GUI_EventItemTypePopup::BuildMenu(uint32_t, int32_t&, int32_t&)
{
    if (mItemEditor->GetEventNumber() < 1)
    {
        Cmn_Assert::FailedVerify("targetEvent > 0", __FILE__, __LINE__);
        return nullptr;
    }
    return BuildTypeMenu();
}

void GUI_EventItemTypePopup::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    uint32_t word = 0;
    if (GUI_ParseEventWord(inText, word) && mItemEditor->GetEventNumber() >= 1)
        ReplaceItem(word);
}

// ---- Pane

GUI_EventItemPane::GUI_EventItemPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     const MakeTable& inMakeTable, const MakeEditor& inMakeEditor)
    : GUI_Pane(inOwner, inParent, inPosition, {480, 200})
{
    // The 480 by 200 pane gives a frame of 450 by 160, placed 31 pixels down to leave room for the
    // header buttons.
    const Plt_Size frameSize{GetWidth() - 30, GetHeight() - 40};
    auto* frame = new GUI_ColourPane(inOwner, this, {4, 31}, frameSize, 0x000000);
    mItemTable = inMakeTable(frame, frameSize.cx);
    mItemEditor = inMakeEditor(frameSize.cx);
    mItemTable->SetEditor(mItemEditor);
}

GUI_EventAddItemPopup* GUI_EventItemPane::AddAddButton(int32_t inX, const MakeAddPopup& inMakePopup)
{
    GUI_EventAddItemPopup* popup =
        GUI_MakePopupButton(GetOwner(), this, {inX, 0}, cAddBitmap, mAddButton, inMakePopup);
    AddHeaderPopup(popup);
    mItemTable->Refresh();
    return popup;
}

void GUI_EventItemPane::Refresh()
{
    mItemTable->Refresh();
    for (GUI_PopupMenuPane* popup : mHeaderPopups)
        popup->Refresh(false);
    Invalidate(false, true);
}

void GUI_EventItemPane::FollowSelection()
{
    mItemTable->FollowShownEvent();
    Invalidate(false, true);
}
