// Test peer: holds a file open without sharing for a while, as another program of the console
// does. Usage: Kt_FileHolder <path> <milliseconds>. Prints "held" once it holds the file.
#include "LSCmn/Cmn_Handle.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    Cmn_Handle file;
    if (!file.Create(argv[1], Plt_File::cGenericRead | Plt_File::cGenericWrite, 0,
                     Plt_File::cOpenAlways, Plt_File::cAttributeNormal))
    {
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
}
