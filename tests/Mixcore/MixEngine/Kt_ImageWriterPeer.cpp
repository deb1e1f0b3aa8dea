// kt_image_writer: a program that drives one simulated DSP through the host port and a channel
// DSP's parameter image, as the data model does, and prints what happened, one line each.
//   write NODE   writes three fields and a 130-word run of the image, says "written", and closes
//                the port
//   stall NODE   says "ready" and waits for a line (the test stalls the DSP meanwhile); then puts
//                field writes until the port fails, and names the error of that put and of a
//                field write, a field read and the port's removal after it
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Platform/Plt_DSPCode.h"
#include "Platform/Plt_QEL.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kChannelCode = 4;
constexpr int32_t kVectorOn = 59;
constexpr uint32_t kImageBits = 289464;

void Say(const std::string& inLine)
{
    std::cout << inLine << std::endl;
}

uint32_t Field(uint32_t inWord, uint32_t inPosition = 0)
{
    return CME_ImageAddress(eCME_Image_Channel, 24 * inWord + inPosition);
}

// The DSP at the node, running the channel program with its host-port protocol on; null when
// the cards would not.
QelDSP* Hooked(uint32_t inNode)
{
    static QelShellRecord sShell{};
    sShell.SetDSPCode(Plt_FindDSPCode(kChannelCode));
    QelDSP* dsp = nullptr;
    if (InitSADriver() != eQelNoErr || ResetSADriver() != eQelNoErr ||
        GetDSPList(&dsp) != eQelNoErr)
        return nullptr;
    for (uint32_t i = 0; i < inNode && dsp; ++i)
        QelGetNextDSP(&dsp);
    uint32_t answer = 0;
    if (!dsp || PellinLoadShell(dsp, &sShell, nullptr, 0xFFFFFF) != eQelNoErr ||
        QelDoHostCommand(dsp, kVectorOn, 0x7FFFFFFF) != eQelNoErr ||
        QelGetLo24ofU32(dsp, &answer, 5000) != eQelNoErr || answer != 1)
        return nullptr;
    return dsp;
}

// The name of the host-port error the call throws, or "none".
template <class Call> std::string ErrorOf(Call inCall)
{
    try
    {
        inCall();
    }
    catch (const CHostPortException& inException)
    {
        return std::string(inException.GetKindName()) + " node " +
               std::to_string(inException.GetNode());
    }
    return "none";
}

void Write()
{
    CME_ImageTypes::WriteImageField(Field(2), 1, false, 1);
    CME_ImageTypes::WriteImageField(Field(5, 12), 12, false, 0x800);
    CME_ImageTypes::WriteImageField(Field(7), 24, false, 0x123456);
    std::vector<uint32_t> run(130);
    for (uint32_t i = 0; i < run.size(); ++i)
        run[i] = 0x100 + i;
    CME_ImageTypes::WriteImageBlock32(Field(1000), 130 * 24, false, run.data());
    Say("written");
}

void Stall(HostPortDevice& ioDevice)
{
    Say("ready");
    std::string line;
    std::getline(std::cin, line);
    Say("put " + ErrorOf(
                     [&]
                     {
                         for (uint32_t word = 0;; word = (word + 1) % 2000)
                         {
                             HostPortPacket packet(0x800000 | (word << 6));
                             packet.Append(word);
                             ioDevice.Put(packet, 100, 10);
                         }
                     }));
    Say("field " + ErrorOf([] { CME_ImageTypes::WriteImageField(Field(3), 24, false, 7); }));
    Say("read " + ErrorOf([] { CME_ImageTypes::ReadImageField(Field(3), 24, false, false); }));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: kt_image_writer write|stall NODE\n";
        return 2;
    }
    Cmn_Log::TraceInTerminal = false; // the output is the test's
    const std::string mode = argv[1];
    QelDSP* dsp = Hooked(static_cast<uint32_t>(std::atoi(argv[2])));
    if (!dsp)
    {
        Say("no DSP");
        return 1;
    }
    HostPortManager& manager = *HostPortManager::GetInstance();
    HostPortDevice& device = *manager.AddDSP(*dsp);
    CME_ImageTypes::RegisterImage(Field(0), kImageBits, device, 0);
    if (mode == "write")
        Write();
    else
        Stall(device);
    CME_ImageTypes::UnregisterImage(Field(0));
    Say("remove " + ErrorOf([&] { manager.RemoveDSP(*dsp); }));
    HostPortManager::DeleteInstance();
    return 0;
}
