#include "Mixcore/Link/DM_LinkTables.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <array>

namespace
{
using OutputSourceTable = std::array<int32_t, cMaxNumberOutputs>;

OutputSourceTable MakeUnassigned()
{
    OutputSourceTable table;
    table.fill(-1);
    return table;
}

int32_t& OutputEntry(OutputSourceTable& inTable, int32_t inOutputIndex)
{
    const bool inRange = inOutputIndex >= 0 && inOutputIndex < cMaxNumberOutputs;
    if (!inRange)
        Cmn_Assert::FailedVerify("outputIndex < cMaxNumberOutputs", __FILE__, __LINE__);
    return inTable[inRange ? size_t(inOutputIndex) : 0];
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

uint32_t& AssignmentEntry(AssignmentTable& inTable, int32_t inLinearIndex)
{
    const bool inRange = inLinearIndex >= 0 && inLinearIndex < cNumberLinkedStrips;
    if (!inRange)
        Cmn_Assert::FailedVerify("pos < size", __FILE__, __LINE__);
    return inTable[inRange ? size_t(inLinearIndex) : 0];
}
} // namespace

DM_GEQLink& GetGEQLink(int32_t inEQIndex)
{
    static std::array<DM_GEQLink, eMI_Max31BandEQs> sLinks;
    const bool inRange = inEQIndex >= 0 && inEQIndex < eMI_Max31BandEQs;
    if (!inRange)
        Cmn_Assert::FailedVerify("eqIndex < eMI_Max31BandEQs", __FILE__, __LINE__);
    return sLinks[inRange ? size_t(inEQIndex) : 0];
}

int32_t& GetOutputAssignedSource(int32_t inOutputIndex)
{
    static OutputSourceTable sTable = MakeUnassigned();
    return OutputEntry(sTable, inOutputIndex);
}

int32_t& GetOutputOverrideSource(int32_t inOutputIndex)
{
    static OutputSourceTable sTable = MakeUnassigned();
    return OutputEntry(sTable, inOutputIndex);
}

uint32_t& GetTalkbackAssignment(int32_t inLinearIndex)
{
    return AssignmentEntry(TalkbackTable(), inLinearIndex);
}

uint32_t& GetOscillatorAssignment(int32_t inLinearIndex)
{
    return AssignmentEntry(OscillatorTable(), inLinearIndex);
}

void ClearAssignmentTables()
{
    TalkbackTable().fill(0);
    OscillatorTable().fill(0);
}
