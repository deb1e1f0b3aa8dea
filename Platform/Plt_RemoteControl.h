// The remote-control server: an outside VNC server for X (x11vnc) that lets a viewer on the
// network see and work the console's screen. It is started from an argument list (never through a
// shell) on the GUI's display, and takes its password from a file of its own that only this user
// can read (mode 0600): the password never appears in an argument list, an environment or a log.
// The server is never started without a password (it waits for one), and re-reads the file for
// each viewer that connects, so a new password holds from the next connection.
//
// Its state is read from the system: whether the server process runs, whether the password file
// exists, and whether a viewer holds a connection on the server's port.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Process.h"

#include <cstdint>
#include <string>

// What the server reports, in the numbers of the remote-control status message.
enum EPlt_RemoteControlStatus : int32_t
{
    ePlt_RemoteControlStatus_Waiting = 1,       // for a viewer to connect
    ePlt_RemoteControlStatus_NeedsPassword = 2, // no password has been given
    ePlt_RemoteControlStatus_Connected = 3,
    ePlt_RemoteControlStatus_Stopped = 4,
};

class COREKIT_API Plt_RemoteControlServer
{
public:
    static constexpr uint16_t cDefaultPort = 5900;
    // The significant length of a VNC password.
    static constexpr size_t cPasswordLength = 8;

    // inPasswordFile: the file the password is kept in; inPort: the TCP port viewers connect to.
    explicit Plt_RemoteControlServer(std::string inPasswordFile, uint16_t inPort = cDefaultPort);
    // The server runs on (it is the console's, not this object's).
    ~Plt_RemoteControlServer() = default;
    Plt_RemoteControlServer(const Plt_RemoteControlServer&) = delete;
    Plt_RemoteControlServer& operator=(const Plt_RemoteControlServer&) = delete;

    // The file "Remote Control Password" in the console's configuration folder.
    static std::string DefaultPasswordFile();
    // Whether x11vnc is installed (found in PATH).
    static bool IsInstalled();

    // Starts the server unless it runs; false (errno) when it is not installed (ENOENT) or could
    // not be started. Without a password (EACCES) it waits for one: it is then answering, and the
    // next Start after SetPassword starts it.
    bool Start();
    // Asks the server to end and waits up to inMilliseconds for it, then ends it; true when it is
    // gone. It no longer waits for a password either.
    bool Stop(uint32_t inMilliseconds);
    bool IsRunning() const;
    // Running, or waiting for a password to start.
    bool IsAnswering() const { return IsRunning() || mAwaitingPassword; }
    bool IsAwaitingPassword() const { return mAwaitingPassword; }
    bool HasPassword() const;
    EPlt_RemoteControlStatus GetStatus() const;
    // Keeps the first cPasswordLength characters of the password in the file (replaced whole, mode
    // 0600); false (errno) for an empty password (EINVAL) or when the file could not be written.
    bool SetPassword(const std::string& inPassword);

    const std::string& GetPasswordFile() const { return mPasswordFile; }
    uint16_t GetPort() const { return mPort; }

private:
    std::string mPasswordFile;
    uint16_t mPort;
    Plt_Process mServer;
    bool mAwaitingPassword = false;
};

// Whether a connection to the local TCP port inPort is established (IPv4 or IPv6).
COREKIT_API bool Plt_HasEstablishedConnection(uint16_t inPort);
