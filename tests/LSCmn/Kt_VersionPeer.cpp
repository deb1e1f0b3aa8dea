// A program whose version information the tests read: German first, then U.S. English, with a
// string that only the German translation has.
#include "Platform/Plt_VersionInfo.h"

Plt_VERSION_DATA("\\VarFileInfo\\Translation\0"
                 "040704e4 040904e4\0"
                 "\\StringFileInfo\\040704e4\\FileVersion\0"
                 "9.9.9.9\0"
                 "\\StringFileInfo\\040704e4\\Comments\0"
                 "Nur deutsch\0"
                 "\\StringFileInfo\\040904e4\\FileVersion\0"
                 "3.0.0.315\0"
                 "\\StringFileInfo\\040904e4\\Comments\0"
                 "\0");

int main()
{
    return 0;
}
