// The start record of the data-model program: the marker that makes it the one instance of its
// kind, and the program's first steps, which run through the ordered initialisers when main runs
// them: the preferences root, the version of failure reports, the terminal echo in test mode, the
// console's dialog flags and the folder finder (order 1); the start line of the run log, the end
// of the launcher's start count and the confinement to the first processor (order 3). The record
// is a static object of the program, built before main.
#pragma once

#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_String.h"

class LS_SingletonProcess
{
public:
    static constexpr const char* kPreferencesRoot = "Software\\Halvorn\\Kestro";
    static constexpr const char* kSoftwareVersion = "3.0.0.315";
    static constexpr const char* kBuildText = "3.0.0.315 2/6/2012";

    // inName: the program's marker, "Kestro Process Mixcore"; it also names the program in the
    // run log and in the launcher's start count. A second record is reported and stays unused.
    explicit LS_SingletonProcess(const char* inName);
    // Traces the end of the program when its start was logged.
    ~LS_SingletonProcess();
    LS_SingletonProcess(const LS_SingletonProcess&) = delete;
    LS_SingletonProcess& operator=(const LS_SingletonProcess&) = delete;

    // True when another process owned the marker first.
    bool IsAlreadyRunning() const { return mMarker.IsAlreadyRunning(); }
    const Cmn_String& GetProcessName() const { return mProcessName; }

private:
    static void InitOrder1();
    static void InitOrder3();
    void LogStart();

    IPC_SingletonProcess mMarker;
    Cmn_String mProcessName;
    bool mStartLogged = false;
};
