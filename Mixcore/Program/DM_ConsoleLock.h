// The one lock of the data model's console. Property setters, the client notifier, the preview
// mode and the update blocks allow one writer at a time: the event thread holds this lock while
// it serves a handler or a tick, and any other thread that changes properties takes it around its
// changes, so that changes and their notifications leave in the order they were made. Recursive:
// a holder may take it again. Code that must not wait (a real-time callback, a signal thread)
// hands its change to the event thread instead.
#pragma once

class DM_ConsoleLock
{
public:
    DM_ConsoleLock();
    ~DM_ConsoleLock();
    DM_ConsoleLock(const DM_ConsoleLock&) = delete;
    DM_ConsoleLock& operator=(const DM_ConsoleLock&) = delete;
};
