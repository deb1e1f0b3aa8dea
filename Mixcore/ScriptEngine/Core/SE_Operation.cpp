#include "Mixcore/ScriptEngine/Core/SE_Operation.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ScriptEngine/Core/SE_KeywordLess.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <map>

SE_OperationRegistration* gSE_OperationList = nullptr;

namespace
{
std::map<const char*, SE_OperationRegistration*, SE_KeywordLess>& OperationMap()
{
    static std::map<const char*, SE_OperationRegistration*, SE_KeywordLess> sMap;
    return sMap;
}
} // namespace

SE_OperationRegistration::SE_OperationRegistration(const char* inKeyword, Runner inOperation)
    : mKeyword(inKeyword), mOperation(inOperation), mNext(gSE_OperationList)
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
        if (!OperationMap().emplace(operation->mKeyword, operation).second)
        {
            Cmn_String message;
            message.Printf("The operation '%s' is multiply defined!", operation->mKeyword);
            Cmn_FAILURE(message);
        }
    }
}

bool SE_IsOperation(const char* inName)
{
    return inName && *inName && OperationMap().count(inName) > 0;
}

bool SE_RunOperation(const char* inName)
{
    if (!inName || !*inName)
        return true;
    const auto found = OperationMap().find(inName);
    if (found == OperationMap().end())
    {
        gSE_ScriptEngine.ScriptError("The operation '%s' is NOT defined!", inName);
        Cmn_Trace("The operation '%s' is NOT defined!\n", inName);
        return false;
    }
    return found->second->mOperation();
}
