/*
 * Collects the script operations in a linked list as their records are constructed, then indexes
 * that list in a map that ignores case. SE_RegisterOperations must run before the lookups, since
 * finding, running and grouping operations read the map and not the list. The map keeps the
 * pointers to the records and their keywords, so both must outlive it. The pop helpers at the end
 * start from 0, false or an empty text and hand the engine that variable to fill.
 */
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ScriptEngine/Core/SE_KeywordLess.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <map>

// Constant initialisation sets this null before any record's constructor runs, so records in
// different source files can link themselves in, whatever order the files are initialised in.
SE_OperationRegistration* gSE_OperationList = nullptr;

namespace
{
std::map<const char*, SE_OperationRegistration*, SE_KeywordLess>& OperationMap()
{
    static std::map<const char*, SE_OperationRegistration*, SE_KeywordLess> sMap;
    return sMap;
}
} // namespace

SE_OperationRegistration::SE_OperationRegistration(const char* inKeyword, Runner inOperation,
                                                   const char* inDescription, const char* inExample)
    : SE_OperationRegistration(inKeyword, nullptr, inOperation, inDescription, inExample)
{
}

SE_OperationRegistration::SE_OperationRegistration(const char* inKeyword, const char* inCategory,
                                                   Runner inOperation, const char* inDescription,
                                                   const char* inExample, NumberForm inNumberForm)
    : mKeyword(inKeyword), mCategory(inCategory), mOperation(inOperation),
      mNumberForm(inNumberForm), mDescription(inDescription), mExample(inExample),
      mNext(gSE_OperationList)
{
    gSE_OperationList = this;
}

void SE_RegisterOperations()
{
    // The map is built once: the records do not change after main has started.
    static bool sBuilt = false;
    if (sBuilt)
        return;
    sBuilt = true;
    for (SE_OperationRegistration* operation = gSE_OperationList; operation;
         operation = operation->mNext)
    {
        if (!Cmn_VERIFY(operation->mKeyword != 0 && operation->mOperation != 0))
            continue;
        // The comparison ignores case, so "Pop" and "POP" collide. emplace keeps the entry already
        // there, and the list runs from the newest record to the oldest, so the record constructed
        // last keeps the name.
        if (!OperationMap().emplace(operation->mKeyword, operation).second)
        {
            Cmn_String message;
            message.Printf("The operation '%s' is multiply defined!", operation->mKeyword);
            Cmn_FAILURE(message);
        }
    }
}

bool SE_IsOperation(const char* inKeyword)
{
    if (!Cmn_VERIFY(inKeyword != 0))
        return false;
    return *inKeyword && OperationMap().count(inKeyword) > 0;
}

const SE_OperationRegistration* SE_FindOperation(const char* inKeyword)
{
    if (!inKeyword || !*inKeyword)
        return nullptr;
    const auto found = OperationMap().find(inKeyword);
    return found == OperationMap().end() ? nullptr : found->second;
}

bool SE_RunOperation(const char* inKeyword)
{
    // No name counts as success, so a caller sees false only for a name that is not in the map.
    if (!inKeyword || !*inKeyword)
        return true;
    const auto found = OperationMap().find(inKeyword);
    if (found == OperationMap().end())
    {
        gSE_ScriptEngine.ScriptError("The operation '%s' is NOT defined!", inKeyword);
        Cmn_Trace("The operation '%s' is NOT defined!\n", inKeyword);
        return false;
    }
    found->second->mOperation();
    return true;
}

bool SE_OperationKeywordLess::operator()(const Cmn_String& inLeft, const Cmn_String& inRight) const
{
    return SE_KeywordLess()(inLeft.c_str(), inRight.c_str());
}

void SE_GroupOperationsByCategory(std::map<Cmn_String, SE_OperationsByKeyword>& outGroups)
{
    // A null category becomes the empty text here, because a Cmn_String key is built from it. The
    // groups point to the registered records and do not own them.
    for (const auto& [keyword, operation] : OperationMap())
        outGroups[operation->mCategory ? operation->mCategory : ""][keyword] = operation;
}

double SE_PopNumber()
{
    double value = 0.0;
    gSE_ScriptEngine.PopDouble(value);
    return value;
}

int64_t SE_PopInt64()
{
    int64_t value = 0;
    gSE_ScriptEngine.PopInt64(value);
    return value;
}

int32_t SE_PopInteger()
{
    int32_t value = 0;
    gSE_ScriptEngine.PopInteger(value);
    return value;
}

bool SE_PopBool()
{
    bool value = false;
    gSE_ScriptEngine.PopBool(value);
    return value;
}

Cmn_String SE_PopText()
{
    Cmn_String value;
    gSE_ScriptEngine.PopText(value);
    return value;
}
