// kt_startel_peer: sets up its folders and preferences as a program does at start-up, then prints
// the three installation answers ("embedded 0 standalone 1 ordering 0") and its log file's path.
// With the argument "finder" it prints only whether the library's folder finder is the installed
// one, before anything else runs ("1" or "0").
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "finder") == 0)
    {
        std::printf("%d\n", Cmn_FolderFinder::sFolderFinder == &gLSFolderFinder);
        return 0;
    }
    Cmn_FolderFinder::Get()->Init(false, "Kestro");
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    Cmn_Log::TraceInTerminal = false;
    std::printf("embedded %d standalone %d ordering %d\n", LS_Startel::IsXPEmbedded(),
                LS_Startel::IsStandAlone(), LS_Startel::EnforceWindowOrdering());
    std::printf("%s\n", Cmn_Log::GetLogFilePath().c_str());
    return 0;
}
