// The registry of the script classes and the argument-count reports that every native shares.
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

namespace
{
std::vector<const JS_ClassDef*>& Classes()
{
    // Filled by the classes' static records, before main.
    static std::vector<const JS_ClassDef*> sClasses;
    return sClasses;
}
} // namespace

JS_ClassRegistrar::JS_ClassRegistrar(const JS_ClassDef& inClass)
{
    Classes().push_back(&inClass);
}

const std::vector<const JS_ClassDef*>& JS_ClassRegistrar::GetClasses()
{
    return Classes();
}

bool JS_Call::WrongCount(const char* inFunction, const char* inExpected)
{
    return ReportError("%s - Wrong number of parameters.  Got %d, Expected %s", inFunction, mCount,
                       inExpected);
}

bool JS_Call::CheckCount(const char* inFunction, int32_t inExpected)
{
    if (mCount == inExpected)
        return true;
    return ReportError("%s - Wrong number of parameters.  Got %d, Expected %d", inFunction, mCount,
                       inExpected);
}
