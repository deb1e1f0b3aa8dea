// The snapshot scopes from scripts: which data types and which strips the current snapshot (and
// the selected ones) store and recall. Changes travel as command records, one bit or one strip
// at a time; an argument written as a variable name is also a loop variable that the flag may
// depend on.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"
#include "Mixcore/ScriptEngine/Commands/Snapshots/SE_SnapshotCommand.h"

#include <cctype>

namespace
{
// Lies beyond the bits 0 to 18 that the name table hands out, so a failed lookup can't be mistaken
// for a scope.
constexpr int32_t cInvalidScope = 21;

// Only the first character decides: "fader" and "_i" count as names, "3" and an empty word do not.
// The cast is needed because isalpha is undefined for negative char values.
bool NamesVariable(const char* inWord)
{
    return inWord && (std::isalpha(static_cast<unsigned char>(*inWord)) || *inWord == '_');
}

// A loop variable: the variable an identifier argument names, given back its value at the end.
class LoopVariable
{
public:
    // Takes the value the caller has already evaluated, as the one to put back later. For a word
    // that is no identifier mName stays empty, and then neither Set nor the destructor touches a
    // variable.
    LoopVariable(const char* inWord, const SE_Value& inValue) : mValue(inValue)
    {
        if (NamesVariable(inWord))
            mName = SE_VariableName(inWord);
    }
    // Restoring in the destructor covers the early returns too, such as the one after an invalid
    // scope name.
    ~LoopVariable()
    {
        if (!mName.IsEmpty())
            gSE_ScriptEngine.GetVariable(mName) = mValue;
    }
    // A copy would write the old value back a second time, possibly over something assigned in
    // between.
    LoopVariable(const LoopVariable&) = delete;
    LoopVariable& operator=(const LoopVariable&) = delete;
    // Can be const because it changes the engine's variable and no member, so callers may keep the
    // loop variable as a const local.
    void Set(int32_t inValue) const
    {
        if (!mName.IsEmpty())
            gSE_ScriptEngine.GetVariable(mName).SetNumber(inValue);
    }

private:
    // Empty when the argument was not an identifier.
    Cmn_String mName;
    SE_Value mValue;
};

// The second step follows a reference, so that callers compare and save the value itself and not a
// link to the variable, which the loop is about to overwrite.
SE_Value Evaluate(const char* inWord)
{
    SE_Value value;
    gSE_ScriptEngine.EvaluateWord(inWord, value);
    gSE_ScriptEngine.Dereference(value);
    return value;
}
} // namespace

// Built once, on the first call, and then shared. Each row enters its names and its number as
// text, all leading to the same bit. The fader row is the eighth, so "fader" and "1" both give bit
// 7; "plugin", "plugins" and "18" give bit 5.
const SE_DataTypeScopeNameTable& SE_GetDataTypeScopeNameTable()
{
    static const SE_DataTypeScopeNameTable sTable = []
    {
        struct Row
        {
            // A row with a single name leaves the second pointer null.
            const char* mNames[2];
            const char* mNumber;
        };
        // The position of a row is its bit, counted from 0, while the number beside it is only
        // another spelling for scripts. Inserting or moving a row therefore changes the bit of the
        // rows after it; a new name for an existing bit belongs inside its row.
        static const Row cRows[] = {
            {{"pre"}, "11"},
            {{"eq"}, "3"},
            {{"dyn"}, "4"},
            {{"auxmon"}, "15"},
            {{"auxfx"}, "16"},
            {{"plugin", "plugins"}, "18"},
            {{"pan"}, "5"},
            {{"fader"}, "1"},
            {{"mute"}, "2"},
            {{"midi"}, "17"},
            {{"vca"}, "10"},
            {{"name"}, "12"},
            {{"bus"}, "6"},
            {{"in"}, "7"},
            {{"out"}, "8"},
            {{"hw"}, "9"},
            {{"matrix", "mtx"}, "13"},
            {{"zk"}, "14"},
            {{"delay"}, "19"},
        };
        SE_DataTypeScopeNameTable table;
        int32_t bit = 0;
        for (const Row& row : cRows)
        {
            // Skips the null left by rows with one name; building a key from it would put a bogus
            // entry in the table.
            for (const char* name : row.mNames)
                if (name)
                    table[Cmn_String(name)] = bit;
            table[Cmn_String(row.mNumber)] = bit;
            ++bit;
        }
        return table;
    }();
    return sTable;
}

// Looks for the exact text, so the caller must lower-case it first. Numbers are compared as text
// as well: "3" is found and gives bit 1, "03" is not.
int32_t SE_FindDataTypeScope(const Cmn_String& inText)
{
    const SE_DataTypeScopeNameTable& table = SE_GetDataTypeScopeNameTable();
    const auto found = table.find(inText);
    if (found != table.end())
        return found->second;
    gSE_ScriptEngine.ScriptWarning("Invalid scope name: '%s'.\n", inText.c_str());
    return cInvalidScope;
}

namespace
{
// Has two forms, told apart by the second word. Alone, the first word sets or clears the whole
// scope with one record; otherwise it is the flag, and each word after it names a scope to change.
class SE_ScopeType : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        if (!HasWord(2))
        {
            const Cmn_String text = Text(1);
            if (text.Equal("all", false) || text.Equal("none", false))
                SE_SendSnapshotRecord(*console, text.Equal("all", false)
                                                    ? eSE_SnapshotRecord_DataScopeAll
                                                    : eSE_SnapshotRecord_DataScopeNone);
            else
                gSE_ScriptEngine.ScriptWarning("Invalid parameter: '%s'.\n", text.c_str());
            return true;
        }
        // The first unknown name ends the command, but the records for the names before it have
        // been sent and stay in effect.
        for (uint32_t i = 2; HasWord(i); ++i)
            if (!ScopeOne(*console, Word(i)))
                return true;
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("ScopeType S",
                         "Scope or unscope all control types. S is \"all\" or \"none\".");
        SE_WriteHelpLine("ScopeType B [S*]", "Scope or unscope control types.");
        SE_WriteHelpLine("", "B is false to remove from scope, true to add to current scope.");
        SE_WriteHelpLine("", "S is \"fader\", \"mute\", \"eq\", \"dyn\", \"pan\", \"bus\", \"in\", "
                             "\"out\", \"hw\", \"vca\", \"pre\", \"name\", \"matrix\", \"zk\", "
                             "\"auxmon\", \"auxfx\", \"midi\" or \"plugin\".");
    }
    // Sets no upper limit on the words, since Execute reads scope names until they run out.
    // Without a first word no command is created.
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return inWords[1] && SE_CheckWords(inWords, 1) ? new SE_ScopeType(inWords) : nullptr;
    }
    static SE_CommandRegistration sRegistration;

private:
    // False when the name is not a scope: the command ends there.
    bool ScopeOne(DM_SharedConsole& inConsole, const char* inWord) const
    {
        // The value is read before the loop variable exists, because it serves twice: it says
        // which scope is meant, and it is what the variable gets back at the end.
        const SE_Value value = Evaluate(inWord);
        const LoopVariable loop(inWord, value);
        Cmn_String text = value.AsString();
        // These bounds stand for "all" and "0"; a single scope narrows them to one bit below.
        int32_t first = 0;
        int32_t last = eSnapshotDataType_TotalNumber - 1;
        if (!text.Equal("all", false) && !text.Equal("0", false))
        {
            // The table holds lower-case names only, so "EQ" has to become "eq" before the lookup.
            text.ToLower();
            // Setting both ends to the same bit makes the loop below run once: "eq" gives 1 to 1.
            first = last = SE_FindDataTypeScope(text);
            if (first == cInvalidScope)
                return false;
        }
        for (int32_t bit = first; bit <= last; ++bit)
        {
            // Must come before the flag is read, because the flag is evaluated anew for each bit
            // and may use this variable. The variable holds the bit and not the number scripts
            // write for it: during the pass for the faders it is 7, not 1.
            loop.Set(bit);
            SE_SendSnapshotRecord(inConsole, eSE_SnapshotRecord_SetDataScopeBit, bit,
                                  Flag(1) ? 1 : 0);
        }
        return true;
    }
};
SE_CommandRegistration SE_ScopeType::sRegistration("ScopeType", cSE_SnapshotCategory,
                                                   &SE_ScopeType::Create, &SE_ScopeType::Help,
                                                   nullptr);

// Chooses among three ways by its words: one word changes all strips with a single record, a kind
// with "all" or "none" sends a record per strip of that kind, and a kind with a number goes
// through the strip walk.
class SE_ScopeStrip : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        if (!HasWord(2))
        {
            const Cmn_String text = Evaluate(Word(1)).AsString();
            if (text.Equal("all", false) || text.Equal("none", false))
                SE_SendSnapshotRecord(*console, text.Equal("all", false)
                                                    ? eSE_SnapshotRecord_StripScopeAll
                                                    : eSE_SnapshotRecord_StripScopeNone);
            else
                gSE_ScriptEngine.ScriptWarning("Invalid parameter: '%s'.\n", text.c_str());
            return true;
        }
        SE_StripWalk walk(Word(1), Word(2), true);
        // Looked at before the strips are walked, since "all" and "none" are words for a whole
        // kind and not strip numbers.
        const Cmn_String which = walk.GetNumberValue().AsString();
        if (which.Equal("all", false) || which.Equal("none", false))
        {
            const int32_t flag = which.Equal("all", false) ? 1 : 0;
            walk.ForEachKind([&](int32_t inKind) { ScopeKind(*console, inKind, flag); });
            return true;
        }
        // The flag is read inside the callback, once per strip, so an expression that uses the
        // walk's variable can give each strip its own answer. Word 3 is optional here, hence the
        // test before it is read.
        walk.ForEachStrip(
            [&](const SE_WalkedStrip& inStrip)
            {
                const bool flag = HasWord(3) ? Flag(3) : true;
                SendStrip(*console, inStrip.mStripType, flag ? 1 : 0);
            });
        return true;
    }
    static void Help()
    {
        const char* kinds =
            "S1 is \"channel\", \"fx\", \"aux\", \"zk\", \"matrix\", \"group\" or \"main\".";
        const char* kind =
            "S is \"channel\", \"fx\", \"aux\", \"zk\", \"matrix\", \"group\" or \"main\".";
        SE_WriteHelpLine("ScopeStrip S", "Scope or unscope all strips. S is \"all\" or \"none\".");
        SE_WriteHelpLine("ScopeStrip S1 S2", "Scope or unscope all strips of a kind.");
        SE_WriteHelpLine("", kinds);
        SE_WriteHelpLine("", "S2 is \"all\" or \"none\".");
        SE_WriteHelpLine("ScopeStrip S N", "Scope a single strip of a kind, unscope all others.");
        SE_WriteHelpLine("", kind);
        SE_WriteHelpLine("", "N is a strip number.");
        SE_WriteHelpLine("ScopeStrip S N B", "Add or remove a strip from current scope.");
        SE_WriteHelpLine("", kind);
        SE_WriteHelpLine("", "N is a strip number.");
        SE_WriteHelpLine("", "B is false to remove, true to add to current scope.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // The flag has already been settled by "all" or "none", so a third word has nothing to decide.
    // The warning is given for each kind walked, not once per command.
    void ScopeKind(DM_SharedConsole& inConsole, int32_t inKind, int32_t inFlag) const
    {
        if (HasWord(3))
            gSE_ScriptEngine.ScriptWarning("Third parameter ignored: %s.\n", Word(3));
        // Indices start at 0 here, whereas strip numbers in scripts start at 1: a kind with 8
        // strips is sent as 0 to 7. A kind without strips sends nothing.
        for (int32_t index = 0; index < SE_GetNumberStrips(inKind); ++index)
            SendStrip(
                inConsole,
                DM_StripType::Make(static_cast<uint32_t>(inKind), static_cast<uint32_t>(index)),
                inFlag);
    }
    // One strip per record: the record's range from the strip to itself.
    static void SendStrip(DM_SharedConsole& inConsole, DM_StripType inStrip, int32_t inFlag)
    {
        SE_SendSnapshotRecord(inConsole, eSE_SnapshotRecord_SetStripScope, inStrip.mValue,
                              inStrip.mValue, inFlag);
    }
};
SE_CommandRegistration SE_ScopeStrip::sRegistration(
    "ScopeStrip", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_ScopeStrip, 1, 3, cSE_String, cSE_String, cSE_Number>,
    &SE_ScopeStrip::Help, nullptr);

// Reads the console's edited strip scope directly; unlike the changes, a query needs no command
// record.
class SE_GetStripScope : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        // A kind of 0 means the name was not recognised. The command then ends with the result
        // variable left as it was.
        const int32_t kind = SE_ParseStripName(Text(1).c_str());
        if (!console || kind == 0)
            return true;
        const int32_t number = Integer(2);
        const int32_t count = SE_GetNumberStrips(kind);
        // Strip numbers count from 1, so for a kind with 8 strips both 0 and 9 are refused, and
        // the warning shows the range 1-8.
        if (number <= 0 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning("Strip number out of range: %d [1-%d].\n", number,
                                           count);
            return true;
        }
        Result(3).SetBool(
            console->mEditedStripScope.GetValue().IsStripInScope(SE_MakeStripType(kind, number)));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetStripScope S N V",
                         "Get in V a boolean saying if the Nth strip of type S is scoped.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetStripScope::sRegistration(
    "GetStripScope", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_GetStripScope, 3, 3, cSE_String, cSE_Number, cSE_Variable>,
    &SE_GetStripScope::Help, nullptr);

// The counterpart of ScopeType for one scope, using the same name table, so it accepts the same
// names and numbers, but not "all".
class SE_GetTypeScope : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // The word as written: a bare name is the scope's name, not a variable.
        Cmn_String name(Word(1));
        name.ToLower();
        const int32_t bit = SE_FindDataTypeScope(name);
        // The lookup has already warned about an unknown name. The test keeps the invalid value
        // from being used as a bit, and leaves the result variable unchanged.
        if (bit != cInvalidScope)
            Result(2).SetBool(
                console->mEditedDataTypeScope.GetValue().Get(static_cast<uint32_t>(bit)));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetTypeScope S V",
                         "Get in V a boolean saying if control type S is scoped.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetTypeScope::sRegistration(
    "GetTypeScope", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_GetTypeScope, 2, 2, cSE_String, cSE_Variable>, &SE_GetTypeScope::Help,
    nullptr);
} // namespace
