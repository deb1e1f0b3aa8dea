// A marker that one process of the namespace owns by name, to tell other processes that it runs
// and which process it is: a lock file in the runtime folder holding the owner's process id,
// locked while the owner lives, so the marker vanishes with its owner, however it ends.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>
#include <string_view>

class COREKIT_API Plt_SingletonMarker
{
public:
    Plt_SingletonMarker() = default;
    ~Plt_SingletonMarker() { Close(); }
    Plt_SingletonMarker(const Plt_SingletonMarker&) = delete;
    Plt_SingletonMarker& operator=(const Plt_SingletonMarker&) = delete;

    // Takes the marker for this process; false with errno EEXIST when a live process owns it.
    bool Create(std::string_view inName);
    // Gives the marker up.
    void Close();
    bool IsOwned() const { return mFd >= 0; }

    // True, with the owner's process id, when a live process owns the marker.
    static bool Probe(std::string_view inName, uint32_t& outPid);

private:
    int mFd = -1;
    std::string mFile;
};
