// The channel DSP: eight consecutive input channels (channel DSP n carries channels 8n to
// 8n + 7), with parameter image 0x10 + n in X memory.
#pragma once

#include "Mixcore/MixEngine/DSP/CME_DSP.h"

#include <optional>

class CME_ChannelDSP : public CME_DSP
{
public:
    // A fresh start primes the image and the DSP's memory and enters the node's routing; a
    // reconnect checks the signature and writes nothing into the DSP.
    CME_ChannelDSP(int32_t inIndex, int32_t inCount, int32_t inNode, bool inReconnect);

    // The constant gain and pan tables into the DSP's memory, also after the pan tables were
    // rebuilt.
    void LoadTables();
    static CME_QELShell& GetShell();

    static constexpr uint32_t kImageBits = 289464;

private:
    void Prime();
    void FillSignalLists();
    void EnterRouting();

    int32_t mIndex;
    std::optional<CME_ImageRegistration> mImage;
};
