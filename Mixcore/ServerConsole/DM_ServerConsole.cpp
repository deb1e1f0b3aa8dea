#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "LSCmn/Cmn_Time.h"
#include "Mixcore/ServerConsole/DM_ConsoleMuters.h"
#include "Mixcore/ServerConsole/DM_ConsoleSnapshotRack.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"

#include <new>

namespace
{
constexpr uint64_t kBlinkStep = 200; // ms
// The console's first command property carries the records for the data model.
constexpr int32_t kDMCommanderIndex = 0;
} // namespace

DM_ServerConsole* DM_ServerConsole::sServerConsole = nullptr;

DM_ServerConsole::DM_ServerConsole(const CME_ConfigDescriptor& inConfiguration)
    : DM_SharedConsole(nullptr), mHardware(&DM_GetStandAloneConsoleHardware()),
      mLastHistoryDescriptionTime(Cmn_Time::GetInMilliseconds())
{
    mConfiguration.SetValue(inConfiguration);
    // Every command record is carried out, the same one twice as well, and none is a change of
    // the show.
    mCommanders[kDMCommanderIndex].SetAlwaysPublish(true);
    // The last recalled snapshot's own values are no change of a snapshot-relevant setting.
    mLastRecalledSnapshotNumber.ClearCallbackFlag();
    mLastRecalledSnapshotDirty.ClearCallbackFlag();
    sServerConsole = this;
    WatchCurrentSnapshotModified();
    mStageMuter = std::make_unique<DM_StageMuter>(*this);
    mLocalMuter = std::make_unique<DM_LocalMuter>(*this);
    mSnapshotRack = std::make_unique<DM_ConsoleSnapshotRack>(*this);
    // In bus mode 0 the groups are stereo.
    const bool stereoGroups =
        inConfiguration.mBusConfigMode == eBusConfigMode_8AuxSends_StereoGroups;
    for (DM_GroupMasterStrip& group : mStrips.mGroupStrips)
        group.mIsStereo.SetValue(stereoGroups);
    UpdateFaderBankIndicators();
    UpdateMasterStripBottomModeFlags();
}

DM_ServerConsole::~DM_ServerConsole()
{
    if (sServerConsole == this)
    {
        // A background save still running hands its history copy to the console while there is
        // one.
        mSaveDocument.CompleteBackgroundSave();
        DM_PropertyBase::SetValueChangedCallback(nullptr);
        sServerConsole = nullptr;
    }
}

void DM_ServerConsole::WatchCurrentSnapshotModified()
{
    DM_PropertyBase::SetValueChangedCallback(&MarkLastRecalledSnapshotDirty);
}

void DM_ServerConsole::MarkLastRecalledSnapshotDirty()
{
    if (sServerConsole != nullptr)
        sServerConsole->mLastRecalledSnapshotDirty.RequestSetValue(true);
}

Cmn_String DM_ServerConsole::GetStripTypeName(DM_StripType inStrip, bool inShort) const
{
    return DM_StripType::GetTypeName(inStrip.GetType(), inShort);
}

void DM_ServerConsole::SetHardware(DM_IF_ConsoleHardware* inHardware)
{
    mHardware = inHardware != nullptr ? inHardware : &DM_GetStandAloneConsoleHardware();
}

DM_ServerConsole* DM_ServerConsole::CreateInBlock(IPC_SharedMemory& inOutBlock, bool inHoldAccess,
                                                  const CME_ConfigDescriptor& inConfiguration)
{
    if (!inOutBlock.Create(cDataModelDataSize))
        return nullptr;
    void* image = inOutBlock.GetUserDataPtr();
    // A live block of another build keeps its own size.
    if (!Cmn_VERIFY(inOutBlock.GetUserDataSize() >= cDataModelDataSize))
    {
        inOutBlock.Lock(false);
        return nullptr;
    }
    DM_ServerConsole* console = nullptr;
    try
    {
        console = new (image) DM_ServerConsole(inConfiguration);
    }
    catch (...)
    {
        // Creation left the block's mutex held; clients must not wait on it for ever.
        inOutBlock.Lock(false);
        throw;
    }
    if (!inHoldAccess)
        inOutBlock.Lock(false);
    // Clients find the shared console at the start of the user data.
    Cmn_ASSERT(static_cast<DM_SharedConsole*>(console) == image);
    return console;
}

void DM_ServerConsole::UpdateBlinkPhase(bool inRestart)
{
    DM_Property<bool>& fast = mBlinkPhases[0];
    DM_Property<bool>& slow = mBlinkPhases[1];
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    if (inRestart)
    {
        mNextBlinkTime = now + kBlinkStep;
        slow.RequestSetValue(true);
        fast.RequestSetValue(true);
        return;
    }
    if (now < mNextBlinkTime)
        return;
    if (fast.GetValue())
        fast.RequestSetValue(false);
    else
    {
        // The fast phase's rise travels with the slow phase's change.
        fast.SetStoredValue(true);
        slow.RequestSetValue(!slow.GetValue());
    }
    mNextBlinkTime = Cmn_Time::GetInMilliseconds() + kBlinkStep;
}
