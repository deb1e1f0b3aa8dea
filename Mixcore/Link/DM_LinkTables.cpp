/*
 * Holds the link's tables as function-local statics and hands out references into them, so callers
 * read and write entries in place. All lookups by index pass through one bounds check. Only the
 * talkback and oscillator tables are reset by ClearAssignmentTables; the output sources and
 * graphic-EQ links keep their values across it.
 */
#include "Mixcore/Link/DM_LinkTables.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <array>
#include <cstddef>

namespace
{
using OutputSourceTable = std::array<int32_t, cMaxNumberOutputs>;

OutputSourceTable MakeUnassigned()
{
    // The fill is needed because 0 would count as a source, and as an override would hide the
    // assigned one.
    OutputSourceTable table;
    table.fill(-1);
    return table;
}

// The entry at inIndex; out of range, inCondition is reported and the first entry given.
template <class Table>
typename Table::reference Entry(Table& ioTable, int32_t inIndex, const char* inCondition)
{
    const bool inRange = inIndex >= 0 && size_t(inIndex) < ioTable.size();
    if (!inRange)
        Cmn_Assert::FailedVerify(inCondition, __FILE__, __LINE__);
    // After a bad index, writing through the returned reference changes entry 0, so callers that
    // write must check the index first.
    return ioTable[inRange ? size_t(inIndex) : 0];
}

using AssignmentTable = std::array<uint32_t, cNumberLinkedStrips>;

AssignmentTable& TalkbackTable()
{
    static AssignmentTable sTable{};
    return sTable;
}

AssignmentTable& OscillatorTable()
{
    static AssignmentTable sTable{};
    return sTable;
}
} // namespace

DM_GEQLink& GetGEQLink(int32_t inEQIndex)
{
    static std::array<DM_GEQLink, eMI_Max31BandEQs> sLinks;
    return Entry(sLinks, inEQIndex, "eqIndex < eMI_Max31BandEQs");
}

int32_t& GetOutputAssignedSource(int32_t inOutputIndex)
{
    static OutputSourceTable sTable = MakeUnassigned();
    return Entry(sTable, inOutputIndex, "outputIndex < cMaxNumberOutputs");
}

int32_t& GetOutputOverrideSource(int32_t inOutputIndex)
{
    static OutputSourceTable sTable = MakeUnassigned();
    return Entry(sTable, inOutputIndex, "outputIndex < cMaxNumberOutputs");
}

uint32_t& GetTalkbackAssignment(int32_t inLinearIndex)
{
    return Entry(TalkbackTable(), inLinearIndex, "pos < size");
}

uint32_t& GetOscillatorAssignment(int32_t inLinearIndex)
{
    return Entry(OscillatorTable(), inLinearIndex, "pos < size");
}

void ClearAssignmentTables()
{
    TalkbackTable().fill(0);
    OscillatorTable().fill(0);
}
