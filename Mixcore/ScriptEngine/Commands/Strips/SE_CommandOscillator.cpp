// The console's test oscillator: switched on and off, its signal chosen, and injected into output
// strips. The commands set the console's properties; the mix engine follows them as it follows
// any change.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"

#include <cmath>
#include <string>

namespace
{
// The first word that the blank-free text begins with names the type, so "100Hz" is tried before
// "10kHz" could take it.
struct OscillatorTypeWord
{
    // The word is compared with the start of the text, so whatever follows it plays no part; mType
    // is the number requested on mTestSignalType.
    const char* mWord;
    int32_t mType;
};
// Two words may share a number: "Sine" and "VariableSine" both give 3. The words hold no blanks
// because the text they are compared with has had its blanks removed.
constexpr OscillatorTypeWord cOscillatorTypeWords[] = {
    {"100Hz", 0},        {"1kHz", 1}, {"10kHz", 2}, {"Sine", 3},
    {"VariableSine", 3}, {"Pink", 4}, {"White", 5}};

// Gives the number of the first entry that the text begins with, or -1 when none fits; -1 can
// stand for "none" because the table's numbers start at 0. Text after the word is ignored, so
// "PinkNoise" gives 4 just as "Pink" does.
int32_t FindOscillatorType(const Cmn_String& inText)
{
    for (const OscillatorTypeWord& word : cOscillatorTypeWords)
        if (inText.BeginsWith(word.mWord, false))
            return word.mType;
    return -1;
}

// Drops the space characters wherever they stand, so "10 kHz" is matched as "10kHz" and "Variable
// Sine" as "VariableSine". Tabs and other white space are kept.
Cmn_String WithoutBlanks(const Cmn_String& inText)
{
    std::string kept;
    for (const char* c = inText.c_str(); *c; ++c)
        if (*c != ' ')
            kept += *c;
    return Cmn_String(kept.c_str());
}

// A level in tenths of a dB, truncated toward zero; a number far beyond the control's range is
// held at the integer's limits before the cast, and the control clamps it to its range.
int32_t LevelInTenths(double inDecibels)
{
    // For example, -12.34 dB becomes -123.4 and is cut to -123.
    const double tenths = std::trunc(inDecibels * 10.0);
    // A NaN fails both comparisons below and would reach the cast, which is undefined for it, so
    // it is turned into 0 here.
    if (std::isnan(tenths))
        return 0;
    // Both limits are exactly representable as a double, and infinities end here too, so the final
    // cast sees only values that fit.
    if (tenths <= INT32_MIN)
        return INT32_MIN;
    if (tenths >= INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(tenths);
}

// The number of words picks the form: one word switches the oscillator, two or three choose its
// signal. Execute returns true on each path, even after a warning.
class SE_CommandOscillator : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // Without a second word the first is a condition, not a type name, so it is evaluated as a
        // boolean and the signal settings stay as they are.
        if (!HasWord(2))
        {
            DM_TalkbackOscSwitch(*console, eDM_TalkbackOscSwitch_OscillatorsToMasters)
                .RequestSetValue(gSE_ScriptEngine.EvalBool(Word(1)));
            return true;
        }
        const Cmn_String text = WithoutBlanks(Text(1));
        const int32_t type = FindOscillatorType(text);
        // The type is tested before the first request, so an unknown word changes neither type nor
        // level nor frequency. The warning shows the text without its blanks.
        if (type < 0)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid oscillator type '%s'.\n", text.c_str());
            return true;
        }
        console->mTestSignalType.RequestSetValue(type);
        console->mTestSignalLevel.RequestSetValue(
            LevelInTenths(gSE_ScriptEngine.EvalDouble(Word(2))));
        // Without a third word the frequency keeps its current value. When given, it is requested
        // whatever the type is.
        if (HasWord(3))
            console->mVariableTestTone.RequestSetValue(gSE_ScriptEngine.EvalInteger(Word(3)));
        return true;
    }
    static void Help()
    {
        SE_StripHelp("Oscillator B", "Turn on the oscillator if B is true, turn it off otherwise.");
        SE_StripHelp("Oscillator S N1 [N2]",
                     "Switch oscillator to type S, with the level N1 and the frequency N2.");
    }
    static SE_CommandRegistration sRegistration;
};
// The first word is declared as a string because it may be a type name; the one-word form
// evaluates that same word as a boolean.
SE_CommandRegistration SE_CommandOscillator::sRegistration(
    "Oscillator", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandOscillator, 1, 3, cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandOscillator::Help, nullptr);

// Walks the kinds from firstKind to lastKind and, within each, the strip numbers, and sends one
// request to each output strip found.
class SE_CommandOscillatorInject : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // Both ranges start out empty, with the last below the first, so a loop over an unfilled
        // range would do nothing.
        int32_t firstKind = 0;
        int32_t lastKind = -1;
        if (!SE_ParseStripKindRange(Value(1), firstKind, lastKind))
            return true;
        // Warns only when both ends lie on the same side of the output kinds. A range that reaches
        // across them, inputs included, passes, and the loop below leaves out the kinds that are
        // not outputs. This relies on the output kinds being numbered without a gap from Aux to
        // LCR.
        if ((firstKind < eStripType_Output_Aux && lastKind < eStripType_Output_Aux) ||
            (firstKind > eStripType_Output_LCR && lastKind > eStripType_Output_LCR))
        {
            gSE_ScriptEngine.ScriptWarning("The oscillator can only be routed to output strips.\n");
            return true;
        }
        const SE_Value number = Value(2);
        for (int32_t kind = firstKind; kind <= lastKind; ++kind)
        {
            int32_t first = 0;
            int32_t last = -1;
            // The number is parsed anew for each kind, since the count of strips depends on the
            // kind. A kind that fails is skipped and the others still get their requests.
            if (kind < eStripType_Output_Aux || kind > eStripType_Output_LCR ||
                !SE_ParseStripNumberRange(kind, number, first, last))
                continue;
            for (int32_t n = first; n <= last; ++n)
            {
                const bool inject = !HasWord(3) || gSE_ScriptEngine.EvalBool(Word(3));
                // A strip type for which the console gives no audio master strip is passed over.
                if (DM_AudioMasterStrip* strip =
                        console->mStrips.GetAudioMasterStrip(SE_MakeStripType(kind, n)))
                    strip->mInjectOscillator.RequestSetValue(inject);
            }
        }
        return true;
    }
    static void Help()
    {
        SE_StripHelp("OscillatorInject S N [B]",
                     "Inject oscillator in output strip S number N if B is true or absent.");
        SE_StripHelp("", "S can be any output strip type \"Aux\", \"Group\", \"ZK\", \"Matrix\" or "
                         "\"Main\", or \"All\" or \"Outputs\".");
        SE_StripHelp("", "N1 can be 0 to designate all strips of the given type(s).");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandOscillatorInject::sRegistration(
    "OscillatorInject", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandOscillatorInject, 2, 3, cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandOscillatorInject::Help, nullptr);
} // namespace
