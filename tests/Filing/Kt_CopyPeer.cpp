// A program that copies one tree into another with the copy handler and is killed by the test
// at random moments: kt_copy_peer SOURCE DESTINATION. It says "copying" when it starts and "step"
// before each wait for a transfer, so that the test can kill it at any step.
#include "Filing/Cmn_CopyHandler.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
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
