// kt_pref_peer root-first | query-first
// Sets the preferences root of the product and prints the test level that the process sees, as a
// program does at start-up; query-first asks for the level before the root is set.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "query-first") == 0)
        Cmn_InTestMode();
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    std::printf("test %d automation %d\n", Cmn_InTestMode(), Cmn_InAutomationTestMode());
    return 0;
}
