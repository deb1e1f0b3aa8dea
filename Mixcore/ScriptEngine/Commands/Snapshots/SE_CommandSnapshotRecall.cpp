// Recalling snapshots: by number, the selection, the next and previous one, on the live values
// whatever the preview, and the whole snapshot with every protection lifted. Each recall runs on
// in the console after the command has finished.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"
#include "Mixcore/ScriptEngine/Commands/Snapshots/SE_SnapshotCommand.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_SnapshotOperations.h"

#include "LSCmn/Cmn_Log.h"

namespace
{
// Shared by the help of RecallSnapshot and RecallAllSnapshot; the three recalls sent as a bare
// record carry this sentence inside their own help text.
constexpr const char* cOnlineOrOffline =
    "Online or offline, depending on the last ForceOnlineChanges command.";

// Recalls in two steps, because the recall record carries no snapshot number: the number first
// becomes the current snapshot, then the record recalls whatever is selected.
class SE_RecallSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t number = Integer(1);
        DM_SharedConsole* console = SE_GetConsole();
        DM_IF_SnapshotOperations* operations = SE_GetSnapshotOperations();
        // The order of the tests matters: the pointers come first because the later tests
        // dereference the console. The number is tested before the disabled state, so a number
        // outside the list ends the command without the warning about disabled snapshots.
        if (!console || !operations || !SE_IsSnapshotNumber(*console, number) ||
            SE_RefuseWhileSnapshotsDisabled(*console))
            return true;
        // Has to stay alive until the record below has been sent, since the console performs the
        // record at once; it ends when Execute returns.
        const SE_ForceOnlineScope online;
        // The recall through the selection, as the user's: edit and propagate mode hold it back.
        operations->SetCurrentSnapshot(number, false);
        // Depends on the selection made just above. Sent before it, the record would recall the
        // previously selected snapshot.
        SE_SendSnapshotRecord(*console, eSE_SnapshotRecord_RecallSelected);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("RecallSnapshot N",
                         "Select & recall the snapshot number N. Snapshot selection is unchanged.");
        SE_WriteHelpLine("", cOnlineOrOffline);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_RecallSnapshot::sRegistration("RecallSnapshot", cSE_SnapshotCategory,
                                     &SE_CreateWordsCommand<SE_RecallSnapshot, 1, 1, cSE_Number>,
                                     &SE_RecallSnapshot::Help, nullptr);

// Does not ask SE_RefuseWhileSnapshotsDisabled, unlike the other recalls here:
// SE_RecallWholeRecord switches a disabled snapshot system on for the length of the recall and off
// again afterwards.
class SE_RecallAllSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t number = Integer(1);
        DM_SharedConsole* console = SE_GetConsole();
        DM_IF_SnapshotOperations* operations = SE_GetSnapshotOperations();
        if (!console || !operations || !SE_IsSnapshotNumber(*console, number))
            return true;
        // The recall works on the record itself rather than on the selection, so no current
        // snapshot is set here. A number without a record recalls nothing.
        if (const DM_Snapshot* record = console->GetSnapshotRecord(number))
            SE_RecallWholeRecord(*operations, *record, number);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("RecallAllSnapshot N",
                         "Select & recall the snapshot number N. Snapshot selection is unchanged.");
        SE_WriteHelpLine("", cOnlineOrOffline);
        SE_WriteHelpLine("", "Recall all data, regardless of scope & recall safe settings.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_RecallAllSnapshot::sRegistration(
    "RecallAllSnapshot", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_RecallAllSnapshot, 1, 1, cSE_Number>, &SE_RecallAllSnapshot::Help,
    nullptr);

// The commands that only send a recall record, inside the force-online scope.
template <ESE_SnapshotRecord tRecord> class SE_RecallByRecord : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // One body serves three commands that differ only in the record they send. The console works
    // out which snapshot is meant from the record, so there is no number to check and the snapshot
    // operations are not needed.
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console || SE_RefuseWhileSnapshotsDisabled(*console))
            return true;
        // Opened only after the refusal, so a refused recall never enters the scope.
        const SE_ForceOnlineScope online;
        SE_SendSnapshotRecord(*console, tRecord);
        return true;
    }
};

using SE_RecallSelectedSnapshot = SE_RecallByRecord<eSE_SnapshotRecord_RecallSelected>;
using SE_RecallNextSnapshot = SE_RecallByRecord<eSE_SnapshotRecord_RecallNext>;
using SE_RecallPreviousSnapshot = SE_RecallByRecord<eSE_SnapshotRecord_RecallPrevious>;

void HelpRecallSelected()
{
    SE_WriteHelpLine("RecallSelectedSnapshot", "Recall the selected snapshot(s) Online or offline, "
                                               "depending on the last ForceOnlineChanges command.");
}
void HelpRecallNext()
{
    SE_WriteHelpLine("RecallNextSnapshot", "Select & recall the next snapshot online or offline, "
                                           "depending on the last ForceOnlineChanges command.");
}
void HelpRecallPrevious()
{
    SE_WriteHelpLine(
        "RecallPreviousSnapshot",
        "Select & recall the previous snapshot online or offline, depending on the last "
        "ForceOnlineChanges command.");
}
// The recalls without arguments share one class template, so their registrations stand together
// here instead of as a static member of each class. The bounds 0, 0 mean that they take no words.
const SE_CommandRegistration cRecallByRecordRegistrations[] = {
    {"RecallSelectedSnapshot", cSE_SnapshotCategory,
     &SE_CreateWordsCommand<SE_RecallSelectedSnapshot, 0, 0>, &HelpRecallSelected, nullptr},
    {"RecallNextSnapshot", cSE_SnapshotCategory,
     &SE_CreateWordsCommand<SE_RecallNextSnapshot, 0, 0>, &HelpRecallNext, nullptr},
    {"RecallPreviousSnapshot", cSE_SnapshotCategory,
     &SE_CreateWordsCommand<SE_RecallPreviousSnapshot, 0, 0>, &HelpRecallPrevious, nullptr},
};

// Hands the number straight to the snapshot operations: no current snapshot is set and no record
// is sent, which is how the selection stays as it was.
class SE_RecallSnapshotOnline : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t number = Integer(1);
        DM_SharedConsole* console = SE_GetConsole();
        DM_IF_SnapshotOperations* operations = SE_GetSnapshotOperations();
        if (!console || !operations || !SE_IsSnapshotNumber(*console, number) ||
            SE_RefuseWhileSnapshotsDisabled(*console))
            return true;
        // Placed after the checks, so the trace shows only recalls that are really attempted.
        Cmn_TestTrace("Script RecallSnapshotOnline command: recalling snapshot #%d...\n", number);
        // The fixed true makes this recall go to the live values whatever the script's last
        // ForceOnlineChanges said; the other recalls use SE_ForceOnlineScope, which takes no such
        // argument.
        const DM_ForceOnlineScope online(true);
        operations->RecallSnapshot(number, false);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "RecallSnapshotOnline N",
            "Recall the snapshot number N. Snapshot selection is unchanged. In Preview "
            "mode, affects the online (live) parameters, not the offline (previewed) "
            "parameters.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_RecallSnapshotOnline::sRegistration(
    "RecallSnapshotOnline", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_RecallSnapshotOnline, 1, 1, cSE_Number>,
    &SE_RecallSnapshotOnline::Help, nullptr);
} // namespace
