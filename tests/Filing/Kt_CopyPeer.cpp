// A program that copies one tree into another with the copy handler and is killed by the test
// at random moments: kt_copy_peer SOURCE DESTINATION [LIMIT]. It says "copying" when it starts and
// "step" before each wait for a transfer, so that the test can kill it at any step. LIMIT (a
// number of Kt::EVolumeLimit) makes its volumes lack what that names.
#include "Filing/Cmn_CopyHandler.h"
#include "tests/Filing/Kt_VolumeLimits.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return 2;
    if (argc == 4 &&
        !Kt::LimitVolumesOfThisThread(static_cast<Kt::EVolumeLimit>(std::atoi(argv[3]))))
        return 3;
    Cmn_CopyHandler handler;
    std::printf("copying\n");
    std::fflush(stdout);
    ECopyProgress result = handler.MergeCopy(argv[1], argv[2], nullptr);
    while (result == eCopyProgress_InProgress)
    {
        std::printf("step\n");
        std::fflush(stdout);
        result = handler.WaitAndContinue();
    }
    return result == eCopyProgress_Complete ? 0 : 1;
}
