// Outside programs from a script: running one and waiting for its exit code without holding the
// event thread, a file's version, and the connection test of a remote caller.
//
// A program is started from its argument list, never through a shell, so that nothing in the
// line is taken as a shell's syntax; a program that outlives its time-out is ended and reaped.
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_Version.h"
#include "Mixcore/ScriptEngine/Commands/System/SE_SystemCommand.h"
#include "Platform/Plt_SystemActions.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
constexpr uint32_t cMillisecondsPerMinute = 60000;
// How long an ended program may take to be gone after it was killed: it cannot refuse.
constexpr uint32_t cKilledProgramWait = 5000;

uint32_t TickCount()
{
    return static_cast<uint32_t>(Cmn_Time::GetInMilliseconds());
}

// The program of a command line and the rest of the line: a quoted path up to its closing quote,
// else the line up to its first blank or tab.
void SplitProgram(const std::string& inLine, std::string& outProgram, std::string& outArguments)
{
    size_t end = 0;
    if (!inLine.empty() && inLine[0] == '"')
    {
        const size_t quote = inLine.find('"', 1);
        outProgram = quote == std::string::npos ? std::string() : inLine.substr(1, quote - 1);
        end = quote == std::string::npos ? inLine.size() : quote + 1;
    }
    else
    {
        end = inLine.find_first_of(" \t");
        if (end == std::string::npos)
            end = inLine.size();
        outProgram = inLine.substr(0, end);
    }
    const size_t arguments = inLine.find_first_not_of(" \t", end);
    outArguments = arguments == std::string::npos ? std::string() : inLine.substr(arguments);
}

// A program named without a folder is looked for along the search path, as the system's own
// start of a command line does.
std::string FindProgram(const std::string& inProgram)
{
    if (inProgram.empty() || inProgram.find('/') != std::string::npos)
        return inProgram;
    const std::string found = Plt_FindProgram(inProgram);
    return found.empty() ? inProgram : found;
}

// The folder of a program given by an absolute path, in which it then starts.
std::string ProgramFolder(const std::string& inProgram)
{
    if (inProgram.size() <= 2 || inProgram[0] != '/')
        return {};
    return inProgram.substr(0, inProgram.find_last_of('/') + 1);
}

class SE_CommandRunExternalProgram : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override { return mProcess ? Check() : Launch(); }
    static SE_CommandRegistration sRegistration;

private:
    bool Launch()
    {
        const Cmn_String line = Text(1);
        std::string program, arguments;
        SplitProgram(line.c_str(), program, arguments);
        std::string folder = ProgramFolder(program);
        if (!folder.empty())
        {
            if (Cmn_FS::IsFolder(Cmn_String(folder.c_str())))
                Cmn_Trace("SE_CommandRunExternalProgram: Starting with a current dir set to %s\n",
                          folder.c_str());
            else
            {
                Cmn_Trace("SE_CommandRunExternalProgram: Dir %s not found\n", folder.c_str());
                folder.clear();
            }
        }
        Cmn_Trace("SE_CommandRunExternalProgram: Starting %s\n", line.c_str());
        auto process = std::make_unique<IPC_RemoteProcess>();
        errno = 0;
        if (program.empty() || !process->Start(FindProgram(program).c_str(), arguments.c_str(),
                                               IPC_RemoteProcess::kCreateNoWindow,
                                               folder.empty() ? nullptr : folder.c_str()))
        {
            Cmn_Trace("SE_CommandRunExternalProgram: Can't start a process. ::GetLastError() is "
                      "%u\n",
                      static_cast<uint32_t>(errno));
            Result(3).SetNumber(-1);
            return true;
        }
        mProcess = std::move(process);
        mTimeout = static_cast<uint32_t>(Integer(2)) * cMillisecondsPerMinute;
        mStartTick = TickCount();
        return false;
    }
    bool Check()
    {
        uint32_t code = 0;
        if (!mProcess->GetExitCode(code))
            return false;
        if (code == IPC_RemoteProcess::kStillActive)
        {
            if (TickCount() - mStartTick <= mTimeout)
                return false;
            Result(3).SetNumber(-1);
            mProcess->Kill();
            // Reaped as soon as it has gone: it leaves no zombie behind.
            mProcess->WaitGone(cKilledProgramWait);
            mProcess->GetExitCode(code);
        }
        else
            Result(3).SetNumber(static_cast<int32_t>(code));
        mProcess.reset();
        return true;
    }

    std::unique_ptr<IPC_RemoteProcess> mProcess;
    uint32_t mTimeout = 0;
    uint32_t mStartTick = 0;
};
SE_CommandRegistration SE_CommandRunExternalProgram::sRegistration(
    "RunExternalProgram", cSE_FlowControlCategory,
    &SE_CreateWordsCommand<SE_CommandRunExternalProgram, 3, 3, cSE_String, cSE_Number,
                           cSE_Variable>,
    "Executes shell command.", nullptr);

// The four 16-bit fields of the file's version number.
class SE_CommandGetFileVersion : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        Cmn_VersionResource resource;
        Cmn_String text;
        Cmn_Version version;
        if (resource.Load(Text(1).c_str()) && resource.GetInfo("FileVersion", text) &&
            version.SetVersion(text))
        {
            const uint64_t number = version.GetNumber();
            text.Printf("%u.%u.%u.%u", static_cast<unsigned>(number >> 48 & 0xFFFF),
                        static_cast<unsigned>(number >> 32 & 0xFFFF),
                        static_cast<unsigned>(number >> 16 & 0xFFFF),
                        static_cast<unsigned>(number & 0xFFFF));
        }
        else
            text = "Unknown";
        Result(2).SetText(text);
        return true;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetFileVersion::sRegistration(
    "GetFileVersion", cSE_FlowControlCategory,
    &SE_CreateWordsCommand<SE_CommandGetFileVersion, 2, 2, cSE_String, cSE_Variable>,
    "Retrieves version information for the file specified.", nullptr);

class SE_CommandTestConnection : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        Result(1).SetNumber(1);
        return true;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTestConnection::sRegistration(
    "TestConnection", cSE_FlowControlCategory,
    &SE_CreateWordsCommand<SE_CommandTestConnection, 1, 1, cSE_Variable>,
    "Tests possibility to connect to the application.", nullptr);
} // namespace
