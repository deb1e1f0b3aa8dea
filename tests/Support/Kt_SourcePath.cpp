// The source tree's root is the one path of the checkout compiled into the tests: this file alone
// misses the compiler cache of another checkout, and the files that find their golden files and
// kept inputs through it compile in batches with their neighbours.
#include "tests/Support/Kt_TestEnv.h"

std::string Kt::SourcePath(const char* inRelative)
{
    return std::string(KT_SOURCE_ROOT) + "/" + inRelative;
}
