/*
 * Sets up the master and the slave supervisor DSP on top of CME_DSP. Each constructor hands its
 * kind, shell and OMR value to the base, settles the signature, registers two images, reads the
 * main one back, and then fills and registers its signal lists. Only the master goes on to write
 * routing and two presence words.
 */
#include "Mixcore/MixEngine/DSP/CME_SupervisorDSPs.h"

#include "Mixcore/MixEngine/DSP/CME_QELShell.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
constexpr int32_t kMasterCode = 5;
constexpr int32_t kSlaveCode = 10;
constexpr int32_t kMasterOMR = 0x20420C;
constexpr int32_t kSlaveOMR = 0xFFFFFF;
// Master words: the stage hub's presence (a bit) and the main I/O's absence.
constexpr uint32_t kStageHubWord = 4540;
constexpr uint32_t kStageHubBit = 19;
constexpr uint32_t kMainIOWord = 13918;
constexpr uint32_t kMainIOAbsent = 0x800000;
constexpr int32_t kMasterRoutingEntry = 589;
} // namespace

// Static because the constructor calls it for a base-class argument, before the object exists.
CME_QELShell& CME_MasterDSP::GetShell()
{
    return CME_KindShell(kMasterCode);
}

CME_MasterDSP::CME_MasterDSP(int32_t inNode, bool inReconnect)
    : CME_DSP({eCME_DSPKind_Master, "Master Mix Engine DSP", eCME_Image_MasterMain}, inNode,
              GetShell(), inReconnect, kMasterOMR)
{
    HostPortDevice& device = CheckOrWriteSignature(inReconnect);
    mMainImage.emplace(eCME_Image_MasterMain, kMainImageBits, device, 0);
    // The main (X) image is registered with a last argument of 0, the second (Y) image with 1.
    mSecondImage.emplace(eCME_Image_MasterSecond, kSecondImageBits, device, 1);
    // The read-back takes its address from the registration, so the image must be emplaced first.
    CME_ImageTypes::ReadImageBlock(mMainImage->Base(), kMainImageBits);
    FillSignalLists();
    RegisterSignalLists();
    // A reconnect leaves out both the routing entry and the routing itself. The 8192 is the value
    // that FillSignalLists adds last to the transmit list.
    if (!inReconnect)
    {
        SetRoutingEntryOfSignal(kMasterRoutingEntry, 8192);
        WriteRouting(mMainImage->Base());
    }
    // Written on a fresh start and on a reconnect alike. The main I/O word is written only when
    // that I/O is absent; otherwise it keeps what the image holds.
    WriteImageBit(kStageHubWord, kStageHubBit, CME_ConfigInfo::IsStageHubAtNode(inNode) ? 1 : 0);
    if (!CME_ConfigInfo::IsTN48MainIOPresent())
        WriteImageWord(kMainIOWord, kMainIOAbsent);
}

void CME_MasterDSP::FillSignalLists()
{
    mReceiveList.AddValues({64, 65});
    mReceiveList.AddFilled(10, 96);
    mReceiveList.AddValues({624});
    mReceiveList.AddValues({80});

    mTransmitList.AddRuns(29, 2, 1536);
    mTransmitList.AddFilled(5, 32);
    mTransmitList.AddValues({1, 1, 1, 1});
    mTransmitList.AddFilled(10, 128);
    mTransmitList.AddValues({48});
    mTransmitList.AddValues({8192});
}

CME_QELShell& CME_SlaveDSP::GetShell()
{
    return CME_KindShell(kSlaveCode);
}

CME_SlaveDSP::CME_SlaveDSP(int32_t inNode, bool inReconnect)
    : CME_DSP({eCME_DSPKind_Slave, "Slave Mix Engine DSP", eCME_Image_SlaveMain}, inNode,
              GetShell(), inReconnect, kSlaveOMR)
{
    HostPortDevice& device = CheckOrWriteSignature(inReconnect);
    mMainImage.emplace(eCME_Image_SlaveMain, kMainImageBits, device, 0);
    mSecondImage.emplace(eCME_Image_SlaveSecond, kSecondImageBits, device, 1);
    CME_ImageTypes::ReadImageBlock(mMainImage->Base(), kMainImageBits);
    FillSignalLists();
    // Construction ends here: unlike the master, the slave writes no routing, even on a fresh
    // start.
    RegisterSignalLists();
}

void CME_SlaveDSP::FillSignalLists()
{
    mReceiveList.AddRuns(29, 2, 1536);
    mReceiveList.AddValues({106});
    mReceiveList.AddFilled(5, 32);
    mReceiveList.AddValues({48});

    mTransmitList.AddValues({1, 1, 1, 1});
    mTransmitList.AddValues({138});
    mTransmitList.AddValues({64, 65});
    mTransmitList.AddValues({80});
    mTransmitList.AddRuns(29, 2, 1536);
}
