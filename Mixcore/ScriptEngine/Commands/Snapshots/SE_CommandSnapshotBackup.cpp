// The script's private stores: a backup copy of the snapshot list (or of single snapshots) and
// whole-console states kept under names, both in this program only, outside the show; and the
// loading of a show file's snapshots. Restoring a backup is the one command that writes the
// shared snapshot list itself, under the snapshots lock, since the user interface reads it.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"
#include "Mixcore/ScriptEngine/Commands/Snapshots/SE_SnapshotCommand.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_SnapshotOperations.h"
#include "Shared/LS_FolderFinder.h"

#include <filesystem>
#include <map>
#include <memory>

namespace
{
// About 31 MB, taken at the first backup and kept until the list's Reset.
std::unique_ptr<DM_SnapshotList> sBackupSnapshotList;
// The keys are names in lower case, since StoreState and RecallState both lower their word first:
// "Intro" and "INTRO" mean one entry. A second store under the same name writes into the same
// record, so the earlier state is lost.
std::map<Cmn_String, DM_Snapshot> sStoredStates;

// Creates the list on first use and hands out the same one afterwards. The reference holds only
// until Reset destroys the list, so it must not be kept beyond one Execute. Commands that merely
// read a backup go through WarnWithoutBackup instead, which creates nothing.
DM_SnapshotList& CreateBackupList()
{
    if (!sBackupSnapshotList)
        sBackupSnapshotList = std::make_unique<DM_SnapshotList>();
    return *sBackupSnapshotList;
}

// An index from 0 below a limit; one unsigned comparison, so that numbers below 1 fail too.
bool Below(int32_t inIndex, int32_t inLimit)
{
    // The cast turns -1 into 4294967295, which is above any limit that fits an int32_t, so script
    // number 0 (index -1) is refused without a second test. The limit itself must not be negative,
    // or the same cast would make it huge; the callers pass counts, sizes or a constant.
    return static_cast<uint32_t>(inIndex) < static_cast<uint32_t>(inLimit);
}

// The bound for places that may not exist yet: BackupSnapshot and RestoreSnapshot test against it
// before they grow a list, so neither asks Resize for more than this many entries.
constexpr int32_t cMaxSnapshots = static_cast<int32_t>(cMaxNumberSnapshots);

// Replaces the whole backup. Its size becomes that of the current list, so entries that
// BackupSnapshot had put beyond the last current snapshot are gone afterwards.
class SE_BackupSnapshotList : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // Fetched only once a console is known, so that a call without one leaves no empty list
        // behind that would pass for a backup.
        DM_SnapshotList& backup = CreateBackupList();
        const int32_t count = console->GetNumberSnapshots();
        // The size must be set before the loop, which writes by index. With no snapshots the
        // backup exists but is empty: WarnWithoutBackup then lets a restore pass, and its range
        // test refuses each number.
        backup.Resize(static_cast<uint32_t>(count));
        // The console counts snapshots from 1 and the list from 0: snapshot 1 goes to entry 0, and
        // snapshot count to entry count - 1.
        for (int32_t n = 1; n <= count; ++n)
            backup[static_cast<uint32_t>(n - 1)] = *console->GetSnapshotRecord(n);
        return true;
    }
    // A script that makes the whole backup starts, stops and resumes without one.
    void Reset() override { sBackupSnapshotList.reset(); }
    static void Help()
    {
        SE_WriteHelpLine("BackupSnapshotList", "Backup the current snapshot list.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_BackupSnapshotList::sRegistration("BackupSnapshotList", cSE_SnapshotCategory,
                                         &SE_CreateWordsCommand<SE_BackupSnapshotList, 0, 0>,
                                         &SE_BackupSnapshotList::Help, nullptr);

// Copies one snapshot into the backup and leaves the other entries as they are, so a script can
// collect single snapshots from different moments. N1 must exist in the console; N2 need only lie
// below the maximum, because the backup grows to reach it.
class SE_BackupSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // From script number to list index. Number 0 becomes -1, which Below refuses.
        const int32_t index = Integer(1) - 1;
        if (!Below(index, console->GetNumberSnapshots()))
        {
            gSE_ScriptEngine.ScriptWarning("Invalid snapshot number.\n");
            return true;
        }
        DM_SnapshotList& backup = CreateBackupList();
        // Without N2 the copy keeps its place: snapshot 4 goes to entry 3 of the backup.
        const int32_t target = HasWord(2) ? Integer(2) - 1 : index;
        if (!Below(target, cMaxSnapshots))
        {
            gSE_ScriptEngine.ScriptWarning("Invalid backup snapshot number.\n");
            return true;
        }
        // The list only grows here. With 3 entries and N2 = 10, target is 9 and the size becomes
        // 10; entries 3 to 8 stay as Resize makes them and count as valid sources for a restore.
        // With N2 = 2 the size stays 3.
        if (!Below(target, static_cast<int32_t>(backup.GetSize())))
            backup.Resize(static_cast<uint32_t>(target + 1));
        // GetSnapshotRecord takes the number from 1, hence the + 1. The range test on index above
        // is what allows the result to be dereferenced without a null test.
        backup[static_cast<uint32_t>(target)] = *console->GetSnapshotRecord(index + 1);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("BackupSnapshot N1 [N2]", "Backup snaphost N1 to backup snapshot list.");
        SE_WriteHelpLine("", "If N2 is specified, use backup list's N2th snapshot, other otherwise "
                             "use N1th.");
    }
    static SE_CommandRegistration sRegistration;
};
// One or two words, both numbers. The second is optional, so Execute must ask HasWord(2) before it
// reads it.
SE_CommandRegistration SE_BackupSnapshot::sRegistration(
    "BackupSnapshot", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_BackupSnapshot, 1, 2, cSE_Number, cSE_Number>,
    &SE_BackupSnapshot::Help, nullptr);

// True means that the caller has to stop. Passing this test is the precondition for dereferencing
// sBackupSnapshotList, in RestoreSnapshot as well as in BackupRecord, which does not test the
// pointer itself.
bool WarnWithoutBackup()
{
    if (sBackupSnapshotList)
        return false;
    gSE_ScriptEngine.ScriptWarning("There is no backup snapshot list.\n");
    return true;
}

// The way back from BackupSnapshot, with the roles of the numbers exchanged: N1 is the place in
// the shared list and N2 the source in the backup. The backup entry is copied, not moved, so it
// can be restored again.
class SE_RestoreSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t index = Integer(1) - 1;
        // Tested against the maximum and not against the current number of snapshots, because the
        // list may be extended below to reach the place.
        if (!Below(index, cMaxSnapshots))
        {
            gSE_ScriptEngine.ScriptWarning("Invalid snapshot number.\n");
            return true;
        }
        DM_SharedConsole* console = SE_GetConsole();
        if (!console || WarnWithoutBackup())
            return true;
        const int32_t source = HasWord(2) ? Integer(2) - 1 : index;
        // The source must exist already: a restore does not grow the backup. A size of 3 allows
        // sources 0 to 2, that is N2 from 1 to 3.
        if (!Below(source, static_cast<int32_t>(sBackupSnapshotList->GetSize())))
        {
            gSE_ScriptEngine.ScriptWarning("Invalid backup snapshot number.\n");
            return true;
        }
        // In place in the shared list: no record, no announcement.
        const DM_SnapshotsLock lock;
        // The lock is held to the end of the method, so size test, resize and copy form one step.
        // Anyone who takes the same lock cannot meet the list between its growth and the filling
        // of the new entry.
        DM_SnapshotList& list = *console->GetSnapshotList();
        // With 5 snapshots and N1 = 8, index is 7 and the size becomes 8: entries 5 and 6 are new
        // records as Resize makes them, and only entry 7 receives the backup.
        if (!Below(index, static_cast<int32_t>(list.GetSize())))
            list.Resize(static_cast<uint32_t>(index + 1));
        list[static_cast<uint32_t>(index)] = (*sBackupSnapshotList)[static_cast<uint32_t>(source)];
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("RestoreSnapshot N1 [N2]",
                         "Restore snaphost N1 from backup snapshot list.");
        SE_WriteHelpLine("", "If N2 is specified, use backup list's N2th snapshot, other otherwise "
                             "use N1th.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_RestoreSnapshot::sRegistration(
    "RestoreSnapshot", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_RestoreSnapshot, 1, 2, cSE_Number, cSE_Number>,
    &SE_RestoreSnapshot::Help, nullptr);

// The backup record of a script number, or none (silently) outside the backup.
const DM_Snapshot* BackupRecord(int32_t inNumber)
{
    // The number is tested while it still counts from 1, so the subtraction below cannot go under
    // 0. The backup must exist. The pointer returned leads into the list and lasts no longer than
    // the list keeps its size and is not reset.
    if (inNumber <= 0 || inNumber > static_cast<int32_t>(sBackupSnapshotList->GetSize()))
        return nullptr;
    return &(*sBackupSnapshotList)[static_cast<uint32_t>(inNumber - 1)];
}

// Recalls straight from the backup, without copying the record into the shared list first. The
// record's own data type and strip scopes go along, so it is limited as it was when it was backed
// up.
class SE_RecallBackupSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console || SE_RefuseWhileSnapshotsDisabled(*console))
            return true;
        const int32_t number = Integer(1);
        // Has to come before BackupRecord, which dereferences the backup without a test.
        if (WarnWithoutBackup())
            return true;
        DM_IF_SnapshotOperations* operations = SE_GetSnapshotOperations();
        const DM_Snapshot* record = BackupRecord(number);
        if (!operations || !record)
            return true;
        // A named object, so that it lives until the method returns and spans the recall; an
        // unnamed temporary would end with its own statement.
        const SE_ForceOnlineScope online;
        // Number 0: a record of the script's own; the pointers of the list stay.
        operations->RecallScriptSnapshot(*record, *record->GetDataTypeScope(),
                                         *record->GetStripScope(), 0);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("RecallBackupSnapshot N",
                         "Select & recall the snapshot number N. Snapshot selection is unchanged.");
        SE_WriteHelpLine("",
                         "Online or offline, depending on the last ForceOnlineChanges command.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_RecallBackupSnapshot::sRegistration(
    "RecallBackupSnapshot", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_RecallBackupSnapshot, 1, 1, cSE_Number>,
    &SE_RecallBackupSnapshot::Help, nullptr);

// Recalls a backup entry through SE_RecallWholeRecord, the same way as RecallState. Unlike
// RecallBackupSnapshot, it does not pass the record's scopes.
class SE_RecallAllBackupSnapshot : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t number = Integer(1);
        if (WarnWithoutBackup())
            return true;
        DM_IF_SnapshotOperations* operations = SE_GetSnapshotOperations();
        // BackupRecord is asked only when there are operations to use its result. Missing
        // operations and a number outside the backup both end up as null here and finish the
        // command without a warning.
        if (const DM_Snapshot* record = operations ? BackupRecord(number) : nullptr)
            SE_RecallWholeRecord(*operations, *record, 0);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("RecallAllBackupSnapshot N",
                         "Select & recall the snapshot number N. Snapshot selection is unchanged.");
        SE_WriteHelpLine("",
                         "Online or offline, depending on the last ForceOnlineChanges command.");
        SE_WriteHelpLine("", "Recall all data, regardless of scope & recall safe settings.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_RecallAllBackupSnapshot::sRegistration(
    "RecallAllBackupSnapshot", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_RecallAllBackupSnapshot, 1, 1, cSE_Number>,
    &SE_RecallAllBackupSnapshot::Help, nullptr);

// Builds a file path from two script words, checks it, and leaves the loading to the snapshot
// operations. With S1 = Tour and S2 = Night, the file is Tour/Night.kro below the Shows folder.
class SE_LoadSnapshots : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String folder = Text(1);
        const Cmn_String show = Text(2);
        Cmn_String path;
        if (!gLSFolderFinder.FindFolder(path, eLS_Folder_Shows, false))
        {
            gSE_ScriptEngine.ScriptWarning("Couldn't find the show folder...\n");
            return true;
        }
        // The names stay inside the Shows folder: a script names a show, not a path.
        const std::filesystem::path file = std::filesystem::path(path.c_str()) / folder.c_str() /
                                           (std::string(show.c_str()) + ".kro");
        // The place is tested before the file, so nothing outside the Shows folder is even looked
        // up. An absolute folder word would replace the Shows path in the joining above, and ".."
        // could climb out of it; both are judged here by the resulting path. Either failure gives
        // the same warning.
        if (!InsideShows(path, file) || !std::filesystem::is_regular_file(file))
        {
            gSE_ScriptEngine.ScriptWarning("Couldn't find the show %s\\%s.\n", folder.c_str(),
                                           show.c_str());
            return true;
        }
        DM_IF_SnapshotOperations* operations = SE_GetSnapshotOperations();
        if (!operations)
            return true;
        // 0 stands for success; any other result is only printed as it is.
        const int32_t result = operations->LoadSnapshotsFromShowFile(Cmn_String(file.c_str()));
        if (result != 0)
            gSE_ScriptEngine.ScriptWarning("Loading snapshot unsuccessful! (%d).\n", result);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("LoadSnapshots S1 S2",
                         "Load snapshots of show S2 from the show folder S1.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Tells whether the file lies below the folder, by comparing resolved paths and not the words
    // of the script.
    static bool InsideShows(const Cmn_String& inShows, const std::filesystem::path& inFile)
    {
        // Both paths need the same treatment, or links and dots would make equal places look
        // different. The weak form also accepts a path whose last parts do not exist, so a missing
        // show is left for the file test to refuse.
        const std::filesystem::path shows =
            std::filesystem::weakly_canonical(std::filesystem::path(inShows.c_str()));
        const std::filesystem::path file = std::filesystem::weakly_canonical(inFile);
        // Iterating over a path yields whole components, so a neighbour called Shows2 does not
        // pass for Shows, as it would in a comparison of characters. For /a/Shows and
        // /a/Shows/../x.kro, resolved to /a/x.kro, the walk stops at Shows, short of the end, and
        // the answer is false.
        const auto [end, rest] =
            std::mismatch(shows.begin(), shows.end(), file.begin(), file.end());
        return end == shows.end();
    }
};
SE_CommandRegistration SE_LoadSnapshots::sRegistration(
    "LoadSnapshots", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_LoadSnapshots, 2, 2, cSE_String, cSE_String>, &SE_LoadSnapshots::Help,
    nullptr);

// Stores the console's state in a record under a name, for RecallState to find. The record belongs
// to the map and has no place in the snapshot list or in the backup.
class SE_StoreState : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Opened first and kept to the end, so that it covers StoreWholeConsole.
        const SE_ForceOnlineScope online;
        Cmn_String name = Text(1);
        name.ToLower();
        // Leaving out N means the same as giving -1, all rack slots.
        const int32_t rackSlot = HasWord(2) ? Integer(2) : -1;
        DM_IF_SnapshotOperations* operations = SE_GetSnapshotOperations();
        if (!operations)
            return true;
        // The index operator creates a missing entry, so it must stay behind the test of
        // operations; otherwise a failed store would leave an empty state that RecallState would
        // find and recall.
        DM_Snapshot& record = sStoredStates[name];
        operations->StoreWholeConsole(record, rackSlot);
        // Set after the store, so the name holds whatever the store wrote into the record. It is
        // the lowered name, equal to the key.
        record.SetName(name);
        return true;
    }
    // The states of a script live from its start to its stop.
    void Reset() override { sStoredStates.clear(); }
    static void Help()
    {
        SE_WriteHelpLine("StoreState S [N]", "Store snapshotable state under the name S.");
        SE_WriteHelpLine("", "N is -1 to store all racks slots.");
        SE_WriteHelpLine("", "N is 0 to store no racks slots.");
        SE_WriteHelpLine("", "N > 0 to store the Nth rack slot.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_StoreState::sRegistration(
    "StoreState", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_StoreState, 1, 2, cSE_String, cSE_Number>, &SE_StoreState::Help,
    nullptr);

class SE_RecallState : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        Cmn_String name = Text(1);
        name.ToLower();
        // Looked up with find, because the index operator would add an empty state for each
        // mistyped name.
        const auto found = sStoredStates.find(name);
        if (found == sStoredStates.end())
        {
            gSE_ScriptEngine.ScriptWarning("No state called \"%s\" is available.\n", name.c_str());
            return true;
        }
        // The record stays in the map, so the same state can be recalled repeatedly.
        if (DM_IF_SnapshotOperations* operations = SE_GetSnapshotOperations())
            SE_RecallWholeRecord(*operations, found->second, 0);
        return true;
    }
    // Clears the same map as StoreState's Reset. The order of the two does not matter, as clearing
    // an empty map does nothing.
    void Reset() override { sStoredStates.clear(); }
    static void Help()
    {
        SE_WriteHelpLine("RecallState S", "Recall snapshotable state stored under the name S.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_RecallState::sRegistration("RecallState", cSE_SnapshotCategory,
                                  &SE_CreateWordsCommand<SE_RecallState, 1, 1, cSE_String>,
                                  &SE_RecallState::Help, nullptr);
} // namespace

// Gives access to the backup from outside the unnamed namespace. The result is null as long as no
// backup was made, and the list stays owned here: callers must not delete it or hold the pointer
// across a Reset.
DM_SnapshotList* SE_GetBackupSnapshotList()
{
    return sBackupSnapshotList.get();
}
