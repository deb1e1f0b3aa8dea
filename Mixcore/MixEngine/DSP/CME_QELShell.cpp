/*
 * Makes the program a client of the DSP driver library and gives each DSP kind a shell whose
 * operations lead back into the program. The library asks GetOverride for a routine by selector;
 * the memory, start, pause and code-info routines then go through RunHandler to the handler that
 * LoadShell attached to the DSP, while the master-word pair works on the master image. Client and
 * shells are made on first use and kept in statics. A failure on the program's side is asserted
 * and thrown, whereas one inside a handler or master-word routine goes back to the library as a
 * status.
 */
#include "Mixcore/MixEngine/DSP/CME_QELShell.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Platform/Plt_DSPCode.h"

#include <cstring>

namespace
{
constexpr char kClientName[] = "Mix Engine (one of several)";
constexpr QelStatus kNoOutPointer = -1092;
// The master image's words that the library reads and writes through the shell.
constexpr uint32_t kMasterReadWord = 13906;
constexpr uint32_t kMasterWriteWord = 13905;

CME_QELClient* sQELClient = nullptr;

// The caller passes its own line, so the assertion points at the failed call and not at this
// helper.
void CheckShellStatus(QelStatus inStatus, const char* inText, int inLine)
{
    if (inStatus != eQelNoErr)
    {
        LST_Assert(inText, __FILE__, inLine);
        throw CLSTException();
    }
}

// Runs a handler operation for the library: nothing may pass into the library, so a library
// code thrown by the standard handler becomes the routine's status and anything else -1.
template <class Operation> QelStatus RunHandler(QelDSP* inDSP, Operation inOperation)
{
    try
    {
        // The cast from an untyped pointer holds only because LoadShell hands over an
        // IME_DSPHandler pointer; storing a pointer to a derived class instead could give a wrong
        // address.
        auto* handler = inDSP ? static_cast<IME_DSPHandler*>(inDSP->mHandler) : nullptr;
        if (!handler)
        {
            LST_Assert("handler", __FILE__, __LINE__);
            // Thrown inside the try block, so a DSP without a handler also ends as status -1.
            throw CLSTException();
        }
        inOperation(*handler);
        return eQelNoErr;
    }
    catch (int32_t inCode)
    {
        Cmn_Trace("Caught error code %d from a Mix Engine Shell override\n", inCode);
        return static_cast<QelStatus>(inCode);
    }
    catch (...)
    {
        return -1;
    }
}

template <uint32_t Space>
QelStatus OverrideRead(QelDSP* inDSP, uint32_t inAddress, int32_t* outWord)
{
    return RunHandler(inDSP,
                      [&](IME_DSPHandler& inHandler)
                      {
                          uint32_t word = 0;
                          inHandler.GetMem(Space, inAddress, 1, &word);
                          // Shifting up and back down extends the sign of the 24-bit word:
                          // 0xFFFFFF becomes -1, and 0x7FFFFF stays 8388607. Without an out
                          // pointer the memory is still read and the word dropped.
                          if (outWord)
                              *outWord = static_cast<int32_t>(word << 8) >> 8;
                      });
}

template <uint32_t Space>
QelStatus OverrideChange(QelDSP* inDSP, uint32_t inAddress, uint32_t inAndMask, uint32_t inOrBits)
{
    return RunHandler(inDSP, [&](IME_DSPHandler& inHandler)
                      { inHandler.UpdateMem(Space, inAddress, 1, &inAndMask, &inOrBits); });
}

QelStatus OverrideStart(QelDSP* inDSP)
{
    return RunHandler(inDSP, [](IME_DSPHandler& inHandler) { inHandler.StartShell(); });
}

QelStatus OverridePause(QelDSP* inDSP)
{
    return RunHandler(inDSP, [](IME_DSPHandler& inHandler) { inHandler.PauseShell(); });
}

QelStatus OverrideCodeInfo(QelDSP* inDSP, uint16_t inSelector, void* outInfo)
{
    return RunHandler(inDSP, [&](IME_DSPHandler& inHandler)
                      { inHandler.GetDSPCodeInfo(inSelector, outInfo); });
}

// The master words exist while the master image does, that is while a mix engine runs. A
// failed transfer is traced and answered as a failure of the library's own kind.
QelStatus ReadMasterWord(QelDSP*, int32_t* outValue)
{
    if (!outValue)
        return kNoOutPointer;
    uint32_t value = 0;
    try
    {
        // Without a master image the answer is zero and no error.
        if (gImages[eCME_Image_MasterMain])
        {
            const uint32_t address = CME_ImageAddress(eCME_Image_MasterMain, kMasterReadWord * 24);
            value = CME_ImageTypes::ReadImageField(address, 24, false, false);
            // Hands a value over once: a word other than zero is cleared after the read, so the
            // next read gives zero unless a new value has been put there.
            if (value != 0)
                CME_ImageTypes::WriteImageField(address, 24, false, 0);
        }
    }
    catch (...)
    {
        Cmn_Trace("Caught exception while reading the master word for the DSP library\n");
        return -1;
    }
    *outValue = static_cast<int32_t>(value);
    return eQelNoErr;
}

QelStatus WriteMasterWord(QelDSP*, int32_t inValue)
{
    try
    {
        // Without a master image the value is dropped and the library still gets success.
        if (gImages[eCME_Image_MasterMain])
            CME_ImageTypes::WriteImageField(
                CME_ImageAddress(eCME_Image_MasterMain, kMasterWriteWord * 24), 24, false,
                static_cast<uint32_t>(inValue));
    }
    catch (...)
    {
        Cmn_Trace("Caught exception while writing the master word for the DSP library\n");
        return -1;
    }
    return eQelNoErr;
}

// The template argument named at each call makes the compiler check the routine against the
// selector's signature before the cast hides its type. The routine must be called through that
// same type again.
template <class Routine> QelShellRoutine AsRoutine(Routine inRoutine)
{
    return reinterpret_cast<QelShellRoutine>(inRoutine);
}
} // namespace

CME_QELClient& CME_QELClient::GetInstance()
{
    // If the constructor throws, the pointer stays null and the next call tries again.
    if (!sQELClient)
        sQELClient = new CME_QELClient();
    return *sQELClient;
}

void CME_QELClient::DeleteInstance()
{
    delete sQELClient;
    // Lets a later GetInstance register a new client instead of returning the deleted one.
    sQELClient = nullptr;
}

CME_QELClient::CME_QELClient()
{
    void* memory = nullptr;
    CheckShellStatus(QelAllocateMemory(sizeof(QelClientRecord), &memory), "err == eQelNoErr",
                     __LINE__);
    if (!memory)
    {
        LST_Assert("mQEL_ClientRecord", __FILE__, __LINE__);
        throw CLSTException();
    }
    mQEL_ClientRecord = static_cast<QelClientRecord*>(memory);
    // Cleared before registration, so the library does not find leftover bytes in the record.
    std::memset(mQEL_ClientRecord, 0, sizeof(QelClientRecord));
    if (RegisterClient(mQEL_ClientRecord) != eQelNoErr)
    {
        // The destructor does not run when the constructor throws, so the record has to be freed
        // here.
        QelFreeMemory(mQEL_ClientRecord);
        mQEL_ClientRecord = nullptr;
        LST_Assert("false", __FILE__, __LINE__);
        throw CLSTException();
    }
    // The library reads the name only when the client allocates a DSP.
    mQEL_ClientRecord->mName[0] = sizeof kClientName - 1;
    // The name is stored as a length byte and then the characters without a terminator: 27,
    // followed by 27 bytes of text.
    std::memcpy(mQEL_ClientRecord->mName + 1, kClientName, sizeof kClientName - 1);
}

CME_QELClient::~CME_QELClient()
{
    if (!mQEL_ClientRecord)
        return;
    // Unregistering comes first, while the record the library knows is still valid memory.
    UnRegisterClient(mQEL_ClientRecord);
    QelFreeMemory(mQEL_ClientRecord);
}

void CME_QELClient::AllocateDSP(QelDSP* inDSP)
{
    // The leading colons choose the library's function; without them the name would find this
    // member.
    CheckShellStatus(::AllocateDSP(inDSP, mQEL_ClientRecord), "err == eQelNoErr", __LINE__);
}

void CME_QELClient::ReleaseDSP(QelDSP* inDSP)
{
    CheckShellStatus(::ReleaseDSP(inDSP), "err == eQelNoErr", __LINE__);
}

const uint32_t* LoadDSPCode(int32_t inCodeId, uint32_t* outSize)
{
    return Plt_FindDSPCode(inCodeId, outSize);
}

CME_QELShell& CME_KindShell(int32_t inCodeId)
{
    // Indexed by the code id itself, so slots below the first id stay empty.
    static CME_QELShell* sShells[kPlt_LastDSPCode + 1] = {};
    if (inCodeId < kPlt_FirstDSPCode || inCodeId > kPlt_LastDSPCode)
    {
        LST_Assert("mShellRecord.dspCode != 0", __FILE__, __LINE__);
        throw CLSTException();
    }
    // A reference to the slot, so the new shell is kept for later calls. If its constructor
    // throws, the slot stays null and the next call tries again.
    CME_QELShell*& shell = sShells[inCodeId];
    if (!shell)
        shell = new CME_QELShell(inCodeId);
    return *shell;
}

CME_QELShell::CME_QELShell(int32_t inCodeId)
{
    std::memset(&mShellRecord, 0, sizeof mShellRecord);
    mShellRecord.mOwnerTag = kCME_ShellOwnerTag;
    mShellRecord.mFlags = 1;
    mShellRecord.SetDSPCode(LoadDSPCode(inCodeId));
    // A static function, since the record takes a plain function pointer; the routines learn from
    // their own arguments which DSP is meant.
    mShellRecord.SetOverrideLookup(&CME_QELShell::GetOverride);
    if (!mShellRecord.GetDSPCode())
    {
        LST_Assert("mShellRecord.dspCode != 0", __FILE__, __LINE__);
        throw CLSTException();
    }
}

void CME_QELShell::LoadShell(QelDSP* inDSP, IME_DSPHandler& inHandler, bool inReconnect,
                             int32_t inOMR)
{
    if (inReconnect)
    {
        // The running DSP keeps its program: only the shell and its handler are attached.
        inDSP->mShell = &mShellRecord;
        // The overrides fetch the handler from the DSP on each call, so this must be set before
        // the library next uses the shell.
        inDSP->mHandler = &inHandler;
        return;
    }
    QelShellRecord* standardShell = nullptr;
    CheckShellStatus(GetShellList(&standardShell), "eQelNoErr == ::GetShellList(&standardShell)",
                     __LINE__);
    // A DSP already on the standard shell skips the reset. One with any other shell, or none, is
    // reset and given the standard shell before the kind's own replaces it.
    if (inDSP->mShell != standardShell)
    {
        CheckShellStatus(ResetDSP(inDSP), "eQelNoErr == ::ResetDSP(&dsp)", __LINE__);
        CheckShellStatus(::LoadShell(inDSP, standardShell, 0),
                         "eQelNoErr == ::LoadShell(&dsp, standardShell, 0)", __LINE__);
    }
    // The handler must be ready to serve memory and start calls by now, because the overrides can
    // reach it while the library is starting the shell.
    CheckShellStatus(PellinLoadShell(inDSP, &mShellRecord, &inHandler, inOMR),
                     "eQelNoErr == ::PellinLoadShell(&dsp, &mShellRecord, long(&handler), OMR)",
                     __LINE__);
}

bool CME_QELShell::RunsProgram(const QelDSP* inDSP)
{
    QelShellRecord* standardShell = nullptr;
    CheckShellStatus(GetShellList(&standardShell), "eQelNoErr == ::GetShellList(&standardShell)",
                     __LINE__);
    // The standard shell is recognised by its record's address, and a DSP with no shell at all
    // counts as running no program.
    return inDSP->mShell && inDSP->mShell != standardShell;
}

void CME_QELShell::LoadStandardShell(QelDSP* inDSP)
{
    QelShellRecord* standardShell = nullptr;
    CheckShellStatus(GetShellList(&standardShell), "eQelNoErr == ::GetShellList(&standardShell)",
                     __LINE__);
    CheckShellStatus(::LoadShell(inDSP, standardShell, 0),
                     "eQelNoErr == ::LoadShell(&dsp, standardShell, 0)", __LINE__);
}

QelShellRoutine CME_QELShell::GetOverride(uint16_t inSelector)
{
    switch (inSelector)
    {
    case eQelShell_ReadXWord:
        // The template argument is the number of the memory space: 0 for X, 1 for Y and 2 for P,
        // in the read and change selectors alike.
        return AsRoutine<QelShellReadWord>(&OverrideRead<0>);
    case eQelShell_ReadYWord:
        return AsRoutine<QelShellReadWord>(&OverrideRead<1>);
    case eQelShell_ReadPWord:
        return AsRoutine<QelShellReadWord>(&OverrideRead<2>);
    case eQelShell_ChangeXBits:
        return AsRoutine<QelShellChangeBits>(&OverrideChange<0>);
    case eQelShell_ChangeYBits:
        return AsRoutine<QelShellChangeBits>(&OverrideChange<1>);
    case eQelShell_ChangePBits:
        return AsRoutine<QelShellChangeBits>(&OverrideChange<2>);
    case eQelShell_Execute:
        return AsRoutine<QelShellAddress>(&SExecute);
    case eQelShell_SetLeftRight:
        return AsRoutine<QelShellSet>(&SSetLeftRightBit);
    case eQelShell_GetLatch:
        return AsRoutine<QelShellGet>(&SGetControlLatch);
    case eQelShell_SetLatch:
        return AsRoutine<QelShellSet>(&SSetControlLatch);
    case eQelShell_Init:
        return AsRoutine<QelShellOp>(&SInitShell);
    case eQelShell_Start:
        return AsRoutine<QelShellOp>(&OverrideStart);
    case eQelShell_Pause:
        return AsRoutine<QelShellOp>(&OverridePause);
    case eQelShell_Resume:
        return AsRoutine<QelShellOp>(&SResumeShell);
    case eQelShell_SetInputDelay:
        return AsRoutine<QelShellSet>(&SSetInputDelay);
    case eQelShell_SetOutputDelay:
        return AsRoutine<QelShellSet>(&SSetOutputDelay);
    case eQelShell_UpdatePeripheral:
        return AsRoutine<QelShellSet>(&SUpdateDSPPeripheral);
    case eQelShell_CodeInfo:
        return AsRoutine<QelShellCodeInfo>(&OverrideCodeInfo);
    case eQelShell_ReadMaster:
        // This routine and the next ignore the DSP they are given, so the library reaches the same
        // two master words through any kind's shell.
        return AsRoutine<QelShellGet>(&ReadMasterWord);
    case eQelShell_WriteMaster:
        return AsRoutine<QelShellSet>(&WriteMasterWord);
    default:
        return nullptr;
    }
}
