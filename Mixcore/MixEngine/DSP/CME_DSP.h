// The DSP objects of the mix engine: one per DSP node, of a class derived from CME_DSP by the
// kind of program the node runs (master, slave, channel, effect return, output, output helper,
// graphic EQ, idle, unit test).
//
// A DSP object owns the node's DSP for the program's run: it allocates it from the driver
// library, loads the kind's code image through the kind's shell (CME_QELShell) and signs it. Its
// memory access goes through the library's shell routines until the DSP speaks the host-port
// protocol, and through the host port (HostPortWithMemoryAccess) from then until the library
// pauses the shell; the library's start and pause of the shell move it between the two.
//
// Built and deleted on the thread that starts and tears down the mix engine; no lock.
#pragma once

#include "Mixcore/MixEngine/DSP/CME_BaseArray.h"
#include "Mixcore/MixEngine/HostPortProtocol/IHPM_MemAccess.h"

#include <cstdint>
#include <memory>

struct QelDSP;
class CME_QELShell;
class HostPortDevice;
class HostPortWithMemoryAccess;

// What the library asks of the owner of a shell, besides memory access.
class IME_DSPHandler : public IHPM_MemAccess
{
public:
    virtual void StartShell() = 0;
    virtual void PauseShell() = 0;
    // Selector 1: the program's name, a length byte and the characters; selector 4: a 16-bit
    // value.
    virtual void GetDSPCodeInfo(uint16_t inSelector, void* outInfo) = 0;
};

// Memory access and shell operations through the library's standard shell routines, one call a
// word. A library status other than 0 is thrown as an int32_t; a space other than X, Y or P throws
// -6.
class CME_StandardDSPHandler : public IME_DSPHandler
{
public:
    explicit CME_StandardDSPHandler(QelDSP* inDSP) : mDSP(inDSP) {}

    void GetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount, uint32_t* outDest) override;
    void SetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                const uint32_t* inSource) override;
    void UpdateMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                   const uint32_t* inAndMasks, const uint32_t* inOrMasks) override;
    void StartShell() override;
    void PauseShell() override;
    void GetDSPCodeInfo(uint16_t inSelector, void* outInfo) override;

private:
    QelDSP* mDSP;
};

// The kinds of DSP program, as the signature word names them.
enum ECME_DSPKind : int32_t
{
    eCME_DSPKind_Master = 0,
    eCME_DSPKind_Channel = 1,
    eCME_DSPKind_FXReturn = 2,
    eCME_DSPKind_Output = 3,
    eCME_DSPKind_OutputHelper = 4,
    eCME_DSPKind_OutFilter = 5,
    eCME_DSPKind_Slave = 6,
    eCME_DSPKind_Idle = 7,
    eCME_DSPKind_UnitTest = 8,
};

// The address of a whole 24-bit word of an image, from the image's base address.
constexpr uint32_t CME_ImageWordAddress(uint32_t inImageBase, uint32_t inWord)
{
    return inImageBase + inWord * 24;
}

// The signature word at Y:0: the marker 'Z', the kind and the node's low byte.
struct CME_DSPSignature
{
    int32_t mKind;
    int32_t mNode;
    bool mValid; // the marker is there

    static constexpr uint32_t kMarker = 0x5A;
    static constexpr uint32_t Word(int32_t inKind, int32_t inNode)
    {
        return kMarker << 16 | (static_cast<uint32_t>(inKind) & 0xFF) << 8 |
               (static_cast<uint32_t>(inNode) & 0xFF);
    }
};

class CME_DSP : public IME_DSPHandler
{
public:
    CME_DSP(const CME_DSP&) = delete;
    CME_DSP& operator=(const CME_DSP&) = delete;
    // Loads the standard shell (the library pauses the kind's shell first, which unhooks the DSP
    // from the host port) and releases the DSP.
    ~CME_DSP() override;

    void GetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount, uint32_t* outDest) override;
    void SetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                const uint32_t* inSource) override;
    void UpdateMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                   const uint32_t* inAndMasks, const uint32_t* inOrMasks) override;
    // The library starts the kind's shell: the DSP turns to the host-port protocol.
    void StartShell() override;
    void PauseShell() override;
    // The kind's name (selector 1) or the value 100 (selector 4); any other selector is reported.
    void GetDSPCodeInfo(uint16_t inSelector, void* outInfo) override;

    // The general error word of the node's main image, read from the DSP and cleared there; the
    // two TDM counters. Each is 0 without any transfer for the master node's image.
    uint32_t ReadAndClearErrorBits();
    uint32_t GetTDMSrvErrorCount();
    uint32_t GetTDMRAMFreeCount();
    void WriteSignature();
    CME_DSPSignature ReadSignature();

    // Host command 1 (protocol on), 2 (off) or 3 (on again for a running program); library
    // failures are reported and throw CLSTException.
    void SendHostCommand(int32_t inCommand);
    // One raw host-port word, for while the DSP is not hooked up.
    void SendWord(uint32_t inWord);
    int32_t ReceiveWord();
    // Turns the protocol off and drops what the DSP still sends within 10 ms; 100 words or more
    // are reported and throw CLSTException.
    void FlushHostPort();
    HostPortWithMemoryAccess* HookUpToHPM(bool inReconnect);
    void UnhookFromHPM();
    // A hooked-up DSP whose host port was turned off by a failure: once the DSP answers again,
    // the port is handed over anew as a reconnect does (the protocol off, what the DSP still
    // sends dropped, the protocol on again, a position report) and the DSP's images are written
    // from their copies, which hold every change it missed. Quiet while the DSP does not answer
    // (a stalled, reset or silent DSP); true when the port is on again.
    bool RecoverHostPort();

    int32_t GetNode() const { return mNode; }
    QelDSP* GetQelDSP() const { return mDSP; }
    bool IsHookedUp() const { return mHPMA != nullptr; }
    ECME_DSPKind GetKind() const { return mKindInfo.mKind; }
    // The image address (bit 0) of the node's main image.
    uint32_t GetImageBase() const;

protected:
    struct Kind
    {
        ECME_DSPKind mKind;
        const char* mName;
        uint32_t mMainImage; // its number
    };

    // Allocates the DSP of the node to the program and loads the kind's shell; on a reconnect it
    // re-hooks the running program instead. A failure resets and releases the DSP.
    CME_DSP(const Kind& inKind, int32_t inNode, CME_QELShell& inShell, bool inReconnect,
            int32_t inOMR);

    // The node's host-port device (reported when there is none). On a reconnect the signature
    // must name the kind and the node (else ECME_ManagerError 6); on a fresh start it is written.
    HostPortDevice& CheckOrWriteSignature(bool inReconnect);

    // Reports an index within the kind of 16 or more; the image number is formed all the same.
    static void CheckIndex(int32_t inIndex);
    // A field of the main image, sent at once: a 24-bit word, or one bit of it.
    void WriteImageWord(uint32_t inWord, uint32_t inValue);
    void WriteImageBit(uint32_t inWord, uint32_t inBit, uint32_t inValue);
    // The signal lists to the signal manager, as the node's ROT ports.
    void RegisterSignalLists();
    // Routing-table entry inIndex of the node: the ROT index of a transmit element.
    void SetRoutingEntry(int32_t inIndex, int32_t inROTIndex);
    void SetRoutingEntryOfSignal(int32_t inIndex, int32_t inSignal);
    // The node's routing tables into the image at the base.
    void WriteRouting(uint32_t inImageBase);

    CME_BaseArray mReceiveList;
    CME_BaseArray mTransmitList;

private:
    void Attach(bool inReconnect, int32_t inOMR);
    // The host command; false, unreported, when the library refuses it.
    bool TryHostCommand(int32_t inCommand);
    // Drops what the DSP sends for inMilliseconds: the number of words dropped.
    int32_t DropWordsFor(double inMilliseconds);
    // The reconnect's handover without reports: true when the DSP speaks the protocol again.
    bool TryReconnectPort();
    // Closes the DSP's host-port device, if any, without a word to the DSP.
    void DropHostPort() noexcept;

    Kind mKindInfo;
    int32_t mNode;
    QelDSP* mDSP;
    CME_QELShell& mShell;
    CME_StandardDSPHandler mStandardHandler;
    std::unique_ptr<HostPortWithMemoryAccess> mHPMA;
    IHPM_MemAccess* mMemAccess;
    bool mRecoveryTold = false; // a failed recovery of the port has been traced
};

// The image of a kind, registered while the object lives: made with the DSP's device and
// removed before the DSP is let go, also when the kind's construction fails after it.
class CME_ImageRegistration
{
public:
    CME_ImageRegistration(uint32_t inImage, uint32_t inSizeInBits, HostPortDevice& inDevice,
                          uint32_t inSpace);
    ~CME_ImageRegistration();
    CME_ImageRegistration(const CME_ImageRegistration&) = delete;
    CME_ImageRegistration& operator=(const CME_ImageRegistration&) = delete;

    uint32_t Base() const;

private:
    uint32_t mImage;
};
