#include "Platform/Plt_Diagnostics.h"

#include "Platform/Plt_CodePage.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Writes all of a text unless the descriptor fails; retries interrupted writes.
bool WriteAllBytes(int inDescriptor, const char* inText, size_t inLength)
{
    while (inLength > 0)
    {
        ssize_t written = write(inDescriptor, inText, inLength);
        if (written <= 0)
            return false;
        inText += written;
        inLength -= static_cast<size_t>(written);
    }
    return true;
}

// The system's text is in code page 1252 and the terminal's in UTF-8: a line with other than
// ASCII in it (a name with an accent, the history files' time separator) is converted, so that
// the terminal and what reads it get text they can show.
bool WriteAllText(int inDescriptor, const char* inText, size_t inLength)
{
    const bool ascii =
        std::all_of(inText, inText + inLength,
                    [](char inChar) { return static_cast<unsigned char>(inChar) < 0x80; });
    if (ascii)
        return WriteAllBytes(inDescriptor, inText, inLength);
    const std::string text = Plt_CodePage::ToUTF8(inText, inLength);
    return WriteAllBytes(inDescriptor, text.data(), text.size());
}

// The value in kB of one "Name:  value kB" line of /proc/meminfo.
bool FindMemInfoValue(const char* inText, const char* inName, uint64_t& outBytes)
{
    const char* line = std::strstr(inText, inName);
    if (!line)
        return false;
    unsigned long long kilobytes = 0;
    if (std::sscanf(line + std::strlen(inName), " %llu", &kilobytes) != 1)
        return false;
    outBytes = kilobytes * 1024;
    return true;
}
} // namespace

namespace
{
bool ErrorIsOutput()
{
    struct stat error;
    struct stat output;
    return fstat(STDERR_FILENO, &error) == 0 && fstat(STDOUT_FILENO, &output) == 0 &&
           error.st_dev == output.st_dev && error.st_ino == output.st_ino;
}
} // namespace

void Plt_WriteDebugOutput(const char* inText, size_t inLength)
{
    // Decided once: a program's standard streams are set when it starts.
    static const bool sErrorIsOutput = ErrorIsOutput();
    if (!sErrorIsOutput)
        WriteAllText(STDERR_FILENO, inText, inLength);
}

bool Plt_WriteConsole(const char* inText, size_t inLength)
{
    return WriteAllText(STDOUT_FILENO, inText, inLength);
}

bool Plt_IsDebuggerPresent()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    char line[256];
    long tracer = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1)
            break;
    std::fclose(status);
    return tracer != 0;
}

void Plt_BreakIntoDebugger()
{
    raise(SIGTRAP);
}

bool Plt_GetMemoryStatus(Plt_MemoryStatus& outStatus)
{
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (!file)
        return false;
    char text[8192];
    size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = 0;

    uint64_t swapFree = 0;
    if (!FindMemInfoValue(text, "MemTotal:", outStatus.mTotalPhysical) ||
        !FindMemInfoValue(text, "MemAvailable:", outStatus.mAvailablePhysical) ||
        !FindMemInfoValue(text, "SwapFree:", swapFree) || outStatus.mTotalPhysical == 0)
        return false;
    outStatus.mAvailablePageFile = outStatus.mAvailablePhysical + swapFree;
    uint64_t used = outStatus.mTotalPhysical > outStatus.mAvailablePhysical
                        ? outStatus.mTotalPhysical - outStatus.mAvailablePhysical
                        : 0;
    outStatus.mLoad = static_cast<uint32_t>(used * 100 / outStatus.mTotalPhysical);
    return true;
}

bool Plt_FlushFile(Plt_File::Handle inHandle)
{
    return fdatasync(inHandle) == 0;
}

void Plt_ExitNow(int inExitCode)
{
    std::fflush(nullptr);
    _exit(inExitCode);
}
