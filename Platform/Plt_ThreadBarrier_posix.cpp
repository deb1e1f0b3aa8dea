#include "Platform/Plt_ThreadBarrier.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

namespace
{
long Membarrier(int inCommand)
{
    return syscall(__NR_membarrier, inCommand, 0, 0);
}

bool Register()
{
    const long supported = Membarrier(MEMBARRIER_CMD_QUERY);
    return supported > 0 && (supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0 &&
           Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}
} // namespace

bool Plt_EnableThreadBarrier()
{
    static const bool sEnabled = Register();
    return sEnabled;
}

void Plt_BarrierAllThreads()
{
    // Registered, it fails only for a bad command; a failure here would break the handshake, so
    // it is a fatal fault, not a soft one.
    if (Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0)
        std::abort();
}
