// The launcher's single-instance marker and its run log. The marker "Kestro Process Startel"
// tells other launchers that one runs; the run log of each launcher run begins with a line
// naming the marker, the version and the date, written once both the log and the marker exist,
// and ends with a line written when the marker goes.
//
// The launcher's settings and its log are set up by two start-up functions registered with
// Cmn_OrderedInit (slots 1 and 3), which the start-up runs first.
#pragma once

#include "IPC/IPC_SingletonProcess.h"

class LauncherInstance
{
public:
    static constexpr const char* kName = "Kestro Process Startel";

    // Takes the marker when no other launcher owns it, and writes the run's first line when the
    // log is ready.
    explicit LauncherInstance(const char* inName);
    // Writes the run's last line (when the first was written), then lets the marker go.
    ~LauncherInstance();
    LauncherInstance(const LauncherInstance&) = delete;
    LauncherInstance& operator=(const LauncherInstance&) = delete;

    // True when another launcher owns the marker.
    bool IsAlreadyRunning() const { return mMarker.IsAlreadyRunning(); }

    // Writes the first line unless it was written or the log is not ready yet.
    void WriteStartLine();

private:
    IPC_SingletonProcess mMarker;
    const char* mName;
    bool mLogged = false;
};
