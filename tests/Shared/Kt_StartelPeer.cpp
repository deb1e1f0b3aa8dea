// kt_startel_peer: sets up its folders and preferences as a program does at start-up, then
//   (no argument) prints the three installation answers ("embedded 0 standalone 1 ordering 0")
//   and its log file's path;
//   finder: prints only whether the library's folder finder is the installed one, before
//   anything else runs ("1" or "0");
//   restart | halvtest: prints "restart <result>" of a software restart (or a diagnostics run);
//   xml <path>: opens the path as an XML file.
// Installed under the name of a program that those start (Startel, XMLPad), it prints that name
// and its arguments instead.
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const char* slash = std::strrchr(argv[0], '/');
    const std::string name = slash ? slash + 1 : argv[0];
    if (name == "Startel" || name == "XMLPad")
    {
        std::string line = name;
        for (int i = 1; i < argc; ++i)
            line += std::string(" ") + argv[i];
        std::printf("%s\n", line.c_str());
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "finder") == 0)
    {
        std::printf("%d\n", Cmn_FolderFinder::sFolderFinder == &gLSFolderFinder);
        return 0;
    }
    Cmn_FolderFinder::Get()->Init(false, "Kestro");
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    Cmn_Log::TraceInTerminal = false;
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "restart" || command == "halvtest")
    {
        bool restarted =
            command == "restart" ? LS_Startel::SoftwareRestart() : LS_Startel::RunHalvTest();
        std::printf("restart %d\n", restarted);
        return 0;
    }
    if (command == "xml" && argc == 3)
    {
        LS_Startel::OpenXMLFile(argv[2]);
        return 0;
    }
    std::printf("embedded %d standalone %d ordering %d\n", LS_Startel::IsXPEmbedded(),
                LS_Startel::IsStandAlone(), LS_Startel::EnforceWindowOrdering());
    std::printf("%s\n", Cmn_Log::GetLogFilePath().c_str());
    return 0;
}
