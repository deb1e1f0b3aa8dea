// The one watcher of device changes in the program: collections register with it, and every
// change of the machine's volumes (a mount or unmount, a medium in or out) rescans those that
// asked for it, once per burst. A collection may also ask for periodic rescans, which run only
// while a timer is given.
#pragma once

#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_MountWatch.h"

#include <cstdint>
#include <map>

class FL_Collection;

enum EFL_ObservatoryOptionFlag : int32_t
{
    eFL_ObservatoryOption_DeviceChange = 1,
    eFL_ObservatoryOption_Periodic = 2,
};

class FL_Observatory : public IF_EventHandler
{
public:
    virtual ~FL_Observatory() = default;
    // True when the collection was not registered yet; the old options stay otherwise.
    virtual bool RegisterCollection(FL_Collection* inCollection,
                                    EFL_ObservatoryOptionFlag inOptions) = 0;
    virtual bool UnregisterCollection(FL_Collection* inCollection) = 0;
    // A device change seen at the time (milliseconds, 32 bits): rescans unless a rescan began
    // after it.
    virtual void OnDeviceChange(uint32_t inTime) = 0;
    // Nests a hold of device changes; the last release rescans once if any came meanwhile.
    virtual void SuspendDeviceChanges(bool inSuspend) = 0;
};

// The program's observatory; null outside its lifetime.
extern FL_Observatory* gFL_Observatory;

class FL_ObservatoryInternals : public FL_Observatory
{
public:
    // Publishes itself in gFL_Observatory.
    FL_ObservatoryInternals();
    ~FL_ObservatoryInternals() override;
    FL_ObservatoryInternals(const FL_ObservatoryInternals&) = delete;
    FL_ObservatoryInternals& operator=(const FL_ObservatoryInternals&) = delete;

    // The periodic timer's; none is given, so there is nothing to wait on.
    Plt_Waitable GetEventToWaitOn() override { return {}; }
    // Rescans the collections that asked for periodic rescans.
    void RespondToEvent() override;
    bool RegisterCollection(FL_Collection* inCollection,
                            EFL_ObservatoryOptionFlag inOptions) override;
    bool UnregisterCollection(FL_Collection* inCollection) override;
    void OnDeviceChange(uint32_t inTime) override;
    void SuspendDeviceChanges(bool inSuspend) override;

    // The millisecond clock in 32 bits, as device changes are stamped.
    static uint32_t GetTickCount();

private:
    // The machine's device changes: the mount table's, served on the thread that registers the
    // first collection that wants them (the GUI's main thread) while any such collection is
    // registered.
    class DeviceWatch : public IF_EventHandler
    {
    public:
        explicit DeviceWatch(FL_Observatory& inObservatory) : mObservatory(inObservatory) {}
        bool Start();
        void Stop();
        bool IsRunning() const { return mWatch.IsOpen(); }
        Plt_Waitable GetEventToWaitOn() override { return mWatch.GetWaitable(); }
        void RespondToEvent() override { mObservatory.OnDeviceChange(mWatch.GetLastChangeTime()); }

    private:
        FL_Observatory& mObservatory;
        Plt_MountWatch mWatch;
    };
    void FollowDevices();

    std::map<FL_Collection*, EFL_ObservatoryOptionFlag> mRegisteredCollections;
    uint32_t mLastRefreshTime = 0;
    int32_t mDeviceChangeSuspendCount = 0;
    bool mDeviceChangePending = false;
    DeviceWatch mDeviceWatch{*this};
};
