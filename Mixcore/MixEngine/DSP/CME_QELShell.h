// The program as a client of the DSP driver library, and the kinds' custom shells: the record
// through which the library reads a kind's code image and asks the program for the shell
// operations it overrides.
//
// The client is made on first use and deleted by the mix engine's teardown; a kind's shell is made
// on the kind's first use and kept, with its code image, until the process ends.
#pragma once

#include "Platform/Plt_QEL.h"

#include <cstdint>

class IME_DSPHandler;

class CME_QELClient
{
public:
    // The client, registered with the library on the first call (CLSTException when that fails).
    static CME_QELClient& GetInstance();
    // Unregisters the client and frees its record.
    static void DeleteInstance();

    // The library's status of each failure is reported and throws CLSTException.
    void AllocateDSP(QelDSP* inDSP);
    void ReleaseDSP(QelDSP* inDSP);

private:
    CME_QELClient();
    ~CME_QELClient();
    CME_QELClient(const CME_QELClient&) = delete;
    CME_QELClient& operator=(const CME_QELClient&) = delete;

    QelClientRecord* mQEL_ClientRecord = nullptr;
};

class CME_QELShell
{
public:
    // The shell of the code image of that id (CLSTException when the image is missing).
    explicit CME_QELShell(int32_t inCodeId);
    CME_QELShell(const CME_QELShell&) = delete;
    CME_QELShell& operator=(const CME_QELShell&) = delete;

    // A fresh start loads the standard shell first when the DSP runs another, then this shell,
    // which the library starts before it returns. A reconnect only attaches the shell and the
    // handler to the running program.
    void LoadShell(QelDSP* inDSP, IME_DSPHandler& inHandler, bool inReconnect, int32_t inOMR);
    static void LoadStandardShell(QelDSP* inDSP);
    // Whether the DSP runs a program of its own: not halted and not on the library's standard
    // shell, which answers none of the host-port protocol's host commands.
    static bool RunsProgram(const QelDSP* inDSP);
    // The routine of a shell selector, or null for the library's own.
    static QelShellRoutine GetOverride(uint16_t inSelector);

    const QelShellRecord& GetRecord() const { return mShellRecord; }

private:
    QelShellRecord mShellRecord;
};

// The shell of a kind's code image id (4 to 12), made on first use and never deleted.
CME_QELShell& CME_KindShell(int32_t inCodeId);

// The code image of an id, used in place; null when there is none. Its size in bytes goes to
// outSize when given.
const uint32_t* LoadDSPCode(int32_t inCodeId, uint32_t* outSize = nullptr);

// The owner tag of the kinds' shells.
inline constexpr uint32_t kCME_ShellOwnerTag = 0x48616C76; // 'Halv'
