/*
 * Looks up and checks the words that name strips, giving back plain codes and inclusive
 * first-to-last ranges that a caller can loop over. Kind words go through one table, and the range
 * parser falls back on that lookup once its group words have failed to match. Strip numbers are
 * checked against the count the console reports at that moment, so a number's validity depends on
 * the current configuration. The functions keep no state between calls.
 */
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/Core/SE_Value.h"

#include <iterator>

namespace
{
struct KindWord
{
    const char* mWord;
    int32_t mKind;
};

// The digits stand here as words too, so a kind given as a number is found by its text. No word
// occurs twice, so the order of the entries does not matter.
const KindWord kKindWords[] = {
    {"0", 0},       {"None", 0},  {"1", 1},   {"ch", 1},    {"channel", 1},  {"mic", 1},
    {"micline", 1}, {"input", 1}, {"2", 2},   {"fx", 2},    {"fxreturn", 2}, {"fx return", 2},
    {"3", 3},       {"aux", 3},   {"4", 4},   {"group", 4}, {"grp", 4},      {"5", 5},
    {"matrix", 5},  {"mtx", 5},   {"6", 6},   {"zk", 6},    {"7", 7},        {"main", 7},
    {"mains", 7},   {"lcr", 7},   {"lrm", 7}, {"8", 8},     {"vca", 8},
};

// Indexed by kind code minus 1, so the entries must stay in code order: code 3 reads index 2,
// "Aux".
const char* const kKindNames[] = {"Channel", "FX Return", "Aux",  "Group",
                                  "Matrix",  "ZK",        "Main", "VCA"};
} // namespace

int32_t SE_ParseStripName(const char* inWord)
{
    const Cmn_String word(inWord ? inWord : "");
    for (const KindWord& entry : kKindWords)
        if (word.Equal(entry.mWord, false))
            return entry.mKind;
    // "0" and "None" never get here: they match in the table and give 0 without a warning.
    gSE_ScriptEngine.ScriptWarning("Invalid strip name: '%s'\n", word.c_str());
    return eStripType_None;
}

bool SE_ParseStripKindRange(const SE_Value& inValue, int32_t& outFirst, int32_t& outLast)
{
    const Cmn_String word = inValue.AsString();
    // The number 0 has to be caught before the word lookup, where "0" means None rather than all
    // kinds.
    if ((inValue.IsNumber() && inValue.GetNumber() == 0) || word.Equal("all", false))
    {
        outFirst = eStripType_Input_MicLine;
        outLast = eStripType_VCA;
        return true;
    }
    if (word.Equal("inputs", false))
    {
        outFirst = eStripType_Input_MicLine;
        outLast = eStripType_Input_FXReturn;
        return true;
    }
    if (word.Equal("outputs", false))
    {
        outFirst = eStripType_Output_Aux;
        outLast = eStripType_Output_LCR;
        return true;
    }
    outFirst = outLast = SE_ParseStripName(word);
    return outFirst != eStripType_None;
}

bool SE_ParseStripNumberRange(int32_t inKind, const SE_Value& inValue, int32_t& outFirst,
                              int32_t& outLast)
{
    const int32_t number = inValue.AsInteger();
    const int32_t count = SE_GetNumberStrips(inKind);
    if (number < 0 || number > count)
    {
        gSE_ScriptEngine.ScriptWarning("Strip number out of range: %d [0-%d]\n", number, count);
        return false;
    }
    // For 0 in a kind of 24 strips the range is 1 to 24. In a kind without strips it is 1 to 0,
    // which is empty but still a success.
    outFirst = number == 0 ? 1 : number;
    outLast = number == 0 ? count : number;
    return true;
}

int32_t SE_ParseSide(const char* inWord)
{
    const Cmn_String word(inWord ? inWord : "");
    for (const char* left : {"l", "left", "1", "m", "mono"})
        if (word.Equal(left, false))
            return 1;
    for (const char* right : {"r", "right", "2"})
        if (word.Equal(right, false))
            return 2;
    gSE_ScriptEngine.ScriptWarning("Invalid side: '%s'\n", word.c_str());
    return 0;
}

const char* SE_GetStripKindName(int32_t inKind)
{
    if (inKind < eStripType_Input_MicLine || inKind > eStripType_VCA)
        return "Invalid Name";
    return kKindNames[inKind - 1];
}

Cmn_String SE_VariableName(const char* inWord)
{
    Cmn_String name(inWord ? inWord : "");
    name.ToLower();
    return name;
}

DM_SharedConsole* SE_GetConsole()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!console)
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
    return console;
}

int32_t SE_GetNumberStrips(int32_t inKind)
{
    DM_SharedConsole* console = SE_GetConsole();
    if (!console || inKind <= eStripType_None || inKind > eStripType_VCA)
        return 0;
    return console->GetNumberStrips(static_cast<EStripType>(inKind));
}
