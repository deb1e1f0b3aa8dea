/*
 * Finds which strips feed the targeted output strip by testing each candidate against the live
 * console, and takes one off by clearing the switch or mask bit that the test read. GetRowCount
 * rebuilds mInterface and mMembers, and GetMember calls it first, so selecting a row or building
 * its menu works on a fresh list. GetRowText does not recount: it reads the list left by the last
 * count. The menu command carries both strip types as text, so OnPopupText removes the member the
 * menu was built for, even if the target has changed since.
 */
#include "GUI/Client/GUI_MembersOfInterfaces.h"

#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"

#include <algorithm>

namespace
{
// Select-button modes that assign strips to the targeted group, aux or VCA: the list is then
// being edited by the select buttons.
bool IsMultiAssignMode(const DM_SharedConsole& inConsole)
{
    const int32_t mode = inConsole.mSelectButtonMode.GetValue();
    return mode >= 2 && mode <= 4;
}

bool IsVariableGroupMode(const DM_SharedConsole& inConsole)
{
    return inConsole.GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups;
}

// The send of an input strip to aux bus (or variable group) inBus of kind inKind. The variable
// groups' send pairs follow the auxes' among the sends and the pair links; a linked (stereo)
// pair sends through its first send.
DM_Property<bool>* BusSendSwitch(DM_SharedConsole& inConsole, DM_StripType inInput,
                                 EStripType inKind, int32_t inBus)
{
    // The cast is unchecked, so callers must pass an input strip: CandidateKinds lists only inputs
    // for auxes and groups, and RemoveMember tests for one. A null strip stays null through the
    // cast and is caught below.
    auto* input = static_cast<DM_InputStrip*>(inConsole.mStrips.GetAudioStrip(inInput));
    const int32_t firstPair = inKind == eStripType_Output_Group ? cMaxNumberAuxOutputStrips / 2 : 0;
    // Two buses share a pair. Aux 5 gives pair 2 and, unlinked, send 1 of it; linked, auxes 4 and
    // 5 both give send 0 and so have the same members.
    const int32_t pair = firstPair + inBus / 2;
    // A negative bus needs its own test: -1 / 2 is 0, which would pass as a valid pair.
    if (input == nullptr || inBus < 0 || pair >= cMaxNumberAuxSendBusPairs)
        return nullptr;
    const bool stereo = inConsole.mAuxBusPairLinks[0][pair].GetValue();
    return &input->mAuxSends[pair].mSends[stereo ? 0 : inBus % 2].mIsOn;
}

// The switch that makes inMember a member of inInterface (a VCA has a mask instead).
DM_Property<bool>* MemberSwitch(DM_SharedConsole& inConsole, DM_StripType inInterface,
                                DM_StripType inMember)
{
    const int32_t bus = inInterface.GetIndex();
    switch (inInterface.GetType())
    {
    case eStripType_Output_Aux:
        return BusSendSwitch(inConsole, inMember, eStripType_Output_Aux, bus);
    case eStripType_Output_Group:
    {
        // The mode decides where a group's feed is stored: in a send for variable groups,
        // otherwise in the input's bus assigns.
        if (IsVariableGroupMode(inConsole))
            return BusSendSwitch(inConsole, inMember, eStripType_Output_Group, bus);
        auto* input = static_cast<DM_InputStrip*>(inConsole.mStrips.GetAudioStrip(inMember));
        return bus < cNumberGroupBuses ? &input->mBusAssigns.mIsAssigned[bus] : nullptr;
    }
    case eStripType_Output_LCR:
    {
        DM_AudioStrip* audio = inConsole.mStrips.GetAudioStrip(inMember);
        // Buses 0 and 1 share one switch, so both list the same strips, and removing a strip from
        // one removes it from the other.
        return bus <= 1 ? &audio->mLRBusIsAssigned : &audio->mCMonoBusIsAssigned;
    }
    default:
        return nullptr;
    }
}

bool IsMember(DM_SharedConsole& inConsole, DM_StripType inInterface, DM_StripType inCandidate)
{
    if (inInterface.GetType() == eStripType_VCA)
    {
        const auto mask = inConsole.mStrips.GetAudioStrip(inCandidate)->mVCAMembership.GetValue();
        return mask.IsSet(inInterface.GetIndex());
    }
    // A null switch means the strip cannot be a member here, and counts as not being one.
    const DM_Property<bool>* on = MemberSwitch(inConsole, inInterface, inCandidate);
    return on != nullptr && on->GetValue();
}

// The kinds whose strips may be members of an interface of kind inKind, in listing order.
std::vector<EStripType> CandidateKinds(EStripType inKind)
{
    switch (inKind)
    {
    case eStripType_Output_Aux:
    case eStripType_Output_Group:
        return {eStripType_Input_MicLine, eStripType_Input_FXReturn};
    case eStripType_Output_LCR:
        // Groups can be assigned to the main buses as well as inputs, so MemberSwitch reads these
        // switches from the general audio strip and needs no input cast.
        return {eStripType_Input_MicLine, eStripType_Input_FXReturn, eStripType_Output_Group};
    case eStripType_VCA:
        return {eStripType_Input_MicLine, eStripType_Input_FXReturn, eStripType_Output_Aux,
                eStripType_Output_Group,  eStripType_Output_Matrix,  eStripType_Output_ZK,
                eStripType_Output_LCR};
    // Any other kind of target has no candidates, so the count is 0 and no row gets a menu item.
    default:
        return {};
    }
}
} // namespace

int32_t GUI_MembersOfInterfaces::GetRowCount()
{
    // Cleared before the console is looked up, so without a console the list is empty rather than
    // left over from the last count.
    mMembers.clear();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
    {
        mInterface = DM_StripType();
        return 0;
    }
    mInterface = DM_StripTarget(*console, false).GetValue();
    for (const EStripType kind : CandidateKinds(mInterface.GetType()))
    {
        const int32_t count = console->GetNumberStrips(kind);
        for (int32_t index = 0; index < count; ++index)
        {
            const DM_StripType candidate(kind, index);
            if (IsMember(*console, mInterface, candidate))
                mMembers.push_back(candidate);
        }
    }
    // Candidates were gathered kind by kind; the sort sets the final order, and row n is
    // mMembers[n] from here on.
    std::sort(mMembers.begin(), mMembers.end(), DM_StripType::SortsBefore);
    return static_cast<int32_t>(mMembers.size());
}

DM_Strip* GUI_MembersOfInterfaces::GetMember(int32_t inNumber)
{
    // Called for its effect as well as its result: afterwards mInterface and mMembers match the
    // console, which BuildRowMenu relies on when it reads mInterface.
    const int32_t count = GetRowCount();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inNumber < 1 || inNumber > count)
        return nullptr;
    const DM_StripType member = mMembers[inNumber - 1];
    return member.IsNone() ? nullptr : console->GetStrip(member);
}

Cmn_String GUI_MembersOfInterfaces::GetRowText(int32_t inRow)
{
    // As an unsigned number a negative row becomes very large (-1 is 4294967295), so the one
    // comparison below rejects both ends.
    const auto uindex = static_cast<uint32_t>(inRow);
    if (!Cmn_VERIFY(uindex < mMembers.size()))
        return "?";
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetDisplayName(mMembers[uindex]) : Cmn_String("?");
}

void GUI_MembersOfInterfaces::SelectRow(int32_t inRow, uint32_t)
{
    DM_Strip* member = GetMember(inRow + 1);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (member == nullptr || console == nullptr)
        return;
    member->mSelectionRequest.RequestValue(DM_SelectionRequest{1});
    DM_InputOrOutputFocus(*console).RequestValue(member->GetStripType().IsAnInput() ? 0 : 1);
}

GUI_PopupMenu* GUI_MembersOfInterfaces::BuildRowMenu(int32_t inRow)
{
    DM_Strip* member = GetMember(inRow + 1);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (member == nullptr || console == nullptr)
        return nullptr;
    auto* menu = new GUI_PopupMenu;
    Cmn_String command(cRemoveMemberCommand);
    // The order matters: the interface is pushed first and the member last, and OnPopupText pops
    // them in reverse.
    command.Push(mInterface.mValue).Push(member->GetStripType().mValue);
    menu->InsertItem(menu->GetRoot(), Cmn_String("Unassign ") + member->GetDisplayName(), command,
                     !IsMultiAssignMode(*console), 0);
    return menu;
}

void GUI_MembersOfInterfaces::ShowRowMenu(GUI_TextListTable* inTable, int32_t inRow,
                                          Plt_Point inScreenPoint, Plt_Window*)
{
    if (inTable == nullptr)
        return;
    // A row without a member shows the empty menu, which shows nothing.
    GUI_PopupMenu* menu = BuildRowMenu(inRow);
    if (menu == nullptr)
        menu = new GUI_PopupMenu;
    menu->ShowAt(inTable, inScreenPoint.x, inScreenPoint.y, 0, 0);
    // The press that opened the menu ends here.
    const Plt_Point origin = inTable->LocalToScreen({0, 0});
    const Plt_Rect& rect = inTable->GetWindowRect();
    // Turns the screen point into window coordinates. With the table's origin at (300, 200) on the
    // screen and its window rectangle starting at (100, 50), a press at (320, 230) becomes (120,
    // 80).
    inTable->DispatchLButtonUp(0, inScreenPoint.x - origin.x + rect.left,
                               inScreenPoint.y - origin.y + rect.top);
}

void GUI_MembersOfInterfaces::OnPopupText(GUI_TextListTable*, const Cmn_String& inText, int32_t,
                                          int32_t)
{
    Cmn_String rest(inText);
    DM_StripType member;
    DM_StripType bus;
    // The member comes off first, then the bus, and exactly the command's name must be left. Text
    // from another command, or with a missing or invalid strip, is ignored.
    if (!rest.Pop(member.mValue) || !rest.Pop(bus.mValue) || rest != cRemoveMemberCommand ||
        !member.IsValid() || !bus.IsValid())
        return;
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        RemoveMember(*console, bus, member);
}

void GUI_MembersOfInterfaces::RemoveMember(DM_SharedConsole& inConsole, DM_StripType inInterface,
                                           DM_StripType inMember)
{
    const EStripType kind = inInterface.GetType();
    if (kind == eStripType_Output_Aux || kind == eStripType_Output_Group)
    {
        // MemberSwitch may cast this strip to an input strip, so any other kind has to stop here.
        if (!inMember.IsAnInput())
        {
            Cmn_Assert::FailedVerify("inMember.IsAnInput()", __FILE__, __LINE__);
            return;
        }
    }
    else if (kind == eStripType_Output_LCR || kind == eStripType_VCA)
    {
        // Main bus switches and the VCA mask are read from the audio strip, so any audio strip
        // will do, outputs included.
        if (!inMember.IsAnAudio())
        {
            Cmn_Assert::FailedVerify("inMember.IsAnAudio()", __FILE__, __LINE__);
            return;
        }
    }
    if (kind == eStripType_VCA)
    {
        // An AND with every bit but the VCA's: the other memberships stay whatever they are now
        // in the data model.
        const auto keep = static_cast<uint8_t>(~(1u << inInterface.GetIndex()));
        inConsole.mStrips.GetAudioStrip(inMember)->mVCAMembership.SendRequest(
            eClientRequestKind_And, &keep, sizeof keep);
        return;
    }
    // An interface kind without a switch gives null, and nothing is requested.
    if (DM_Property<bool>* on = MemberSwitch(inConsole, inInterface, inMember))
        on->RequestValue(false);
}
