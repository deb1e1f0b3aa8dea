/*
 * Carries the console's snapshot positions across a list change by turning numbers into unique
 * identities and back. Construct the keeper before the list changes and call a restore after it,
 * while the console still exists, since only a reference is held.
 */
#include "Mixcore/ServerConsole/DM_SnapshotPositionKeeper.h"

#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
int64_t UIDOf(const DM_Snapshot* inSnapshot)
{
    return inSnapshot != nullptr ? static_cast<int64_t>(inSnapshot->GetSnapshotUID()) : -1;
}
} // namespace

// Members are initialised in declaration order and mConsole is declared last, so the initialisers
// before it must use the parameter.
DM_SnapshotPositionKeeper::DM_SnapshotPositionKeeper(DM_ServerConsole& inConsole)
    : mCurrent(UIDOf(inConsole.GetSnapshotRecord(inConsole.mCurrentSnapshot.GetValue().mValue))),
      mLastRecalled(
          UIDOf(inConsole.GetSnapshotRecord(inConsole.mLastRecalledSnapshotNumber.GetValue()))),
      mPreviewLastRecalled(DM_PropertyBase::GetPreviewMode() == ePreviewMode_Off
                               ? -1
                               : UIDOf(inConsole.GetSnapshotRecord(
                                     inConsole.mLastRecalledSnapshotNumber.GetOnlineValue()))),
      mConsole(inConsole)
{
}

void DM_SnapshotPositionKeeper::Restore(bool inKeepSelection)
{
    mConsole.SetCurrentSnapshot(mConsole.FindSnapshotByUID(mCurrent), inKeepSelection);
    RestoreLastRecalled();
}

void DM_SnapshotPositionKeeper::RestoreLastRecalled()
{
    mConsole.mLastRecalledSnapshotNumber.RequestSetValue(mConsole.FindSnapshotByUID(mLastRecalled));
    if (DM_PropertyBase::GetPreviewMode() == ePreviewMode_Off)
        return;
    // Must stay in scope for the request below, which is meant for the online value the
    // constructor read.
    const DM_ForceOnlineScope online(true);
    mConsole.mLastRecalledSnapshotNumber.RequestSetValue(
        mConsole.FindSnapshotByUID(mPreviewLastRecalled));
}
