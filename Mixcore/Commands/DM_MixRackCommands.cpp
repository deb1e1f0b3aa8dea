// The command records of the mixes and VCA members, the effect rack, the input strip layout's
// blanks and the solo clearing: each adds its history comment and hands on to the console. A
// rack, layout or solo-clearing command outside its table does nothing and reports nothing.
#include "Mixcore/Commands/DM_CommandHandlers.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>
#include <vector>

namespace
{
// The domains that ExecuteMixCommand tells apart. In 16 to 20 the command number is itself a strip
// type, that of the source mix for copies and of the mixes to clear for clears.
constexpr int32_t kCopyMix = 16;
constexpr int32_t kCopyMixToSelected = 17;
constexpr int32_t kClearMix = 18;
constexpr int32_t kClearSelectedMixes = 19;
constexpr int32_t kClearSelectedMixSources = 20;
constexpr int32_t kCopyVCAMembers = 21;
constexpr int32_t kCopyVCAMembersToSelected = 22;
// Copies from a matrix or a ZK mix take the mix's sources too.
constexpr int32_t kCopyMixAndSources[] = {5, 6};

// The rack states in which the plug-ins can be checked: ready or busy.
constexpr int32_t kLastWorkingRackState = 2;

// The effect manager lets go of the unavailable types that no slot uses.
void DropUnusedUnavailableTypes()
{
    if (Cmn_VERIFY(gFXMgr))
        gFXMgr->PurgeUnusedEffectTypes();
}

// Every slot holding a plug-in that the host does not offer, and that the rack holds, is emptied.
void RemoveUnavailablePlugIns(DM_ServerConsole& inConsole)
{
    if (!Cmn_VERIFY(gFXMgr))
        return;
    // The rack may be null. The loop then still checks the type numbers but empties no slot.
    const FX_IF_RackTypeUser* rack = gFXMgr->GetRack();
    for (DM_RackSlot& slot : inConsole.mRackSlots)
    {
        // Effect types are numbered from 1, and 0 marks an empty slot.
        const int32_t number = slot.mEffectType.GetValue();
        if (number == 0)
            continue;
        const FX_IF_EffectType* type = number > 0 && number <= gFXMgr->GetNumberEffectTypes()
                                           ? gFXMgr->GetNthEffectType(number)
                                           : nullptr;
        // A number beyond the manager's list is reported and its slot left as it is, and the loop
        // goes on with the next slot.
        if (type == nullptr)
        {
            Cmn_Assert::FailedVerify("type", __FILE__, __LINE__);
            continue;
        }
        if (!type->IsAvailable() && rack != nullptr && rack->IsEffectTypeUsed(type))
            slot.mEffectType.RequestSetValue(0);
    }
}

// Builds the history text from up to three parts, such as "replacing ", a strip's short name and
// "'s mix". The callers below add it before they change anything.
void Comment(DM_ServerConsole& inConsole, const char* inText, const Cmn_String& inNames = {},
             const char* inEnd = "")
{
    Cmn_String comment(inText);
    comment += inNames;
    comment += inEnd;
    inConsole.AddHistoryComment(comment, 0, false);
}

Cmn_String NameOf(EStripType inType, int32_t inIndex)
{
    return DM_StripType(inType, inIndex).GetShortName();
}

// The selected strips of a kind, in index order, but inExcept.
std::vector<DM_StripType> SelectedOfType(DM_ServerConsole& inConsole, EStripType inType,
                                         DM_StripType inExcept = DM_StripType())
{
    std::vector<DM_StripType> selected;
    // Runs to the maximum count of the type, so a strip may be missing and the record is checked
    // for null before it is read.
    for (int32_t index = 0; index < inConsole.GetMaxNumberStrips(inType); ++index)
    {
        const DM_StripType strip(inType, index);
        const DM_Strip* record = inConsole.GetStrip(strip);
        if (record != nullptr && record->mIsSelected.GetValue() && strip != inExcept)
            selected.push_back(strip);
    }
    return selected;
}

// Uses short names, in the order given.
Cmn_String NamesOf(const std::vector<DM_StripType>& inStrips)
{
    std::vector<Cmn_String> names;
    for (const DM_StripType strip : inStrips)
        names.push_back(strip.GetShortName());
    return DM_JoinNames(names);
}

// A strip of a linked pair is reached through the pair's first side, once.
void AddPairOnce(DM_ServerConsole& inConsole, DM_StripType inStrip,
                 std::vector<DM_StripType>& ioStrips)
{
    DM_StripType partner;
    bool isFirstSide = true;
    // Only a second side is swapped for its partner; a first side or an unlinked strip stays
    // itself. With auxes 3 and 4 linked and both selected, 4 turns into 3, which the search below
    // finds already listed, so the pair is handled once.
    if (inConsole.GetLinkedPartnerStrip(inStrip, partner, isFirstSide) && !isFirstSide)
        inStrip = partner;
    if (std::find(ioStrips.begin(), ioStrips.end(), inStrip) == ioStrips.end())
        ioStrips.push_back(inStrip);
}
} // namespace

// Three names give "A, B and C", two give "A and B", one stands alone, and an empty list gives an
// empty text.
Cmn_String DM_JoinNames(const std::vector<Cmn_String>& inNames)
{
    Cmn_String joined;
    for (size_t i = 0; i < inNames.size(); ++i)
    {
        // The separator goes before each name but the first, and i + 1 equal to the size marks the
        // last name.
        if (i > 0)
            joined += i + 1 == inNames.size() ? " and " : ", ";
        joined += inNames[i];
    }
    return joined;
}

void DM_DMCommandHandler::ExecuteMixCommand(const DM_Command& inCommand)
{
    const int32_t command = inCommand.mCommand;
    // The command number read as a strip type; the two VCA member domains do not use it.
    const auto type = static_cast<EStripType>(command);
    const int32_t a1 = inCommand.GetNthIntegerArgument(1);
    const int32_t a2 = inCommand.GetNthIntegerArgument(2);
    const int32_t a3 = inCommand.GetNthIntegerArgument(3);
    switch (inCommand.mDomain)
    {
    // The source is strip a1 of the command's type, the destination strip a3 of type a2.
    case kCopyMix:
        Comment(mConsole, "replacing ", NameOf(static_cast<EStripType>(a2), a3), "'s mix");
        mConsole.CopyMix(command, a1, a2, a3);
        return;
    case kCopyMixToSelected:
    {
        // The source is left out of its own destinations, which matters when a2 is the source's
        // type and the source is selected too.
        const std::vector<DM_StripType> selected =
            SelectedOfType(mConsole, static_cast<EStripType>(a2), DM_StripType(type, a1));
        const bool withSources =
            std::find(std::begin(kCopyMixAndSources), std::end(kCopyMixAndSources), command) !=
            std::end(kCopyMixAndSources);
        Comment(mConsole, withSources ? "replacing mix & mix sources of " : "replacing mix of ",
                NamesOf(selected));
        // The history comment names every selected strip, while the copy runs once for each linked
        // pair. The pairs are therefore folded only after the names have been taken.
        std::vector<DM_StripType> destinations;
        for (const DM_StripType strip : selected)
            AddPairOnce(mConsole, strip, destinations);
        for (const DM_StripType strip : destinations)
            mConsole.CopyMix(command, a1, strip.GetType(), strip.GetIndex());
        return;
    }
    case kClearMix:
        Comment(mConsole, "resetting ", NameOf(type, a1), "'s mix");
        mConsole.ClearMix(DM_StripType(type, a1));
        return;
    case kClearSelectedMixes:
    {
        // For VCAs, clearing a mix means clearing members, so the history text differs while the
        // call below is the same.
        const std::vector<DM_StripType> selected = SelectedOfType(mConsole, type);
        Comment(mConsole, type == eStripType_VCA ? "clearing members of " : "resetting mix of ",
                NamesOf(selected));
        std::vector<DM_StripType> mixes;
        for (const DM_StripType strip : selected)
            AddPairOnce(mConsole, strip, mixes);
        for (const DM_StripType strip : mixes)
            mConsole.ClearMix(strip);
        return;
    }
    case kClearSelectedMixSources:
    {
        const std::vector<DM_StripType> selected = SelectedOfType(mConsole, type);
        Comment(mConsole, "clearing mix sources of ", NamesOf(selected));
        // Unlike the mix clearing above, this goes to each selected strip itself, without folding
        // linked pairs.
        for (const DM_StripType strip : selected)
            mConsole.ClearMixSources(strip);
        return;
    }
    // Argument 1 is the source VCA and argument 3 the destination; argument 2 is not used.
    case kCopyVCAMembers:
        Comment(mConsole, "replacing ", NameOf(eStripType_VCA, a3), "'s members");
        mConsole.CopyVCAMembers(a1, a3);
        return;
    case kCopyVCAMembersToSelected:
        // This selection serves the history text alone. The console is given just the source and
        // finds the destinations itself.
        Comment(
            mConsole, "replacing members of ",
            NamesOf(SelectedOfType(mConsole, eStripType_VCA, DM_StripType(eStripType_VCA, a1))));
        mConsole.CopyVCAMembersToSelectedVCAs(a1);
        return;
    default:
        Cmn_VERIFY(false);
    }
}

void DM_DMCommandHandler::ExecuteRackCommand(const DM_Command& inCommand)
{
    const int32_t a1 = inCommand.GetNthIntegerArgument(1);
    const int32_t a2 = inCommand.GetNthIntegerArgument(2);
    switch (inCommand.mCommand)
    {
    case 0:
    case 1:
    {
        // Commands 0 and 1 share one path: 0 moves the plug-in and 1 copies it, with a1 and a2
        // handed on unchanged.
        const bool move = inCommand.mCommand == 0;
        Comment(mConsole, move ? "moving plug-in" : "copying plug-in");
        mConsole.MoveRackEffect(move, a1, a2);
        return;
    }
    case 2:
        Comment(mConsole, "clearing all racks");
        // Type 0 empties a slot. The slots are emptied before the purge because the purge lets go
        // only of types that no slot uses.
        for (DM_RackSlot& slot : mConsole.mRackSlots)
            slot.mEffectType.RequestSetValue(0);
        DropUnusedUnavailableTypes();
        return;
    case 3:
    {
        if (!Cmn_VERIFY(gFXRack))
            return;
        // Outside states 0 to 2 the command ends silently. The test comes before the history
        // comment, so no entry is added for a removal that does not run.
        const int32_t state = static_cast<int32_t>(mConsole.mRackState.GetValue());
        if (state < 0 || state > kLastWorkingRackState)
            return;
        Comment(mConsole, "removing unavailable plug-ins");
        // As with clearing all racks, the slots are emptied first so that the purge can drop the
        // types they held.
        RemoveUnavailablePlugIns(mConsole);
        DropUnusedUnavailableTypes();
        return;
    }
    // The purge alone, which changes no slot and adds no history comment.
    case 4:
        DropUnusedUnavailableTypes();
        return;
    }
    // Each case above returns, so only a command outside 0 to 4 gets here, and it is traced.
    DM_TraceCommandNotInTable(inCommand);
}

// Inserting or removing single blanks adds no history comment here; only the full reset does.
void DM_DMCommandHandler::ExecuteLayoutCommand(const DM_Command& inCommand)
{
    const int32_t a1 = inCommand.GetNthIntegerArgument(1);
    switch (inCommand.mCommand)
    {
    case 0:
        mConsole.InsertLayoutBlank(a1);
        return;
    // Takes no argument: the selected strips decide where the blanks go.
    case 1:
        mConsole.InsertLayoutBlanksAtSelectedStrips();
        return;
    case 2:
        mConsole.RemoveLayoutBlank(a1);
        return;
    case 3:
        Comment(mConsole, "removing all blank strips.");
        mConsole.ResetInputStripLayout();
        return;
    }
    DM_TraceCommandNotInTable(inCommand);
}

// Commands 1 and 2 each set one of the two flags of CancelSolosOutside. Command 3 sets both and
// cancels the key listen solo as well, so it does the work of 0, 1 and 2 together.
void DM_DMCommandHandler::ExecuteSoloClearCommand(const DM_Command& inCommand)
{
    switch (inCommand.mCommand)
    {
    case 0:
        mConsole.CancelKeyListenSolo();
        return;
    case 1:
    case 2:
        // The comparisons turn the shared case into flags: command 1 passes true, false and
        // command 2 passes false, true.
        mConsole.CancelSolosOutside({}, inCommand.mCommand == 1, inCommand.mCommand == 2);
        return;
    case 3:
        mConsole.CancelKeyListenSolo();
        mConsole.CancelSolosOutside({}, true, true);
        return;
    }
    DM_TraceCommandNotInTable(inCommand);
}
