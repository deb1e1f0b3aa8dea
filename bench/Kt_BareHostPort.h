// What the benchmarks on the simulated cards share: cards of their own, a DSP hooked up to the
// host port, and the host's side of the port written with bare library calls, as the mix engine
// sends its packets (a request word whenever the FIFO write position enters another 32-word
// block, its position report read back at once), as the peer of the protocol's figures.
#pragma once

#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimConfig.h"
#include "Platform/Plt_DSPCode.h"
#include "Platform/Plt_QEL.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace KtBench
{
constexpr uint32_t kFIFOWords = 1024;
constexpr uint32_t kRequestWord = 0xF00000;
constexpr int32_t kMasterCode = 5;

// Makes the cards of a configuration (one mix-engine card of nine DSPs unless given) in the
// benchmark's own namespace (Kt_Namespace.h: never a running console's cards) and boots them;
// false, said on stderr, when it cannot.
inline bool MakeCards(const std::string& inConfig = "name bench\ncard mixengine\n")
{
    Plt_DSPSimConfig config;
    std::string error;
    if (!config.Parse(inConfig, error) || !Plt_DSPSimBlock::Create(config, error) ||
        InitSADriver() != eQelNoErr || ResetSADriver() != eQelNoErr)
    {
        std::fprintf(stderr, "cannot make the cards: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The node's DSP running the master program with its host-port protocol on; null when not.
inline QelDSP* Hooked(uint32_t inNode)
{
    QelDSP* dsp = nullptr;
    GetDSPList(&dsp);
    for (uint32_t i = 0; i < inNode && dsp; ++i)
        QelGetNextDSP(&dsp);
    QelShellRecord* shell = new QelShellRecord{}; // the DSP refers to it as long as it runs
    shell->SetDSPCode(Plt_FindDSPCode(kMasterCode));
    uint32_t answer = 0;
    const bool hooked = dsp && PellinLoadShell(dsp, shell, nullptr, 0x20420C) == eQelNoErr &&
                        QelDoHostCommand(dsp, 59, 0x7FFFFFFF) == eQelNoErr &&
                        QelGetLo24ofU32(dsp, &answer, 1000) == eQelNoErr && answer == 1;
    if (!hooked)
        std::fprintf(stderr, "cannot hook up node %u\n", inNode);
    return hooked ? dsp : nullptr;
}

inline uint32_t ImageWrite(uint32_t inWord, uint32_t inCount)
{
    return 0x800000 | ((inWord & 0x3FFF) << 6) | inCount;
}

// The host's side of the FIFO: write position and the block of the last request word.
class BareSender
{
public:
    explicit BareSender(QelDSP* inDSP) : mDSP(inDSP) {}

    // A field write: the whole image word in one 2-word packet.
    void PutWord(uint32_t inWord, uint32_t inValue)
    {
        const uint32_t packet[2] = {ImageWrite(inWord, 1), inValue};
        Put(packet, 2);
    }

    void Put(const uint32_t* inPacket, uint32_t inCount)
    {
        if (mWritePos / 32 != mRequestBlock)
        {
            QelSendLo24of32NoCheck(mDSP, &kRequestWord, 1);
            mRequestBlock = mWritePos / 32;
            mWritePos = (mWritePos + 1) % kFIFOWords;
            TakeReports();
        }
        QelSendLo24of32NoCheck(mDSP, inPacket, inCount);
        mWritePos = (mWritePos + inCount) % kFIFOWords;
    }

private:
    void TakeReports()
    {
        uint8_t waiting = 0;
        uint32_t word = 0;
        while (QelGetHostBit(mDSP, 0, &waiting) == eQelNoErr && waiting)
            QelGetLo24ofU32NoCheck(mDSP, &word, 1);
    }

    QelDSP* mDSP;
    uint32_t mWritePos = 0;
    uint32_t mRequestBlock = 0;
};
} // namespace KtBench
