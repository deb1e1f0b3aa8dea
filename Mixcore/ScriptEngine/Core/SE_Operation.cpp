#include "Mixcore/ScriptEngine/Core/SE_Operation.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ScriptEngine/Core/SE_KeywordLess.h"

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

SE_OperationRegistration::SE_OperationRegistration(const char* inName, Runner inRunner)
    : mName(inName), mRunner(inRunner), mNext(gSE_OperationList)
{
    gSE_OperationList = this;
}

void SE_RegisterOperations()
{
    for (SE_OperationRegistration* op = gSE_OperationList; op; op = op->mNext)
    {
        if (!Cmn_VERIFY(op->mName != nullptr && op->mRunner != nullptr))
            continue;
        if (!OperationMap().emplace(op->mName, op).second)
            Cmn_FAILURE("An operation is multiply defined!");
    }
}

bool SE_IsOperation(const char* inName)
{
    return inName && *inName && OperationMap().count(inName) > 0;
}
