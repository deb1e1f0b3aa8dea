// The peer of the engine road: a bare client of the driver library in a process of its own. It
// takes the cards as they are (no reset), hooks up the node given on its command line with the
// master program and says "ready" (or "failed"); then each input line "put WORD VALUE" goes to
// that DSP as the image write the mix engine sends for one field, the same two words.
#include "bench/Kt_BareHostPort.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QelDSP* dsp = argc > 1 && InitSADriver() == eQelNoErr
                      ? KtBench::Hooked(static_cast<uint32_t>(std::atoi(argv[1])))
                      : nullptr;
    std::printf("%s\n", dsp ? "ready" : "failed");
    std::fflush(stdout);
    if (dsp == nullptr)
        return 1;
    KtBench::BareSender sender(dsp);
    std::string command;
    uint32_t word = 0, value = 0;
    while (std::cin >> command >> word >> value)
        if (command == "put")
            sender.PutWord(word, value);
    return 0;
}
