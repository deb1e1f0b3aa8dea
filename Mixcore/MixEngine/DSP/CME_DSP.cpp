/*
 * Takes a node's DSP from the driver library, gets its program running or takes over a running
 * one, and lets it go again. Memory calls go through mMemAccess, which points at the library's
 * routines until HookUpToHPM switches it to the host port, and back again after an unhook. Raw
 * host commands and words serve the handover between the two; ReceiveWord and SendWord expect the
 * port object to be gone. Derived classes build on this with the signature, image, signal list and
 * routing helpers, which need the port to be open where they touch the DSP.
 */
#include "Mixcore/MixEngine/DSP/CME_DSP.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/DSP/CME_QELShell.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortWithMemoryAccess.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Time.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_ManagerError.h"
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "Platform/Plt_QEL.h"

#include <cstring>
#include <utility>

namespace
{
constexpr uint32_t kNoTimeout = 0x7FFFFFFF;
// Also the answer of HostCommandVector for an unknown card; being negative, it cannot be mistaken
// for a vector.
constexpr int32_t kBadSpace = -6;
constexpr uint16_t kCodeInfoValue = 100;
// Words of a node's main image that the program keeps for the host.
constexpr uint32_t kGeneralErrorWord = 9596;
constexpr uint32_t kTDMSrvErrorWord = 9390;
constexpr uint32_t kTDMRAMFreeWord = 9389;
constexpr double kFlushMilliseconds = 10;
// Reaching this count ends a flush early and marks it as failed: a DSP that is still sending this
// much has not gone quiet.
constexpr int32_t kMaxFlushedWords = 100;
// How long a recovery waits for each answer of a DSP that may still be silent (ms): it runs on
// the event thread, and a DSP that runs answers within microseconds.
constexpr uint32_t kAnswerTimeout = 10;

void ThrowOnStatus(QelStatus inStatus)
{
    // The status travels as a plain int32_t, so a handler for CLSTException does not catch it; a
    // catch-all does.
    if (inStatus != eQelNoErr)
        throw static_cast<int32_t>(inStatus);
}

using GetWordCall = QelStatus (*)(QelDSP*, uint32_t, int32_t*);
using ChangeBitsCall = QelStatus (*)(QelDSP*, uint32_t, uint32_t, uint32_t);

GetWordCall GetWordOf(uint32_t inSpace)
{
    // The order of the table is the numbering of the spaces: 0 is X, 1 is Y and 2 is P.
    // ChangeBitsOf must keep the same order.
    static const GetWordCall kCalls[] = {&SGetXWord, &SGetYWord, &SGetPWord};
    if (inSpace > 2)
        throw kBadSpace;
    return kCalls[inSpace];
}

ChangeBitsCall ChangeBitsOf(uint32_t inSpace)
{
    static const ChangeBitsCall kCalls[] = {&SChangeXBits, &SChangeYBits, &SChangePBits};
    if (inSpace > 2)
        throw kBadSpace;
    return kCalls[inSpace];
}

// The host-command vector of a command on the DSP's card; -6 for a card of no known type.
int32_t HostCommandVector(QelDSP* inDSP, int32_t inCommand)
{
    int32_t type = 0;
    if (!inDSP || QelGetCardTypeFromDSP(inDSP, &type) != eQelNoErr)
        return kBadSpace;
    // Commands 1, 2 and 3 give vectors 150, 152 and 154 here, and 59, 60 and 61 in the plain form.
    const int32_t doubled = 2 * inCommand + 148;
    const int32_t plain = inCommand + 58;
    switch (type)
    {
    case 26:
        return doubled;
    case 28:
        // This card type alone does not settle the form, so the DSP itself is asked.
        return QelIsRimbel(inDSP) == 1 ? doubled : plain;
    case 30:
        return plain;
    default:
        return kBadSpace;
    }
}
} // namespace

void CME_StandardDSPHandler::GetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                                    uint32_t* outDest)
{
    // Leaves before the space is looked up, so an empty request succeeds even with a bad space
    // number. SetMem and UpdateMem do the same.
    if (inCount == 0)
        return;
    const GetWordCall call = GetWordOf(inSpace);
    for (uint32_t i = 0; i < inCount; ++i)
    {
        int32_t word = 0;
        ThrowOnStatus(call(mDSP, inAddress + i, &word));
        // Keeps the 24 bits of a DSP word and clears the top byte, so a word of all ones reads as
        // 0x00FFFFFF. If a later word fails, the earlier ones are already in outDest.
        outDest[i] = static_cast<uint32_t>(word) & 0xFFFFFF;
    }
}

void CME_StandardDSPHandler::SetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                                    const uint32_t* inSource)
{
    if (inCount == 0)
        return;
    const ChangeBitsCall call = ChangeBitsOf(inSpace);
    // An AND mask of 0 clears the old word and the OR mask then puts the new value in, which makes
    // a bit change serve as a plain write.
    for (uint32_t i = 0; i < inCount; ++i)
        ThrowOnStatus(call(mDSP, inAddress + i, 0, inSource[i]));
}

void CME_StandardDSPHandler::UpdateMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                                       const uint32_t* inAndMasks, const uint32_t* inOrMasks)
{
    if (inCount == 0)
        return;
    const ChangeBitsCall call = ChangeBitsOf(inSpace);
    // Each word becomes (old & and) | or. With masks 0xFFFF00 and 0x000012, a word 0xABCDEF turns
    // into 0xABCD12.
    for (uint32_t i = 0; i < inCount; ++i)
        ThrowOnStatus(call(mDSP, inAddress + i, inAndMasks[i], inOrMasks[i]));
}

void CME_StandardDSPHandler::StartShell()
{
    ThrowOnStatus(SStartShell(mDSP));
}

void CME_StandardDSPHandler::PauseShell()
{
    ThrowOnStatus(SPauseShell(mDSP));
}

void CME_StandardDSPHandler::GetDSPCodeInfo(uint16_t inSelector, void* outInfo)
{
    ThrowOnStatus(SGetDSPCodeInfo(mDSP, inSelector, outInfo));
}

// The initializers depend on the order of the members: mDSP must be set before mStandardHandler
// takes it. mMemAccess starts at the standard handler, so the library can already reach memory
// while the shell is being loaded.
CME_DSP::CME_DSP(const Kind& inKind, int32_t inNode, CME_QELShell& inShell, bool inReconnect,
                 int32_t inOMR)
    : mKindInfo(inKind), mNode(inNode), mDSP(CME_TDM2::GetInstance().GetDSP(inNode)),
      mShell(inShell), mStandardHandler(mDSP), mMemAccess(&mStandardHandler)
{
    if (!mDSP)
        Cmn_Assert::FailedVerify("dsp != NULL", __FILE__, __LINE__);
    QelClientRecord* client = nullptr;
    if (QelGetDSPClient(mDSP, &client) == eQelNoErr && client)
        Cmn_Assert::FailedVerify("client == NULL", __FILE__, __LINE__);
    CME_QELClient::GetInstance().AllocateDSP(mDSP);
    // The destructor does not run for a constructor that throws, so everything taken so far is
    // given back here. The port is closed first, because the shell may have hooked the DSP up
    // before the failure.
    try
    {
        Attach(inReconnect, inOMR);
    }
    catch (...)
    {
        DropHostPort();
        ResetDSP(mDSP);
        ::ReleaseDSP(mDSP);
        throw;
    }
}

// Runs while the base class is still being built, so the library's calls back through *this reach
// the versions in CME_DSP, not overrides of a derived class.
void CME_DSP::Attach(bool inReconnect, int32_t inOMR)
{
    if (inReconnect)
    {
        // Without a program nothing answers the host commands below, and their waits have no
        // end: such a DSP cannot be taken over, and the start goes on to its reset question.
        if (!CME_QELShell::RunsProgram(mDSP))
        {
            LST_HW_Assert("CME_QELShell::RunsProgram(dsp)", __FILE__, __LINE__, mNode);
            throw CLSTException();
        }
        // The order matters: old output is dropped first, or HookUpToHPM could take a stale word
        // for the DSP's answer. The port is then open before LoadShell gets this object as its
        // memory access.
        FlushHostPort();
        HookUpToHPM(true);
        mShell.LoadShell(mDSP, *this, true, inOMR);
    }
    else
    {
        // The library starts the loaded shell through its start routine, which hooks the DSP up.
        mShell.LoadShell(mDSP, *this, false, inOMR);
    }
}

CME_DSP::~CME_DSP()
{
    // The shell's replacement unhooks the port; a reader from the side meets the DSP whole or
    // not at all.
    const HostPortDeviceGate::Change change;
    // An exception that left a destructor would end the program, so each step catches its own. A
    // failed shell load therefore does not keep the DSP from being released.
    try
    {
        CME_QELShell::LoadStandardShell(mDSP);
    }
    catch (...)
    {
        Cmn_Trace("Caught exception while loading the standard shell on node %d\n", mNode);
    }
    // A library that replaced the shell without pausing it left the host port open.
    DropHostPort();
    try
    {
        CME_QELClient::GetInstance().ReleaseDSP(mDSP);
    }
    catch (...)
    {
        Cmn_Trace("Caught exception while releasing the DSP on node %d\n", mNode);
    }
}

void CME_DSP::GetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount, uint32_t* outDest)
{
    mMemAccess->GetMem(inSpace, inAddress, inCount, outDest);
}

void CME_DSP::SetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                     const uint32_t* inSource)
{
    mMemAccess->SetMem(inSpace, inAddress, inCount, inSource);
}

void CME_DSP::UpdateMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                        const uint32_t* inAndMasks, const uint32_t* inOrMasks)
{
    mMemAccess->UpdateMem(inSpace, inAddress, inCount, inAndMasks, inOrMasks);
}

void CME_DSP::StartShell()
{
    // False selects host command 1, the one for a freshly loaded program.
    HookUpToHPM(false);
}

void CME_DSP::PauseShell()
{
    UnhookFromHPM();
}

void CME_DSP::GetDSPCodeInfo(uint16_t inSelector, void* outInfo)
{
    if (inSelector == 1)
    {
        // The name goes out as a length byte and its characters, without a terminating zero.
        // "Channel DSP" writes 11 and then 11 characters; the cap of 255 keeps the length within
        // its byte, so the buffer may need 256 bytes.
        auto* out = static_cast<uint8_t*>(outInfo);
        const size_t length = std::min<size_t>(std::strlen(mKindInfo.mName), 255);
        out[0] = static_cast<uint8_t>(length);
        std::memcpy(out + 1, mKindInfo.mName, length);
    }
    else if (inSelector == 4)
        std::memcpy(outInfo, &kCodeInfoValue, sizeof kCodeInfoValue);
    else
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
}

uint32_t CME_DSP::GetImageBase() const
{
    return CME_ImageAddress(mKindInfo.mMainImage, 0);
}

uint32_t CME_DSP::ReadAndClearErrorBits()
{
    const uint32_t base = GetImageBase();
    // A base of 0 stands for the master node's image, for which no transfer is made. Both counters
    // below follow the same rule, but they are read without being cleared.
    if (base == 0)
        return 0;
    const uint32_t address = CME_ImageWordAddress(base, kGeneralErrorWord);
    const uint32_t bits = CME_ImageTypes::ReadImageField(address, 24, false, true);
    CME_ImageTypes::WriteImageField(address, 24, false, 0);
    return bits;
}

uint32_t CME_DSP::GetTDMSrvErrorCount()
{
    const uint32_t base = GetImageBase();
    return base == 0 ? 0
                     : CME_ImageTypes::ReadImageField(CME_ImageWordAddress(base, kTDMSrvErrorWord),
                                                      24, false, true);
}

uint32_t CME_DSP::GetTDMRAMFreeCount()
{
    const uint32_t base = GetImageBase();
    return base == 0 ? 0
                     : CME_ImageTypes::ReadImageField(CME_ImageWordAddress(base, kTDMRAMFreeWord),
                                                      24, false, true);
}

void CME_DSP::WriteSignature()
{
    // Kind 1 on node 5 gives 0x5A0105. Space 1 is Y memory.
    const uint32_t word = CME_DSPSignature::Word(mKindInfo.mKind, mNode);
    SetMem(1, 0, 1, &word);
}

CME_DSPSignature CME_DSP::ReadSignature()
{
    uint32_t word = 0;
    GetMem(1, 0, 1, &word);
    return {static_cast<int32_t>(word >> 8 & 0xFF), static_cast<int32_t>(word & 0xFF),
            (word >> 16 & 0xFF) == CME_DSPSignature::kMarker};
}

HostPortDevice& CME_DSP::CheckOrWriteSignature(bool inReconnect)
{
    // The device exists once the DSP is hooked up, so this must follow the base constructor's
    // shell load.
    HostPortDevice* device = HostPortManager::GetInstance()->GetHostPort(*mDSP);
    if (!device)
    {
        Cmn_Assert::FailedVerify("dev", __FILE__, __LINE__);
        throw CLSTException();
    }
    if (!inReconnect)
    {
        WriteSignature();
        return *device;
    }
    const CME_DSPSignature signature = ReadSignature();
    // The signature holds just the low byte of the node, so mNode is cut down the same way before
    // comparing. A mismatch is thrown as an error code rather than as a CLSTException.
    if (!signature.mValid || signature.mKind != mKindInfo.mKind ||
        signature.mNode != (mNode & 0xFF))
        throw eCME_ManagerError_Signature;
    return *device;
}

void CME_DSP::CheckIndex(int32_t inIndex)
{
    if (inIndex >= 16)
        LST_Assert("index < 16", __FILE__, __LINE__);
}

void CME_DSP::WriteImageWord(uint32_t inWord, uint32_t inValue)
{
    CME_ImageTypes::WriteImageField(CME_ImageWordAddress(GetImageBase(), inWord), 24, false,
                                    inValue);
}

void CME_DSP::WriteImageBit(uint32_t inWord, uint32_t inBit, uint32_t inValue)
{
    // Image addresses count bits: bit 3 of word 20 lies at base + 20 * 24 + 3 = base + 483.
    CME_ImageTypes::WriteImageField(CME_ImageWordAddress(GetImageBase(), inWord) + inBit, 1, false,
                                    inValue);
}

void CME_DSP::RegisterSignalLists()
{
    // Fill both lists before this call: the pointers lead straight into their storage, which a
    // later Add may move.
    CME_SignalManager::GetInstance().SetNodeROTPorts(mNode, mReceiveList.Data(),
                                                     mTransmitList.Data());
}

void CME_DSP::SetRoutingEntry(int32_t inIndex, int32_t inROTIndex)
{
    CME_RoutingImageWriter::GetInstance().SetEntry(mNode, inIndex, inROTIndex);
}

void CME_DSP::SetRoutingEntryOfSignal(int32_t inIndex, int32_t inSignal)
{
    // Throws when no transmit element carries the signal, so the list must be filled first.
    SetRoutingEntry(inIndex, mTransmitList.ROTIndexOfSignal(inSignal));
}

void CME_DSP::WriteRouting(uint32_t inImageBase)
{
    // Set the node's entries before this call. The transmit list goes along because the entries
    // are ROT indexes into it.
    CME_RoutingImageWriter::GetInstance().WriteRoutingImage(mNode, mTransmitList.Data(),
                                                            inImageBase);
}

bool CME_DSP::TryHostCommand(int32_t inCommand)
{
    const int32_t vector = HostCommandVector(mDSP, inCommand);
    // A negative vector means that the card is unknown, and the library is then not called at all.
    return vector >= 0 && QelDoHostCommand(mDSP, vector, kNoTimeout) == eQelNoErr;
}

void CME_DSP::SendHostCommand(int32_t inCommand)
{
    if (!TryHostCommand(inCommand))
    {
        LST_HW_Assert("eQelNoErr == err", __FILE__, __LINE__, mNode);
        throw CLSTException();
    }
}

void CME_DSP::SendWord(uint32_t inWord)
{
    // Raw words would mix with the host-port protocol, so the port object must be gone while they
    // are used.
    if (mHPMA)
        Cmn_Assert::FailedVerify("mHPMA == 0", __FILE__, __LINE__);
    if (QelSendLo24of32(mDSP, &inWord, 1, kNoTimeout) != eQelNoErr)
    {
        LST_HW_Assert("eQelNoErr == err", __FILE__, __LINE__, mNode);
        throw CLSTException();
    }
}

int32_t CME_DSP::ReceiveWord()
{
    if (mHPMA)
        Cmn_Assert::FailedVerify("mHPMA == 0", __FILE__, __LINE__);
    uint32_t word = 0;
    if (QelGetLo24ofU32(mDSP, &word, kNoTimeout) != eQelNoErr)
    {
        LST_HW_Assert("eQelNoErr == err", __FILE__, __LINE__, mNode);
        throw CLSTException();
    }
    // Extends the sign from bit 23: 0xFFFFFF becomes -1, while 0x000001 stays 1.
    return static_cast<int32_t>(word << 8) >> 8;
}

int32_t CME_DSP::DropWordsFor(double inMilliseconds)
{
    // The deadline is in time-base ticks. The loop polls with a zero timeout, so it keeps the
    // thread busy for the whole time unless the word limit ends it earlier.
    const double deadline = LST_Time::TB() + inMilliseconds * LST_Time::TicksPerMillisecond();
    int32_t numResults = 0;
    while (LST_Time::TB() < deadline && numResults < kMaxFlushedWords)
    {
        uint32_t word = 0;
        if (QelGetLo24ofU32(mDSP, &word, 0) == eQelNoErr)
            ++numResults;
    }
    return numResults;
}

void CME_DSP::FlushHostPort()
{
    // The protocol is turned off before dropping words, so that the DSP's remaining output can run
    // dry.
    SendHostCommand(2);
    if (DropWordsFor(kFlushMilliseconds) >= kMaxFlushedWords)
    {
        LST_HW_Assert("numResults < 100", __FILE__, __LINE__, mNode);
        throw CLSTException();
    }
}

bool CME_DSP::TryReconnectPort()
{
    // Takes the steps of a reconnect in the same order: protocol off, drop what is left, protocol
    // on. The first one that fails ends the attempt without a report.
    if (!TryHostCommand(2) || DropWordsFor(kFlushMilliseconds) >= kMaxFlushedWords ||
        !TryHostCommand(3))
        return false;
    uint32_t enabled = 0;
    // ReceiveWord does not fit here: it expects mHPMA to be empty, which it is not during a
    // recovery, and it waits without a limit.
    return QelGetLo24ofU32(mDSP, &enabled, kAnswerTimeout) == eQelNoErr && enabled == 1;
}

bool CME_DSP::IsHostPortOff() const
{
    // A DSP that is not hooked up does not count as off, so RecoverHostPort leaves it alone.
    return mHPMA && mHPMA->GetDevice().IsTurnedOff();
}

bool CME_DSP::RecoverHostPort()
{
    if (!IsHostPortOff())
        return false;
    HostPortDevice& device = mHPMA->GetDevice();
    // The port object and its device stay in place; TryReconnectPort is handed over as the step
    // that brings the DSP back to the protocol.
    if (!device.Revive([this] { return TryReconnectPort(); }, kAnswerTimeout))
    {
        // The exchange sets the flag and yields its old value, so a run of failed attempts leaves
        // a single trace.
        if (!std::exchange(mRecoveryTold, true))
            Cmn_Trace("The host port of node %d is off and its DSP does not answer yet: it is "
                      "tried again every second.\n",
                      mNode);
        return false;
    }
    // Cleared before the images are written, so if that fails and the DSP then falls silent, the
    // trace appears again.
    mRecoveryTold = false;
    try
    {
        const int32_t images = CME_ImageTypes::WriteImagesOf(device);
        Cmn_Trace("The host port of node %d answers again: it is on, and its %d images are "
                  "written anew.\n",
                  mNode, images);
        return true;
    }
    catch (const CHostPortException&)
    {
        // Failed again while writing: reported by the port, and tried again later.
        return false;
    }
}

HostPortWithMemoryAccess* CME_DSP::HookUpToHPM(bool inReconnect)
{
    // Held through the whole switch, including the undo after a failure. UnhookFromHPM takes
    // another one inside it, so these objects must be able to nest on one thread.
    const HostPortDeviceGate::Change change;
    try
    {
        SendHostCommand(inReconnect ? 3 : 1);
        // The answer is read as a raw word, so this must happen before the manager opens the port
        // and mHPMA is set.
        if (ReceiveWord() != 1)
        {
            LST_HW_Assert("enabled == 1", __FILE__, __LINE__, mNode);
            throw CLSTException();
        }
        HostPortManager& manager = *HostPortManager::GetInstance();
        manager.AddDSP(*mDSP);
        HostPortDevice* device = manager.GetHostPort(*mDSP);
        if (!device)
        {
            Cmn_Assert::FailedVerify("dev", __FILE__, __LINE__);
            throw CLSTException();
        }
        mHPMA = std::make_unique<HostPortWithMemoryAccess>(*device);
        // From here on, memory calls go through the host port.
        mMemAccess = mHPMA.get();
        return mHPMA.get();
    }
    catch (...)
    {
        Cmn_Trace("Caught something while trying to hook up to HPM\n");
        // The undo has its own handler, so a second failure is traced and the throw below still
        // passes on the first one. If the port was not opened yet, UnhookFromHPM returns without
        // sending anything.
        try
        {
            UnhookFromHPM();
        }
        catch (...)
        {
            Cmn_Trace("Sigh.  Caught exception while unhooking after catching.\n");
        }
        Cmn_Trace("Rethrowing.\n");
        throw;
    }
}

void CME_DSP::UnhookFromHPM()
{
    const HostPortDeviceGate::Change change;
    // Done before the device is removed, because the port object works on that device, and before
    // ReceiveWord, which expects mHPMA to be empty. Both lines stand outside the try, so memory
    // access is back on the library's routines even if the rest fails.
    mHPMA.reset();
    mMemAccess = &mStandardHandler;
    try
    {
        HostPortManager& manager = *HostPortManager::GetInstance();
        // Without an open port there is nothing to turn off, which makes a repeated unhook
        // harmless.
        if (!manager.GetHostPort(*mDSP))
            return;
        // The manager lets go of the port first; the command and its answer of 0 then travel as
        // raw words.
        manager.RemoveDSP(*mDSP);
        SendHostCommand(2);
        if (ReceiveWord() != 0)
        {
            LST_Assert("enabled == 0", __FILE__, __LINE__);
            throw CLSTException();
        }
    }
    catch (const CLSTException&)
    {
        Cmn_Trace("Caught CLSTException while Unhooking from HPM.  Rethrowing.\n");
        throw;
    }
    catch (...)
    {
        Cmn_Trace("Caught exception while Unhooking from HPM.  Rethrowing.\n");
        throw;
    }
}

// Unlike UnhookFromHPM, this waits for no answer, so it also works for a DSP that has stopped
// responding. Failures are traced and swallowed because the constructor's cleanup and the
// destructor must go on.
void CME_DSP::DropHostPort() noexcept
{
    const HostPortDeviceGate::Change change;
    mHPMA.reset();
    mMemAccess = &mStandardHandler;
    try
    {
        HostPortManager& manager = *HostPortManager::GetInstance();
        if (manager.GetHostPort(*mDSP))
            manager.RemoveDSP(*mDSP);
    }
    catch (...)
    {
        Cmn_Trace("Caught exception while closing the host port of node %d\n", mNode);
    }
}

CME_ImageRegistration::CME_ImageRegistration(uint32_t inImage, uint32_t inSizeInBits,
                                             HostPortDevice& inDevice, uint32_t inSpace)
    : mImage(inImage)
{
    // Base() works from mImage, which the initializer list has already set.
    CME_ImageTypes::RegisterImage(Base(), inSizeInBits, inDevice, inSpace);
}

CME_ImageRegistration::~CME_ImageRegistration()
{
    // The address is formed again from the same image number, so it matches the one that was
    // registered.
    CME_ImageTypes::UnregisterImage(Base());
}

uint32_t CME_ImageRegistration::Base() const
{
    return CME_ImageAddress(mImage, 0);
}
