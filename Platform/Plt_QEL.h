// The DSP driver library's interface (libQEL.so): the DSP cards and their DSPs, the peripherals
// on the TDM bus, DSP shells and the code images they run, the host port's 24-bit words, the
// TDM2 bus, and the computer board's monitor ports.
//
// Every call answers a 16-bit status: eQelNoErr (0) on success, else a negative code. Cards,
// peripherals and clients are handles of the library; a DSP is a record of the library of which
// the calling program may read and write exactly two fields (mShell and mHandler). Handles stay
// valid for the life of the process. The predicates QelIsDSP321, QelIsTDM2 and QelIsRimbel answer
// 1 for true and 0 for false (also for a null handle).
//
// The program loads the library on first use, from its own folder or the folder above it
// (Plt_QELImport.h); without it the console runs stand-alone. On this machine the library
// simulates the cards (Platform/DSPSim, inspected with kestro-dspsim).
#pragma once

#include "Platform/Plt_QELHandles.h"

#include <cstddef>
#include <cstdint>

typedef int16_t QelStatus;

enum EQelStatus : int16_t
{
    eQelNoErr = 0,
    eQelErrNotInitialised = -1100, // InitSADriver has not succeeded in this process
    eQelErrBadHandle = -1101,      // not a handle of this library
    eQelErrBadArgument = -1102,    // a null pointer, a count or a selector out of range
    eQelErrTimeout = -1103,        // nothing came, or no room came, within the time-out
    eQelErrNoData = -1104,         // fewer words wait at the host port than were asked for
    eQelErrDSPInUse = -1105,       // the DSP belongs to another running client
    eQelErrNotRunning = -1106,     // the DSP is held in reset or runs no program
    eQelErrBadCode = -1107,        // a code image that the cards cannot run
    eQelErrNoMemory = -1108,       // the cards' memory is exhausted
    eQelErrNoItem = -1109,         // no such peripheral, peripheral item or code information
    eQelErrBadNode = -1110,        // no such TDM bus node
    eQelErrVersion = -1111,        // the cards were set up by another build of the library
    eQelErrNoLibrary = -1112,      // the library could not be loaded (Plt_QELImport.h)
    eQelErrNoCards = -1113,        // no card is available
    eQelErrTDMCable = -1123,       // a TDM flex cable is missing or badly connected
    eQelErrClock = -1127,          // 0xFB99: the clock subsystem failed
};

struct QelCard;       // a card of the card list
struct QelPeripheral; // a position (TDM node) of the peripheral list
struct QelDSP;
struct QelShellRecord;
struct QelClientRecord;

// Shell routines. A shell's override lookup answers, for a selector, the routine that the library
// calls for that operation, or null for the library's own. The routine of each selector has the
// signature named beside it; every routine takes the DSP first and answers a status.
typedef void (*QelShellRoutine)(void);
typedef QelShellRoutine (*QelOverrideLookup)(uint16_t inSelector);
typedef QelStatus (*QelShellOp)(QelDSP* inDSP);
typedef QelStatus (*QelShellSet)(QelDSP* inDSP, int32_t inValue);
typedef QelStatus (*QelShellGet)(QelDSP* inDSP, int32_t* outValue);
typedef QelStatus (*QelShellAddress)(QelDSP* inDSP, uint32_t inAddress);
typedef QelStatus (*QelShellReadWord)(QelDSP* inDSP, uint32_t inAddress, int32_t* outWord);
typedef QelStatus (*QelShellChangeBits)(QelDSP* inDSP, uint32_t inAddress, uint32_t inAndMask,
                                        uint32_t inOrBits);
typedef QelStatus (*QelShellCodeInfo)(QelDSP* inDSP, uint16_t inSelector, void* outInfo);

enum EQelShellSelector : uint16_t
{
    eQelShell_ReadXWord = 256,        // QelShellReadWord
    eQelShell_ReadYWord = 257,        // QelShellReadWord
    eQelShell_ReadPWord = 258,        // QelShellReadWord
    eQelShell_ChangeXBits = 259,      // QelShellChangeBits
    eQelShell_ChangeYBits = 260,      // QelShellChangeBits
    eQelShell_ChangePBits = 261,      // QelShellChangeBits
    eQelShell_Execute = 262,          // QelShellAddress
    eQelShell_SetLeftRight = 263,     // QelShellSet
    eQelShell_GetLatch = 264,         // QelShellGet
    eQelShell_SetLatch = 265,         // QelShellSet
    eQelShell_Init = 266,             // QelShellOp
    eQelShell_Start = 267,            // QelShellOp: the library starts a loaded shell through it
    eQelShell_Pause = 268,            // QelShellOp: called before a running shell is replaced
    eQelShell_Resume = 269,           // QelShellOp
    eQelShell_SetInputDelay = 270,    // QelShellSet
    eQelShell_SetOutputDelay = 271,   // QelShellSet
    eQelShell_UpdatePeripheral = 272, // QelShellSet
    eQelShell_CodeInfo = 273,         // QelShellCodeInfo
    eQelShell_ReadMaster = 274,       // QelShellGet
    eQelShell_WriteMaster = 275,      // QelShellSet
};

// Code information selectors: the name of the running code as a length-prefixed text (a length
// byte and at most 255 characters, 256 bytes of room), and a 16-bit value.
enum EQelCodeInfo : uint16_t
{
    eQelCodeInfo_Name = 1,
    eQelCodeInfo_Value = 4,
};

// A shell: the standard shell of the library (GetShellList) or a program's custom shell, which
// carries a code image (word 0: the number of 32-bit words of the image, itself included; every
// further word one 24-bit DSP word) and the lookup of its override routines. 286 bytes packed on
// 2-byte boundaries; the code image and the lookup are 32-bit handles (Plt_QELHandles.h), set and
// read through the accessors.
#pragma pack(push, 2)
struct QelShellRecord
{
    uint32_t mReserved[3];
    uint32_t mOwnerTag; // a four-character code naming the shell's owner
    uint8_t mName[256]; // length-prefixed
    uint8_t mFlags;
    uint8_t mReserved2;
    uint32_t mDSPCode;     // handle of the code image
    uint32_t mGetOverride; // handle of the override lookup; 0: the library's own routines
    uint32_t mReserved3;

    void SetDSPCode(const uint32_t* inCode) { mDSPCode = Plt_QELHandleOf(inCode); }
    const uint32_t* GetDSPCode() const
    {
        return static_cast<const uint32_t*>(Plt_QELPointerOf(mDSPCode));
    }
    void SetOverrideLookup(QelOverrideLookup inLookup)
    {
        mGetOverride = Plt_QELHandleOf(reinterpret_cast<const void*>(inLookup));
    }
    QelOverrideLookup GetOverrideLookup() const
    {
        return reinterpret_cast<QelOverrideLookup>(
            const_cast<void*>(Plt_QELPointerOf(mGetOverride)));
    }
};
#pragma pack(pop)
static_assert(sizeof(QelShellRecord) == 286);
static_assert(offsetof(QelShellRecord, mOwnerTag) == 12 && offsetof(QelShellRecord, mName) == 16);
static_assert(offsetof(QelShellRecord, mFlags) == 272 && offsetof(QelShellRecord, mDSPCode) == 274);
static_assert(offsetof(QelShellRecord, mGetOverride) == 278 &&
              offsetof(QelShellRecord, mReserved3) == 282);

// A DSP as the calling process sees it. mShell is the shell that this process runs the DSP with
// (the standard shell, a custom shell, or a stand-in for a program that another process loaded;
// null when the DSP runs none) and mHandler the reference that the library hands back to the
// shell's overrides; the library sets both when it loads a shell, and a program that reconnects
// to a running DSP writes them itself. The rest is the library's.
struct QelDSP
{
    QelShellRecord* mShell;
    void* mHandler;
    uint32_t mLibraryIndex;
};

#pragma pack(push, 1)
// A client of the library: 276 bytes from QelAllocateMemory. The library reads the name (a
// length-prefixed text) when the client allocates a DSP, not at registration.
struct QelClientRecord
{
    uint32_t mReserved[4];
    uint8_t mName[256];
    uint32_t mReserved2;
};

// The driver's state (QelQueryDSPState): fault flags, whether the driver runs, whether it stopped
// uncleanly, and the TDM bus topology (0 or 1: not known until the bus is reset; 2: known), a
// 32-bit value at byte 6, read through Topology as it is not aligned.
struct QelDriverState
{
    uint8_t mFault[3];
    uint8_t mRunning;
    uint8_t mUncleanStop;
    uint8_t mReserved;
    uint8_t mTopology[4];
    uint8_t mReserved2[2];

    int32_t Topology() const
    {
        return static_cast<int32_t>(uint32_t(mTopology[0]) | uint32_t(mTopology[1]) << 8 |
                                    uint32_t(mTopology[2]) << 16 | uint32_t(mTopology[3]) << 24);
    }
};

// A DSP's state (QelQueryDSPState): where it sits, whether it runs a shell, and its reset pins.
struct QelDSPState
{
    uint8_t mCard;
    uint8_t mIndexOnCard;
    uint8_t mNode;
    uint8_t mShell; // 0 none, 1 the standard shell, 2 a custom shell
    uint8_t mResetPin;
    uint8_t mSecondResetPin;
    uint8_t mRunning;
    uint8_t mReserved[5];
};
#pragma pack(pop)
static_assert(sizeof(QelClientRecord) == 276);
static_assert(sizeof(QelDriverState) == 12 && sizeof(QelDSPState) == 12);

// Peripheral values: item 49 is the firmware revision; a stage hub answers item 39 with its five
// slot words and takes item 41 (three values).
struct QelPeripheralValues
{
    int32_t mValue[8];
};

// A TDM bus slot address: node, direction (+1 forward, -1 reverse) and slot number.
struct QelTDMSlot
{
    int32_t mNode;
    int32_t mDirection;
    int32_t mSlot;
};

// Every call of the library, for declarations and for the loader: X(name, parameters, arguments).
// clang-format off
#define KESTRO_QEL_FUNCTIONS(X)                                                                    \
    /* Driver start and state; with a DSP, outDSP receives its state. */                           \
    X(InitSADriver, (void), ())                                                                    \
    X(ResetSADriver, (void), ())                                                                   \
    X(QelQueryDSPState, (QelDSP* inDSP, QelDriverState* outDriver, QelDSPState* outDSP),           \
      (inDSP, outDriver, outDSP))                                                                  \
    /* Clients and the ownership of DSPs. */                                                       \
    X(QelAllocateMemory, (uint32_t inSize, void** outMemory), (inSize, outMemory))                 \
    X(QelFreeMemory, (void* inMemory), (inMemory))                                                 \
    X(RegisterClient, (QelClientRecord* inClient), (inClient))                                     \
    X(UnRegisterClient, (QelClientRecord* inClient), (inClient))                                   \
    X(QelGetDSPClient, (QelDSP* inDSP, QelClientRecord** outClient), (inDSP, outClient))           \
    X(AllocateDSP, (QelDSP* inDSP, QelClientRecord* inClient), (inDSP, inClient))                  \
    X(ReleaseDSP, (QelDSP* inDSP), (inDSP))                                                        \
    /* Enumeration: the next-calls replace the handle, null after the last. */                     \
    X(GetCardList, (QelCard** outFirst), (outFirst))                                               \
    X(QelGetNextCard, (QelCard** inOutCard), (inOutCard))                                          \
    X(QelGetCardType, (QelCard* inCard, int32_t* outType), (inCard, outType))                      \
    X(QelGetCardSerialString, (QelCard* inCard, char* outText, uint32_t inSize),                   \
      (inCard, outText, inSize))                                                                   \
    X(QelGetNumDSPsOnCard, (QelCard* inCard, uint32_t* outCount), (inCard, outCount))              \
    X(QelGetFirstDSPOnCard, (QelCard* inCard, QelDSP** outDSP), (inCard, outDSP))                  \
    X(GetDSPList, (QelDSP** outFirst), (outFirst))                                                 \
    X(QelGetNextDSP, (QelDSP** inOutDSP), (inOutDSP))                                              \
    X(QelIsDSP321, (QelDSP* inDSP), (inDSP))                                                       \
    X(QelIsTDM2, (QelDSP* inDSP), (inDSP))                                                         \
    X(QelGetCardTypeFromDSP, (QelDSP* inDSP, int32_t* outType), (inDSP, outType))                  \
    X(QelIsRimbel, (QelDSP* inDSP), (inDSP))                                                       \
    X(GetDSPCodeInfo, (QelDSP* inDSP, uint16_t inSelector, void* outInfo),                         \
      (inDSP, inSelector, outInfo))                                                                \
    /* The peripheral list: one position per node, ended by a null handle. */                      \
    X(GetPeripheralList, (QelPeripheral* const** outList), (outList))                              \
    X(QelGetPeripheralType, (QelPeripheral* inPeripheral, int32_t* outType),                       \
      (inPeripheral, outType))                                                                     \
    X(GetPeripheralValue,                                                                          \
      (QelPeripheral* inPeripheral, uint32_t inItem, QelPeripheralValues* outValues),              \
      (inPeripheral, inItem, outValues))                                                           \
    X(SetPeripheralValue,                                                                          \
      (QelPeripheral* inPeripheral, uint32_t inItem, int32_t inValue0, int32_t inValue1,           \
       int32_t inValue2),                                                                          \
      (inPeripheral, inItem, inValue0, inValue1, inValue2))                                        \
    /* Shells. PellinLoadShell loads a custom shell and starts it (through its start routine)      \
       before it returns; a running custom shell is paused (through its pause routine) before      \
       another shell replaces it. QelDoHostCommand raises a host command vector. */                \
    X(GetShellList, (QelShellRecord** outStandardShell), (outStandardShell))                       \
    X(ResetDSP, (QelDSP* inDSP), (inDSP))                                                          \
    X(LoadShell, (QelDSP* inDSP, QelShellRecord* inShell, int32_t inFlags),                        \
      (inDSP, inShell, inFlags))                                                                   \
    X(PellinLoadShell, (QelDSP* inDSP, QelShellRecord* inShell, void* inHandler, int32_t inOMR),   \
      (inDSP, inShell, inHandler, inOMR))                                                          \
    X(SStartShell, (QelDSP* inDSP), (inDSP))                                                       \
    X(SPauseShell, (QelDSP* inDSP), (inDSP))                                                       \
    X(SGetDSPCodeInfo, (QelDSP* inDSP, uint16_t inSelector, void* outInfo),                        \
      (inDSP, inSelector, outInfo))                                                                \
    X(SGetXWord, (QelDSP* inDSP, uint32_t inAddress, int32_t* outWord),                            \
      (inDSP, inAddress, outWord))                                                                 \
    X(SGetYWord, (QelDSP* inDSP, uint32_t inAddress, int32_t* outWord),                            \
      (inDSP, inAddress, outWord))                                                                 \
    X(SGetPWord, (QelDSP* inDSP, uint32_t inAddress, int32_t* outWord),                            \
      (inDSP, inAddress, outWord))                                                                 \
    X(SChangeXBits, (QelDSP* inDSP, uint32_t inAddress, uint32_t inAndMask, uint32_t inOrBits),    \
      (inDSP, inAddress, inAndMask, inOrBits))                                                     \
    X(SChangeYBits, (QelDSP* inDSP, uint32_t inAddress, uint32_t inAndMask, uint32_t inOrBits),    \
      (inDSP, inAddress, inAndMask, inOrBits))                                                     \
    X(SChangePBits, (QelDSP* inDSP, uint32_t inAddress, uint32_t inAndMask, uint32_t inOrBits),    \
      (inDSP, inAddress, inAndMask, inOrBits))                                                     \
    X(QelDoHostCommand, (QelDSP* inDSP, int32_t inVector, uint32_t inTimeoutMs),                   \
      (inDSP, inVector, inTimeoutMs))                                                              \
    X(QelRestartShells, (int32_t inLastNode), (inLastNode))                                        \
    X(SExecute, (QelDSP* inDSP, uint32_t inAddress), (inDSP, inAddress))                           \
    X(SSetLeftRightBit, (QelDSP* inDSP, int32_t inValue), (inDSP, inValue))                        \
    X(SGetControlLatch, (QelDSP* inDSP, int32_t* outValue), (inDSP, outValue))                     \
    X(SSetControlLatch, (QelDSP* inDSP, int32_t inValue), (inDSP, inValue))                        \
    X(SInitShell, (QelDSP* inDSP), (inDSP))                                                        \
    X(SResumeShell, (QelDSP* inDSP), (inDSP))                                                      \
    X(SSetInputDelay, (QelDSP* inDSP, int32_t inSamples), (inDSP, inSamples))                      \
    X(SSetOutputDelay, (QelDSP* inDSP, int32_t inSamples), (inDSP, inSamples))                     \
    X(SUpdateDSPPeripheral, (QelDSP* inDSP, int32_t inValue), (inDSP, inValue))                    \
    /* Host-port words: the low 24 bits of each 32-bit value, in order. The checked calls wait     \
       up to the time-out (0x7FFFFFFF or more: no limit) for room or for a word. */                \
    X(QelSendLo24of32,                                                                             \
      (QelDSP* inDSP, const uint32_t* inWords, uint32_t inCount, uint32_t inTimeoutMs),            \
      (inDSP, inWords, inCount, inTimeoutMs))                                                      \
    X(QelSendLo24of32NoCheck, (QelDSP* inDSP, const uint32_t* inWords, uint32_t inCount),          \
      (inDSP, inWords, inCount))                                                                   \
    X(QelGetLo24ofU32, (QelDSP* inDSP, uint32_t* outWord, uint32_t inTimeoutMs),                   \
      (inDSP, outWord, inTimeoutMs))                                                               \
    X(QelGetLo24ofU32NoCheck, (QelDSP* inDSP, uint32_t* outWords, uint32_t inCount),               \
      (inDSP, outWords, inCount))                                                                  \
    /* Bit 0: a word waits for the host; bit 1: the DSP's port has room. */                        \
    X(QelGetHostBit, (QelDSP* inDSP, uint32_t inBit, uint8_t* outFlag), (inDSP, inBit, outFlag))   \
    /* The TDM2 bus. */                                                                            \
    X(Kuv_TDM2_SetBusMode, (int32_t inMode), (inMode))                                             \
    X(Kuv_TDM2_SetPartition, (int32_t inLastNode), (inLastNode))                                   \
    X(Kuv_TDM2_GetPartition, (int32_t* outLastNode), (outLastNode))                                \
    X(Kuv_TDM2_GetNodeNumber, (QelDSP* inDSP, int32_t* outNode), (inDSP, outNode))                 \
    X(Kuv_TDM2_PrepareForConnections, (bool inBegin, int32_t inReserved, int32_t inNode),          \
      (inBegin, inReserved, inNode))                                                               \
    X(Kuv_TDM2_TxMemToSlot, (int32_t inLocation, QelTDMSlot inSlot), (inLocation, inSlot))         \
    X(Kuv_TDM2_TxMemOrInputToSlot, (int32_t inLocation, QelTDMSlot inSlot), (inLocation, inSlot))  \
    X(Kuv_TDM2_TxInputToSlot, (QelTDMSlot inSlot), (inSlot))                                       \
    X(Kuv_TDM2_RxSlotToMem, (QelTDMSlot inSlot, int32_t inLocation), (inSlot, inLocation))         \
    X(Kuv_TDM2_RxSlotToTrash, (QelTDMSlot inSlot), (inSlot))                                       \
    X(Kuv_TDM2_MapWrites, (int32_t inNode, int32_t inROTIndex, int32_t inLocation),                \
      (inNode, inROTIndex, inLocation))                                                            \
    X(Kuv_TDM2_MapReads, (int32_t inNode, int32_t inROTIndex, int32_t inLocation),                 \
      (inNode, inROTIndex, inLocation))                                                            \
    /* The computer board's monitor: one byte read from or written to an I/O port. */              \
    X(QelMotherboardMonReadRequest, (uint32_t inPort, uint8_t* outValue), (inPort, outValue))      \
    X(QelMotherboardMonWriteRequest, (uint32_t inPort, uint32_t inValue), (inPort, inValue))
// clang-format on

// The library exports these names and nothing else.
#pragma GCC visibility push(default)
extern "C"
{
#define KESTRO_QEL_DECLARE(name, parameters, arguments) QelStatus name parameters;
    KESTRO_QEL_FUNCTIONS(KESTRO_QEL_DECLARE)
#undef KESTRO_QEL_DECLARE
}
#pragma GCC visibility pop
