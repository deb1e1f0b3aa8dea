// Editing the snapshot list as a whole and handling its three pointers: the selection, the current
// (targeted) snapshot and the last recalled one. The list edits travel as command records, so that
// the console refuses what it must refuse.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"
#include "Mixcore/ScriptEngine/Commands/Snapshots/SE_SnapshotCommand.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_SnapshotOperations.h"

namespace
{
// A command of no argument that sends one record.
template <ESE_SnapshotRecord tRecord, int32_t tArgument = 0>
class SE_SnapshotRecordCommand : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // Record and argument are template parameters, because a command is created from its words
    // alone and these commands have none. Each alias below is thus a class of its own. Without a
    // console nothing is sent.
    bool Execute() override
    {
        if (DM_SharedConsole* console = SE_GetConsole())
            SE_SendSnapshotRecord(*console, tRecord, tArgument);
        return true;
    }
};

using SE_CreateNewSnapshot = SE_SnapshotRecordCommand<eSE_SnapshotRecord_Create>;
using SE_DuplicateSelectedSnapshot = SE_SnapshotRecordCommand<eSE_SnapshotRecord_Duplicate>;
using SE_DeleteSelectedSnapshot = SE_SnapshotRecordCommand<eSE_SnapshotRecord_Delete>;
using SE_StoreSelectedSnapshot = SE_SnapshotRecordCommand<eSE_SnapshotRecord_StoreSelected, 1>;
using SE_TargetNextSnapshot = SE_SnapshotRecordCommand<eSE_SnapshotRecord_TargetNext>;
using SE_TargetPreviousSnapshot = SE_SnapshotRecordCommand<eSE_SnapshotRecord_TargetPrevious>;
using SE_UndoSnapshotCommand = SE_SnapshotRecordCommand<eSE_SnapshotRecord_Undo>;
using SE_ResortSnapshotsByTimeCode = SE_SnapshotRecordCommand<eSE_SnapshotRecord_Resort>;

// Fixes the word counts at 0 and 0, so that the table below needs to name only the command class.
template <class TCommand> SE_Command* SE_CreateRecordCommand(const SE_Parameters& inWords)
{
    return SE_CreateWordsCommand<TCommand, 0, 0>(inWords);
}

// Each entry ties a script name to the factory of its alias. Help is a plain text here, where the
// commands with arguments pass a function, since there is no argument to describe. A new command
// without arguments needs an alias above and an entry here.
const SE_CommandRegistration cRecordCommandRegistrations[] = {
    {"CreateNewSnapshot", cSE_SnapshotCategory, &SE_CreateRecordCommand<SE_CreateNewSnapshot>,
     "Create a new snapshot.", nullptr},
    {"DuplicateSelectedSnapshot", cSE_SnapshotCategory,
     &SE_CreateRecordCommand<SE_DuplicateSelectedSnapshot>,
     "Duplicate the current snapshot selection.", nullptr},
    {"DeleteSelectedSnapshot", cSE_SnapshotCategory,
     &SE_CreateRecordCommand<SE_DeleteSelectedSnapshot>, "Delete the current snapshot selection.",
     nullptr},
    {"StoreSelectedSnapshots", cSE_SnapshotCategory,
     &SE_CreateRecordCommand<SE_StoreSelectedSnapshot>, "Store the current snapshot selection.",
     nullptr},
    {"TargetNextSnapshot", cSE_SnapshotCategory, &SE_CreateRecordCommand<SE_TargetNextSnapshot>,
     "Target the next snapshot.", nullptr},
    {"TargetPreviousSnapshot", cSE_SnapshotCategory,
     &SE_CreateRecordCommand<SE_TargetPreviousSnapshot>, "Target the previous snapshot.", nullptr},
    {"UndoSnapshotCommand", cSE_SnapshotCategory, &SE_CreateRecordCommand<SE_UndoSnapshotCommand>,
     "Undo the last snapshot command.", nullptr},
    {"ResortSnapshotsByTimeCode", cSE_SnapshotCategory,
     &SE_CreateRecordCommand<SE_ResortSnapshotsByTimeCode>,
     "Resort all the snapshots by timecode value.", nullptr},
};

// Sends only the target position; which snapshots move is decided by the selection and not by a
// word of this command.
class SE_MoveSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // With 5 snapshots, positions 1 to 6 are sent, while 0 and 7 are dropped without a
        // warning.
        const int32_t position = Integer(1);
        DM_SharedConsole* console = SE_GetConsole();
        // One past the last snapshot moves the selection behind it.
        if (console && position > 0 && position <= console->GetNumberSnapshots() + 1)
            SE_SendSnapshotRecord(*console, eSE_SnapshotRecord_Move, position);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("MoveSnapshot N", "Move selected snapshot(s) to the position N1.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_MoveSnapshot::sRegistration("MoveSnapshot", cSE_SnapshotCategory,
                                   &SE_CreateWordsCommand<SE_MoveSnapshot, 1, 1, cSE_Number>,
                                   &SE_MoveSnapshot::Help, nullptr);

// Adds one snapshot or a range to the selection, or clears it with 0. Since selecting adds, a
// script that wants exactly one range selected has to call SelectSnapshot 0 first. Both the
// selection and the current snapshot can change here, but the latter only when there was none.
class SE_SelectSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t first = Integer(1);
        DM_SharedConsole* console = SE_GetConsole();
        DM_IF_SnapshotOperations* operations = SE_GetSnapshotOperations();
        if (!console || !operations)
            return true;
        // Handled before the range test, which lets 0 through as a first number. A second word is
        // ignored in this case, so 0 followed by 5 clears the selection too.
        if (first == 0)
        {
            const DM_SnapshotsLock lock;
            operations->SelectSnapshots(0, 0, false, true);
            return true;
        }
        // A single word becomes a range of one, so the test below serves both forms.
        const int32_t last = HasWord(2) ? Integer(2) : first;
        // With 8 snapshots, 3 to 5 passes; 5 to 3, -1 to 2 and 7 to 9 are dropped as a whole and
        // without a warning. A range is not cut to the part that exists.
        if (last < first || first < 0 || last > console->GetNumberSnapshots())
            return true;
        // Only when no snapshot is current does the first of the range become it; an existing
        // target stays where it is. The request is made before the lock is taken, so the lock
        // covers only the change of the selection.
        if (console->mCurrentSnapshot.GetValue().mValue == 0)
            console->mCurrentSnapshot.RequestSetValue(DM_SnapshotTarget{first});
        const DM_SnapshotsLock lock;
        // Both add to the selection and widen its range; nothing is deselected.
        if (first == last)
            operations->SelectSnapshot(first, true, true);
        else
            operations->SelectSnapshots(first, last, true, true);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SelectSnapshot N",
                         "Select the snapshot N. Use 0 to unselect all snapshots.");
        SE_WriteHelpLine("SelectSnapshot N1 N2", "Select the snapshots N1 to N2.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_SelectSnapshot::sRegistration(
    "SelectSnapshot", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_SelectSnapshot, 1, 2, cSE_Number, cSE_Number>,
    &SE_SelectSnapshot::Help, nullptr);

// The variable is both input and output, which makes a loop possible: with snapshots 2 and 5
// selected, a V that starts at 0 becomes 2, then 5, then 0. The 0 marks the end, and a further
// call would start over.
class SE_GetNextSelectedSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        SE_Value& variable = Result(1);
        int32_t position = variable.AsInteger();
        // The order of the tests matters: the call needs a console and gets no negative number. It
        // also updates position, which is therefore worth reading only when the call succeeded.
        const bool found = console && position >= 0 && console->GetNextSelectedSnapshot(position);
        // Written in every case, so that a failed search does not leave the old number in the
        // variable and keep a script's loop running.
        variable.SetNumber(found ? position : 0);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetNextSelectedSnapshot V",
                         "Get in V the number of the next selected snapshot after the snapshot V.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetNextSelectedSnapshot::sRegistration(
    "GetNextSelectedSnapshot", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_GetNextSelectedSnapshot, 1, 1, cSE_Variable>,
    &SE_GetNextSelectedSnapshot::Help, nullptr);

// The current snapshot is the targeted one: both readers give the same number.
template <bool tVerify> class SE_ReadCurrentSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // The two commands differ only in how they get the console: tVerify takes the way through
    // SE_GetConsole, the other asks DM_SharedConsole directly. The value read is the same
    // property.
    bool Execute() override
    {
        DM_SharedConsole* console = tVerify ? SE_GetConsole() : DM_SharedConsole::GetConsole();
        // 0 stands for no current snapshot and also for no console; a script cannot tell the two
        // apart.
        Result(1).SetNumber(console ? console->mCurrentSnapshot.GetValue().mValue : 0);
        return true;
    }
};
using SE_CommandGetCurrentSnapshot = SE_ReadCurrentSnapshot<true>;
using SE_GetTargetSnapshot = SE_ReadCurrentSnapshot<false>;

// The help texts are free functions, because both commands come from one template and each needs
// its own text.
void HelpGetCurrent()
{
    SE_WriteHelpLine("GetCurrentSnapshot V", "Returns in V the number of the current snapshot.");
}
void HelpGetTarget()
{
    SE_WriteHelpLine("GetTargetSnapshot V", "Get in V the number of the targetted snapshot.");
}
// GetCurrentSnapshot is bound to the verifying reader and GetTargetSnapshot to the direct one.
// Each takes exactly one word, the variable that receives the number.
const SE_CommandRegistration cCurrentReaderRegistrations[] = {
    {"GetCurrentSnapshot", cSE_SnapshotCategory,
     &SE_CreateWordsCommand<SE_CommandGetCurrentSnapshot, 1, 1, cSE_Variable>, &HelpGetCurrent,
     nullptr},
    {"GetTargetSnapshot", cSE_SnapshotCategory,
     &SE_CreateWordsCommand<SE_GetTargetSnapshot, 1, 1, cSE_Variable>, &HelpGetTarget, nullptr},
};

// Requests a new value for the pointer that GetCurrentSnapshot and GetTargetSnapshot read. It
// sends no command record, unlike TargetNextSnapshot and TargetPreviousSnapshot.
class SE_SetTargetSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // The number is passed on as given. 0 asks for no current snapshot, the value on which
        // SelectSnapshot sets the pointer itself and on which EditMode and PropagateMode do
        // nothing.
        const int32_t number = Integer(1);
        // Only the pointer moves: no range test, no selection and no scopes, unlike the target
        // steps.
        if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->mCurrentSnapshot.RequestSetValue(DM_SnapshotTarget{number});
        return true;
    }
    static void Help() { SE_WriteHelpLine("SetTargetSnapshot N", "Target the Nth snapshot."); }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_SetTargetSnapshot::sRegistration(
    "SetTargetSnapshot", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_SetTargetSnapshot, 1, 1, cSE_Number>, &SE_SetTargetSnapshot::Help,
    nullptr);

// Reads the third pointer, the last recalled snapshot, which is independent of the current one:
// moving the target does not change what is returned here.
class SE_GetLastRecalledSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // Must be alive while the property is read in the next statement, because the number
        // differs between online and offline. Moved below the read, it would have no effect on the
        // result.
        const SE_ForceOnlineScope online;
        Result(1).SetNumber(console ? console->mLastRecalledSnapshotNumber.GetValue() : 0);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetLastRecalledSnapshot V",
                         "Get in V the number of the last recalled snapshot online or offline,");
        SE_WriteHelpLine("", "depending on the last ForceOnlineChanges command.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetLastRecalledSnapshot::sRegistration(
    "GetLastRecalledSnapshot", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_GetLastRecalledSnapshot, 1, 1, cSE_Variable>,
    &SE_GetLastRecalledSnapshot::Help, nullptr);
} // namespace
