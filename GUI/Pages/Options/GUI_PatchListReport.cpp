/*
 * Writes the patch list: which strip, insert, key source or rack effect uses each input and
 * output. Write first calls Collect, which fills two arrays of texts with one entry per connector,
 * and then prints tables for the stages, the front of house and the option card from those arrays.
 * Inputs gather several uses in one text, while an output has a single user. Connectors are
 * addressed by group and index when a table is walked and by a position counted from 1 when a text
 * is stored or fetched. The report objects nest by scope, so blocks and declaration order shape
 * the page.
 */
#include "GUI/Pages/Options/GUI_PatchListReport.h"

#include "GUI/Pages/Options/GUI_ReportHTML.h"
#include "GUI/Pages/Options/GUI_SystemReport.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include <cstring>

namespace
{
constexpr const char* cPatchShade = "#e0e0e0";
// Rows are shaded in alternating blocks of this many.
constexpr int32_t cPatchShadeBlock = 8;
// The front-of-house extras of group 4 in the order the tables list them.
constexpr int32_t cFOHExtraInputs[] = {4, 5, 6, 7, 0, 1, 8};
// Begins at cFirstPatchedFOHExtraOutput, so the table lists none of the outputs that
// CollectOutputs skips.
constexpr int32_t cFOHExtraOutputs[] = {4, 5, 6, 7};
// The outputs of group 4 below this are the console's own connectors, never patched.
constexpr int32_t cFirstPatchedFOHExtraOutput = 4;

// Packs the group above an 8-bit index: group 2, index 5 gives 0x205. The index must stay below
// 256 and the group below 16 to fit the 12 bits.
DM_PatchBayIO PatchPoint(int32_t inGroup, int32_t inIndex, bool inInput)
{
    DM_PatchBayIO point;
    point.SetFrom12Bits(static_cast<uint16_t>((inGroup << 8) | inIndex), inInput);
    return point;
}

// A patch word taken as an input, whichever direction it was stored with.
DM_PatchBayIO AsInput(DM_PatchBayIO inPoint)
{
    // The bits are taken over only from a point that is set; otherwise the default-constructed
    // point is returned.
    DM_PatchBayIO input;
    if (!inPoint.IsNone())
        input.SetFrom12Bits(inPoint.Get12Bits(), true);
    return input;
}

Cmn_String SidedStripName(const DM_Strip& inStrip, bool inLeft)
{
    Cmn_String name = inStrip.GetDisplayName();
    // A mono strip gets no suffix, whichever side is asked for.
    if (inStrip.mIsStereo.GetValue())
        name += inLeft ? "-L" : "-R";
    return name;
}

// The label of a front-of-house point without its leading "FOH ".
Cmn_String FOHLabel(DM_PatchBayIO inPoint)
{
    constexpr const char* cFOHPrefix = "FOH ";
    // The same point is passed as both ends, giving the label of a range of one. A label without
    // the prefix is returned whole.
    const Cmn_String label = DM_PatchBayIO::FormatRangeLabel(inPoint, inPoint, false, false, false);
    if (!label.BeginsWith(cFOHPrefix, false))
        return label;
    return Cmn_String(label.c_str() + std::strlen(cFOHPrefix));
}

template <class TVisit>
void ForEachStripOf(DM_SharedConsole& inConsole, EStripType inType, TVisit inVisit)
{
    // Indices without a strip are skipped. The visitor receives the base class and must cast to
    // what the strip type really is.
    for (int32_t index = 0; index < inConsole.GetNumberStrips(inType); ++index)
        if (DM_Strip* strip = inConsole.GetStrip(DM_StripType(inType, index)))
            inVisit(*strip);
}
} // namespace

GUI_PatchListReport::GUI_PatchListReport(DM_SharedConsole& inConsole) : mConsole(inConsole) {}

const Cmn_String& GUI_PatchListReport::GetInputText(int32_t inPosition) const
{
    // Position 1 is element 0. A position of 0 wraps to a huge index, and at() then throws instead
    // of reading outside the array.
    return mInputTexts.at(static_cast<size_t>(inPosition - 1));
}

const Cmn_String& GUI_PatchListReport::GetOutputText(int32_t inPosition) const
{
    // Same rule as for the inputs: counted from 1, and at() throws for a position outside the
    // array.
    return mOutputTexts.at(static_cast<size_t>(inPosition - 1));
}

void GUI_PatchListReport::AddInputUse(DM_PatchBayIO inInput, const Cmn_String& inUse)
{
    // Sources that aren't a real, valid input are dropped here, so the collectors can pass on
    // whatever a strip holds.
    if (!inInput.IsRealInput() || !inInput.IsValid())
        return;
    const int32_t position = inInput.GetNthInput();
    if (position < 1 || position > cMaxNumberInputs)
        return;
    Cmn_String& text = mInputTexts[static_cast<size_t>(position - 1)];
    // Uses are appended in the order they are collected, so an input feeding two strips reads like
    // "Kick, Snare".
    if (!text.IsEmpty())
        text += ", ";
    text += inUse;
}

void GUI_PatchListReport::Collect()
{
    // Cleared first because AddInputUse appends: a second Write would otherwise list each use
    // twice. Outputs without a user also rely on this for their empty text.
    mInputTexts.fill(Cmn_String());
    mOutputTexts.fill(Cmn_String());
    // The order of these calls is the order of uses within a cell: strip inputs, insert returns,
    // external sources, then effect side chains.
    CollectStripInputs();
    CollectInsertReturns();
    CollectExternalSources();
    CollectSideChains();
    CollectOutputs();
}

void GUI_PatchListReport::CollectStripInputs()
{
    for (EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
        ForEachStripOf(
            mConsole, type,
            [&](DM_Strip& inStrip)
            {
                auto& strip = static_cast<DM_InputStrip&>(inStrip);
                // The left side stands for the whole of a mono strip; the right side is read only
                // for a stereo one.
                AddInputUse(strip.mInput[eSide_Left].GetValue(), SidedStripName(strip, true));
                if (strip.mIsStereo.GetValue())
                    AddInputUse(strip.mInput[eSide_Right].GetValue(), SidedStripName(strip, false));
            });
}

void GUI_PatchListReport::CollectInsertReturns()
{
    // Covers input and output strips alike, as both can have a hardware insert. Each listed type
    // must be a DM_AudioStrip for the cast below.
    for (EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn,
                            eStripType_Output_LCR, eStripType_Output_Group, eStripType_Output_Aux,
                            eStripType_Output_Matrix, eStripType_Output_ZK})
        ForEachStripOf(
            mConsole, type,
            [&](DM_Strip& inStrip)
            {
                auto& strip = static_cast<DM_AudioStrip&>(inStrip);
                for (bool left : {true, false})
                    if (left || strip.mIsStereo.GetValue())
                        AddInputUse(
                            AsInput(
                                strip.mHWInsertPatch[left ? eSide_Left : eSide_Right].GetValue()),
                            SidedStripName(strip, left) + " (insert return)");
            });
}

void GUI_PatchListReport::CollectExternalSources()
{
    const auto addSource = [&](const DM_ExternalSource& inSource, const Cmn_String& inUse)
    {
        // A source that is itself a strip occupies no connector and is left out.
        if (inSource.IsRawInputNotStrip())
            AddInputUse(inSource.GetRawInput(), inUse);
    };
    ForEachStripOf(mConsole, eStripType_Input_MicLine,
                   [&](DM_Strip& inStrip)
                   {
                       auto& channel = static_cast<DM_MicLineInputStrip&>(inStrip);
                       addSource(channel.mExpGate.mSidechain.mKeySource.GetValue(),
                                 channel.GetDisplayName() + " (gate key)");
                   });
    for (EStripType type : {eStripType_Output_Matrix, eStripType_Output_ZK})
        ForEachStripOf(mConsole, type,
                       [&](DM_Strip& inStrip)
                       {
                           // Both types in the list are cast to this class, so a type added there
                           // has to be one too.
                           auto& matrix = static_cast<DM_MatrixMasterStrip&>(inStrip);
                           addSource(matrix.mUserSource.GetValue(),
                                     matrix.GetDisplayName() + " (ext src)");
                       });
}

void GUI_PatchListReport::CollectSideChains()
{
    // Held across the loop, since the effect type names are read in it. DescribeOutputUser takes
    // the same lock for its own lookup.
    DM_EffectTypesLock lock;
    for (int32_t slot = 1; slot <= cMaxNumberRackEffects; ++slot)
    {
        // Slots count from 1, as the labels do, while the array starts at 0: slot 1 is
        // mRackSlots[0].
        const DM_ExternalSource source = mConsole.mRackSlots[slot - 1].mExternalSource.GetValue();
        if (!source.IsRawInputNotStrip())
            continue;
        AddInputUse(source.GetRawInput(), DM_SharedConsole::GetRackSlotLabel(slot) + ": " +
                                              mConsole.GetRackSlotEffectTypeName(slot) +
                                              " (sidechain)");
    }
}

// Gives the text for one output. An empty result means the user can't be named, and the cell then
// looks like that of an unpatched output.
Cmn_String GUI_PatchListReport::DescribeOutputUser(const DM_OutputUser& inUser) const
{
    switch (inUser.GetUserType())
    {
    case eOutputUserType_StripOutput:
    case eOutputUserType_DirectOutput:
    case eOutputUserType_HWInsert:
    {
        // The strip type is tested for none and for validity before the console is asked for the
        // strip, and the strip may still be null.
        const DM_StripType type = inUser.GetStripType();
        const DM_Strip* strip =
            type.IsNone() || !type.IsValid() ? nullptr : mConsole.GetStrip(type);
        if (strip == nullptr)
            return Cmn_String();
        Cmn_String text = SidedStripName(*strip, inUser.IsLeftSide());
        // A plain strip output gets the bare name; direct outputs and insert sends are marked so
        // that they can be told apart.
        if (inUser.GetUserType() == eOutputUserType_DirectOutput)
            text += " (direct out)";
        else if (inUser.GetUserType() == eOutputUserType_HWInsert)
            text += " (insert send)";
        return text;
    }
    case eOutputUserType_PlugInOutput:
    {
        const int32_t slot = inUser.GetPlugInRackPos();
        // A slot above the last one is reported as an error, while slot 0 below just yields no
        // text.
        if (slot > cMaxNumberRackEffects)
        {
            Cmn_Assert::FailedVerify("rackPos <= cMaxNumberRackEffects", __FILE__, __LINE__);
            return Cmn_String();
        }
        if (slot == 0)
            return Cmn_String();
        DM_EffectTypesLock lock;
        const Cmn_String plugIn = mConsole.GetRackSlotEffectTypeName(slot);
        // Without an effect name there is nothing to describe, so the slot label isn't printed
        // alone.
        if (plugIn.IsEmpty())
            return Cmn_String();
        Cmn_String text = DM_SharedConsole::GetRackSlotLabel(slot) + ": " + plugIn + " Out ";
        text += inUser.GetPlugInOutput();
        return text;
    }
    case eOutputUserType_MonitorBus:
        return inUser.GetDescription(false, false);
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return Cmn_String();
    }
}

void GUI_PatchListReport::CollectOutputs()
{
    // Taken once into a local, so the whole pass works on one set of assignments.
    const DM_OutputAssignments assignments = mConsole.mOutputAssignments.GetValue();
    // Relies on the group constants being consecutive from the first stage to the assignables.
    for (int32_t group = ePatchBayType_Stage1; group <= ePatchBayType_Assignables; ++group)
        for (int32_t index = 0; index < DM_PatchBayIO::GetNumberOutputsInGroup(group); ++index)
        {
            if (group == ePatchBayType_FOHMisc && index < cFirstPatchedFOHExtraOutput)
                continue;
            const DM_PatchBayIO output = PatchPoint(group, index, false);
            DM_OutputUser user;
            // An output without a user keeps the empty text set by Collect.
            if (!assignments.GetAssignment(output, user))
                continue;
            const int32_t position = output.GetNthOutput();
            // Assigned rather than appended, unlike the inputs. The range test keeps a point
            // without a usable position from writing outside the array.
            if (position >= 1 && position <= cMaxNumberOutputs)
                mOutputTexts[static_cast<size_t>(position - 1)] = DescribeOutputUser(user);
        }
}

void GUI_PatchListReport::Write(bool inAfterSystemInformation)
{
    using namespace GUI_Report;
    // Has to come before the first table, because the tables only read the collected texts.
    Collect();
    // This object ends with the if statement and encloses nothing, unlike the page breaks further
    // down, which live as long as their table is written.
    if (inAfterSystemInformation)
        PageBreak pageBreak;
    Heading("Patch List");
    GUI_SystemReport::WriteShowTable(mConsole);
    {
        Break around;
        WriteStage(false);
    }
    // The second stage gets its page only when it is detected; the front-of-house and option card
    // pages don't depend on it.
    if (GUI_SystemReport::IsStageDetected(mConsole, true))
    {
        PageBreak pageBreak;
        Break around;
        WriteStage(true);
    }
    {
        PageBreak around;
        WriteFOH();
    }
    {
        PageBreak around;
        WriteOptionCard();
    }
}

void GUI_PatchListReport::WriteStage(bool inSecondStage)
{
    using namespace GUI_Report;
    const CME_HWEnvironment environment = mConsole.mCurrentHWEnvironment.GetValue();
    // Either of the two card features of the stage is enough for the extra column.
    const bool cardColumn =
        inSecondStage ? GUI_SystemReport::IsCardAvailable(environment, eFeature_Jessek2) ||
                            GUI_SystemReport::IsCardAvailable(environment, eFeature_MADI2)
                      : GUI_SystemReport::IsCardAvailable(environment, eFeature_Jessek1) ||
                            GUI_SystemReport::IsCardAvailable(environment, eFeature_MADI1);
    // Table, row and cell are destroyed in reverse order at the end of the function, so the
    // enclosing table outlives its contents.
    Table outer(100, 0);
    Row row;
    {
        // The input table carries the extra card column and so gets 55 percent against 45; without
        // it the halves are equal.
        Cell left({.mWidth = cardColumn ? 55 : 50});
        WriteStageTable(true, inSecondStage, cardColumn);
    }
    {
        // An empty cell that ends at once and keeps the two tables apart.
        Cell middle;
    }
    Cell right({.mWidth = cardColumn ? 45 : 50});
    WriteStageTable(false, inSecondStage, cardColumn);
}

void GUI_PatchListReport::WriteStageTable(bool inInput, bool inSecondStage, bool inCardColumn)
{
    using namespace GUI_Report;
    const CME_HWEnvironment environment = mConsole.mCurrentHWEnvironment.GetValue();
    const int32_t group = inSecondStage ? ePatchBayType_Stage2 : ePatchBayType_Stage1;
    Table table(100, 1);
    {
        Row header;
        const Cmn_String stage = inSecondStage ? "Stage 2" : environment.GetStageName();
        TextCell(stage + (inInput ? " Inputs" : " Outputs"), {.mAlign = 'c', .mSpan = 4}, true);
    }
    const int32_t count = inInput ? DM_PatchBayIO::GetNumberInputsInGroup(group)
                                  : DM_PatchBayIO::GetNumberOutputsInGroup(group);
    const char* card = inSecondStage ? environment.GetSecondOptionCardName()
                                     : environment.GetFirstOptionCardName();
    for (int32_t n = 1; n <= count; ++n)
    {
        // Rows 1 to 8 give block 0 and are shaded, 9 to 16 give block 1 and are not, 17 starts
        // shaded again.
        const bool shaded = (n - 1) / cPatchShadeBlock % 2 == 0;
        const DM_PatchBayIO point = PatchPoint(group, n - 1, inInput);
        // n counts within the stage, while the position counts across the connectors of that
        // direction, which is how the texts are stored.
        const int32_t position = inInput ? point.GetNthInput() : point.GetNthOutput();
        Row row(shaded ? cPatchShade : nullptr);
        TextCell(Number(n), {.mAlign = 'c'}, shaded);
        TextCell(inInput ? GetInputText(position) : GetOutputText(position), {.mWidth = 60}, false,
                 true);
        // The label call takes a count from 0, hence the 1 subtracted from the position.
        TextCell(DM_PatchBayIO::GetStageChannelLabel(inInput, position - 1), {.mAlign = 'c'},
                 shaded, true);
        // Only inputs get a card cell. It reuses the row number, so row 5 shows the card name
        // followed by 5.
        if (inInput && inCardColumn)
            TextCell(Cmn_String(card) + " " + Number(n), {.mAlign = 'c'});
    }
}

void GUI_PatchListReport::WriteFOH()
{
    using namespace GUI_Report;
    Table outer(100, 0);
    Row row;
    {
        Cell left({.mWidth = 50});
        WriteFOHTable(true);
    }
    {
        Cell middle;
    }
    // The left and middle cells were closed by their blocks; this one stays open until the
    // function returns.
    Cell right({.mWidth = 50});
    WriteFOHTable(false);
}

void GUI_PatchListReport::WriteFOHTable(bool inInput)
{
    using namespace GUI_Report;
    Table table(100, 1);
    {
        Row header;
        TextCell(inInput ? "FOH Inputs" : "FOH Outputs", {.mSpan = 2}, true);
    }
    // Shared by the main group and the extras. A point that is none is reported as an error, while
    // one that isn't available just gets no row.
    const auto writeRow = [&](DM_PatchBayIO inPoint)
    {
        if (inPoint.IsNone())
        {
            Cmn_Assert::FailedVerify("!inPatchBayIO.IsNone()", __FILE__, __LINE__);
            return;
        }
        if (!inPoint.IsAvailable())
            return;
        const int32_t position = inInput ? inPoint.GetNthInput() : inPoint.GetNthOutput();
        Row row;
        TextCell(FOHLabel(inPoint), {.mAlign = 'c'}, false, true);
        TextCell(inInput ? GetInputText(position) : GetOutputText(position), {.mWidth = 60}, false,
                 true);
    };
    const int32_t count = inInput ? DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_FOH)
                                  : DM_PatchBayIO::GetNumberOutputsInGroup(ePatchBayType_FOH);
    // The main group comes first in index order; the extras follow in the order of their lists, so
    // input 4 precedes input 0.
    for (int32_t index = 0; index < count; ++index)
        writeRow(PatchPoint(ePatchBayType_FOH, index, inInput));
    if (inInput)
        for (int32_t index : cFOHExtraInputs)
            writeRow(PatchPoint(ePatchBayType_FOHMisc, index, true));
    else
        for (int32_t index : cFOHExtraOutputs)
            writeRow(PatchPoint(ePatchBayType_FOHMisc, index, false));
}

void GUI_PatchListReport::WriteOptionCard()
{
    using namespace GUI_Report;
    Table outer(100, 0);
    Row row;
    {
        Cell left({.mWidth = 50});
        WriteOptionCardTable(true);
    }
    {
        Cell middle;
    }
    Cell right({.mWidth = 50});
    WriteOptionCardTable(false);
}

void GUI_PatchListReport::WriteOptionCardTable(bool inInput)
{
    using namespace GUI_Report;
    // Indexed by the card mode, so the order of the names matters.
    static const char* const cCardNames[] = {"Trackmill", "MADI", "Trackmill & MADI"};
    const int32_t mode = mConsole.mCurrentHWEnvironment.GetValue().GetMADICardMode();
    Table table(100, 1);
    {
        Row header;
        // A mode outside 0 to 2 falls back to the first name instead of reading past the array.
        TextCell(Cmn_String(cCardNames[mode >= 0 && mode <= 2 ? mode : 0]) +
                     (inInput ? " Inputs" : " Outputs"),
                 {.mSpan = 2}, true);
    }
    const int32_t count = inInput
                              ? DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_Assignables)
                              : DM_PatchBayIO::GetNumberOutputsInGroup(ePatchBayType_Assignables);
    // Each point gets a row, patched or not, without the availability test of the front-of-house
    // table; an unused one shows an empty text.
    for (int32_t index = 0; index < count; ++index)
    {
        const DM_PatchBayIO point = PatchPoint(ePatchBayType_Assignables, index, inInput);
        const int32_t position = inInput ? point.GetNthInput() : point.GetNthOutput();
        Row row;
        TextCell(DM_PatchBayIO::FormatRangeLabel(point, point, false, false, false),
                 {.mWidth = 30, .mAlign = 'c'}, false, true);
        TextCell(inInput ? GetInputText(position) : GetOutputText(position), {.mWidth = 70}, false,
                 true);
    }
}
