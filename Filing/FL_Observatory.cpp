/*
 * Keeps the registered collections with their options and rescans them when the machine's volumes
 * change. Registering or unregistering opens or closes the device watch as needed; the watch then
 * hands each change's time to OnDeviceChange, which holds it, drops it as already seen, or scans.
 * Everything runs through the one static object that gFL_Observatory points to.
 */
#include "Filing/FL_Observatory.h"

#include "Filing/FL_Collection.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"

#include <vector>

// A constant initial value, in place before any constructor runs, so it cannot overwrite what
// sObservatory's constructor stores here.
FL_Observatory* gFL_Observatory = nullptr;

namespace
{
// The program's one observatory, from its static construction to its static destruction.
FL_ObservatoryInternals sObservatory;
} // namespace

FL_ObservatoryInternals::FL_ObservatoryInternals()
{
    gFL_Observatory = this;
}

FL_ObservatoryInternals::~FL_ObservatoryInternals()
{
    mDeviceWatch.Stop();
    if (gFL_Observatory == this)
        gFL_Observatory = nullptr;
    mRegisteredCollections.clear();
}

uint32_t FL_ObservatoryInternals::GetTickCount()
{
    return static_cast<uint32_t>(Cmn_Time::GetInMilliseconds());
}

void FL_ObservatoryInternals::RespondToEvent()
{
    std::vector<FL_Collection*> periodic;
    for (const auto& [collection, options] : mRegisteredCollections)
        if (options & eFL_ObservatoryOption_Periodic)
            periodic.push_back(collection);
    for (FL_Collection* collection : periodic)
        collection->Scan();
}

bool FL_ObservatoryInternals::RegisterCollection(FL_Collection* inCollection,
                                                 EFL_ObservatoryOptionFlag inOptions)
{
    // A second registration changes nothing, not even the options; to change them, unregister
    // first.
    if (!mRegisteredCollections.emplace(inCollection, inOptions).second)
        return false;
    FollowDevices();
    return true;
}

bool FL_ObservatoryInternals::UnregisterCollection(FL_Collection* inCollection)
{
    const bool erased = mRegisteredCollections.erase(inCollection) > 0;
    FollowDevices();
    return erased;
}

// Watches the devices exactly while a collection wants their changes.
void FL_ObservatoryInternals::FollowDevices()
{
    bool wanted = false;
    for (const auto& [collection, options] : mRegisteredCollections)
        wanted = wanted || (options & eFL_ObservatoryOption_DeviceChange);
    // A failed Start does not undo the registration. IsRunning stays false, so the next successful
    // registration or any unregistration tries again.
    if (wanted && !mDeviceWatch.IsRunning())
        mDeviceWatch.Start();
    else if (!wanted && mDeviceWatch.IsRunning())
        mDeviceWatch.Stop();
}

void FL_ObservatoryInternals::OnDeviceChange(uint32_t inTime)
{
    if (mDeviceChangeSuspendCount > 0)
    {
        // Only the fact is kept, not the time or the number: ten changes during a hold lead to one
        // rescan.
        mDeviceChangePending = true;
        return;
    }
    // Seen before the last rescan began: that rescan saw it.
    if (inTime < mLastRefreshTime)
        return;
    // Stamped before the scans, so a change that comes while they run is not lost. If they begin
    // at 5000, a change of 4990 is dropped and one of 5000 or 5003 scans again.
    mLastRefreshTime = GetTickCount();
    // A scan may make an observer register or unregister: the list is taken first.
    std::vector<FL_Collection*> toScan;
    for (const auto& [collection, options] : mRegisteredCollections)
        if (options & eFL_ObservatoryOption_DeviceChange)
            toScan.push_back(collection);
    // Checked again for each, as an earlier scan may have unregistered this collection and its
    // pointer may no longer be valid.
    for (FL_Collection* collection : toScan)
        if (mRegisteredCollections.count(collection))
            collection->Scan();
}

void FL_ObservatoryInternals::SuspendDeviceChanges(bool inSuspend)
{
    if (inSuspend)
    {
        // Only the outermost hold clears the mark; a nested one must keep a change that came
        // before it.
        if (mDeviceChangeSuspendCount++ == 0)
            mDeviceChangePending = false;
    }
    else if (--mDeviceChangeSuspendCount == 0 && mDeviceChangePending)
        OnDeviceChange(GetTickCount());
    Cmn_VERIFY(mDeviceChangeSuspendCount >= 0);
}

bool FL_ObservatoryInternals::DeviceWatch::Start()
{
    if (!mWatch.Open())
    {
        Cmn_Trace("FL_Observatory: device changes are not followed: %s\n",
                  Plt_File::GetErrorText(Plt_File::GetLastError()).c_str());
        return false;
    }
    if (gIF_EventManager && gIF_EventManager->RegisterHandler(this))
        return true;
    Cmn_Assert::FailedVerify("gIF_EventManager->RegisterHandler(this)", __FILE__, __LINE__);
    // Closed again because IsRunning goes by the open watch: left open, it would pass for running
    // though nobody serves it.
    mWatch.Close();
    return false;
}

void FL_ObservatoryInternals::DeviceWatch::Stop()
{
    if (!mWatch.IsOpen())
        return;
    // Unregistered before the close, so the event manager is not left waiting on a closed watch.
    if (gIF_EventManager)
        gIF_EventManager->UnregisterHandler(this);
    mWatch.Close();
}
