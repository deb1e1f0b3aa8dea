/*
 * Gives scripts the console's snapshot list: selecting, targeting, recalling, storing and editing
 * snapshots, and reading their records. Most changes leave as a DM_Command through the console's
 * first commander, some as a requested property value, and selection goes straight to the server
 * console's snapshot operations under a lock. Commands without a snapshot number act on the
 * current or selected snapshot, so that has to be set first. Reads take the console's properties
 * or a snapshot record, with a neutral value when the record isn't there. A method returns false
 * for a wrong object, a wrong checked argument count or no console; bad names are traced and the
 * script continues.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_SnapshotList.h"

#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Rack.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_TimeCode.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_SnapshotOperations.h"

#include <map>
#include <string>

namespace
{
// The number in an entry is the argument count of the function. Methods that check the count
// themselves repeat it in CheckCount or ListConsole, so a changed signature needs both places
// changed.
constexpr JS_FunctionDef cSnapshotListFunctions[] = {
    {"GetNumSnapshots", &JS_SnapshotList::GetNumSnapshots, 0},
    {"DeleteSnapshot", &JS_SnapshotList::DeleteSnapshot, 1},
    {"RecallSnapshot", &JS_SnapshotList::RecallSnapshot, 1},
    {"RecallNextSnapshot", &JS_SnapshotList::RecallNextSnapshot, 0},
    {"RecallPreviousSnapshot", &JS_SnapshotList::RecallPreviousSnapshot, 0},
    {"GetLastRecalledSnapshot", &JS_SnapshotList::GetLastRecalledSnapshot, 0},
    {"DuplicateSelectedSnapshots", &JS_SnapshotList::DuplicateSelectedSnapshots, 0},
    {"SelectSnapshots", &JS_SnapshotList::SelectSnapshots, 2},
    {"GetNextSelectedSnapshot", &JS_SnapshotList::GetNextSelectedSnapshot, 1},
    {"TargetSnapshot", &JS_SnapshotList::TargetSnapshot, 1},
    {"TargetNextSnapshot", &JS_SnapshotList::TargetNextSnapshot, 0},
    {"TargetPreviousSnapshot", &JS_SnapshotList::TargetPreviousSnapshot, 0},
    {"GetTargetSnapshot", &JS_SnapshotList::GetTargetSnapshot, 0},
    {"StoreSelectedSnapshot", &JS_SnapshotList::StoreSelectedSnapshot, 0},
    {"CreateSnapshot", &JS_SnapshotList::CreateSnapshot, 0},
    {"UndoSnapshotCommand", &JS_SnapshotList::UndoSnapshotCommand, 0},
    {"ResortSnapshotsByTimeCode", &JS_SnapshotList::ResortSnapshotsByTimeCode, 0},
    {"MoveSelectedSnapshot", &JS_SnapshotList::MoveSelectedSnapshot, 1},
    {"SetEditMode", &JS_SnapshotList::SetEditMode, 1},
    {"GetInEditMode", &JS_SnapshotList::GetInEditMode, 0},
    {"SetPropagateMode", &JS_SnapshotList::SetPropagateMode, 1},
    {"GetInPropagateMode", &JS_SnapshotList::GetInPropagateMode, 0},
    {"SetPreviewMode", &JS_SnapshotList::SetPreviewMode, 1},
    {"GetInPreviewMode", &JS_SnapshotList::GetInPreviewMode, 0},
    {"SetSnapshotSystemDisabled", &JS_SnapshotList::SetSnapshotSystemDisabled, 1},
    {"GetSnapshotSystemDisabled", &JS_SnapshotList::GetSnapshotSystemDisabled, 0},
    {"GetRecallSafeOn", &JS_SnapshotList::GetRecallSafeOn, 0},
    {"SetTypeScope", &JS_SnapshotList::SetTypeScope, 2},
    {"SetStripScope", &JS_SnapshotList::SetStripScope, 3},
    {"GetStripTypeArray", &JS_SnapshotList::GetStripTypeArray, 0},
    {"GetScopeTypeArray", &JS_SnapshotList::GetScopeTypeArray, 0},
    {"SetSnapshotName", &JS_SnapshotList::SetSnapshotName, 2},
    {"GetSnapshotName", &JS_SnapshotList::GetSnapshotName, 1},
    {"GetSnapshotTypeScope", &JS_SnapshotList::GetSnapshotTypeScope, 2},
    {"GetSnapshotStripScope", &JS_SnapshotList::GetSnapshotStripScope, 3},
    {"SetSnapshotTimeCode", &JS_SnapshotList::SetSnapshotTimeCode, 2},
    {"GetSnapshotTimeCode", &JS_SnapshotList::GetSnapshotTimeCode, 1},
    {"SetSnapshotComment", &JS_SnapshotList::SetSnapshotComment, 2},
    {"GetSnapshotComment", &JS_SnapshotList::GetSnapshotComment, 1},
    {"SetSnapshotXFadeTime", &JS_SnapshotList::SetSnapshotXFadeTime, 2},
    {"GetSnapshotXFadeTime", &JS_SnapshotList::GetSnapshotXFadeTime, 1},
    {"SetSnapshotLock", &JS_SnapshotList::SetSnapshotLock, 2},
    {"GetSnapshotLock", &JS_SnapshotList::GetSnapshotLock, 1},
    {"AddPlugInToSnapshot", &JS_SnapshotList::AddPlugInToSnapshot, 2},
    {"RemovePlugInFromSnapshot", &JS_SnapshotList::RemovePlugInFromSnapshot, 2},
};

// The snapshot commands of the console's command property.
enum ESnapshotCommand : int32_t
{
    // The values go into DM_Command as they are, so they are written out rather than counted up by
    // the compiler. Inserting a command must not shift the others; the gaps are numbers that these
    // methods don't send.
    eSnapshotCommand_Create = 0,
    eSnapshotCommand_Duplicate = 1,
    eSnapshotCommand_Delete = 2,
    eSnapshotCommand_Recall = 3,
    eSnapshotCommand_Store = 4,
    eSnapshotCommand_Propagate = 7,
    eSnapshotCommand_TargetNext = 8,
    eSnapshotCommand_TargetPrevious = 9,
    eSnapshotCommand_RecallNext = 10,
    eSnapshotCommand_RecallPrevious = 11,
    eSnapshotCommand_AllTypesInScope = 14,
    eSnapshotCommand_AllTypesOutOfScope = 15,
    eSnapshotCommand_Undo = 16,
    // Argument 1 chooses how: 0 for the "abs" keyword of SetEditMode, 1 for "rel".
    eSnapshotCommand_ApplyEdits = 17,
    eSnapshotCommand_Comment = 18,
    eSnapshotCommand_Name = 19,
    eSnapshotCommand_XFadeTime = 20,
    eSnapshotCommand_TimeCode = 22,
    eSnapshotCommand_Lock = 26,
    eSnapshotCommand_Move = 27,
    eSnapshotCommand_Resort = 28,
    eSnapshotCommand_AddPlugIn = 30,
    eSnapshotCommand_RemovePlugIn = 32,
    // Takes the scope value from cScopeNames and 1 or 0 for in or out of scope.
    eSnapshotCommand_TypeScope = 38,
    eSnapshotCommand_StripScope = 39,
};
// First member of each DM_Command built here; it goes with the command number, which has its
// meaning only within this domain.
constexpr int32_t cSnapshotDomain = 5;
// The "no such scope" result of GetScopeTypeByName. It must stay different from the values in
// cScopeNames, which run from 0 to 18; 0 can't serve because it is the value of "pre".
constexpr int32_t cNoScope = 21;

// The console of a call on a SnapshotList object; none (the script ends) for another object.
DM_SharedConsole* ListConsole(const JS_Call& inCall)
{
    // The object is tested before the console is fetched. Callers see the same null for a wrong
    // object and for a missing console, and return false for both.
    if (inCall.GetThis<JS_SnapshotList::Record>() == nullptr)
        return nullptr;
    return DM_SharedConsole::GetConsole();
}

// The same after the call's argument count is checked (its error names the function).
DM_SharedConsole* ListConsole(JS_Call& ioCall, const char* inFunction, int32_t inCount)
{
    // The count comes first, so a call with too few arguments is reported under the function's
    // name before its object or arguments are looked at.
    return ioCall.CheckCount(inFunction, inCount) ? ListConsole(ioCall) : nullptr;
}

// Arguments that a command doesn't use go out as 0. The command is a requested property value, so
// the change is made by whoever handles the request and not by this call.
void SendSnapshotCommand(DM_SharedConsole& ioConsole, ESnapshotCommand inCommand,
                         int32_t inArgument1 = 0, int32_t inArgument2 = 0, int32_t inArgument3 = 0)
{
    ioConsole.mCommanders[0].RequestSetValue(
        DM_Command{cSnapshotDomain, inCommand, {inArgument1, inArgument2, inArgument3}});
}

// A command with a text (name, comment) goes as a text message to the data model only.
void SendSnapshotText(DM_SharedConsole& ioConsole, ESnapshotCommand inCommand, int32_t inSnapshot,
                      const Cmn_String& inText)
{
    // ConvertToString puts the command and the text into one message, because DM_Command itself
    // has room only for three integers. The snapshot number travels as the first of them.
    const DM_Command command{cSnapshotDomain, inCommand, {inSnapshot, 0, 0}};
    ioConsole.mCommanders[0].SendTextMessage(DM_Commander::ConvertToString(command, inText),
                                             kClientMask_DataModel);
}

// The server console's snapshot operations; none (traced) outside a data model.
DM_IF_SnapshotOperations* SnapshotOperations(const char* inFunction)
{
    DM_IF_SnapshotOperations* operations = gJS_ScriptEngine.GetSnapshotOperations();
    if (operations == nullptr)
        JS_Trace("SnapshotList::%s: The console's snapshot operations are not available.\n",
                 inFunction);
    return operations;
}

// Makes the snapshot current, the selection cleared (an invalid number: no current snapshot).
bool MakeCurrent(int32_t inSnapshot, const char* inFunction)
{
    DM_IF_SnapshotOperations* operations = SnapshotOperations(inFunction);
    if (operations == nullptr)
        return false;
    // Held until the function returns, so it covers the change of the current snapshot but is gone
    // again before the caller sends its command.
    DM_SnapshotsLock lock;
    operations->SetCurrentSnapshot(inSnapshot, false);
    // True says that the operations were there, not that the number named a snapshot.
    return true;
}

// Checks the object, then sends a command without arguments.
bool SendPlainSnapshotCommand(JS_Call& ioCall, ESnapshotCommand inCommand, int32_t inArgument1 = 0)
{
    // The commands sent this way carry at most one argument and read nothing back, so the object
    // check and the send are all that is needed. Methods with script arguments must check the
    // count before they come here.
    DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    SendSnapshotCommand(*console, inCommand, inArgument1);
    return true;
}

// The snapshot record a reading names; none, traced, for a number outside the list.
const DM_Snapshot* ReadRecord(const DM_SharedConsole& inConsole, int32_t inSnapshot,
                              bool inLineBreak)
{
    // A null result has been traced already; callers only have to choose the value that the script
    // gets instead. The line break flag changes nothing but the trace text.
    const DM_Snapshot* snapshot = inConsole.GetSnapshotRecord(inSnapshot);
    if (snapshot == nullptr)
        JS_Trace(inLineBreak ? "Snapshot number is invalid: %d\n"
                             : "Snapshot number is invalid: %d",
                 inSnapshot);
    return snapshot;
}

// One row serves both directions: the lookup maps go from name to value, and the arrays given to
// scripts list the names in row order.
struct SnapshotNameEntry
{
    const char* mName;
    int32_t mValue;
};
// In the order the arrays give them.
constexpr SnapshotNameEntry cScopeNames[] = {
    {"fader", 7}, {"mute", 8},  {"eq", 1},      {"dyn", 2},    {"pan", 6},
    {"bus", 12},  {"in", 13},   {"out", 14},    {"hw", 15},    {"vca", 10},
    {"pre", 0},   {"name", 11}, {"matrix", 16}, {"zk", 17},    {"auxmon", 3},
    {"auxfx", 4}, {"midi", 9},  {"plugins", 5}, {"delay", 18},
};
// The values come from the enumerators, not from the position, so rows can be reordered; that
// changes only the order in which GetStripTypeArray lists them.
constexpr SnapshotNameEntry cStripTypeNames[] = {
    {"input", eStripType_Input_MicLine},  {"fxreturn", eStripType_Input_FXReturn},
    {"aux", eStripType_Output_Aux},       {"group", eStripType_Output_Group},
    {"matrix", eStripType_Output_Matrix}, {"zk", eStripType_Output_ZK},
    {"mains", eStripType_Output_LCR},     {"vca", eStripType_VCA},
};

using SnapshotNameTable = std::map<std::string, int32_t>;
// N is deduced from the array, so a new row needs no count changed elsewhere. A name entered twice
// would keep the value of its later row.
template <size_t N> SnapshotNameTable MakeSnapshotNameTable(const SnapshotNameEntry (&inEntries)[N])
{
    SnapshotNameTable table;
    for (const SnapshotNameEntry& entry : inEntries)
        table[entry.mName] = entry.mValue;
    return table;
}
// The map is made on the first call and shared by later ones; it is const, so lookups need no lock
// of their own.
const SnapshotNameTable& SnapshotScopeTable()
{
    static const SnapshotNameTable sTable = MakeSnapshotNameTable(cScopeNames);
    return sTable;
}
const SnapshotNameTable& SnapshotStripTypeTable()
{
    static const SnapshotNameTable sTable = MakeSnapshotNameTable(cStripTypeNames);
    return sTable;
}

// Only the script's name is normalised, not the table's, so the names in the rows must be written
// in normalised form. An unknown name is traced under the name of the calling lookup and gives
// inNone, which has to be a value that no row uses.
int32_t LookupSnapshotName(const SnapshotNameTable& inTable, const Cmn_String& inName,
                           int32_t inNone, const char* inFunction)
{
    const auto found = inTable.find(JS_NormaliseKeyword(inName, true).c_str());
    if (found != inTable.end())
        return found->second;
    JS_Trace("JS_SnapshotList::%s: The parameter \"%s\" isn't valid.\n", inFunction,
             inName.c_str());
    return inNone;
}

// The console isn't used for the names; ListConsole serves as the check that the call is on a
// SnapshotList object. As a side effect the array also needs a console to be there.
template <size_t N> bool SnapshotNameArray(JS_Call& ioCall, const SnapshotNameEntry (&inEntries)[N])
{
    if (ListConsole(ioCall) == nullptr)
        return false;
    std::vector<Cmn_String> names;
    for (const SnapshotNameEntry& entry : inEntries)
        names.emplace_back(entry.mName);
    ioCall.SetTextArray(names);
    return true;
}

// The strip of a type and a 1-based number, as the command's signed 32-bit argument.
DM_StripType SnapshotStripOf(int32_t inType, int32_t inNumber)
{
    // Scripts number strips from 1 and DM_StripType from 0, so number 3 of a type becomes index 2.
    return DM_StripType::Make(static_cast<uint32_t>(inType), static_cast<uint32_t>(inNumber - 1));
}

// A snapshot command for the plug-in of the rack position that a RackSlot argument names; any
// other value is traced and sends nothing.
bool SendPlugInCommand(JS_Call& ioCall, ESnapshotCommand inCommand, const char* inFunction)
{
    DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    // Argument 0 is the snapshot number and argument 1 the RackSlot object. Asking for the record
    // by class gives null for another kind of value, which is why the position is read only in the
    // else branch.
    const auto* slot = ioCall.GetRecordAs<JS_RackSlot>(1, JS_RackSlot::cClass);
    if (slot == nullptr)
        JS_Trace("SnapshotList::%s: The parameter isn't a RackSlot.\n", inFunction);
    else
        SendSnapshotCommand(*console, inCommand, ioCall.GetInt(0), slot->GetRackPosition());
    return true;
}

// A mode keyword's first letters, case ignored.
bool ModeBegins(const Cmn_String& inKeyword, const char* inPrefix)
{
    // Three letters are enough to tell the modes apart, so "beg", "begin" and "Beginning" are all
    // taken as the same keyword.
    return inKeyword.BeginsWith(inPrefix, false);
}
} // namespace

const JS_ClassDef JS_SnapshotList::cClass = {
    "SnapshotList", &JS_SnapshotList::Constructor, cSnapshotListFunctions, {}};
namespace
{
// Registers the class while the program's static objects are being set up. It stands after cClass
// because objects in one source file are initialised in the order of their definitions.
const JS_ClassRegistrar sSnapshotListRegistration(JS_SnapshotList::cClass);
} // namespace

bool JS_SnapshotList::Constructor(JS_Call& ioCall)
{
    // Both calls are made only for their effect: the maps exist before the first name is looked up
    // on the new object. The lookups would otherwise build them on demand.
    SnapshotScopeTable();
    SnapshotStripTypeTable();
    return ioCall.SetPrivate(new Record);
}

// Gives the scope value for a name, for example 1 for "eq", or cNoScope after a trace. Callers
// must test for cNoScope before they use the value as a scope.
int32_t JS_SnapshotList::GetScopeTypeByName(const Cmn_String& inName)
{
    return LookupSnapshotName(SnapshotScopeTable(), inName, cNoScope, "GetScopeTypeByName");
}

// Gives eStripType_None after a trace for an unknown keyword; callers stop there, since no strip
// can be made from it.
int32_t JS_SnapshotList::GetStripTypeByName(const Cmn_String& inName)
{
    return LookupSnapshotName(SnapshotStripTypeTable(), inName, eStripType_None,
                              "GetStripTypeByName");
}

bool JS_SnapshotList::GetNumSnapshots(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    ioCall.SetInt(console->GetNumberSnapshots());
    return true;
}

bool JS_SnapshotList::DeleteSnapshot(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    // Without the current snapshot made first, the delete would take whatever is selected.
    if (MakeCurrent(ioCall.GetInt(0), "DeleteSnapshot"))
        SendSnapshotCommand(*console, eSnapshotCommand_Delete);
    return true;
}

// Works in two steps like DeleteSnapshot: the number is made the current snapshot, then a recall
// without arguments acts on it. If the snapshot operations aren't available, nothing is recalled
// and the script goes on.
bool JS_SnapshotList::RecallSnapshot(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    if (MakeCurrent(ioCall.GetInt(0), "RecallSnapshot"))
        SendSnapshotCommand(*console, eSnapshotCommand_Recall);
    return true;
}

bool JS_SnapshotList::RecallNextSnapshot(JS_Call& ioCall)
{
    return SendPlainSnapshotCommand(ioCall, eSnapshotCommand_RecallNext);
}

bool JS_SnapshotList::RecallPreviousSnapshot(JS_Call& ioCall)
{
    return SendPlainSnapshotCommand(ioCall, eSnapshotCommand_RecallPrevious);
}

bool JS_SnapshotList::GetLastRecalledSnapshot(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    // A property of its own, separate from the target that GetTargetSnapshot reads, so the two
    // numbers can differ.
    ioCall.SetInt(console->mLastRecalledSnapshotNumber.GetValue());
    return true;
}

bool JS_SnapshotList::DuplicateSelectedSnapshots(JS_Call& ioCall)
{
    // Carries no number; which snapshots are duplicated depends on the selection, for example one
    // made through SelectSnapshots.
    return SendPlainSnapshotCommand(ioCall, eSnapshotCommand_Duplicate);
}

bool JS_SnapshotList::SelectSnapshots(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("SnapshotList::SelectSnapshots", 2))
        return false;
    if (ListConsole(ioCall) == nullptr)
        return false;
    DM_IF_SnapshotOperations* operations = SnapshotOperations("SelectSnapshots");
    // The missing operations have been traced by SnapshotOperations, and the script goes on with
    // its selection unchanged.
    if (operations == nullptr)
        return true;
    const int32_t first = ioCall.GetInt(0);
    const int32_t last = ioCall.GetInt(1);
    // Taken after the arguments are read and held to the end, so it covers whichever of the three
    // selection calls is made.
    DM_SnapshotsLock lock;
    // A first number of 0 is tested before the comparison with last, so (0, 0) and (0, 5) both end
    // here and last is ignored. Of the others, (3, 3) goes to the single selection and (2, 5) to
    // the range.
    if (first == 0)
        operations->SelectSnapshots(0, 0, false, true);
    else if (first == last)
        operations->SelectSnapshot(first, true, true);
    else
        operations->SelectSnapshots(first, last, true, true);
    return true;
}

bool JS_SnapshotList::GetNextSelectedSnapshot(JS_Call& ioCall)
{
    const DM_SharedConsole* console =
        ListConsole(ioCall, "SnapshotList::GetNextSelectedSnapshot", 1);
    if (console == nullptr)
        return false;
    int32_t position = ioCall.GetInt(0);
    int32_t next = 0;
    // The returned record is only tested for null; the number for the script is taken from
    // position after the lookup. 0 means that nothing was found, and a negative position gives 0
    // without a lookup.
    if (position >= 0 && console->GetNextSelectedSnapshot(position) != nullptr)
        next = position;
    ioCall.SetInt(next);
    return true;
}

bool JS_SnapshotList::TargetSnapshot(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    DM_SnapshotTarget target;
    target.mValue = ioCall.GetInt(0);
    // The target is set as a requested property value and not through MakeCurrent, so this works
    // without the snapshot operations. GetTargetSnapshot reads the same property back.
    console->mCurrentSnapshot.RequestSetValue(target);
    return true;
}

bool JS_SnapshotList::TargetNextSnapshot(JS_Call& ioCall)
{
    return SendPlainSnapshotCommand(ioCall, eSnapshotCommand_TargetNext);
}

bool JS_SnapshotList::TargetPreviousSnapshot(JS_Call& ioCall)
{
    return SendPlainSnapshotCommand(ioCall, eSnapshotCommand_TargetPrevious);
}

bool JS_SnapshotList::GetTargetSnapshot(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    ioCall.SetInt(console->mCurrentSnapshot.GetValue().mValue);
    return true;
}

bool JS_SnapshotList::StoreSelectedSnapshot(JS_Call& ioCall)
{
    // Argument 1: the console's current settings.
    return SendPlainSnapshotCommand(ioCall, eSnapshotCommand_Store, 1);
}

bool JS_SnapshotList::CreateSnapshot(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    SendSnapshotCommand(*console, eSnapshotCommand_Create);
    // Read after the request: taken before it, the count could not include the new snapshot.
    ioCall.SetInt(console->GetNumberSnapshots());
    return true;
}

bool JS_SnapshotList::UndoSnapshotCommand(JS_Call& ioCall)
{
    return SendPlainSnapshotCommand(ioCall, eSnapshotCommand_Undo);
}

bool JS_SnapshotList::ResortSnapshotsByTimeCode(JS_Call& ioCall)
{
    return SendPlainSnapshotCommand(ioCall, eSnapshotCommand_Resort);
}

bool JS_SnapshotList::MoveSelectedSnapshot(JS_Call& ioCall)
{
    // SendPlainSnapshotCommand doesn't check the count, so it is done here before argument 0 is
    // read for it.
    if (!ioCall.CheckCount("SnapshotList::MoveSelectedSnapshot", 1))
        return false;
    return SendPlainSnapshotCommand(ioCall, eSnapshotCommand_Move, ioCall.GetInt(0));
}

// Beginning and cancelling only switch the edit mode property, while "abs" and "rel" send the
// command that applies the edits. So "begin" requests true, "absolute" sends ApplyEdits with 0,
// "relative" sends it with 1 and "cancel" requests false. Another keyword is traced and changes
// nothing.
bool JS_SnapshotList::SetEditMode(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetEditMode", 1);
    if (console == nullptr)
        return false;
    const Cmn_String keyword = ioCall.GetText(0);
    if (ModeBegins(keyword, "beg"))
        console->mSnapshotEditModeActive.RequestSetValue(true);
    else if (ModeBegins(keyword, "abs"))
        SendSnapshotCommand(*console, eSnapshotCommand_ApplyEdits, 0);
    else if (ModeBegins(keyword, "rel"))
        SendSnapshotCommand(*console, eSnapshotCommand_ApplyEdits, 1);
    else if (ModeBegins(keyword, "can"))
        console->mSnapshotEditModeActive.RequestSetValue(false);
    else
        JS_Trace("JS_SnapshotList::SetEditMode: The parameter \"%s\" isn't valid.\n",
                 keyword.c_str());
    return true;
}

bool JS_SnapshotList::GetInEditMode(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    ioCall.SetBool(console->mSnapshotEditModeActive.GetValue());
    return true;
}

// Built like SetEditMode, but with a single way to finish: "end" sends the propagate command,
// while "cancel" only switches the mode off and propagates nothing.
bool JS_SnapshotList::SetPropagateMode(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetPropagateMode", 1);
    if (console == nullptr)
        return false;
    const Cmn_String keyword = ioCall.GetText(0);
    if (ModeBegins(keyword, "beg"))
        console->mPropagateModeActive.RequestSetValue(true);
    else if (ModeBegins(keyword, "end"))
        SendSnapshotCommand(*console, eSnapshotCommand_Propagate);
    else if (ModeBegins(keyword, "can"))
        console->mPropagateModeActive.RequestSetValue(false);
    else
        JS_Trace("JS_SnapshotList::SetPropagateMode: The parameter \"%s\" isn't valid.\n",
                 keyword.c_str());
    return true;
}

bool JS_SnapshotList::GetInPropagateMode(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    ioCall.SetBool(console->mPropagateModeActive.GetValue());
    return true;
}

bool JS_SnapshotList::SetPreviewMode(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetPreviewMode", 1);
    if (console == nullptr)
        return false;
    // The property holds a mode, not a bool, so the script's true and false are translated to two
    // of its values.
    console->mPreviewMode.RequestSetValue(ioCall.GetBool(0) ? ePreviewMode_Preview
                                                            : ePreviewMode_Off);
    return true;
}

bool JS_SnapshotList::GetInPreviewMode(JS_Call& ioCall)
{
    if (ListConsole(ioCall) == nullptr)
        return false;
    // Asks the property base class for the mode, not the console's mPreviewMode that
    // SetPreviewMode requests. A mode other than off counts as preview, so the answer isn't
    // limited to the one value the setter uses.
    ioCall.SetBool(DM_PropertyBase::GetPreviewMode() != ePreviewMode_Off);
    return true;
}

bool JS_SnapshotList::SetSnapshotSystemDisabled(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetSnapshotSystemDisabled", 1);
    if (console == nullptr)
        return false;
    console->mSnapshotSystemIsDisabled.RequestSetValue(ioCall.GetBool(0));
    return true;
}

bool JS_SnapshotList::GetSnapshotSystemDisabled(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    ioCall.SetBool(console->mSnapshotSystemIsDisabled.GetValue());
    return true;
}

bool JS_SnapshotList::GetRecallSafeOn(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall);
    if (console == nullptr)
        return false;
    // The console's switch turns recall safe off.
    ioCall.SetBool(!console->mRecallSafeOn.GetValue());
    return true;
}

bool JS_SnapshotList::SetTypeScope(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetTypeScope", 2);
    if (console == nullptr)
        return false;
    const Cmn_String name = ioCall.GetText(0);
    const bool on = ioCall.GetBool(1);
    // "all" is no row of cScopeNames, so it has to be caught before the lookup, which would trace
    // it as invalid. It has two commands of its own, one for each direction, and these take no
    // arguments.
    if (name.Compare("all", false) == 0)
    {
        SendSnapshotCommand(*console, on ? eSnapshotCommand_AllTypesInScope
                                         : eSnapshotCommand_AllTypesOutOfScope);
        return true;
    }
    const int32_t scope = GetScopeTypeByName(name);
    // For example, "eq" with true sends the arguments 1 and 1, and "pre" with false sends 0 and 0.
    // An unknown name has been traced by now and sends nothing.
    if (scope != cNoScope)
        SendSnapshotCommand(*console, eSnapshotCommand_TypeScope, scope, on ? 1 : 0);
    return true;
}

bool JS_SnapshotList::SetStripScope(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetStripScope", 3);
    if (console == nullptr)
        return false;
    const int32_t type = GetStripTypeByName(ioCall.GetText(0));
    if (type == eStripType_None)
        return true;
    // The cast to int16_t carries the sign into the 32-bit argument: a strip value of 0x8001 goes
    // out as -32767 and not as 32769.
    const int32_t strip = static_cast<int16_t>(SnapshotStripOf(type, ioCall.GetInt(1)).mValue);
    // The command takes the strip in both of its first two arguments; the third is 1 for in scope
    // and 0 for out.
    SendSnapshotCommand(*console, eSnapshotCommand_StripScope, strip, strip,
                        ioCall.GetBool(2) ? 1 : 0);
    return true;
}

bool JS_SnapshotList::GetStripTypeArray(JS_Call& ioCall)
{
    return SnapshotNameArray(ioCall, cStripTypeNames);
}

bool JS_SnapshotList::GetScopeTypeArray(JS_Call& ioCall)
{
    return SnapshotNameArray(ioCall, cScopeNames);
}

bool JS_SnapshotList::SetSnapshotName(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetSnapshotName", 2);
    if (console == nullptr)
        return false;
    // The setters send the snapshot number as the script gave it; only the readings look up the
    // record first.
    SendSnapshotText(*console, eSnapshotCommand_Name, ioCall.GetInt(0), ioCall.GetText(1));
    return true;
}

bool JS_SnapshotList::GetSnapshotName(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::GetSnapshotName", 1);
    if (console == nullptr)
        return false;
    const DM_Snapshot* snapshot = ReadRecord(*console, ioCall.GetInt(0), true);
    // An empty name can mean a snapshot without a name or a number outside the list; only the
    // trace tells them apart.
    ioCall.SetText(snapshot != nullptr ? snapshot->GetName() : Cmn_String());
    return true;
}

bool JS_SnapshotList::GetSnapshotTypeScope(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::GetSnapshotTypeScope", 2);
    if (console == nullptr)
        return false;
    // Stays false when the scope name or the snapshot number is unknown, so the script gets a bool
    // in those cases too.
    bool inScope = false;
    const int32_t scope = GetScopeTypeByName(ioCall.GetText(1));
    // The name is settled before the record is looked up, so a call with a bad name and a bad
    // number traces only the name.
    if (scope != cNoScope)
        if (const DM_Snapshot* snapshot = ReadRecord(*console, ioCall.GetInt(0), true))
            inScope = snapshot->GetDataTypeScope()->Get(static_cast<uint32_t>(scope));
    ioCall.SetBool(inScope);
    return true;
}

bool JS_SnapshotList::GetSnapshotStripScope(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::GetSnapshotStripScope", 3);
    if (console == nullptr)
        return false;
    bool inScope = false;
    const int32_t type = GetStripTypeByName(ioCall.GetText(1));
    // The arguments are snapshot number, type keyword and strip number: (4, "aux", 3) asks the
    // record of snapshot 4 about the aux strip with index 2.
    if (type != eStripType_None)
        if (const DM_Snapshot* snapshot = ReadRecord(*console, ioCall.GetInt(0), true))
            inScope =
                snapshot->GetStripScope()->IsStripInScope(SnapshotStripOf(type, ioCall.GetInt(2)));
    ioCall.SetBool(inScope);
    return true;
}

bool JS_SnapshotList::SetSnapshotTimeCode(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetSnapshotTimeCode", 2);
    if (console == nullptr)
        return false;
    int32_t fields[4] = {0, 0, 0, 0};
    const char* const names[4] = {"hours", "minutes", "seconds", "frames"};
    // The four fields are read by name, so the argument need not come from the TimeCode class. The
    // first field that can't be read ends the call with a trace, and the fields read before it are
    // dropped without a command being sent.
    for (int32_t field = 0; field < 4; ++field)
        if (!ioCall.GetObjectInt(1, names[field], fields[field]))
        {
            JS_Trace("SnapshotList::SetSnapshotTimeCode: The parameter isn't a time code.\n");
            return true;
        }
    // The conversion also takes the console's MTC frame rate, read at the time of the call.
    const DM_TimeCode timeCode = JS_TimeCodeFromFields(fields[0], fields[1], fields[2], fields[3],
                                                       console->mMTCFrameRate.GetValue());
    SendSnapshotCommand(*console, eSnapshotCommand_TimeCode, ioCall.GetInt(0),
                        static_cast<int32_t>(timeCode.mValue));
    return true;
}

bool JS_SnapshotList::GetSnapshotTimeCode(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::GetSnapshotTimeCode", 1);
    if (console == nullptr)
        return false;
    const DM_Snapshot* snapshot = ReadRecord(*console, ioCall.GetInt(0), false);
    // A number outside the list gives a default DM_TimeCode, so the script still receives a
    // TimeCode object. The method's own result is that of ConstructFrom.
    const DM_TimeCode timeCode = snapshot != nullptr ? snapshot->GetTimeCode() : DM_TimeCode{};
    return JS_TimeCode::ConstructFrom(ioCall, timeCode, "SnapshotList::GetSnapshotTimeCode",
                                      "TimeCode");
}

bool JS_SnapshotList::SetSnapshotComment(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetSnapshotComment", 2);
    if (console == nullptr)
        return false;
    // Takes the text path of SetSnapshotName, with only the command number different.
    SendSnapshotText(*console, eSnapshotCommand_Comment, ioCall.GetInt(0), ioCall.GetText(1));
    return true;
}

bool JS_SnapshotList::GetSnapshotComment(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::GetSnapshotComment", 1);
    if (console == nullptr)
        return false;
    const DM_Snapshot* snapshot = ReadRecord(*console, ioCall.GetInt(0), false);
    ioCall.SetText(snapshot != nullptr ? snapshot->GetComment() : Cmn_String());
    return true;
}

bool JS_SnapshotList::SetSnapshotXFadeTime(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetSnapshotXFadeTime", 2);
    if (console == nullptr)
        return false;
    // The time is passed on as the script's integer, without a conversion or range check here.
    SendSnapshotCommand(*console, eSnapshotCommand_XFadeTime, ioCall.GetInt(0), ioCall.GetInt(1));
    return true;
}

bool JS_SnapshotList::GetSnapshotXFadeTime(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::GetSnapshotXFadeTime", 1);
    if (console == nullptr)
        return false;
    const DM_Snapshot* snapshot = ReadRecord(*console, ioCall.GetInt(0), false);
    // 0 is given both for a snapshot whose time is 0 and for a number outside the list, the latter
    // with a trace.
    ioCall.SetInt(snapshot != nullptr ? snapshot->GetXFadeTime() : 0);
    return true;
}

bool JS_SnapshotList::SetSnapshotLock(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::SetSnapshotLock", 2);
    if (console == nullptr)
        return false;
    // True locks, as GetSnapshotLock reports it.
    SendSnapshotCommand(*console, eSnapshotCommand_Lock, ioCall.GetInt(0),
                        ioCall.GetBool(1) ? 1 : 0);
    return true;
}

bool JS_SnapshotList::GetSnapshotLock(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListConsole(ioCall, "SnapshotList::GetSnapshotLock", 1);
    if (console == nullptr)
        return false;
    const DM_Snapshot* snapshot = ReadRecord(*console, ioCall.GetInt(0), false);
    // The null test must come first in the &&, as it keeps IsLocked from being called without a
    // record. A missing snapshot reads as not locked.
    ioCall.SetBool(snapshot != nullptr && snapshot->IsLocked());
    return true;
}

bool JS_SnapshotList::AddPlugInToSnapshot(JS_Call& ioCall)
{
    // SendPlugInCommand reads arguments 0 and 1 without checking the count, so the check has to
    // stand before it.
    if (!ioCall.CheckCount("SnapshotList::AddPlugInToSnapshot", 2))
        return false;
    return SendPlugInCommand(ioCall, eSnapshotCommand_AddPlugIn, "AddPlugInToSnapshot");
}

bool JS_SnapshotList::RemovePlugInFromSnapshot(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("SnapshotList::RemovePlugInFromSnapshot", 2))
        return false;
    // Same path as AddPlugInToSnapshot, with the name passed along so that a trace about a wrong
    // argument shows the function the script called.
    return SendPlugInCommand(ioCall, eSnapshotCommand_RemovePlugIn, "RemovePlugInFromSnapshot");
}
