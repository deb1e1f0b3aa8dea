/*
 * Walks the strips named by a kind word and a number word and calls a visitor for each. The
 * constructor evaluates both words once and the walks use the stored values, while the variables
 * that the words name, if kept, take the current kind and number. The destructor writes the stored
 * values back, so code that needs the current strip in those variables must run while the object
 * lives.
 */
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cctype>

namespace
{
// A token that begins with a letter or "_" names a variable.
bool NamesVariable(const char* inWord)
{
    return inWord && (std::isalpha(static_cast<unsigned char>(*inWord)) || *inWord == '_');
}
} // namespace

SE_StripWalk::SE_StripWalk(const char* inKindWord, const char* inNumberWord, bool inKeepVariables)
{
    SE_ScriptEngine& engine = gSE_ScriptEngine;
    engine.EvaluateWord(inKindWord, mKindValue);
    engine.Dereference(mKindValue);
    engine.EvaluateWord(inNumberWord, mNumberValue);
    engine.Dereference(mNumberValue);
    if (inKeepVariables && NamesVariable(inKindWord))
        mKindVariable = SE_VariableName(inKindWord);
    if (inKeepVariables && NamesVariable(inNumberWord))
        mNumberVariable = SE_VariableName(inNumberWord);
    mHasKinds = SE_ParseStripKindRange(mKindValue, mFirstKind, mLastKind);
}

SE_StripWalk::~SE_StripWalk()
{
    if (!mKindVariable.IsEmpty())
        gSE_ScriptEngine.GetVariable(mKindVariable) = mKindValue;
    if (!mNumberVariable.IsEmpty())
        gSE_ScriptEngine.GetVariable(mNumberVariable) = mNumberValue;
}

void SE_StripWalk::ForEachKind(const std::function<void(int32_t inKind)>& inVisit) const
{
    if (!mHasKinds)
        return;
    for (int32_t kind = mFirstKind; kind <= mLastKind; ++kind)
        inVisit(kind);
}

void SE_StripWalk::ForEachStrip(const std::function<void(const SE_WalkedStrip&)>& inVisit,
                                const std::function<bool(int32_t inKind)>& inKinds)
{
    DM_SharedConsole* console = SE_GetConsole();
    if (!mHasKinds || !console)
        return;
    for (int32_t kind = mFirstKind; kind <= mLastKind; ++kind)
    {
        if (inKinds && !inKinds(kind))
            continue;
        int32_t first = 0;
        int32_t last = -1;
        // The number word's range is worked out anew for each kind, as it may depend on the kind;
        // a kind without a range is passed over.
        if (!SE_ParseStripNumberRange(kind, mNumberValue, first, last))
            continue;
        for (int32_t number = first; number <= last; ++number)
        {
            const DM_StripType type = SE_MakeStripType(kind, number);
            DM_Strip* strip = console->GetStrip(type);
            if (!strip)
                continue;
            // Set before the visit, so that expressions the visitor evaluates see the current
            // strip.
            SetVariable(mKindVariable, kind);
            SetVariable(mNumberVariable, number);
            // The last field tells that the range spans more than one number, even if only one of
            // its strips exists; a range of kinds does not count.
            inVisit({kind, number, type, strip, last > first});
        }
    }
}

void SE_StripWalk::SetNumberVariable(int32_t inNumber)
{
    SetVariable(mNumberVariable, inNumber);
}

// An empty name means that the variable is not kept, so nothing is written.
void SE_StripWalk::SetVariable(const Cmn_String& inName, int32_t inValue)
{
    if (!inName.IsEmpty())
        gSE_ScriptEngine.GetVariable(inName).SetNumber(inValue);
}
