// The snapshots the console points at, found again after a change of the list: taken before the
// change, by unique identity, and restored after it by the snapshots' new numbers.
#pragma once

#include <cstdint>

class DM_ServerConsole;

class DM_SnapshotPositionKeeper
{
public:
    // Remembers the current snapshot, the last recalled one and, while a preview runs, the one
    // the live copy of the last recalled number names; -1 for none.
    explicit DM_SnapshotPositionKeeper(DM_ServerConsole& inConsole);

    // The remembered current snapshot current again (0 when it is gone), then RestoreLastRecalled.
    void Restore(bool inKeepSelection);
    // The remembered last recalled snapshot's new number (0 when it is gone) requested on the last
    // recalled number, and during a preview on its live copy too.
    void RestoreLastRecalled();

    const int64_t mCurrent;
    const int64_t mLastRecalled;
    const int64_t mPreviewLastRecalled;

private:
    DM_ServerConsole& mConsole;
};
