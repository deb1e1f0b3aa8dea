/*
 * Starts, stops and reports on an x11vnc process, and keeps the password file that process reads.
 * Start needs the file that SetPassword writes; without it, Start only sets a waiting flag, which
 * Stop or a later Start that finds a password clears. GetStatus works from that flag, the process
 * and the kernel's connection tables at the moment of the call, so no viewer state is kept here.
 */
#include "Platform/Plt_RemoteControl.h"

#include "Platform/Plt_File.h"
#include "Platform/Plt_SystemActions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
constexpr const char* kServerProgram = "x11vnc";
// The state column's value of an established connection in the kernel's connection tables.
constexpr const char* kEstablished = "01";

bool WritePassword(int inFile, const std::string& inText)
{
    // write may take fewer bytes than asked, so each pass resumes at the offset reached; an
    // interrupted call wrote nothing and is repeated.
    size_t written = 0;
    while (written < inText.size())
    {
        const ssize_t step = write(inFile, inText.data() + written, inText.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += static_cast<size_t>(step);
    }
    return true;
}

// Whether a table of /proc/net lists an established connection whose local port is inPort.
bool TableHasConnection(const char* inTable, uint16_t inPort)
{
    // A table that cannot be opened fails every read below, so it counts as having no connection.
    std::ifstream table(inTable);
    std::string line;
    std::getline(table, line); // the column titles
    while (std::getline(table, line))
    {
        std::istringstream columns(line);
        std::string slot, local, remote, state;
        if (!(columns >> slot >> local >> remote >> state))
            continue;
        const size_t colon = local.rfind(':');
        if (colon == std::string::npos || state != kEstablished)
            continue;
        // The port is the hexadecimal number after the last colon: a local column of 0100007F:170C
        // gives 0x170C, which is 5900.
        if (std::strtoul(local.c_str() + colon + 1, nullptr, 16) == inPort)
            return true;
    }
    return false;
}
} // namespace

bool Plt_HasEstablishedConnection(uint16_t inPort)
{
    return TableHasConnection("/proc/net/tcp", inPort) ||
           TableHasConnection("/proc/net/tcp6", inPort);
}

Plt_RemoteControlServer::Plt_RemoteControlServer(std::string inPasswordFile, uint16_t inPort)
    : mPasswordFile(std::move(inPasswordFile)), mPort(inPort)
{
}

std::string Plt_RemoteControlServer::DefaultPasswordFile()
{
    return Plt_File::GetConsoleHome() + "/Config/Remote Control Password";
}

bool Plt_RemoteControlServer::IsInstalled()
{
    return !Plt_FindProgram(kServerProgram).empty();
}

bool Plt_RemoteControlServer::IsRunning() const
{
    return mServer.IsValid() && mServer.IsRunning();
}

bool Plt_RemoteControlServer::HasPassword() const
{
    struct stat st;
    // An empty file counts as no password.
    return stat(mPasswordFile.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool Plt_RemoteControlServer::Start()
{
    if (IsRunning())
        return true;
    const std::string program = Plt_FindProgram(kServerProgram);
    if (program.empty())
        return false;
    if (!HasPassword())
    {
        mAwaitingPassword = true;
        errno = EACCES;
        return false;
    }
    mAwaitingPassword = false;
    // -forever keeps x11vnc from exiting when its first viewer leaves, and -shared lets several
    // viewers connect at once.
    std::vector<std::string> arguments{program};
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0')
        arguments.insert(arguments.end(), {"-display", display});
    // "read:" makes the server read the file again for every viewer that connects.
    arguments.insert(arguments.end(), {"-rfbport", std::to_string(mPort), "-passwdfile",
                                       "read:" + mPasswordFile, "-forever", "-shared", "-quiet"});
    return mServer.Spawn(arguments);
}

bool Plt_RemoteControlServer::Stop(uint32_t inMilliseconds)
{
    mAwaitingPassword = false;
    if (!IsRunning())
    {
        mServer.Close();
        return true;
    }
    mServer.RequestExit(0);
    // Each wait gets the full time, so Stop(3000) can take about six seconds when the server
    // ignores the request and has to be killed.
    if (mServer.WaitGone(inMilliseconds) != 0 && mServer.Kill())
        mServer.WaitGone(inMilliseconds);
    // If the process is still there, mServer stays open so that a later Stop can try again.
    const bool gone = !mServer.IsRunning();
    if (gone)
        mServer.Close();
    return gone;
}

EPlt_RemoteControlStatus Plt_RemoteControlServer::GetStatus() const
{
    if (!IsRunning())
        return mAwaitingPassword ? ePlt_RemoteControlStatus_NeedsPassword
                                 : ePlt_RemoteControlStatus_Stopped;
    return Plt_HasEstablishedConnection(mPort) ? ePlt_RemoteControlStatus_Connected
                                               : ePlt_RemoteControlStatus_Waiting;
}

bool Plt_RemoteControlServer::SetPassword(const std::string& inPassword)
{
    if (inPassword.empty())
    {
        errno = EINVAL;
        return false;
    }
    // Written beside the file with only the owner's access from the start, then renamed over it,
    // so that the password is never readable by others nor half written.
    const std::string temporary = mPasswordFile + ".new";
    // A leftover from an interrupted call would make O_EXCL fail below.
    unlink(temporary.c_str());
    const int file =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return false;
    // fchmod restores owner bits the umask may have removed at open. For "longpassword" the file
    // gets "longpass" and a newline. fsync comes before the rename, so a crash cannot leave the
    // final name on unwritten data.
    const bool written = fchmod(file, 0600) == 0 &&
                         WritePassword(file, inPassword.substr(0, cPasswordLength) + "\n") &&
                         fsync(file) == 0;
    // close may overwrite errno.
    const int error = errno;
    close(file);
    if (!written || rename(temporary.c_str(), mPasswordFile.c_str()) != 0)
    {
        // A failed rename has set errno afresh; an earlier failure is in error. Either is put back
        // after unlink, and the previous password file remains in place.
        const int failure = written ? errno : error;
        unlink(temporary.c_str());
        errno = failure;
        return false;
    }
    return true;
}
