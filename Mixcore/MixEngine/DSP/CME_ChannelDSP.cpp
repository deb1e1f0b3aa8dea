/*
 * Starts or takes over a DSP that carries eight input channels. The base class loads the shell and
 * opens the host port; the constructor then settles the signature, registers the parameter image
 * and, on a fresh start, fills it with defaults and tables. The signal lists are built and
 * registered in both cases. Routing entries come last, since they point into the transmit list.
 */
#include "Mixcore/MixEngine/DSP/CME_ChannelDSP.h"

#include "Mixcore/MixEngine/DSP/CME_DSPTableLoad.h"
#include "Mixcore/MixEngine/DSP/CME_QELShell.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
constexpr int32_t kChannelCode = 4;
constexpr int32_t kChannelOMR = 0xFFFFFF;
constexpr uint32_t kChannelBlockStart = 20;
constexpr uint32_t kChannelBlockWords = 40;

uint32_t ChannelImage(int32_t inIndex)
{
    return eCME_Image_Channel + static_cast<uint32_t>(inIndex);
}
} // namespace

CME_QELShell& CME_ChannelDSP::GetShell()
{
    return CME_KindShell(kChannelCode);
}

CME_ChannelDSP::CME_ChannelDSP(int32_t inIndex, int32_t, int32_t inNode, bool inReconnect)
    : CME_DSP({eCME_DSPKind_Channel, "Channel DSP", ChannelImage(inIndex)}, inNode, GetShell(),
              inReconnect, kChannelOMR),
      mIndex(inIndex)
{
    CheckIndex(inIndex);
    HostPortDevice& device = CheckOrWriteSignature(inReconnect);
    // Needs the device that the signature check hands back, and must exist before EnterRouting
    // asks for its base. As a member of the derived class it is destroyed before the base
    // destructor closes the port.
    mImage.emplace(ChannelImage(inIndex), kImageBits, device, 0);
    if (!inReconnect)
        Prime();
    FillSignalLists();
    RegisterSignalLists();
    if (!inReconnect)
        EnterRouting();
}

void CME_ChannelDSP::Prime()
{
    for (uint32_t channel = 0; channel < cCME_ChannelsPerChannelDSP; ++channel)
        WriteImageWord(channel, 112);
    WriteImageWord(17, static_cast<uint32_t>(cCME_ChannelsPerChannelDSP * mIndex));
    WriteImageWord(18, static_cast<uint32_t>(3 * mIndex));
    LoadTables();
    CME_DSPTableLoad::LoadDitherTable(*this, eCME_DitherPlace_Fixed);
    // Each channel's block starts with the strip's switches; words 3 to 5 sit where the master
    // image keeps a strip's fader, pan and width.
    for (uint32_t channel = 0; channel < cCME_ChannelsPerChannelDSP; ++channel)
    {
        // Channel 0 starts at word 20, channel 1 at word 60 and channel 7 at word 300.
        const uint32_t block = kChannelBlockStart + kChannelBlockWords * channel;
        WriteImageBit(block, 3, 0);
        WriteImageWord(block + 3, 0);
        WriteImageWord(block + 4, 0);
        WriteImageWord(block + 5, 100);
        WriteImageBit(block, 5, 0);
    }
}

void CME_ChannelDSP::LoadTables()
{
    CME_DSPTableLoad::LoadTablesByMemory(*this);
}

void CME_ChannelDSP::FillSignalLists()
{
    // For index 2 this is 16, so the first transmit array carries signals 3088 to 3095.
    // EnterRouting relies on transmit arrays 0 to 2 being these three runs of eight.
    const int32_t first = cCME_ChannelsPerChannelDSP * mIndex;
    mReceiveList.AddRuns(29, 2, 1536);
    mReceiveList.AddFilled(8, 3072 + first);
    mReceiveList.Add(8);
    mReceiveList.Add(8);
    mReceiveList.AddFilled(5, 32);

    mTransmitList.AddFilled(8, 3072 + first);
    mTransmitList.AddFilled(8, 5120 + first);
    mTransmitList.AddFilled(8, 5632 + first);
    mTransmitList.AddValues({64, 65});
    mTransmitList.AddFilled(4, 4096 + 4 * GetNode());
    mTransmitList.AddRuns(29, 2, 1536);
}

void CME_ChannelDSP::EnterRouting()
{
    // The three entry ranges start 128 apart, room for 16 DSPs of 8 channels. For index 2 and m =
    // 0, entries 43, 171 and 299 get ROT indexes 0, 8 and 16.
    const int32_t first = cCME_ChannelsPerChannelDSP * mIndex;
    for (int32_t m = 0; m < cCME_ChannelsPerChannelDSP; ++m)
    {
        SetRoutingEntry(27 + first + m, mTransmitList.ROTIndex(0, m));
        SetRoutingEntry(155 + first + m, mTransmitList.ROTIndex(1, m));
        SetRoutingEntry(283 + first + m, mTransmitList.ROTIndex(2, m));
    }
    WriteRouting(mImage->Base());
}
