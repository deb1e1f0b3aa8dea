// Version information compiled into a program or library, readable from its file on disk.
//
// A module carries one block in its section "kestro_version": pairs of NUL-terminated texts, a
// path and its value. The paths are those of the version information of the first platform:
//   "\VarFileInfo\Translation"            the translations, "llllcccc" each (language and code
//                                          page, four hexadecimal digits each), separated by spaces
//   "\StringFileInfo\llllcccc\<name>"    a named string ("FileVersion", "ProductName", ...)
#pragma once

#include "Corekit/Corekit_API.h"

#include <string>

// Places a module's block; write it once per module, at namespace scope. Give the pairs as
// adjacent literals, each text ending in "\0":
//   Plt_VERSION_DATA("\\VarFileInfo\\Translation\0" "040904e4\0"
//                    "\\StringFileInfo\\040904e4\\FileVersion\0" "3.0.0.315\0");
#define Plt_VERSION_DATA(inPairs)                                                                  \
    extern "C" __attribute__((section("kestro_version"), used, visibility("hidden")))              \
    const char kPlt_VersionData[] = inPairs

// The block of the module file at inPath; false (and empty) when the file cannot be read, is not a
// module or carries no block.
COREKIT_API bool Plt_ReadVersionBlock(const char* inPath, std::string& outBlock);
