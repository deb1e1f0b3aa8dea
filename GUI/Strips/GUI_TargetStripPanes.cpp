/*
 * Opens a menu for the console's targeted strip on a right click and carries out the chosen entry,
 * for a plain pane and for a header pane that also draws an image. The press looks up the target
 * and fills the menu with its copy items, plus a process delay line for the header. The strip's
 * type number travels with the menu and comes back with the chosen text, so the command goes to
 * the strip the menu was opened for, even if another has been targeted since.
 */
#include "GUI/Strips/GUI_TargetStripPanes.h"

#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripMenus.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

#include <limits>

namespace
{
// Marks a delay that has no value; 0 stays a real delay and reads "0 Samples".
constexpr int32_t cUnknownDelay = std::numeric_limits<int32_t>::min();
constexpr int32_t cInputsOnlyImage = -509;
constexpr int32_t cAnyStripImage = -708;
constexpr int32_t cFeatureRowA = 11;
constexpr int32_t cFeatureRowB = 13;

// Shows the target's menu at the press point, then ends any capture of the left button.
bool OpenTargetMenu(GUI_Pane& inPane, bool inInputsOnly, bool inDelay, uint32_t inFlags,
                    int32_t inX, int32_t inY)
{
    DM_Strip* target = nullptr;
    GUI_PopupMenu* menu = GUI_BuildTargetStripMenu(inInputsOnly, inDelay, target);
    // Without a suitable target no menu opens, but the press still returns true.
    if (menu == nullptr)
        return true;
    menu->Show(&inPane, {inX, inY}, target->GetStripType().mValue, 0);
    // The press point is relative to the pane, so its window corner is added: x 15 in a pane whose
    // left is 200 is passed on as 215.
    const Plt_Rect& frame = inPane.GetWindowRect();
    inPane.DispatchLButtonUp(inFlags, frame.left + inX, frame.top + inY);
    return true;
}

// The menu's answer for the strip it was opened for.
void HandleTargetCommand(const Cmn_String& inText, int32_t inStripType)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_StripType stripType;
    if (console == nullptr ||
        !Cmn_VERIFY(stripType.SetFrom12Bits(static_cast<uint16_t>(inStripType))))
        return;
    // Looked up afresh from the number, as no strip pointer is held while the menu is open; a
    // strip not found drops the command.
    if (DM_Strip* strip = GUI_FindStrip(*console, stripType))
        GUI_HandleStripCopyCommand(*console, *strip, inText);
}
} // namespace

Cmn_String GUI_ProcessDelayText(DM_Strip& inStrip)
{
    Cmn_String text = "Total Process Delay: ";
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // This test also guards the cast to DM_AudioStrip below.
    if (console == nullptr || !inStrip.GetStripType().IsAnAudio())
        return text + " N/A";
    // One side of a linked output pair shows the pair's first strip.
    DM_Strip* shown = &inStrip;
    DM_StripType partner;
    bool first = true;
    // For the pair's second strip, partner names the first; if that lookup fails, the strip's own
    // delay is shown.
    if (console->GetLinkedPartnerStrip(inStrip.GetStripType(), partner, first) && !first)
        if (DM_Strip* pairFirst = console->GetStrip(partner))
            shown = pairFirst;
    const int32_t delay = static_cast<DM_AudioStrip*>(shown)->mInsertDelay.GetValue();
    if (delay == cUnknownDelay)
        return text + " N/A";
    text += delay;
    text += delay == 1 ? " Sample" : " Samples";
    return text;
}

// Callers must test the returned menu, not outTarget: an output refused by inInputsOnly gives null
// but leaves outTarget set.
GUI_PopupMenu* GUI_BuildTargetStripMenu(bool inInputsOnly, bool inDelay, DM_Strip*& outTarget)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    outTarget = console != nullptr ? GUI_FindStrip(*console, console->GetTargetedStrip()) : nullptr;
    if (outTarget == nullptr || (inInputsOnly && !outTarget->GetStripType().IsAnInput()))
        return nullptr;
    auto* menu = new GUI_PopupMenu;
    GUI_AddStripCopyItems(*menu, *console, *outTarget);
    if (inDelay && outTarget->GetStripType().IsAnAudio())
    {
        menu->InsertSeparator(menu->GetRoot());
        menu->InsertItem(menu->GetRoot(), GUI_ProcessDelayText(*outTarget), "", false, 0);
    }
    return menu;
}

GUI_TargetStripMenuPane::GUI_TargetStripMenuPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize,
                                                 bool inInputsOnly)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mInputsOnly(inInputsOnly)
{
}

bool GUI_TargetStripMenuPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    return OpenTargetMenu(*this, mInputsOnly, false, inFlags, inX, inY);
}

void GUI_TargetStripMenuPane::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t)
{
    HandleTargetCommand(inText, inFirst);
}

GUI_TargetStripHeaderPane::GUI_TargetStripHeaderPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                                     Plt_Point inPosition, Plt_Size inSize,
                                                     bool inInputsOnly)
    : GUI_ImagePane(inOwner, inParent, inPosition, inSize,
                    inInputsOnly ? cInputsOnlyImage : cAnyStripImage),
      mInputsOnly(inInputsOnly)
{
}

void GUI_TargetStripHeaderPane::UpdateFeatureImage(const CME_HWEnvironment& inEnvironment)
{
    // Either feature is enough to show the image. The flag affects drawing only, so the menu opens
    // even while the image is hidden.
    mShowImage = inEnvironment.FeatureIsSupported(cFeatureRowA) ||
                 inEnvironment.FeatureIsSupported(cFeatureRowB);
}

void GUI_TargetStripHeaderPane::OnDraw()
{
    if (mShowImage)
        GUI_ImagePane::OnDraw();
}

bool GUI_TargetStripHeaderPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    return OpenTargetMenu(*this, mInputsOnly, true, inFlags, inX, inY);
}

void GUI_TargetStripHeaderPane::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t)
{
    HandleTargetCommand(inText, inFirst);
}
