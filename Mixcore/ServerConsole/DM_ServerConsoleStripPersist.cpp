// The server console's answers to the strip records.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

// Gives the strip records access to the console's values through the shared sConsole pointer,
// which the constructor sets to the new object. Range checks guard the mains' link flags for
// reading and for requests. The restore flag kept here is also read by IsSendMirroringSuspended.
DM_ServerConsole::StripPersistConsole::StripPersistConsole(DM_ServerConsole& inConsole)
    : mConsole(inConsole)
{
    sConsole = this;
}

DM_ServerConsole::StripPersistConsole::~StripPersistConsole()
{
    // A later object may have taken the pointer over; it must then stay.
    if (sConsole == this)
        sConsole = nullptr;
}

int32_t DM_ServerConsole::StripPersistConsole::GetSelectButtonMode() const
{
    return mConsole.mSelectButtonMode.GetValue();
}

bool DM_ServerConsole::StripPersistConsole::GetMainsLink(int32_t inIndex) const
{
    if (!Cmn_VERIFY(inIndex >= 0 && inIndex < cMaxNumberLCROutputStrips))
        return false;
    return mConsole.mMainsLinks[inIndex].GetValue();
}

void DM_ServerConsole::StripPersistConsole::RequestMainsLink(int32_t inIndex, bool inLinked)
{
    if (Cmn_VERIFY(inIndex >= 0 && inIndex < cMaxNumberLCROutputStrips))
        mConsole.mMainsLinks[inIndex].RequestSetValue(inLinked);
}

// Returns the former state so that the caller can put it back, which lets restores nest.
bool DM_ServerConsole::StripPersistConsole::ExchangeMatrixSendRestore(bool inRestoring)
{
    const bool previous = mRestoringMatrixSends;
    mRestoringMatrixSends = inRestoring;
    return previous;
}

bool DM_ServerConsole::IsSendMirroringSuspended() const
{
    return mApplyInProgress || mStripPersist.mRestoringMatrixSends;
}

int32_t DM_ServerConsole::StripPersistConsole::GetMatrixSourceOption(bool inZK) const
{
    return mConsole.mMatrixSources[inZK ? 1 : 0].GetValue();
}

int32_t DM_ServerConsole::StripPersistConsole::GetNumberGEQsInUse() const
{
    return mConsole.GetNumberGEQsInUse();
}
