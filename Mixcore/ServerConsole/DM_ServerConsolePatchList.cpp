// The patch list: a plain-text listing of the whole patch bay (who uses each physical input, who
// drives each physical output, which I/O each hardware insert uses), written into "Untitled.txt"
// of the log folder and opened for the user. Nothing reads it back.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>

namespace
{
// Writes three sections through one open file: inputs, outputs, then hardware inserts. The input
// section has to gather before it prints, because one input can serve several users:
// PatchListInputs collects their texts by input number, and the lines go out once the collection
// is complete. The output section instead asks a copy of the output assignments for the user of a
// point, and the insert section goes from strip to strip. The input and insert sections walk the
// strips with ForEachPatchListStrip, and all three use the helpers here for points, labels and
// stereo sides.
constexpr int32_t kPatchListGroups = 6;
constexpr int32_t kPatchListMiscGroup = 4;
// Marks a raw point as an input. Groups 0 to 5 take bits 8 to 10, so this bit 11 stays clear of
// them; a group number of 8 would collide with it.
constexpr uint16_t kPatchListInputBit = 0x800;

// Packs group, index and direction into one raw value. The index must stay below 256, or it would
// spill into the group bits. Group 4, index 2 gives 0x402 as an output and 0xC02 as an input.
DM_PatchBayIO PatchListPoint(int32_t inGroup, int32_t inIndex, bool inInput)
{
    return DM_PatchBayIO::FromRaw(
        static_cast<uint16_t>((inGroup << 8) | inIndex | (inInput ? kPatchListInputBit : 0)));
}

// Stage points get an additional column with their stage channel label. Test with this before
// calling PatchListStageChannel, which treats any type other than Stage2 as if it began at channel
// 0.
bool IsStageGroup(DM_PatchBayIO inPoint)
{
    return inPoint.GetType() == ePatchBayType_Stage1 || inPoint.GetType() == ePatchBayType_Stage2;
}

// The 0-based stage channel of a stage point, whichever its direction.
int32_t PatchListStageChannel(DM_PatchBayIO inPoint)
{
    // Stage2 carries on where the first half of the stage channels ends: index 5 gives 5 on Stage1
    // and cMaxNumberStageInputs / 2 + 5 on Stage2.
    return (inPoint.GetType() == ePatchBayType_Stage2 ? cMaxNumberStageInputs / 2 : 0) +
           inPoint.GetIndex();
}

// A single point is passed as both first and last with inPair false; only a stereo insert passes
// two different points and true.
Cmn_String PatchListLabel(DM_PatchBayIO inFirst, DM_PatchBayIO inLast, bool inPair)
{
    return DM_PatchBayIO::FormatRangeLabel(inFirst, inLast, inPair, false, false);
}

// The name of a strip with the side of a stereo one.
Cmn_String SidedName(const DM_Strip& inStrip, bool inLeft)
{
    // A mono strip ignores inLeft and keeps its plain name, so callers can pass the side without
    // testing for stereo first.
    Cmn_String name = inStrip.GetDisplayName();
    if (inStrip.mIsStereo.GetValue())
        name += inLeft ? "-L" : "-R";
    return name;
}

// The uses of each physical input, one text per input by its linear number.
class PatchListInputs
{
public:
    // Appends one use to the line of an input. Uses appear in the order of the calls, so the order
    // of the passes in WritePatchListInputs is also the order within a line.
    void Add(DM_PatchBayIO inInput, const Cmn_String& inUse)
    {
        // Anything but a real input is dropped silently, which lets callers hand over a patch
        // property as it is.
        if (!inInput.IsRealInput())
            return;
        // The linear number counts from 1, so input 1 lands in element 0. The range test keeps the
        // array index valid.
        const int32_t nth = inInput.GetNthInput();
        if (nth < 1 || nth > cMaxNumberInputs)
            return;
        Cmn_String& entry = mEntries[static_cast<size_t>(nth - 1)];
        if (entry.IsEmpty())
        {
            // The first use also writes the head of the line: the label and, on a stage, the
            // channel label. Later uses only add a comma, so a line with two uses ends like "A, B
            // (insert return)".
            entry = PatchListLabel(inInput, inInput, false);
            entry += "\t";
            if (IsStageGroup(inInput))
            {
                entry += DM_PatchBayIO::GetStageChannelLabel(true, PatchListStageChannel(inInput));
                entry += "\t";
            }
        }
        else
            entry += ", ";
        entry += inUse;
    }
    void AddSource(const DM_ExternalSource& inSource, const Cmn_String& inUse)
    {
        // A source may also be a strip. Such a source takes up no physical input and is left out
        // of the listing.
        if (inSource.IsRawInputNotStrip() && !inSource.IsNone())
            Add(inSource.GetRawInput(), inUse);
    }
    // An empty text means that no use was added. The point must have a linear number from 1 to
    // cMaxNumberInputs, because this lookup does not test it as Add does.
    const Cmn_String& Entry(DM_PatchBayIO inInput) const
    {
        return mEntries[static_cast<size_t>(inInput.GetNthInput() - 1)];
    }

private:
    std::array<Cmn_String, cMaxNumberInputs> mEntries;
};

// The file, closed when it goes.
struct PatchListFileCloser
{
    // The unique_ptr calls this only for a non-null pointer, so a failed fopen never leads to
    // fclose.
    void operator()(FILE* inFile) const { std::fclose(inFile); }
};
using PatchListFile = std::unique_ptr<FILE, PatchListFileCloser>;

void PatchListWrite(FILE* inFile, const Cmn_String& inText)
{
    std::fputs(inText.c_str(), inFile);
}
} // namespace

// Visits strips type by type in the order of the arrays, which is the order seen in the listing.
// With inInputsOnly the visitor gets only MicLine and FXReturn strips, and WritePatchListInputs
// relies on that when it casts them to DM_InputStrip.
void DM_ServerConsole::ForEachPatchListStrip(bool inInputsOnly,
                                             const std::function<void(DM_AudioStrip&)>& inVisit)
{
    const EStripType inputs[] = {eStripType_Input_MicLine, eStripType_Input_FXReturn};
    const EStripType all[] = {eStripType_Input_MicLine, eStripType_Input_FXReturn,
                              eStripType_Output_LCR,    eStripType_Output_Group,
                              eStripType_Output_Aux,    eStripType_Output_Matrix,
                              eStripType_Output_ZK};
    for (EStripType type :
         inInputsOnly ? std::span<const EStripType>(inputs) : std::span<const EStripType>(all))
        for (int32_t index = 0; index < GetNumberStrips(type); ++index)
            inVisit(*static_cast<DM_AudioStrip*>(GetStrip(DM_StripType(type, index))));
}

bool DM_ServerConsole::ExportPatchList()
{
    Cmn_String path;
    if (!gLSFolderFinder.FindFolder(path, eCmn_Folder_Log, false))
        return Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eCmn_Folder_Log, false)",
                                        __FILE__, __LINE__);
    path += "Untitled.txt";
    {
        // The inner block ends the life of the file before OpenDocument runs, so the buffered text
        // has been flushed and the handle closed by then. Mode "w+" empties an earlier listing.
        const PatchListFile file(std::fopen(Cmn_FS::ToSystemPath(path.c_str()).c_str(), "w+"));
        if (!file)
            return false;
        PatchListWrite(file.get(), "\nTolva Patch List\n\n");
        WritePatchListInputs(file.get());
        WritePatchListOutputs(file.get());
        WritePatchListInserts(file.get());
    }
    return LS_Startel::OpenDocument(path);
}

void DM_ServerConsole::WritePatchListInputs(FILE* inFile)
{
    // Nothing is printed from here until the last AddSource is done, since any of the passes may
    // still extend the line of any input.
    PatchListInputs inputs;
    ForEachPatchListStrip(
        true,
        [&](DM_AudioStrip& inStrip)
        {
            auto& strip = static_cast<DM_InputStrip&>(inStrip);
            inputs.Add(strip.mInput[eSide_Left].GetValue(), SidedName(strip, true));
            if (strip.mIsStereo.GetValue())
                inputs.Add(strip.mInput[eSide_Right].GetValue(), SidedName(strip, false));
        });
    ForEachPatchListStrip(
        false,
        [&](DM_AudioStrip& inStrip)
        {
            // The right side counts only on a stereo strip, so a right patch still stored on a
            // mono strip is not listed.
            for (bool left : {true, false})
                if (left || inStrip.mIsStereo.GetValue())
                    inputs.Add(inStrip.mHWInsertPatch[left ? eSide_Left : eSide_Right].GetValue(),
                               SidedName(inStrip, left) + " (insert return)");
        });
    for (int32_t index = 0; index < GetNumberStrips(eStripType_Input_MicLine); ++index)
    {
        DM_MicLineInputStrip& channel = mStrips.mMicLineStrips[index];
        inputs.AddSource(channel.mExpGate.mSidechain.mKeySource.GetValue(),
                         channel.GetDisplayName() + " (gate key)");
    }
    for (EStripType type : {eStripType_Output_Matrix, eStripType_Output_ZK})
        for (int32_t index = 0; index < GetNumberStrips(type); ++index)
        {
            auto& matrix = *static_cast<DM_MatrixMasterStrip*>(GetStrip(DM_StripType(type, index)));
            inputs.AddSource(matrix.mUserSource.GetValue(), matrix.GetDisplayName() + " (ext src)");
        }
    // Slots count from 1 while mRackSlots counts from 0. The second limit in the loop keeps the
    // index inside the array should the environment report more slots than it holds.
    const int32_t slots = mCurrentHWEnvironment.GetValue().GetNumberRackSlots();
    for (int32_t slot = 1; slot <= slots && slot <= cMaxNumberRackEffects; ++slot)
        inputs.AddSource(mRackSlots[slot - 1].mExternalSource.GetValue(),
                         GetRackSlotLabel(slot) + ": " + GetRackSlotEffectTypeName(slot) +
                             " (sidechain)");

    PatchListWrite(inFile, "\nInput Patching\n");
    PatchListWrite(inFile, "\n--------------");
    for (int32_t group = 0; group < kPatchListGroups; ++group)
    {
        // Delays the blank line in front of a group until its first used input, so a group without
        // any leaves no gap.
        bool listed = false;
        for (int32_t index = 0; index < DM_PatchBayIO::GetNumberInputsInGroup(group); ++index)
        {
            // These two points of the group stay out of the listing even if a use was collected
            // for them.
            if (group == kPatchListMiscGroup && (index == 2 || index == 3))
                continue;
            const Cmn_String& entry = inputs.Entry(PatchListPoint(group, index, true));
            if (entry.IsEmpty())
                continue;
            if (!listed)
                PatchListWrite(inFile, "\n");
            listed = true;
            PatchListWrite(inFile, Cmn_String("\n") + entry);
        }
    }
}

// Gives the text for the user of an output. An empty result means that the user could not be
// named: its strip is not found, its rack slot has no effect type, or its type is not handled
// here. The caller then still writes the line, with nothing after the last tab.
Cmn_String DM_ServerConsole::PatchListOutputUser(const DM_OutputUser& inUser)
{
    const EOutputUserType type = inUser.GetUserType();
    if (type == eOutputUserType_StripOutput || type == eOutputUserType_DirectOutput ||
        type == eOutputUserType_HWInsert)
    {
        const DM_StripType stripType = inUser.GetStripType();
        // GetStrip is asked only for a strip type that is set and valid; otherwise the null
        // pointer leads to the empty text.
        const DM_Strip* strip =
            stripType.IsNone() || !stripType.IsValid() ? nullptr : GetStrip(stripType);
        if (strip == nullptr)
            return Cmn_String();
        Cmn_String text = SidedName(*strip, inUser.IsLeftSide());
        if (type == eOutputUserType_DirectOutput)
            text += " (direct out)";
        else if (type == eOutputUserType_HWInsert)
            text += " (insert send)";
        return text;
    }
    if (type != eOutputUserType_PlugInOutput)
        return Cmn_String();
    const int32_t slot = inUser.GetPlugInRackPos();
    if (slot > cMaxNumberRackEffects)
    {
        Cmn_Assert::FailedVerify("rackPos <= cMaxNumberRackEffects", __FILE__, __LINE__);
        return Cmn_String();
    }
    const Cmn_String typeName = GetRackSlotEffectTypeName(slot);
    if (slot < 1 || typeName.IsEmpty())
        return Cmn_String();
    Cmn_String text = GetRackSlotLabel(slot) + ": " + typeName + " Out ";
    text += inUser.GetPlugInOutput();
    return text;
}

void DM_ServerConsole::WritePatchListOutputs(FILE* inFile)
{
    PatchListWrite(inFile, "\n\n\nOutput Patching\n");
    PatchListWrite(inFile, "\n---------------");
    // Taken once, so that the whole section is drawn from a single state of the assignments.
    const DM_OutputAssignments assignments = mOutputAssignments.GetValue();
    for (int32_t group = 0; group < kPatchListGroups; ++group)
    {
        bool listed = false;
        for (int32_t index = 0; index < DM_PatchBayIO::GetNumberOutputsInGroup(group); ++index)
        {
            // On the output side the first four points of this group are left out, whatever their
            // assignment.
            if (group == kPatchListMiscGroup && index < 4)
                continue;
            const DM_PatchBayIO output = PatchListPoint(group, index, false);
            DM_OutputUser user;
            if (!assignments.GetAssignment(output, user))
                continue;
            if (!listed)
                PatchListWrite(inFile, "\n");
            listed = true;
            Cmn_String line = Cmn_String("\n") + PatchListLabel(output, output, false);
            if (IsStageGroup(output))
                line += Cmn_String("\t") +
                        DM_PatchBayIO::GetStageChannelLabel(false, PatchListStageChannel(output));
            line += Cmn_String("\t ") + PatchListOutputUser(user);
            PatchListWrite(inFile, line);
        }
    }
}

void DM_ServerConsole::WritePatchListInserts(FILE* inFile)
{
    PatchListWrite(inFile, "\n\n\nH/W Insert Patching\n");
    PatchListWrite(inFile, "\n-------------------");
    ForEachPatchListStrip(
        false,
        [&](DM_AudioStrip& inStrip)
        {
            const DM_PatchBayIO left = inStrip.mHWInsertPatch[eSide_Left].GetValue();
            const bool stereo = inStrip.mIsStereo.GetValue();
            // A mono strip gets a default point here, so a right patch still stored on it affects
            // neither the test below nor the label.
            const DM_PatchBayIO right =
                stereo ? inStrip.mHWInsertPatch[eSide_Right].GetValue() : DM_PatchBayIO();
            // One patched side is enough for a line; a stereo strip is skipped only when both
            // sides are unpatched.
            if (left.IsNone() && right.IsNone())
                return;
            Cmn_String line = Cmn_String("\n") + inStrip.GetDisplayName() + "\t" +
                              PatchListLabel(left, stereo ? right : left, stereo);
            // The stage channel of the first insert I/O on a stage, where its return comes in.
            const DM_PatchBayIO stage = IsStageGroup(left) ? left : right;
            if (IsStageGroup(stage))
                line += Cmn_String("\t") +
                        DM_PatchBayIO::GetStageChannelLabel(true, PatchListStageChannel(stage));
            PatchListWrite(inFile, line);
        });
}
