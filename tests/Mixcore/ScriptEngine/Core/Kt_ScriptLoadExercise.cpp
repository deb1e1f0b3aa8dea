/*
 * Feeds raw fuzz bytes to the script loader as files, executes what loads, and clears the engine
 * for the next input.
 */
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptLoadExercise.h"

#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptCommands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace KtSE
{
void ExerciseScriptLoad(const uint8_t* inData, size_t inSize)
{
    // Set up once per process; the process id in the name keeps fuzzers that run side by side out
    // of each other's files.
    static const std::string sFolder = []
    {
        const std::string folder = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") +
                                   "/kestro-script-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
        RegisterCommands();
        gSE_ScriptEngine.SetScriptFolders({folder.c_str()});
        return folder;
    }();
    for (const char* name : {"/fuzz.txt", "/lib.txt"})
        std::ofstream(sFolder + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(inData), static_cast<std::streamsize>(inSize));
    // The index picks the next command, not the engine's current line, so a backward jump in the
    // input does not repeat lines.
    if (gSE_ScriptEngine.SelectScript("fuzz.txt") && gSE_ScriptEngine.LoadScript("fuzz.txt"))
        for (uint32_t i = 0; i < gSE_ScriptEngine.GetCommandCount(); ++i)
            gSE_ScriptEngine.GetCommand(i)->Execute();
    gSE_ScriptEngine.ClearScript();
}
} // namespace KtSE
