// What the snapshot commands share: their category, the snapshot command records they send, the
// way to the server console's snapshot operations, the refusal while the snapshot system is
// disabled, and the scope that lifts every recall protection for one recall.
#pragma once

#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"

#include <cstdint>
#include <map>
#include <vector>

#include "Mixcore/Public/Snapshots/DM_Snapshot.h"

class DM_IF_SnapshotOperations;
class DM_SharedConsole;

inline constexpr const char* cSE_SnapshotCategory = "Snapshot";

// The snapshot command records (domain 5) that scripts send; the console performs each at once,
// with the same history entries and refusals as a request of the user interface.
enum ESE_SnapshotRecord : int32_t
{
    eSE_SnapshotRecord_Create = 0,
    eSE_SnapshotRecord_Duplicate = 1,
    eSE_SnapshotRecord_Delete = 2,
    eSE_SnapshotRecord_RecallSelected = 3,
    eSE_SnapshotRecord_StoreSelected = 4,
    eSE_SnapshotRecord_Propagate = 7,
    eSE_SnapshotRecord_TargetNext = 8,
    eSE_SnapshotRecord_TargetPrevious = 9,
    eSE_SnapshotRecord_RecallNext = 10,
    eSE_SnapshotRecord_RecallPrevious = 11,
    eSE_SnapshotRecord_StripScopeAll = 12,
    eSE_SnapshotRecord_StripScopeNone = 13,
    eSE_SnapshotRecord_DataScopeAll = 14,
    eSE_SnapshotRecord_DataScopeNone = 15,
    eSE_SnapshotRecord_Undo = 16,
    eSE_SnapshotRecord_ApplyEdits = 17,
    eSE_SnapshotRecord_SetComment = 18,
    eSE_SnapshotRecord_SetName = 19,
    eSE_SnapshotRecord_SetXFadeTime = 20,
    eSE_SnapshotRecord_SetTimeCode = 22,
    eSE_SnapshotRecord_Move = 27,
    eSE_SnapshotRecord_Resort = 28,
    eSE_SnapshotRecord_AddPlugIn = 30,
    eSE_SnapshotRecord_RemovePlugIn = 32,
    eSE_SnapshotRecord_SetDataScopeBit = 38,
    eSE_SnapshotRecord_SetStripScope = 39,
};

// Sends a record on the console's data-model command property.
void SE_SendSnapshotRecord(DM_SharedConsole& inConsole, ESE_SnapshotRecord inRecord,
                           int32_t inArgument1 = 0, int32_t inArgument2 = 0,
                           int32_t inArgument3 = 0);
// A record with a text (a name, a comment), delivered inside this program only.
void SE_SendSnapshotTextRecord(DM_SharedConsole& inConsole, ESE_SnapshotRecord inRecord,
                               int32_t inNumber, const Cmn_String& inText);

// The server console's snapshot operations; none (after a failed verification of the console)
// before the program handed them to the engine.
DM_IF_SnapshotOperations* SE_GetSnapshotOperations();
// True, with the script's warning, while the snapshot system is disabled.
bool SE_RefuseWhileSnapshotsDisabled(const DM_SharedConsole& inConsole);
// Whether inNumber is a snapshot of the console's list (1..count).
bool SE_IsSnapshotNumber(const DM_SharedConsole& inConsole, int32_t inNumber);

// The names and numbers by which scripts name the data-type scope bits (lower case); bits 19 and
// 20 have none.
using SE_DataTypeScopeNameTable = std::map<Cmn_String, int32_t>;
const SE_DataTypeScopeNameTable& SE_GetDataTypeScopeNameTable();
// The bit of a lower-case scope name or number; 21 (invalid) after the warning
// "Invalid scope name: '%s'.".
int32_t SE_FindDataTypeScope(const Cmn_String& inText);

// Every data type, every strip: a recall or store of the whole console.
inline DM_SnapshotDataTypeScope SE_AllDataTypes()
{
    return DM_SnapshotDataTypeScope(true);
}
inline DM_SnapshotStripScope SE_AllStrips()
{
    return DM_SnapshotStripScope(true);
}

// Lifts every recall protection for one recall and puts each back afterwards, in the reverse
// order: the disabled snapshot system, recall safe, the strips' safe flags, the global plug-in
// and MIDI recall safes. Every change is a request, so that the clients see it.
class SE_RecallAllScope
{
public:
    explicit SE_RecallAllScope(DM_SharedConsole& inConsole);
    ~SE_RecallAllScope();
    SE_RecallAllScope(const SE_RecallAllScope&) = delete;
    SE_RecallAllScope& operator=(const SE_RecallAllScope&) = delete;

private:
    DM_SharedConsole& mConsole;
    bool mSnapshotsWereDisabled = false;
    bool mSwitchedRecallSafeOff = false;
    std::vector<DM_StripType> mSafeStrips;
    bool mPlugInsWereSafe = false;
    bool mMIDIWasSafe = false;
};

// The script's backup copy of the snapshot list, kept in this program only; none until a backup
// command made it.
DM_SnapshotList* SE_GetBackupSnapshotList();

// Recalls a record of the script's own, or of the list, with every protection lifted and on the
// live values when the script forces online changes.
void SE_RecallWholeRecord(DM_IF_SnapshotOperations& inOperations, const DM_Snapshot& inRecord,
                          int32_t inNumber);
