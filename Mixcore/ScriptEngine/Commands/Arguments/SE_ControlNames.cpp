/*
 * Turns the names in scripts into control numbers and scale factors. Each of the three table
 * functions builds its map once through BuildTable; the find functions strip blanks from the word
 * and search that map. SE_LookUpControl ties these together for a command: the strip's name first,
 * then continuous controls, then on/off controls, and a warning if none fits.
 */
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlNames.h"

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Strips/DM_StripControlNames.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <span>

namespace
{
// The names in the list's order, then the number names of every number named, each once.
SE_ControlNameTable BuildTable(std::span<const DM_StripControlNameRow> inRows, int32_t inNumbers,
                               int32_t inNumberNameBase)
{
    SE_ControlNameTable table;
    for (const DM_StripControlName& name : DM_ExpandStripControlNames(inRows))
        table.emplace(name.mName, name.mNumber);
    // Marks the numbers that already have a number name, as several names may share one control.
    std::vector<std::string> numberNames(static_cast<size_t>(inNumbers));
    // Collected apart, since adding to the map being walked could make the loop meet its own new
    // entries.
    SE_ControlNameTable numbered;
    for (const auto& [name, number] : table)
    {
        // The range test guards the vector index; a number outside it keeps its listed names but
        // gets no number name.
        if (number < 0 || number >= inNumbers || !numberNames[number].empty())
            continue;
        // With base 156, number 5 gets the name "161"; with base 0 it gets "5".
        numberNames[number] = std::to_string(number + inNumberNameBase);
        numbered.emplace(numberNames[number], number);
    }
    // A number name that equals a listed name is not moved, so the listed name wins.
    table.merge(numbered);
    return table;
}

std::string WithoutBlanks(const char* inName)
{
    std::string name;
    // Only the space character is dropped; tabs stay. A null word becomes an empty name.
    for (const char* c = inName ? inName : ""; *c; ++c)
        if (*c != ' ')
            name += *c;
    return name;
}

int32_t Find(const SE_ControlNameTable& inTable, const char* inName, int32_t inAbsent)
{
    const auto found = inTable.find(WithoutBlanks(inName));
    return found == inTable.end() ? inAbsent : found->second;
}
} // namespace

const SE_ControlNameTable& SE_BoolControlNameTable()
{
    static const SE_ControlNameTable sTable =
        BuildTable(DM_CommandScriptBoolControlNames(), cNumberStripBoolControlTypes, 0);
    return sTable;
}

const SE_ControlNameTable& SE_IntControlNameTable()
{
    static const SE_ControlNameTable sTable =
        BuildTable(DM_CommandScriptIntControlNames(), cNumberStripIntControlTypes,
                   cSE_IntControlNumberNameBase);
    return sTable;
}

const SE_ControlNameTable& SE_RecallSafeScopeNameTable()
{
    static const SE_ControlNameTable sTable =
        BuildTable(DM_CommandScriptRecallSafeScopeNames(), eRecallSafeDataScope_TotalNumber, 0);
    return sTable;
}

int32_t SE_FindBoolControl(const char* inName)
{
    return Find(SE_BoolControlNameTable(), inName, -1);
}

int32_t SE_FindIntControl(const char* inName)
{
    return Find(SE_IntControlNameTable(), inName, -1);
}

int32_t SE_FindRecallSafeScope(const char* inName)
{
    return Find(SE_RecallSafeScopeNameTable(), inName, eRecallSafeDataScope_TotalNumber);
}

// A script's fader value of -12.5 is stored as -125, a compressor ratio of 2.5 as 250 and an
// attack of 0.5 as 500. The switch decides single controls, the ranges after it decide blocks of
// controls, and the rest keep their value.
double SE_ControlScalingFactor(int32_t inIntControl)
{
    switch (inIntControl)
    {
    case eExtIntControlType_Fader:
    case eExtIntControlType_CompLimThreshold:
    case eExtIntControlType_CompLimGain:
    case eExtIntControlType_ExpGateThreshold:
    case eExtIntControlType_ExpGateRange:
    case eExtIntControlType_ZKLimiterLevel:
    case eExtIntControlType_DirectOutLevel:
        return 10;
    case eExtIntControlType_CompLimRatio:
    case eExtIntControlType_ExpGateRatio:
        return 100;
    case eExtIntControlType_CompLimAttack:
    case eExtIntControlType_ExpGateAttack:
        return 1000;
    default:
        break;
    }
    const auto within = [&](int32_t inFirst, int32_t inLast)
    {
        return inIntControl >= inFirst && inIntControl <= inLast;
    };
    // The EQ gains, the aux and matrix levels.
    if (within(eExtIntControlType_EQDHiGain, eExtIntControlType_EQDLoGain) ||
        within(eExtIntControlType_EQAHiGain, eExtIntControlType_EQALoGain) ||
        within(eExtIntControlType_FirstAuxLevel, eExtIntControlType_LastAuxLevel) ||
        within(eExtIntControlType_FirstMatrixLevel, eExtIntControlType_LastMatrixLevel))
        return 10;
    // The EQ Qs and bandwidths.
    if (within(eExtIntControlType_EQDHiQ, eExtIntControlType_EQDLoQ) ||
        within(eExtIntControlType_EQAHiQ, eExtIntControlType_EQALoQ))
        return 100;
    return 1;
}

bool SE_LookUpControl(const char* inName, SE_ControlRef& outControl)
{
    // The fresh value already stands for the strip's name, so "name" needs nothing more.
    outControl = SE_ControlRef();
    if (Cmn_String(inName ? inName : "").Equal("name", false))
        return true;
    if ((outControl.mNumber = SE_FindIntControl(inName)) >= 0)
    {
        outControl.mKind = SE_ControlRef::EKind::eInt;
        outControl.mFactor = SE_ControlScalingFactor(outControl.mNumber);
        return true;
    }
    if ((outControl.mNumber = SE_FindBoolControl(inName)) >= 0)
    {
        outControl.mKind = SE_ControlRef::EKind::eBool;
        return true;
    }
    // On failure outControl looks just like the strip's name, kind eName and number -1, so callers
    // must test the result.
    gSE_ScriptEngine.ScriptWarning("Invalid control name: '%s'\n", inName ? inName : "");
    return false;
}
