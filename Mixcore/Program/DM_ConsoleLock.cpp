/*
 * Holds one process-wide recursive mutex for the lifetime of each lock object.
 */
#include "Mixcore/Program/DM_ConsoleLock.h"

#include <mutex>

namespace
{
std::recursive_mutex sConsoleMutex;
} // namespace

DM_ConsoleLock::DM_ConsoleLock()
{
    sConsoleMutex.lock();
}

DM_ConsoleLock::~DM_ConsoleLock()
{
    sConsoleMutex.unlock();
}
