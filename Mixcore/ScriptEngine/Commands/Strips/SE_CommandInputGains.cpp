// The gains of the console's physical inputs by input category, and the phantom power and pads of
// the stage inputs. A setting command whose number is written as a variable name walks the inputs
// with that variable set to each input number in turn, so that its value may follow the input;
// the variable gets its old value back at the end.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace
{
// Script commands here set and read input gains, phantom power and pads on the shared console, and
// do nothing when SE_GetConsole gives none. The gain commands turn a category word and a number
// into an SE_InputRange, whose numbers plus mBase are the global inputs asked of the console. The
// switch commands use no categories and index the console's switch arrays by stage number. Both
// kinds of setter build a LoopVariable before the walk, set it ahead of each evaluation of the
// value word and leave the restoring to its destructor. A refused number or category ends in a
// script warning, yet Execute still returns true.
constexpr const char* cMicPreCategory = "Mic Pre Control";
constexpr int32_t cStageInputCount = 96;
// Global inputs that the gain commands never touch.
constexpr int32_t cSkippedInputs[] = {99, 100};

// The inputs of a category: numbers 1 to mCount within it are the global inputs mBase + 1 on.
struct SE_InputRange
{
    // Both ends are included and count within the category, not globally; one selected input has
    // mFirst equal to mLast.
    int32_t mFirst = 0;
    int32_t mLast = 0;
    int32_t mBase = 0;
};

// The words are stored as FindCategory normalizes them, in lower case without blanks or hyphens;
// an entry spelled any other way would never match.
struct InputCategory
{
    const char* mWords[2];
    int32_t mCount;
    int32_t mBase;
};
// Categories overlap on purpose of lookup: "foh" number 10 is global 96 + 10 = 106, which is also
// "fohanalog" number 1 (105 + 1). The last trackmill input, 129 + 32 = 161, is the end of "all",
// so a new range past it needs that count raised too.
constexpr InputCategory cInputCategories[] = {
    {{"stage", nullptr}, 96, 0},       {{"stage1", nullptr}, 48, 0},
    {{"stage2", nullptr}, 48, 48},     {{"foh", nullptr}, 33, 96},
    {{"foh2track", "2track"}, 4, 100}, {{"fohtalk", "talk"}, 1, 96},
    {{"fohcom", "com"}, 1, 97},        {{"fohanalog", "analog"}, 16, 105},
    {{"fohaes", "aes"}, 8, 121},       {{"fohtrackmill", "trackmill"}, 32, 129},
    {{"all", nullptr}, 161, 0},
};

// Reduces the word to a key before comparing, so "FOH 2-Track", "foh2track" and "Foh 2 track" all
// become "foh2track". Gives null for an unknown word and leaves the warning to the caller; the
// result points into the constant table and stays valid.
const InputCategory* FindCategory(const Cmn_String& inWord)
{
    Cmn_String key;
    for (const char* c = inWord.c_str(); *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '-')
            key.Append(c, 1);
    key.ToLower();
    for (const InputCategory& category : cInputCategories)
    {
        // Entries with a single spelling hold null as their second word, which must be skipped
        // before the comparison.
        for (const char* word : category.mWords)
            if (word && key == word)
                return &category;
        // Any word for the two-track inputs will do.
        if (category.mBase == 100 && key.BeginsWith("2t", true))
            return &category;
    }
    return nullptr;
}

// The inputs a category word and a number (0, an empty text or "all": every input of the
// category) select; none after the warning.
std::optional<SE_InputRange> SE_ParseInputCategory(const Cmn_String& inCategory,
                                                   const SE_Value& inNumber)
{
    const InputCategory* category = FindCategory(inCategory);
    if (!category)
    {
        gSE_ScriptEngine.ScriptWarning("Input name invalid %s\n", inCategory.c_str());
        return std::nullopt;
    }
    // Zero stands for the whole category from here on; an empty text and "all" simply leave it at
    // that.
    double number = 0;
    if (inNumber.IsNumber())
        number = inNumber.GetNumber();
    else
    {
        Cmn_String text = inNumber.GetText();
        text.ToLower();
        if (!text.IsEmpty() && text != "all")
            number = inNumber.AsDouble();
    }
    // Starts as the whole category and is narrowed below if a number was given. "Stage 2" with 0
    // gives 1 to 48 on base 48, which is global 49 to 96.
    SE_InputRange range{1, category->mCount, category->mBase};
    if (number != 0)
    {
        // The check is made on the number before its fraction is cut off, so 0.5 is refused rather
        // than becoming 0, and 48.5 is refused for a category of 48.
        if (number < 1 || number > category->mCount)
        {
            gSE_ScriptEngine.ScriptWarning("Input number out of range for %s: %g [%g-%g]\n",
                                           inCategory.c_str(), number, 1.0,
                                           static_cast<double>(category->mCount));
            return std::nullopt;
        }
        // A fraction within the range is dropped: 2.7 selects input 2.
        range.mFirst = range.mLast = static_cast<int32_t>(number);
    }
    return range;
}

// Takes a global number, so callers must add the base first: "foh" numbers 3 and 4 are the skipped
// 99 and 100.
bool IsSkipped(int32_t inGlobal)
{
    for (int32_t skipped : cSkippedInputs)
        if (inGlobal == skipped)
            return true;
    return false;
}

// The script variable a number argument names when its text begins as a name does; its value
// comes back when the walk ends.
class LoopVariable
{
public:
    // Only remembers the variable and its value; nothing changes until Set. A null word, or one
    // beginning with a digit or a sign, leaves mValue null, and the object then does nothing.
    explicit LoopVariable(const char* inWord)
    {
        // The cast matters because std::isalpha is undefined for negative char values, which bytes
        // above 127 can be.
        const unsigned char first = static_cast<unsigned char>(inWord ? inWord[0] : 0);
        if (!std::isalpha(first) && first != '_')
            return;
        mValue = &gSE_ScriptEngine.GetVariable(SE_VariableName(inWord));
        mKept = *mValue;
    }
    // A copy would restore the variable at the end of its own life, possibly in the middle of the
    // walk.
    LoopVariable(const LoopVariable&) = delete;
    LoopVariable& operator=(const LoopVariable&) = delete;
    // Runs on early returns as well, so a warning after construction leaves the variable as it
    // was.
    ~LoopVariable()
    {
        if (mValue)
            *mValue = mKept;
    }
    void Set(int32_t inNumber)
    {
        if (mValue)
            mValue->SetNumber(inNumber);
    }

private:
    // Not owned. It is used across evaluations of the value word, so the engine's variable has to
    // stay at the same address until the walk ends.
    SE_Value* mValue = nullptr;
    SE_Value mKept;
};

// Evaluates the value word once for each input it reaches, so one command can give every input of
// a category a different gain. The variable receives the number within the category: for "Stage 2"
// it is 1 when global input 49 is set.
class SE_CommandSetInputGain : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        LoopVariable loop(Word(2));
        const Cmn_String category = Text(1);
        // The range is settled before the first Set, so changing the variable during the walk
        // cannot alter which inputs are visited.
        const std::optional<SE_InputRange> range = SE_ParseInputCategory(category, Value(2));
        if (!range)
            return true;
        for (int32_t n = range->mFirst; n <= range->mLast; ++n)
        {
            const int32_t global = range->mBase + n;
            if (IsSkipped(global))
                continue;
            DM_Control* gain = console->GetNthInputGainControl(global);
            // An input without a gain control is passed over silently, and the walk goes on with
            // the next.
            if (!gain)
                continue;
            // Must come before the evaluation below, or the value would follow the previous
            // input's number.
            loop.Set(n);
            // The control holds tenths, and finer digits are cut toward zero: 12.34 becomes 123
            // and -3.27 becomes -32.
            const double tenths = std::trunc(gSE_ScriptEngine.EvalDouble(Word(3)) * 10);
            gain->RequestSetValue(static_cast<int32_t>(tenths));
        }
        return true;
    }
    static void Help()
    {
        SE_StripHelp("SetInputGain S N1 N2", "Set input gain for input of type S, number N1.");
        SE_StripHelp("", "S is \"Stage\", \"Stage 1\", \"Stage 2\", \"FOH\", \"FOH Analog\", "
                         "\"FOH AES\", \"FOH 2-Track\", \"FOH Talk\", \"FOH Com\", \"Trackmill\" "
                         "or \"All\".");
        SE_StripHelp("", "N1 is an input number in that category, or 0 for each of the category.");
        SE_StripHelp("", "N2 is the value assigned.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetInputGain::sRegistration(
    "SetInputGain", cMicPreCategory,
    &SE_CreateStripCommand<SE_CommandSetInputGain, 3, 3, cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandSetInputGain::Help, nullptr);

// Reads one gain back through the same category parsing as the setter. The result variable is
// written only when a control was found; after a warning, or for a skipped input, it is not
// touched.
class SE_CommandGetInputGain : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const Cmn_String category = Text(1);
        const std::optional<SE_InputRange> range = SE_ParseInputCategory(category, Value(2));
        if (!range)
            return true;
        // Tells a whole category from a single input. A category of one input passes even with
        // number 0, since its range is 1 to 1: "FOH Talk" 0 reads global input 97.
        if (range->mFirst != range->mLast)
        {
            gSE_ScriptEngine.ScriptWarning("Number must be non-null.\n");
            return true;
        }
        const int32_t global = range->mBase + range->mFirst;
        DM_Control* gain = IsSkipped(global) ? nullptr : console->GetNthInputGainControl(global);
        // Undoes the setter's scaling; the divisor is floating point so that 125 gives 12.5 and
        // not 12.
        if (gain)
            Result(3).SetNumber(gain->GetValue() / 10.0);
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetInputGain S N V", "Get input gain for input of type S, number N in "
                                           "variable V.");
        SE_StripHelp("", "S is \"Stage\", \"Stage 1\", \"Stage 2\", \"FOH\", \"FOH Analog\", "
                         "\"FOH AES\", \"FOH 2-Track\", \"FOH Talk\", \"FOH Com\" or "
                         "\"Trackmill\".");
        SE_StripHelp("", "N is an input number in that category.");
    }
    static SE_CommandRegistration sRegistration;
};
// The third argument is declared a variable because Execute writes it through Result(3).
SE_CommandRegistration SE_CommandGetInputGain::sRegistration(
    "GetInputGain", cMicPreCategory,
    &SE_CreateStripCommand<SE_CommandGetInputGain, 3, 3, cSE_String, cSE_Number, cSE_Variable>,
    &SE_CommandGetInputGain::Help, nullptr);

// The stage inputs' switches are set straight, without their request behaviours: as the stage
// racks' own state is.
template <auto tSwitches> class SE_StageSwitchSetter : public SE_StripWordsCommand
{
public:
    // Keeps the pointer, not the text, so inRange must outlive the command, as a string literal
    // does. It is a format taking two integers: the refused number and the highest one.
    SE_StageSwitchSetter(const SE_Parameters& inWords, const char* inRange)
        : SE_StripWordsCommand(inWords), mRangeWarning(inRange)
    {
    }
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        LoopVariable loop(Word(1));
        const int32_t number = Integer(1);
        // As unsigned, a negative number becomes huge (-1 is 4294967295), so one comparison
        // refuses both ends while 0 passes as "all".
        if (static_cast<uint32_t>(number) > cStageInputCount)
        {
            gSE_ScriptEngine.ScriptWarning(mRangeWarning, number, cStageInputCount);
            return true;
        }
        const int32_t first = number == 0 ? 1 : number;
        const int32_t last = number == 0 ? cStageInputCount : number;
        for (int32_t n = first; n <= last; ++n)
        {
            // The flag is evaluated anew after each Set, so it may depend on the input number.
            // Numbers run from 1 to 96 over both stage ranges, while the array starts at 0.
            loop.Set(n);
            (console->*tSwitches)[n - 1].SetValue(Flag(2));
        }
        return true;
    }

private:
    const char* mRangeWarning;
};

// The template argument is a pointer to the console's member array, which is all that separates
// this setter from the pad setter apart from names and texts.
class SE_CommandSetStage48V : public SE_StageSwitchSetter<&DM_SharedConsole::mPhantomPowers>
{
public:
    explicit SE_CommandSetStage48V(const SE_Parameters& inWords)
        : SE_StageSwitchSetter(inWords, "Invalid number: %d [0-%d]\n")
    {
    }
    static void Help()
    {
        SE_StripHelp("SetStage48V N B", "Turn Mic Pre phantom power for Stage input N on if B is "
                                        "true, off otherwise.");
        SE_StripHelp("", "N is within 1-48 for Stage 1, within 49-96 for Stage 2. Use 0 for all.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetStage48V::sRegistration(
    "SetStage48V", cMicPreCategory,
    &SE_CreateStripCommand<SE_CommandSetStage48V, 2, 2, cSE_Number, cSE_Number>,
    &SE_CommandSetStage48V::Help, nullptr);

class SE_CommandSetStagePad : public SE_StageSwitchSetter<&DM_SharedConsole::mPads>
{
public:
    explicit SE_CommandSetStagePad(const SE_Parameters& inWords)
        : SE_StageSwitchSetter(inWords, "Invalid number: %d [1-%d]\n")
    {
    }
    static void Help()
    {
        SE_StripHelp("SetStagePad N B", "Turn Mic Pre 20 dB Pad for Stage input N on if B is "
                                        "true, off otherwise.");
        SE_StripHelp("", "N is within 1-48 for Stage 1, within 49-96 for Stage 2. Use 0 for all.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetStagePad::sRegistration(
    "SetStagePad", cMicPreCategory,
    &SE_CreateStripCommand<SE_CommandSetStagePad, 2, 2, cSE_Number, cSE_Number>,
    &SE_CommandSetStagePad::Help, nullptr);

// Unlike the setter it refuses 0, since one variable cannot hold the state of 96 inputs. The check
// also guards the array index, and a refused number leaves the variable unwritten.
template <auto tSwitches> class SE_StageSwitchGetter : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t number = Integer(1);
        if (number < 1 || number > cStageInputCount)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid number: %d [1-%d]\n", number, cStageInputCount);
            return true;
        }
        Result(2).SetBool((console->*tSwitches)[number - 1].GetValue());
        return true;
    }
};

class SE_CommandGetStage48V : public SE_StageSwitchGetter<&DM_SharedConsole::mPhantomPowers>
{
public:
    using SE_StageSwitchGetter::SE_StageSwitchGetter;
    static void Help()
    {
        SE_StripHelp("GetStage48V N V", "Get Mic Pre phantom power state for Stage input N in "
                                        "variable V.");
        SE_StripHelp("", "N is within 1-48 for Stage 1, within 49-96 for Stage 2.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetStage48V::sRegistration(
    "GetStage48V", cMicPreCategory,
    &SE_CreateStripCommand<SE_CommandGetStage48V, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandGetStage48V::Help, nullptr);

// Reads the same array that SetStagePad writes, with the same numbering from 1 to 96.
class SE_CommandGetStagePad : public SE_StageSwitchGetter<&DM_SharedConsole::mPads>
{
public:
    using SE_StageSwitchGetter::SE_StageSwitchGetter;
    static void Help()
    {
        SE_StripHelp("GetStagePad N V", "Get Mic Pre 20 dB Pad state for Stage input N in "
                                        "variable V.");
        SE_StripHelp("", "N is within 1-48 for Stage 1, within 49-96 for Stage 2.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetStagePad::sRegistration(
    "GetStagePad", cMicPreCategory,
    &SE_CreateStripCommand<SE_CommandGetStagePad, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandGetStagePad::Help, nullptr);
} // namespace
