/*
 * Builds the popup menu for the console's last output target and turns the chosen item into one
 * shell command. BuildMenu captures the console, the new menu and the target in a MixMenu, then
 * runs AddResetItems followed by AddReplaceItems, whose separator relies on that order. Items
 * carry a code from GUI_MixMenuCode::Pack, and ExecuteChoice works from that code alone without
 * reading the target again. Stereo links decide which buses are listed and which index is packed,
 * with a linked pair represented by its even member.
 */
#include "GUI/Pages/Outputs/GUI_OutputMixMenuAction.h"

#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"

namespace
{
// The command domains of the mix commands.
constexpr int32_t cReplaceMixDomain = 17;
constexpr int32_t cResetMixDomain = 19;
constexpr int32_t cClearSourcesDomain = 20;
constexpr int32_t cReplaceMembersDomain = 22;
constexpr int32_t cReplaceMembersCommand = 8;
constexpr int32_t cMixStrips = 8;
constexpr int32_t cAuxPairs = 8;
// Aux-like buses: the auxes, then in variable-group mode the groups from 16.
constexpr int32_t cFirstGroupBus = 16;
// Index of the LCR strip offered as a source to unlinked targets; linked pairs are offered index 0
// instead.
constexpr int32_t cMonoMain = 2;

using Code = GUI_MixMenuCode;

// What the menu is built from: the console, whether its items are enabled, the target.
struct MixMenu
{
    DM_SharedConsole& console;
    GUI_PopupMenu& menu;
    bool enabled;
    EStripType kind;
    int32_t index;

    // The packed code becomes the item's answer, so everything ExecuteChoice needs must already be
    // in inCode when the item is added.
    void Add(GUI_PopupMenuHandle inMenu, const Cmn_String& inText, int32_t inCode) const
    {
        Cmn_String answer;
        answer += inCode;
        menu.InsertItem(inMenu, inText, answer, enabled, 0);
    }
    // A strip the console cannot find gives an empty name, and its item is still added.
    Cmn_String NameOf(EStripType inKind, int32_t inIndex) const
    {
        const DM_Strip* strip = console.GetStrip(DM_StripType(inKind, inIndex));
        return strip != nullptr ? strip->GetDisplayName() : Cmn_String();
    }
    bool VariableGroups() const
    {
        return console.GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups;
    }
    // Aux-like pair p: aux pairs 0-7, group pairs from 8.
    bool PairLinked(int32_t inPair) const
    {
        // The range check comes before the array access, so a pair outside 0-11 counts as
        // unlinked. The 12 pairs are the 8 aux pairs and 4 group pairs.
        return inPair >= 0 && inPair < 12 && console.mAuxBusPairLinks[0][inPair].GetValue();
    }
};

// Adds the items that act on the target itself. Kinds without a case add nothing.
void AddResetItems(const MixMenu& inMenu)
{
    const GUI_PopupMenuHandle root = inMenu.menu.GetRoot();
    const int32_t k = inMenu.kind;
    const int32_t d = inMenu.index;
    switch (inMenu.kind)
    {
    case eStripType_Output_Aux:
    {
        // Clearing the low bit picks the even member of a linked pair: aux 5 gives 4, while an
        // unlinked aux 5 stays 5.
        const int32_t index = inMenu.PairLinked(d / 2) ? d & ~1 : d;
        inMenu.Add(root, "Reset Mix", Code::Pack(Code::eClass_Reset, k, index, k, 0));
        break;
    }
    case eStripType_Output_Group:
    {
        // Group links count in variable-group mode only. Group 3 is then looked up as pair 8 + 1 =
        // 9 and, if linked, is packed as group 2.
        const bool linked = inMenu.VariableGroups() && inMenu.PairLinked(cAuxPairs + d / 2);
        inMenu.Add(root, "Reset Mix", Code::Pack(Code::eClass_Reset, k, linked ? d & ~1 : d, k, 0));
        break;
    }
    case eStripType_Output_Matrix:
    case eStripType_Output_ZK:
        inMenu.Add(root, "Reset Mix", Code::Pack(Code::eClass_Reset, k, d, k, 0));
        inMenu.Add(root, "Clear Mix Sources", Code::Pack(Code::eClass_ClearSources, k, d, k, 0));
        break;
    case eStripType_Output_LCR:
        inMenu.Add(root, "Reset Mix", Code::Pack(Code::eClass_Reset, k, d, k, 0));
        break;
    case eStripType_VCA:
    {
        // A VCA's replace submenu is built here too, because AddReplaceItems returns early for
        // that kind. The target is left out of its own source list.
        inMenu.Add(root, "Clear All Members", Code::Pack(Code::eClass_Reset, k, d, k, 0));
        inMenu.menu.InsertSeparator(root);
        const GUI_PopupMenuHandle members =
            inMenu.menu.InsertNewSubMenu(root, "Replace with Members from", inMenu.enabled, 0);
        for (int32_t vca = 0; vca < cMixStrips; ++vca)
            if (vca != d)
                inMenu.Add(members, inMenu.NameOf(eStripType_VCA, vca),
                           Code::Pack(Code::eClass_Replace, k, vca, k, d));
        break;
    }
    default:
        break;
    }
}

// The auxes (and in variable-group mode the groups) whose mix can replace an aux's or group's:
// those of the target's width (mono buses for a mono target, linked pairs for a pair), then the
// main of that width.
void AddAuxLikeSources(const MixMenu& inMenu, GUI_PopupMenuHandle inSubMenu)
{
    const bool variableGroups = inMenu.VariableGroups();
    const bool aux = inMenu.kind == eStripType_Output_Aux;
    const int32_t buses = GUI_ACSNumberOfBuses(inMenu.console);
    // AddReplaceItems lists groups itself outside variable-group mode, so such a group must not
    // get here. A failed check leaves the submenu empty.
    if (!variableGroups && !aux)
    {
        Cmn_Assert::FailedVerify("isVarGroups || inStripType == eStripType_Output_Aux", __FILE__,
                                 __LINE__);
        return;
    }
    if (!variableGroups && buses > cMaxNumberAuxOutputStrips)
    {
        Cmn_Assert::FailedVerify("isVarGroups || numberAuxes <= cMaxNumberAuxOutputStrips",
                                 __FILE__, __LINE__);
        return;
    }
    const int32_t k = inMenu.kind;
    const int32_t d = inMenu.index;
    // Puts auxes and groups in one bus numbering, so one loop and one link lookup serve both.
    // Group 3 becomes bus 19, in pair 9; kindOf and indexOf turn bus 19 back into group 3.
    const int32_t own = aux ? d : d + cFirstGroupBus;
    const auto kindOf = [](int32_t inBus)
    {
        return inBus < cFirstGroupBus ? eStripType_Output_Aux : eStripType_Output_Group;
    };
    const auto indexOf = [](int32_t inBus)
    {
        return inBus < cFirstGroupBus ? inBus : inBus - cFirstGroupBus;
    };
    if (!inMenu.PairLinked(own / 2))
    {
        for (int32_t bus = 0; bus < buses; ++bus)
        {
            // Tested before the skip below, so the line between auxes and groups appears even when
            // bus 16 itself is not listed.
            if (bus == cFirstGroupBus)
                inMenu.menu.InsertSeparator(inSubMenu);
            // For unlinked aux 3 with auxes 4 and 5 linked, this drops 3, 4 and 5 from the list.
            if (bus == own || inMenu.PairLinked(bus / 2))
                continue;
            inMenu.Add(inSubMenu, inMenu.NameOf(kindOf(bus), indexOf(bus)),
                       Code::Pack(Code::eClass_Replace, kindOf(bus), indexOf(bus), k, d));
        }
        inMenu.menu.InsertSeparator(inSubMenu);
        inMenu.Add(inSubMenu, inMenu.NameOf(eStripType_Output_LCR, cMonoMain),
                   Code::Pack(Code::eClass_Replace, eStripType_Output_LCR, cMonoMain, k, d));
        return;
    }
    // Both members of a linked pair pack the same receiving index: group 5 gives 4. This index is
    // within the target's kind, unlike own, which is a bus number.
    const int32_t even = d & ~1;
    for (int32_t pair = 0; pair < buses / 2; ++pair)
    {
        if (pair == cAuxPairs)
            inMenu.menu.InsertSeparator(inSubMenu);
        if (pair == own / 2 || !inMenu.PairLinked(pair))
            continue;
        // A pair is listed once, under its even bus. Pair 9 starts at bus 18 and is named and
        // packed as group 2.
        const int32_t first = 2 * pair;
        inMenu.Add(inSubMenu, inMenu.NameOf(kindOf(first), indexOf(first)),
                   Code::Pack(Code::eClass_Replace, kindOf(first), indexOf(first), k, even));
    }
    inMenu.menu.InsertSeparator(inSubMenu);
    inMenu.Add(inSubMenu, inMenu.NameOf(eStripType_Output_LCR, 0),
               Code::Pack(Code::eClass_Replace, eStripType_Output_LCR, 0, k, even));
}

void AddReplaceItems(const MixMenu& inMenu)
{
    const EStripType kind = inMenu.kind;
    const bool withSources = kind == eStripType_Output_Matrix || kind == eStripType_Output_ZK;
    // Returning before the separator keeps the menus of other kinds, such as LCR and VCA, from
    // ending in a stray line.
    if (!withSources && kind != eStripType_Output_Aux && kind != eStripType_Output_Group)
        return;
    const GUI_PopupMenuHandle root = inMenu.menu.GetRoot();
    inMenu.menu.InsertSeparator(root);
    const GUI_PopupMenuHandle sources = inMenu.menu.InsertNewSubMenu(
        root, withSources ? "Replace with Mix & Mix Sources from" : "Replace with Mix from",
        inMenu.enabled, 0);
    const int32_t d = inMenu.index;
    // These kinds ignore stereo links: the other seven strips of the same kind are all offered.
    if (kind == eStripType_Output_ZK ||
        (kind == eStripType_Output_Group && !inMenu.VariableGroups()))
    {
        for (int32_t strip = 0; strip < cMixStrips; ++strip)
            if (strip != d)
                inMenu.Add(sources, inMenu.NameOf(kind, strip),
                           Code::Pack(Code::eClass_Replace, kind, strip, kind, d));
        return;
    }
    if (kind == eStripType_Output_Matrix)
    {
        for (int32_t matrix = 0; matrix < cMixStrips; ++matrix)
        {
            const bool linked = DM_MatrixPairLinked(inMenu.console, matrix / 2).GetValue();
            // A linked pair is offered through its even matrix, and not at all if the target
            // belongs to it. With target 4 and pairs 0-1 and 4-5 linked, the list is 0, 2, 3, 6
            // and 7.
            if (matrix == d || (linked && (matrix / 2 == d / 2 || matrix % 2 == 1)))
                continue;
            inMenu.Add(sources, inMenu.NameOf(kind, matrix),
                       Code::Pack(Code::eClass_Replace, kind, matrix, kind, d));
        }
        return;
    }
    AddAuxLikeSources(inMenu, sources);
}
} // namespace

int32_t GUI_MixMenuCode::Pack(EClass inClass, int32_t inKind, int32_t inIndex,
                              int32_t inReceivingKind, int32_t inReceivingIndex)
{
    // Masking keeps an oversized value from spilling into the neighbouring field. Class 2, kind 4,
    // index 3, receiving kind 4 and receiving index 5 give 0x84030405. Classes 2 and 3 set the top
    // bit, making the code negative, so the shifts here and in the decoders work on uint32_t.
    return static_cast<int32_t>((uint32_t(inClass) << 30) | ((uint32_t(inKind) & 0x3F) << 24) |
                                ((uint32_t(inIndex) & 0xFF) << 16) |
                                ((uint32_t(inReceivingKind) & 0xFF) << 8) |
                                (uint32_t(inReceivingIndex) & 0xFF));
}

bool GUI_OutputMixMenuAction::IsDisabled()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return true;
    const EStripType kind = console->GetLastTarget(mSide).GetType();
    // A range test that depends on the order of EStripType: kinds declared between the aux output
    // and the VCA enable the button.
    return kind < eStripType_Output_Aux || kind > eStripType_VCA;
}

GUI_PopupMenu* GUI_OutputMixMenuAction::BuildMenu()
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Without a console the caller still gets a menu, just an empty one.
    if (console == nullptr)
        return menu;
    const DM_StripType target = console->GetLastTarget(mSide);
    // A nonzero fader mix mode keeps the items listed but passes them to the menu as not enabled.
    const MixMenu mix{*console, *menu, DM_FaderMixMode(*console).GetValue() == 0, target.GetType(),
                      target.GetIndex()};
    AddResetItems(mix);
    AddReplaceItems(mix);
    return menu;
}

void GUI_OutputMixMenuAction::ExecuteChoice(int32_t inChoice)
{
    const int32_t kind = Code::KindOf(inChoice);
    const int32_t index = Code::IndexOf(inChoice);
    const int32_t receiving = Code::ReceivingKindOf(inChoice);
    GUI_Shell& shell = GUI_Shell::Get();
    switch (Code::ClassOf(inChoice))
    {
    case Code::eClass_Reset:
        shell.SendCommand(cResetMixDomain, kind, index);
        break;
    case Code::eClass_Replace:
        // For replace codes, kind and index name the source strip. VCA sources use their own
        // domain, where a fixed command number takes the place of the kind as the first argument.
        if (kind == eStripType_VCA)
            shell.SendCommand(cReplaceMembersDomain, cReplaceMembersCommand, index, receiving);
        else
            shell.SendCommand(cReplaceMixDomain, kind, index, receiving);
        break;
    case Code::eClass_ClearSources:
        // Sends the kind without an index, unlike the reset command.
        shell.SendCommand(cClearSourcesDomain, kind);
        break;
    case Code::eClass_None:
        break;
    }
}
