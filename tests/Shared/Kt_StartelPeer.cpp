// kt_startel_peer: sets up its folders and preferences as a program does at start-up, then prints
// the three installation answers ("embedded 0 standalone 1 ordering 0") and its log file's path.
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_Startel.h"

#include <cstdio>

int main()
{
    Cmn_FolderFinder::Get()->Init(false, "Kestro");
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    Cmn_Log::TraceInTerminal = false;
    std::printf("embedded %d standalone %d ordering %d\n", LS_Startel::IsXPEmbedded(),
                LS_Startel::IsStandAlone(), LS_Startel::EnforceWindowOrdering());
    std::printf("%s\n", Cmn_Log::GetLogFilePath().c_str());
    return 0;
}
