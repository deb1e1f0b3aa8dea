#include "Platform/Plt_Failure.h"

#include <cstdio>
#include <stdexcept>

namespace
{
bool WriteVerify(const char* inExpression, const char* inFile, int inLine)
{
    std::fprintf(stderr, "'%s' failed in %s(%d).\n", inExpression, inFile, inLine);
    return false;
}

bool WriteAndThrow(const char* inExpression, const char* inFile, int inLine)
{
    WriteVerify(inExpression, inFile, inLine);
    char text[1024];
    std::snprintf(text, sizeof text, "Assertion \"%s\" in \"%s\", line %d", inExpression, inFile,
                  inLine);
    throw std::runtime_error(text);
}
} // namespace

namespace Plt_Failure
{
// Constant-initialised: a failure during any static initialisation finds a reporter.
Reporter gVerify = &WriteVerify;
Reporter gAssert = &WriteAndThrow;
} // namespace Plt_Failure
