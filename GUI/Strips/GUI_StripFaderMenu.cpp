// The strip faders' right-click menus and their commands.
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMenus.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

namespace
{
// OnPopupText compares a clicked item with these command strings, not with the label it shows.
// Labels may therefore vary with the strip's name or the number of selected strips: "Split
// Selected Stereo Strips to Mono" still carries "Split to Mono". Each string must differ from the
// others and from the copy and paste commands.
constexpr const char* cResetStripCommand = "Reset Strip";
constexpr const char* cMakeStereoCommand = "Make Stereo";
constexpr const char* cSplitToMonoCommand = "Split to Mono";
constexpr const char* cMoveHereCommand = "Move Selected Strip Here";
constexpr const char* cInsertBlankCommand = "Insert Blank Strip";
constexpr const char* cRemoveBlankCommand = "Remove Blank Strip";
constexpr const char* cRemoveAllBlanksCommand = "Remove All Blank Strips";
constexpr const char* cLatchCommand = "Latch";
constexpr const char* cUnlatchCommand = "Unlatch";
// Command records: 23 pairs the selected channels into stereo or splits them (by the selection
// made first), 24 moves the selected strips before a channel, 29 edits the blank places of the
// input strip layout (1 before each selected strip, 0 at a place, 2 removes one, 3 all).
constexpr int32_t cStereoDomain = 23;
constexpr int32_t cMoveDomain = 24;
constexpr int32_t cBlanksDomain = 29;
constexpr int32_t cBlankBeforeSelected = 1;
constexpr int32_t cBlankAtPlace = 0;
constexpr int32_t cRemoveBlank = 2;
constexpr int32_t cRemoveAllBlanks = 3;
// Places run from 0 to 95, so the layout is full for a single insertion once its last used index
// is 95.
constexpr int32_t cLayoutSize = 96;

// Reset, stereo pairing, moving and editing blank places are enabled only in this mode; copy,
// paste and latching do not ask for it.
bool IsConfigMode(DM_SharedConsole& inConsole)
{
    return DM_ConfigModeSwitch(inConsole).GetValue();
}

// The layout's last used place (its strip count less one, as the layout counts).
int32_t LayoutLastIndex(const DM_SharedConsole& inConsole)
{
    return inConsole.mInputStripLayout.GetValue().GetLastUsedIndex();
}

void AddItem(GUI_PopupMenu& ioMenu, const Cmn_String& inLabel, const char* inCommand,
             bool inEnabled)
{
    ioMenu.InsertItem(ioMenu.GetRoot(), inLabel, inCommand, inEnabled, 0);
}
} // namespace

// Overwrites both counts rather than adding to them. The loop stops at the configured number of
// mic/line strips, so a selected flag left on a strip beyond it is not counted.
void GUI_StripFader::CountSelectedChannels(DM_SharedConsole& inConsole, int32_t& outStereo,
                                           int32_t& outMono) const
{
    outStereo = 0;
    outMono = 0;
    for (int32_t i = 0; i < inConsole.GetNumberStrips(eStripType_Input_MicLine); ++i)
    {
        const DM_Strip& channel = inConsole.mStrips.mMicLineStrips[i];
        if (channel.mIsSelected.GetValue())
            ++(channel.mIsStereo.GetValue() ? outStereo : outMono);
    }
}

// Appends the items that only a mic/line strip gets: pairing or splitting, moving, and inserting
// blanks. With no channel selected the first two are left out and only the separator and the
// insertion remain.
void GUI_StripFader::AddChannelItems(GUI_PopupMenu& ioMenu, DM_SharedConsole& inConsole,
                                     DM_Strip& inStrip)
{
    const bool config = IsConfigMode(inConsole);
    const int32_t mode = GUI_SelectButtonMode(inConsole);
    int32_t stereo = 0;
    int32_t mono = 0;
    CountSelectedChannels(inConsole, stereo, mono);
    const bool any = stereo > 0 || mono > 0;
    if (any)
    {
        ioMenu.InsertSeparator(ioMenu.GetRoot());
        // One stereo strip is enough to split, but pairing needs at least two mono strips. With
        // one mono strip selected, the "Make Selected Mono Strips Stereo" item appears greyed. In
        // the scope mode it is greyed too, since the select buttons then edit the snapshot's
        // scope.
        const bool pairing = config && mode != cSelectModeScope && (stereo > 0 || mono >= 2);
        // A single selected stereo strip decides for splitting: with 1 stereo and 3 mono strips
        // selected, the menu offers the split and not the pairing.
        if (stereo > 0)
            AddItem(ioMenu,
                    stereo == 1 ? "Split Selected Stereo Strip to Mono"
                                : "Split Selected Stereo Strips to Mono",
                    cSplitToMonoCommand, pairing);
        else
            AddItem(ioMenu, "Make Selected Mono Strips Stereo", cMakeStereoCommand, pairing);
        // The label counts a stereo strip as one, like a mono strip. Unlike pairing, moving stays
        // enabled in the scope mode and is blocked in the make-stereo mode.
        AddItem(ioMenu,
                stereo + mono == 1 ? "Move Selected Strip Here" : "Move Selected Strips Here",
                cMoveHereCommand, config && mode != cSelectModeMakeStereo);
    }
    else
        ioMenu.InsertSeparator(ioMenu.GetRoot());
    const int32_t last = LayoutLastIndex(inConsole);
    if (inStrip.mIsSelected.GetValue())
    {
        const DM_InputStripLayout layout = inConsole.mInputStripLayout.GetValue();
        // Counted over the layout's entries and not with CountSelectedChannels, because any
        // selected strip that has a place in the layout gets a blank before it. A None entry is a
        // blank place and is skipped before the strip lookup.
        int32_t selected = 0;
        for (const DM_StripType entry : layout.mStrips)
        {
            const DM_Strip* strip = entry.IsNone() ? nullptr : inConsole.GetStrip(entry);
            if (strip != nullptr && strip->mIsSelected.GetValue())
                ++selected;
        }
        // Each selected strip pushes the last used place up by one. With the last index at 90, 5
        // selected strips end at 95 and fit; 6 would end at 96 and the item is greyed. The label
        // becomes "Insert Blank Strips at Selection" while the command stays the plain one.
        AddItem(ioMenu, Cmn_String(cInsertBlankCommand) + "s at Selection", cInsertBlankCommand,
                config && last + selected < cLayoutSize);
    }
    else
        AddItem(ioMenu, cInsertBlankCommand, cInsertBlankCommand,
                config && last != cLayoutSize - 1);
}

// Appends the strip's items below those the base fader put in the menu. BuildPopupMenu calls it
// only when a strip is bound.
void GUI_StripFader::AddStripItems(GUI_PopupMenu& ioMenu, DM_SharedConsole& inConsole,
                                   DM_Strip& inStrip)
{
    AddItem(ioMenu, GUI_StripResetLabel(inConsole, inStrip), cResetStripCommand,
            IsConfigMode(inConsole));
    ioMenu.InsertSeparator(ioMenu.GetRoot());
    GUI_AddStripCopyItems(ioMenu, inConsole, inStrip);
    // This greys the paste item, which works only because GUI_AddStripCopyItems appends it last;
    // an item added in between would be greyed instead. On an unselected strip paste is therefore
    // off even when other strips are selected.
    if (!inStrip.mIsSelected.GetValue())
        ioMenu.EnableLastItem(ioMenu.GetRoot(), false);
    if (inStrip.GetStripType().GetType() == eStripType_Input_MicLine)
        AddChannelItems(ioMenu, inConsole, inStrip);
    if (inConsole.IsFeatureAvailable(cDM_FlexChannelFeatureRow) &&
        DM_FlexChannelAlert(inConsole).GetValue() == eAlertControl_Close)
    {
        ioMenu.InsertSeparator(ioMenu.GetRoot());
        // The same menu place toggles: the strip already on the Flex Channel gets "Unlatch", any
        // other strip gets "Latch", which replaces the one latched before.
        const bool latched = DM_FlexChannelStrip(inConsole).GetValue() == inStrip.GetStripType();
        AddItem(ioMenu,
                Cmn_String(latched ? "Unlatch " : "Latch ") +
                    inStrip.GetDisplayNameWithDefault(true),
                latched ? cUnlatchCommand : cLatchCommand, true);
    }
}

// Items for a place without a strip. Only the insertion looks at the layout's free room; the two
// removals depend on the configuration mode alone.
void GUI_StripFader::AddBlankItems(GUI_PopupMenu& ioMenu, DM_SharedConsole& inConsole)
{
    const bool config = IsConfigMode(inConsole);
    AddItem(ioMenu, cInsertBlankCommand, cInsertBlankCommand,
            config && LayoutLastIndex(inConsole) != cLayoutSize - 1);
    AddItem(ioMenu, cRemoveBlankCommand, cRemoveBlankCommand, config);
    ioMenu.InsertSeparator(ioMenu.GetRoot());
    AddItem(ioMenu, cRemoveAllBlanksCommand, cRemoveAllBlanksCommand, config);
}

GUI_PopupMenu* GUI_StripFader::BuildPopupMenu(uint32_t inFlags)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return GUI_StripFaderBase::BuildPopupMenu(inFlags);
    // A blank place has no level to act on, so its menu starts empty instead of from the base
    // fader's items.
    if (mStrip == nullptr)
    {
        auto* menu = new GUI_PopupMenu;
        AddBlankItems(*menu, *console);
        return menu;
    }
    GUI_PopupMenu* menu = GUI_StripFaderBase::BuildPopupMenu(inFlags);
    AddStripItems(*menu, *console, *mStrip);
    return menu;
}

void GUI_StripFader::RequestStereo(DM_SharedConsole& inConsole, bool inStereo)
{
    for (int32_t i = 0; i < inConsole.GetNumberStrips(eStripType_Input_MicLine); ++i)
    {
        DM_Strip& channel = inConsole.mStrips.mMicLineStrips[i];
        if (channel.mIsSelected.GetValue() && channel.mIsStereo.GetValue() != inStereo)
            GUI_RequestSelection(channel, false, true);
    }
    GUI_Shell::Get().SendCommand(cStereoDomain, 0, 0);
}

// Tries the shared copy and paste commands first, then this class's own, and hands whatever is
// left to the base fader. Commands that act on a strip also test mStrip, because the fader may be
// bound to a blank place. Without a console nothing is carried out, not even a base command.
void GUI_StripFader::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    if (mStrip != nullptr && GUI_HandleStripCopyCommand(*console, *mStrip, inText))
        return;
    if (inText == cResetStripCommand)
    {
        if (mStrip != nullptr)
            console->ResetStrip(mStrip);
    }
    else if ((inText == cMakeStereoCommand || inText == cSplitToMonoCommand) && mStrip != nullptr)
        RequestStereo(*console, inText == cMakeStereoCommand);
    else if (inText == cMoveHereCommand && mStrip != nullptr)
        GUI_Shell::Get().SendCommand(cMoveDomain, 0, mStrip->GetStripType().GetIndex());
    else if (inText == cInsertBlankCommand)
    {
        // The selection is read again at the click, not taken from when the menu was built. For a
        // selected strip the places follow from the selection and the argument is 0; for an
        // unselected strip or a blank place the fader's own layout position is sent.
        if (mStrip != nullptr && mStrip->mIsSelected.GetValue())
            GUI_Shell::Get().SendCommand(cBlanksDomain, cBlankBeforeSelected, 0);
        else
            GUI_Shell::Get().SendCommand(cBlanksDomain, cBlankAtPlace, GetLayoutPosition());
    }
    else if (inText == cRemoveBlankCommand)
        GUI_Shell::Get().SendCommand(cBlanksDomain, cRemoveBlank, GetLayoutPosition());
    else if (inText == cRemoveAllBlanksCommand)
        GUI_Shell::Get().SendCommand(cBlanksDomain, cRemoveAllBlanks, 0);
    else if (inText == cLatchCommand || inText == cUnlatchCommand)
        DM_FlexChannelStrip(*console).RequestValue(
            inText == cLatchCommand && mStrip != nullptr ? mStrip->GetStripType() : DM_StripType());
    else
        GUI_StripFaderBase::OnPopupText(inText, inFirst, inSecond);
}

// The large fader's menu adds only the strip reset to the base items. With no console or no target
// strip the reset is left out.
GUI_PopupMenu* GUI_TargetStripFader::BuildPopupMenu(uint32_t inFlags)
{
    GUI_PopupMenu* menu = GUI_StripFaderBase::BuildPopupMenu(inFlags);
    menu->InsertSeparator(menu->GetRoot());
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_Strip* strip = GetStrip();
    if (console != nullptr && strip != nullptr)
        AddItem(*menu, GUI_StripResetLabel(*console, *strip), cResetStripCommand,
                IsConfigMode(*console));
    return menu;
}

void GUI_TargetStripFader::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The fader follows its target selector, so the strip is looked up anew here and the reset
    // goes to the strip shown at the time of the click.
    DM_Strip* strip = GetStrip();
    if (inText == cResetStripCommand)
    {
        if (console != nullptr && strip != nullptr)
            console->ResetStrip(strip);
        // Returns even when there was nothing to reset, so the base fader never receives this
        // command.
        return;
    }
    GUI_StripFaderBase::OnPopupText(inText, inFirst, inSecond);
}
