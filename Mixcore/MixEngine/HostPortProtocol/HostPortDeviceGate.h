// The gate between the threads that read the engine's images from the side (the status polling)
// and the changes that replace what those reads go through: a DSP's host port hooked up, unhooked
// or removed, an image registered or unregistered, the engine torn down. A reader holds a Use for
// one pass; a change holds a Change and waits until no pass is under way, so a pass never meets a
// device or an image being replaced or freed. Both nest on their thread, and a Use inside a
// Change of the same thread holds nothing more; a thread never starts a Change inside its Use.
#pragma once

class HostPortDeviceGate
{
public:
    // True while a Change waits for a Use to end.
    static bool IsChangeWaiting();

    class Use
    {
    public:
        Use();
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        bool mHeld;
    };

    class Change
    {
    public:
        Change();
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
    };
};
