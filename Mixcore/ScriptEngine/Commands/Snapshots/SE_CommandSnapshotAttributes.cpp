// The attributes of single snapshots: count, name lookup, name, comment, cross-fade time, time
// code and plug-in list, and the console's current time code. Readers take the record from the
// list in place; writers send command records, so that a change takes the user's path, history
// entry and refusals. Three readers may read the script's backup list instead.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Snapshots/SE_SnapshotCommand.h"

namespace
{
// The list a reader uses: the console's, or the backup list when the optional flag argument is
// given and false; none when that is chosen and absent.
const DM_SnapshotList* ChooseList(bool inHasFlag, bool inFlag, bool& outBackup)
{
    // Without the flag, or with it true, the console's list is used; a false flag picks the
    // backup. outBackup is set even when null is returned, so the caller can tell which list was
    // absent.
    outBackup = inHasFlag && !inFlag;
    // A missing backup gives null and does not fall back on the console's list, which would pass
    // off current snapshots as backup ones.
    if (outBackup)
        return SE_GetBackupSnapshotList();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console ? console->GetSnapshotList() : nullptr;
}

// Base of the three readers that take an optional list flag as their last argument; each passes
// List the index of its own flag.
class SE_ListReader : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;

protected:
    const DM_SnapshotList* List(uint32_t inFlagIndex, bool& outBackup) const
    {
        // Flag is evaluated only if the word is there; the && keeps an absent one from being read.
        const bool hasFlag = HasWord(inFlagIndex);
        return ChooseList(hasFlag, hasFlag && Flag(inFlagIndex), outBackup);
    }
};

class SE_GetSnapshotCount : public SE_ListReader
{
public:
    using SE_ListReader::SE_ListReader;
    bool Execute() override
    {
        bool backup = false;
        const DM_SnapshotList* list = List(2, backup);
        // An absent list counts as 0 with no warning from this command, so a script cannot tell a
        // missing backup from an empty one.
        Result(1).SetNumber(list ? list->GetSize() : 0);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetSnapshotCount V [B]", "Get the number of snapshots in V.");
        SE_WriteHelpLine("", "If B is specifed and is 0, return number of backup snapshots.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetSnapshotCount::sRegistration(
    "GetSnapshotCount", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_GetSnapshotCount, 1, 2, cSE_Variable, cSE_Number>,
    &SE_GetSnapshotCount::Help, nullptr);

class SE_FindSnapshotByName : public SE_ListReader
{
public:
    using SE_ListReader::SE_ListReader;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        bool backup = false;
        const DM_SnapshotList* list = List(3, backup);
        int32_t found = 0;
        // The found test in the condition ends the search at the first match, so of equal names
        // the lowest number wins. Numbers start at 1, index 4 giving 5, which leaves 0 free for
        // not found; an absent list gives 0 too.
        for (uint32_t i = 0; list && i < list->GetSize() && found == 0; ++i)
            if ((*list)[i].GetName().Equal(name, false))
                found = static_cast<int32_t>(i + 1);
        Result(2).SetNumber(found);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("FindSnapshotByName S V [B]",
                         "Return in V the number of the first snapshot called S.");
        SE_WriteHelpLine("", "If B is specifed and is 0, find in backup list. 0 means not found.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_FindSnapshotByName::sRegistration(
    "FindSnapshotByName", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_FindSnapshotByName, 2, 3, cSE_String, cSE_Variable, cSE_Number>,
    &SE_FindSnapshotByName::Help, nullptr);

class SE_GetSnapshotName : public SE_ListReader
{
public:
    using SE_ListReader::SE_ListReader;
    // V is written on every path: the name, or an empty text after a missing list or a bad number,
    // so an old value cannot pass for a name.
    bool Execute() override
    {
        bool backup = false;
        const DM_SnapshotList* list = List(3, backup);
        SE_Value& result = Result(2);
        if (!list)
        {
            // Only the backup's absence is told; a missing console yields the empty text without a
            // warning here.
            if (backup)
                gSE_ScriptEngine.ScriptWarning("There is no backup snapshot list.\n");
            result.SetText("");
            return true;
        }
        const int32_t index = Integer(1) - 1;
        // The cast folds both ends into one test: number 0 gives index -1, which becomes
        // 4294967295 and so is not below the size.
        if (static_cast<uint32_t>(index) >= list->GetSize())
        {
            gSE_ScriptEngine.ScriptWarning("Invalid snapshot number.\n");
            result.SetText("");
            return true;
        }
        result.SetText((*list)[static_cast<uint32_t>(index)].GetName());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetSnapshotName N V [B]", "Get the N-th snapshot's name in V.");
        SE_WriteHelpLine("", "If B is specifed and is 0, use backup snapshot list.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetSnapshotName::sRegistration(
    "GetSnapshotName", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_GetSnapshotName, 2, 3, cSE_Number, cSE_Variable, cSE_Number>,
    &SE_GetSnapshotName::Help, nullptr);

// A name or comment: the words after the number are a stack expression, so that a text may be
// joined from several tokens.
template <ESE_SnapshotRecord tRecord> class SE_SetSnapshotText : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // The number is read first, then the remaining words are pushed and popped as one text. This
    // happens before the console is looked up, so an early end there leaves none of this text on
    // the stack.
    bool Execute() override
    {
        const int32_t number = Integer(1);
        gSE_ScriptEngine.PushWords(mWords, 2);
        Cmn_String text;
        // When the words do not reduce to a text, no record is sent and the snapshot keeps its old
        // text.
        if (!gSE_ScriptEngine.PopText(text))
            return true;
        DM_SharedConsole* console = SE_GetConsole();
        if (console && SE_IsSnapshotNumber(*console, number))
            SE_SendSnapshotTextRecord(*console, tRecord, number, text);
        return true;
    }
    // These commands accept an open number of words, so they have their own Create in place of
    // SE_CreateWordsCommand, which takes a fixed range of arguments.
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        // The null test comes first, so that SE_GetWordType gets a real word. A null must not
        // reach %s either, hence the empty text in the message.
        if (!inWords[1] || SE_GetWordType(inWords[1]) == eSE_WordType_Invalid)
        {
            gSE_ScriptEngine.Trace("Invalid parameter: %s\n", inWords[1] ? inWords[1] : "");
            return nullptr;
        }
        return SE_CheckWords(inWords, 1) ? new SE_SetSnapshotText(inWords) : nullptr;
    }
};
using SE_SetSnapshotName = SE_SetSnapshotText<eSE_SnapshotRecord_SetName>;
using SE_SetSnapshotComment = SE_SetSnapshotText<eSE_SnapshotRecord_SetComment>;

void HelpSetName()
{
    SE_WriteHelpLine("SetSnapshotName N S", "Set the name of the snapshot N to S.");
}
void HelpSetComment()
{
    SE_WriteHelpLine("SetSnapshotComment N S", "Set the comment of the snapshot N to S.");
}
const SE_CommandRegistration cTextRegistrations[] = {
    {"SetSnapshotName", cSE_SnapshotCategory, &SE_SetSnapshotName::Create, &HelpSetName, nullptr},
    {"SetSnapshotComment", cSE_SnapshotCategory, &SE_SetSnapshotComment::Create, &HelpSetComment,
     nullptr},
};

// The console's record N; none outside the list.
const DM_Snapshot* Record(int32_t inNumber)
{
    // GetSnapshotRecord takes the script's number as it is, from 1, unlike the index into the list
    // in SE_GetSnapshotName. The pointer is to the record in the list, so it is used at once and
    // not kept.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console ? console->GetSnapshotRecord(inNumber) : nullptr;
}

class SE_GetSnapshotComment : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // A bad number leaves V as it was, where GetSnapshotName would empty it.
        if (const DM_Snapshot* record = Record(Integer(1)))
            Result(2).SetText(record->GetComment());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetSnapshotComment N V", "Get the N-th snapshot's comment in V.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetSnapshotComment::sRegistration(
    "GetSnapshotComment", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_GetSnapshotComment, 2, 2, cSE_Number, cSE_Variable>,
    &SE_GetSnapshotComment::Help, nullptr);

class SE_GetSnapshotXFadeTime : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // V is untouched when there is no such snapshot, so a script that needs to know should
        // compare N with GetSnapshotCount first.
        if (const DM_Snapshot* record = Record(Integer(1)))
            Result(2).SetNumber(record->GetXFadeTime());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetSnapshotXFadeTime N V", "Get the N-th snapshot's X-fade time in V.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetSnapshotXFadeTime::sRegistration(
    "GetSnapshotXFadeTime", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_GetSnapshotXFadeTime, 2, 2, cSE_Number, cSE_Variable>,
    &SE_GetSnapshotXFadeTime::Help, nullptr);

// A record of a snapshot number and one more number: the cross-fade time, a plug-in's rack slot.
template <ESE_SnapshotRecord tRecord> class SE_SnapshotValueRecord : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // tRecord decides what the second number means. Only the snapshot number is checked here; the
    // second goes into the record as given.
    bool Execute() override
    {
        const int32_t number = Integer(1);
        const int32_t value = Integer(2);
        DM_SharedConsole* console = SE_GetConsole();
        if (console && SE_IsSnapshotNumber(*console, number))
            SE_SendSnapshotRecord(*console, tRecord, number, value);
        return true;
    }
};
using SE_SetSnapshotXFadeTime = SE_SnapshotValueRecord<eSE_SnapshotRecord_SetXFadeTime>;
using SE_AddPlugInToSnapshot = SE_SnapshotValueRecord<eSE_SnapshotRecord_AddPlugIn>;
using SE_RemovePlugInFromSnapshot = SE_SnapshotValueRecord<eSE_SnapshotRecord_RemovePlugIn>;

void HelpSetXFade()
{
    SE_WriteHelpLine("SetSnapshotXFadeTime N1 N2", "Set the X-fade time of the snapshot N1 to N2.");
}
void HelpAddPlugIn()
{
    SE_WriteHelpLine("AddPlugInToSnapshot N1 N2",
                     "Add the settings of Plug-In N2 to the snapshot N1.");
}
void HelpRemovePlugIn()
{
    SE_WriteHelpLine("RemovePlugInFromSnapshot N1 N2",
                     "Remove the settings of Plug-In N2 from the snapshot N1.");
}
// Another record made of two numbers needs an alias of the template, a help function and a row
// here.
const SE_CommandRegistration cValueRegistrations[] = {
    {"SetSnapshotXFadeTime", cSE_SnapshotCategory,
     &SE_CreateWordsCommand<SE_SetSnapshotXFadeTime, 2, 2, cSE_Number, cSE_Number>, &HelpSetXFade,
     nullptr},
    {"AddPlugInToSnapshot", cSE_SnapshotCategory,
     &SE_CreateWordsCommand<SE_AddPlugInToSnapshot, 2, 2, cSE_Number, cSE_Number>, &HelpAddPlugIn,
     nullptr},
    {"RemovePlugInFromSnapshot", cSE_SnapshotCategory,
     &SE_CreateWordsCommand<SE_RemovePlugInFromSnapshot, 2, 2, cSE_Number, cSE_Number>,
     &HelpRemovePlugIn, nullptr},
};

// Hours, minutes, seconds and frames into the variables given from argument #inFirst on.
void WriteTimeCode(const SE_Parameters& inWords, uint32_t inFirst, DM_TimeCode inTimeCode)
{
    // This order must match the order of V1 to V4 in the help texts.
    const ETimeCodeField fields[] = {eTimeCodeField_Hours, eTimeCodeField_Minutes,
                                     eTimeCodeField_Seconds, eTimeCodeField_Frames};
    // Stops at the first absent variable: GetTimeCode with two arguments gets hours and minutes
    // and no more.
    for (uint32_t i = 0; i < 4 && inWords[inFirst + i]; ++i)
        gSE_ScriptEngine.GetVariable(SE_VariableName(inWords[inFirst + i]))
            .SetNumber(inTimeCode.GetField(fields[i]));
}

class SE_GetSnapshotTimeCode : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Variables start at word 2, as word 1 is the snapshot's number.
        if (const DM_Snapshot* record = Record(Integer(1)))
            WriteTimeCode(mWords, 2, record->GetTimeCode());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetSnapshotTimeCode N V1 V2 V3 V4",
                         "Get the N-th snapshot's time code in V1 (hours),");
        SE_WriteHelpLine("", "V2 (minutes), V3 (seconds) and V4 (frames).");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetSnapshotTimeCode::sRegistration(
    "GetSnapshotTimeCode", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_GetSnapshotTimeCode, 2, 5, cSE_Number, cSE_Variable, cSE_Variable,
                           cSE_Variable, cSE_Variable>,
    &SE_GetSnapshotTimeCode::Help, nullptr);

class SE_GetTimeCode : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            WriteTimeCode(mWords, 1, console->GetCurrentTimeCode());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetTimeCode V1 V2 V3 V4", "Get current time code in V1 (hours),");
        SE_WriteHelpLine("", "V2 (minutes), V3 (seconds) and V4 (frames).");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_GetTimeCode::sRegistration("GetTimeCode", cSE_SnapshotCategory,
                                  &SE_CreateWordsCommand<SE_GetTimeCode, 1, 4, cSE_Variable,
                                                         cSE_Variable, cSE_Variable, cSE_Variable>,
                                  &SE_GetTimeCode::Help, nullptr);

// The value of mMTCFrameRate at which some frame numbers are left out, so that TimeCode cannot
// divide frames into seconds.
constexpr int32_t cDropFrameRate = 2;
// Hours, minutes and seconds are summed and wrapped at this: 25 hours gives 1 hour.
constexpr int64_t cSecondsPerDay = 86400;

// Arguments left out count as 0, so a lone N1 asks for a time code of zero. Large values carry
// upward: 90 minutes gives 1 hour 30.
class SE_SetSnapshotTimeCode : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t number = Integer(1);
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (!console || !SE_IsSnapshotNumber(*console, number))
            return true;
        // The time code travels packed in mValue, as the record has room for one number. It is
        // built for the console's frame rate at this moment.
        SE_SendSnapshotRecord(
            *console, eSE_SnapshotRecord_SetTimeCode, number,
            static_cast<int32_t>(TimeCode(console->mMTCFrameRate.GetValue()).mValue));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetSnapshotTimeCode N1 N2 N3 N4 N5",
                         "Set the time code of the N1-th snapshot to N2 hours,");
        SE_WriteHelpLine("", "N3 minutes, N4 seconds and N5 frames.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // The 64-bit factor widens the product: 1000000 hours is 3600000000 seconds, too much for a
    // signed 32-bit number.
    int64_t Term(uint32_t inIndex, int64_t inFactor) const
    {
        return HasWord(inIndex) ? inFactor * Integer(inIndex) : 0;
    }
    DM_TimeCode TimeCode(int32_t inRate) const
    {
        // The remainder keeps the sign of a negative total; the clamp below holds it at 0.
        int64_t seconds = (Term(2, 3600) + Term(3, 60) + Term(4, 1)) % cSecondsPerDay;
        int64_t frames = HasWord(5) ? Integer(5) : 0;
        // At a rate without omitted numbers, whole seconds are taken out of the frame count by
        // division. For drop frame the number of frames varies between seconds, so the entire
        // count is left to Offset.
        if (inRate != cDropFrameRate)
        {
            // The highest frame number plus one is the frames in a second: a maximum of 24 gives
            // 25, and then 60 frames add 2 seconds and leave 10.
            const int64_t perSecond = DM_TimeCode::GetFieldMax(eTimeCodeField_Frames, inRate) + 1;
            if (frames >= perSecond)
            {
                seconds += frames / perSecond;
                frames %= perSecond;
            }
        }
        DM_TimeCode code;
        // The total is split downward: 3725 seconds gives 1 hour, 2 minutes and 5 seconds. These
        // fields are set before Offset, which steps on from them.
        code.SetField(eTimeCodeField_Hours, static_cast<int32_t>(seconds / 3600), inRate, true);
        code.SetField(eTimeCodeField_Minutes, static_cast<int32_t>((seconds % 3600) / 60), inRate,
                      true);
        code.SetField(eTimeCodeField_Seconds, static_cast<int32_t>(seconds % 60), inRate, true);
        // Steps with carry, so that drop frame's omitted frame numbers are skipped.
        if (frames != 0)
            code.Offset(eTimeCodeField_Frames, static_cast<int32_t>(frames), inRate);
        return code;
    }
};
SE_CommandRegistration SE_SetSnapshotTimeCode::sRegistration(
    "SetSnapshotTimeCode", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_SetSnapshotTimeCode, 1, 5, cSE_Number, cSE_Number, cSE_Number,
                           cSE_Number, cSE_Number>,
    &SE_SetSnapshotTimeCode::Help, nullptr);
} // namespace
