// Persistent storage for scripts: values of their own in a private key of the preferences (which
// outlive restarts and power cycles, so that a script that restarts the console finds its results
// again), the console's own preferences as numbers and texts, and the switch that keeps one kind
// of alert quiet while a script runs.
#include "Mixcore/ScriptEngine/Commands/System/SE_SystemCommand.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// Values reach the preferences by two routes. RegistryWrite and RegistryRead go through
// ScriptValues(), a key below Cmn_Preferences::Registry, and store a text that carries its own
// kind marker; the preference commands use Cmn_Preferences::Registry directly and store a plain
// integer or text. The writing commands with a name take the words after it as an expression, run
// it on the engine's stack and store the top value, while the reading ones put what they find into
// a script variable. A read or write that fails there only warns: Execute still returns true and
// the script goes on.
constexpr const char* cUnderreportingPreference = "DizezErevi Underreporting Disabled for Script";
// What follows a stored value's last carriage return: its kind.
constexpr char cNumberMarker[] = "\r0";
// The digit is what ParseStoredText() tests: 0 for a number, anything else for a text. Entries
// outlive the program, so changing either marker would make values stored earlier come back as the
// wrong kind.
constexpr char cTextMarker[] = "\r1";

// The key of the scripts' own values, made the first time a line that uses it is loaded and kept
// for the rest of the program's life.
Cmn_Registry& ScriptValues()
{
    static Cmn_Registry key;
    static bool created = false;
    // The flag is set before the call, so Create() runs once in the life of the program, whatever
    // comes of it.
    if (!created)
    {
        created = true;
        key.Create(Cmn_Preferences::Registry, "Kestro Scripts");
    }
    return key;
}

// The stored text of a value: a number as the decimal text of its 64-bit pattern, so that it
// comes back bit for bit.
Cmn_String StoredText(const SE_Value& inValue)
{
    // The marker goes at the end, so the text needs no escaping: "Hello" is stored as "Hello", a
    // carriage return and 1.
    if (!inValue.IsNumber())
        return inValue.GetText() + cTextMarker;
    int64_t pattern = 0;
    const double number = inValue.GetNumber();
    // Copying the bytes keeps the exact bits, which a decimal print of the number could round. 1.5
    // has the pattern 0x3FF8000000000000 and is stored as 4609434218613702656, followed by the
    // number marker. A negative number has the top bit set, so its pattern prints with a minus
    // sign: -2.0 becomes -4611686018427387904.
    std::memcpy(&pattern, &number, sizeof pattern);
    Cmn_String text;
    return text.Printf("%lld%s", static_cast<long long>(pattern), cNumberMarker);
}

// The value of a stored text; false when it has no kind marker.
bool ParseStoredText(const Cmn_String& inText, SE_Value& outValue)
{
    const std::string text = inText.c_str();
    // The search runs from the end because a text may hold carriage returns of its own. With
    // "a\rb\r1" the last one is found, and the body is "a\rb".
    const size_t marker = text.rfind('\r');
    // Without a marker outValue is left untouched; RegistryRead then clears it through WarnRead().
    if (marker == std::string::npos)
        return false;
    const std::string body = text.substr(0, marker);
    // The marker itself is skipped and the digits behind it are read. atoi gives 0 for an empty or
    // non-numeric tail as well, so such an entry is taken as a number.
    if (std::atoi(text.c_str() + marker + 1) != 0)
    {
        outValue.SetText(body.c_str());
        return true;
    }
    // Mirror of StoredText(): the signed decimal is read back into 64 bits, and those bits become
    // the double again. The signed type must match on both sides, or negative numbers would not
    // survive the trip.
    const int64_t pattern = std::strtoll(body.c_str(), nullptr, 10);
    double number = 0;
    std::memcpy(&number, &pattern, sizeof number);
    outValue.SetNumber(number);
    return true;
}

// A command of a name and the expression of all further words, whose top value it writes.
class SE_NameAndExpressionCommand : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;

protected:
    // The expression's words pushed; an empty stack warns and gives the empty value.
    SE_Value PopExpression() const
    {
        // Word 0 is the command and word 1 the name, so the expression starts at word 2. The value
        // is popped as SE_Value, which keeps its kind, because StoredText() has to know whether it
        // is a number or a text.
        gSE_ScriptEngine.PushWords(mWords, 2);
        SE_Value value;
        gSE_ScriptEngine.PopValue(value);
        return value;
    }
    static void WarnWrite(const Cmn_String& inName)
    {
        gSE_ScriptEngine.ScriptWarning("Could not write preference '%s'.\n", inName.c_str());
    }
};

// Any line whose first argument is a word: the further words are the expression, and may be none.
template <class TCommand> SE_Command* SE_CreateNameAndExpression(const SE_Parameters& inWords)
{
    // The count is tested first, which keeps the access to word 1 in range. Two words are enough,
    // so a line with a name and no expression still makes a command; the words of the expression
    // are not checked here.
    if (inWords.Size() < 2 || SE_GetWordType(inWords[1]) == eSE_WordType_Invalid)
        return nullptr;
    return new TCommand(inWords);
}

// Clearing the variable keeps a script from carrying on with whatever it held before the failed
// read.
void WarnRead(const Cmn_String& inName, SE_Value& outValue)
{
    gSE_ScriptEngine.ScriptWarning("Could not read preference '%s'.\n", inName.c_str());
    outValue.Clear();
}

class SE_CommandRegistryWrite : public SE_NameAndExpressionCommand
{
public:
    using SE_NameAndExpressionCommand::SE_NameAndExpressionCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        const SE_Value value = PopExpression();
        // The kind marker is added here and taken off in RegistryRead, so an entry written by this
        // command has to be read by that one to come back as its value.
        if (!ScriptValues().Write(name.c_str(), StoredText(value)))
            WarnWrite(name);
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        // Called for its side effect alone: the key is made when the line is loaded, before
        // Execute() first needs it.
        ScriptValues();
        return SE_CreateNameAndExpression<SE_CommandRegistryWrite>(inWords);
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "RegistryWrite S E",
            "Write in the registry entry named S the value of the evaluated expression E.");
        SE_WriteHelpLine("", "Values persist until the user performs a Clear Console or a system "
                             "restore.");
    }
    static SE_CommandRegistration sRegistration;
};
// The class's own Create is registered in place of the shared template, because only Create makes
// the key at load.
SE_CommandRegistration SE_CommandRegistryWrite::sRegistration(
    "RegistryWrite", &SE_CommandRegistryWrite::Create, &SE_CommandRegistryWrite::Help,
    "RegistryWrite \"message\" \"Hello world!\" // Save a string or numeric value under the name "
    "\"message\".<br>RegistryRead \"message\" message // Retrieve the value.");

class SE_CommandRegistryRead : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        // A reference, so ParseStoredText() and WarnRead() both write straight into the script's
        // variable.
        SE_Value& result = Result(2);
        Cmn_String text;
        // An entry that cannot be read and one that has no kind marker end alike, with the warning
        // and a cleared variable. The text is parsed only after a successful read.
        if (!ScriptValues().Read(name.c_str(), text) || !ParseStoredText(text, result))
            WarnRead(name, result);
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        ScriptValues();
        return SE_CreateWordsCommand<SE_CommandRegistryRead, 2, 2, cSE_String, cSE_Variable>(
            inWords);
    }
    static void Help()
    {
        SE_WriteHelpLine("RegistryRead S V", "Read the registry entry named S in variable V.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandRegistryRead::sRegistration(
    "RegistryRead", &SE_CommandRegistryRead::Create, &SE_CommandRegistryRead::Help,
    "RegistryWrite \"numeric value\" 1 2 / // Save the result of the expression (the number 1.5) "
    "under the name \"numeric value\".<br>RegistryRead \"numeric value\" numericValue // Read in "
    "the variable 'numericValue' the value that was save under the name \"numeric value\".<br>"
    "Trace \"The numeric value was: \" numericValue \\n // Trace the numeric value.<br>"
    "RegistryWrite \"string value\" \"Hello \" \"World!\" +s // Save the result of the expression "
    "(\"Hello World!\") under the name \"string value\".<br>RegistryRead \"string value\" "
    "stringValue // Read in the variable 'stringValue' the value that was save under the name "
    "\"string value\".<br>Trace \"The string value was: \" stringValue \\n // Trace the string "
    "value.");

class SE_CommandSetPreference : public SE_NameAndExpressionCommand
{
public:
    using SE_NameAndExpressionCommand::SE_NameAndExpressionCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        // PopExpression() is not used because the preference is a plain integer without a kind
        // marker: the top value is popped as an integer and written as such. With the words
        // "Config Channel Count" and 32, 32 is pushed, popped and stored.
        gSE_ScriptEngine.PushWords(mWords, 2);
        int32_t value = 0;
        gSE_ScriptEngine.PopInteger(value);
        if (!Cmn_Preferences::Registry.Write(name.c_str(), value))
            WarnWrite(name);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetPreference S E",
                         "Set to integer value of E the Kestro preference integer named S.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetPreference::sRegistration(
    "SetPreference", cSE_ConfigurationCategory,
    &SE_CreateNameAndExpression<SE_CommandSetPreference>, &SE_CommandSetPreference::Help,
    "SetPreference \"Config Channel Count\" 32 // Set the number of channels on next restart to "
    "32.");

class SE_CommandGetPreference : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        SE_Value& result = Result(2);
        int32_t value = 0;
        // The overload for int32_t is chosen by the type of value. The variable gets a number only
        // if the read succeeds, so a missing preference shows as an empty value and not as 0.
        if (Cmn_Preferences::Registry.Read(name.c_str(), value))
            result.SetNumber(value);
        else
            WarnRead(name, result);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetPreference S V", "Get in V the Kestro preference integer named S.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetPreference::sRegistration(
    "GetPreference", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetPreference, 2, 2, cSE_String, cSE_Variable>,
    &SE_CommandGetPreference::Help,
    "GetPreference \"Config Channel Count\" channelCount // Get in the variable 'channelCount' the "
    "number of channels at the next restart.");

class SE_CommandSetPreferenceString : public SE_NameAndExpressionCommand
{
public:
    using SE_NameAndExpressionCommand::SE_NameAndExpressionCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        gSE_ScriptEngine.PushWords(mWords, 2);
        Cmn_String value;
        // Popped as text, so that the overload of Write() for texts is chosen. Nothing is appended
        // to it, unlike the entries of RegistryWrite.
        gSE_ScriptEngine.PopText(value);
        if (!Cmn_Preferences::Registry.Write(name.c_str(), value))
            WarnWrite(name);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetPreferenceString S E",
                         "Set to the string value of E the Kestro preference string named S.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetPreferenceString::sRegistration(
    "SetPreferenceString", cSE_ConfigurationCategory,
    &SE_CreateNameAndExpression<SE_CommandSetPreferenceString>,
    &SE_CommandSetPreferenceString::Help,
    "SetPreferenceString \"ConsoleName\" \"Tamsk\" // Set the console name to \"Tamsk\".");

class SE_CommandGetPreferenceString : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        SE_Value& result = Result(2);
        Cmn_String value;
        // Reads the bare text, with no marker to strip, as SetPreferenceString wrote it.
        if (Cmn_Preferences::Registry.Read(name.c_str(), value))
            result.SetText(value);
        else
            WarnRead(name, result);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetPreferenceString S V", "Get in V the preference string named S.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetPreferenceString::sRegistration(
    "GetPreferenceString", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetPreferenceString, 2, 2, cSE_String, cSE_Variable>,
    &SE_CommandGetPreferenceString::Help,
    "GetPreferenceString \"ConsoleName\" name // Get in the variable 'name' the name of the "
    "console "
    "(if any).");

// The engine deletes the preference whenever a run starts, stops or ends: it lasts one script.
class SE_CommandDisableDizezereviUnderreporting : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // With no argument the alert is disabled; a first argument decides by its flag, so 0 turns
        // the alert back on.
        const bool disable = !HasWord(1) || Flag(1);
        // The old state has to be read before the write below, or the variable would receive the
        // new one. A preference that is absent counts as not disabled: on a first call with 1 and
        // a variable, the variable becomes false and the preference 1.
        if (HasWord(2))
        {
            int32_t disabled = 0;
            const bool read = Cmn_Preferences::Registry.Read(cUnderreportingPreference, disabled);
            Result(2).SetBool(read && disabled != 0);
        }
        // Turning the alert back on stores 0 and does not delete the entry; the read above treats
        // both the same.
        Cmn_Preferences::Registry.Write(cUnderreportingPreference, static_cast<int32_t>(disable));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "DisableDizezereviUnderreporting [B V]",
            "Disable Dizezerevi underreporting alerts temporarily for this script if B is "
            "1 or unspecified.");
        SE_WriteHelpLine("", "The preference is automatically reset when the script ends. If V is "
                             "specified, V is set to the previous preference state.");
    }
    static SE_CommandRegistration sRegistration;
};
// 0 and 2 are the fewest and the most arguments, which is what lets the bare word stand as a line.
SE_CommandRegistration SE_CommandDisableDizezereviUnderreporting::sRegistration(
    "DisableDizezereviUnderreporting", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandDisableDizezereviUnderreporting, 0, 2, cSE_String,
                           cSE_Variable>,
    &SE_CommandDisableDizezereviUnderreporting::Help,
    "DisableDizezereviUnderreporting 1 wasDisabled // Disable reporting for a while...<br>... // "
    "do "
    "what ever you need...<br>DisableDizezereviUnderreporting wasDisabled // restore the previous "
    "state");
} // namespace
