// The simulated DSP cards: everything the cards hold lives in one persistent shared block
// (Plt_DeviceBlock), so that it outlives the programs that drive it as real cards do. The block
// is: the header, the DSP records, then the memory pool. Every field is guarded by the block's
// robust lock except the words that the header marks as atomic.
//
// Invariants, at every release of the lock:
// - a DSP's held FIFO and reply queue are rings whose counts never exceed their capacity;
// - a DSP whose program consumes its port (running, no reset pin, not stalled) holds no words;
// - a DSP's parser sits between two whole words of a command;
// - every used slot of the page table names a distinct page below mPagesUsed.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <type_traits>

namespace Plt_DSPSim
{
inline constexpr uint32_t kMagic = 0x4B445331; // "KDS1"
inline constexpr uint32_t kLayoutVersion = 3;
// The DSPs' 48 kHz sample counter: a 24-bit word of image space 0 that counts the samples of the
// cards' clock, read by the host to measure its own clock against it.
inline constexpr uint32_t kSampleCounterWord = 6219;
inline constexpr uint32_t kDefaultSampleRateMilliHz = 48000000;
inline constexpr uint32_t kMaxCards = 8;
inline constexpr uint32_t kMaxDSPsPerCard = 16;
inline constexpr uint32_t kMaxDSPs = 64;       // TDM bus nodes: one per DSP
inline constexpr uint32_t kImageSpaces = 2;    // the memory spaces of the image commands
inline constexpr uint32_t kImageWords = 16384; // a 14-bit word index
inline constexpr uint32_t kFIFOWords = 1024;   // the DSP's receive FIFO
inline constexpr uint32_t kReplyWords = 4096;  // words waiting for the host
inline constexpr uint32_t kLogEntries = 512;
inline constexpr uint32_t kTDMLogEntries = 1024;
inline constexpr uint32_t kBusLogEntries = 256;
inline constexpr uint32_t kMaxInjections = 16;
inline constexpr uint32_t kMaxItems = 8;   // peripheral items
inline constexpr uint32_t kItemValues = 5; // values of one item
inline constexpr uint32_t kPageWords = 256;
inline constexpr uint32_t kPagesPerDSP = 512; // memory pages of X, Y and P per DSP, on average
inline constexpr uint32_t kNameSize = 64;
inline constexpr uint32_t kHubPromBytes = 0x20000; // a stage hub's configuration PROM
inline constexpr uint32_t kHubPromPage = 256;
} // namespace Plt_DSPSim

// What a DSP runs.
enum EPlt_DSPSimShell : uint32_t
{
    ePlt_DSPSimShell_None,     // halted by a reset
    ePlt_DSPSimShell_Standard, // the library's standard shell
    ePlt_DSPSimShell_Custom,   // a custom shell with a code image
};

// Where a DSP's host-port parser stands between two words.
enum EPlt_DSPSimParse : uint32_t
{
    ePlt_DSPSimParse_Header,
    ePlt_DSPSimParse_Skip,        // mRemaining words of an unknown command
    ePlt_DSPSimParse_ImageWrite,  // mRemaining words from word mAddress of image space mSpace
    ePlt_DSPSimParse_ImageRead,   // the start word of mCount words
    ePlt_DSPSimParse_MemoryRead,  // the address of mCount words
    ePlt_DSPSimParse_MemoryAddr,  // the address of a write of mRemaining words
    ePlt_DSPSimParse_MemoryWrite, // mRemaining words, the next at word mCount of the write
    ePlt_DSPSimParse_UpdateAddr,  // the address of an update of mRemaining words
    ePlt_DSPSimParse_UpdateAnd,   // an and-mask; mRemaining words of the update left
    ePlt_DSPSimParse_UpdateOr,    // the or-mask after mAndMask
};

// What a DSP's log records: the decoded host-port commands and what happened to the DSP.
enum EPlt_DSPSimEvent : uint32_t
{
    ePlt_DSPSimEvent_ImageWrite,   // space, word, count, first value
    ePlt_DSPSimEvent_ImageRead,    // space, word, count, tag
    ePlt_DSPSimEvent_MemoryRead,   // space, address, count, tag
    ePlt_DSPSimEvent_MemoryWrite,  // space, address, count, first value
    ePlt_DSPSimEvent_MemoryUpdate, // space, address, count, first and-mask, first or-mask
    ePlt_DSPSimEvent_Request,      // the position reported
    ePlt_DSPSimEvent_Close,
    ePlt_DSPSimEvent_HostCommand,   // vector, command (0: not one of the program's), answer
    ePlt_DSPSimEvent_RawWord,       // the word (the protocol is off)
    ePlt_DSPSimEvent_Unknown,       // the header
    ePlt_DSPSimEvent_BeyondImage,   // space, word: the write is dropped, a read gives 0
    ePlt_DSPSimEvent_Overflow,      // words lost to a full FIFO
    ePlt_DSPSimEvent_ReplyDropped,  // the header of a reply that was dropped (injected)
    ePlt_DSPSimEvent_ReplyOverflow, // the header of a reply that found no room
    ePlt_DSPSimEvent_NoMemory,      // space, address: the memory pool is exhausted
    ePlt_DSPSimEvent_ShellLoaded,   // code id, code words, OMR
    ePlt_DSPSimEvent_StandardShell,
    ePlt_DSPSimEvent_ShellRunning, // 1 started or resumed, 0 paused
    ePlt_DSPSimEvent_ShellInit,
    ePlt_DSPSimEvent_Reset,     // 1 the DSP alone, 2 the whole driver, 3 the cards (kestro-dspsim)
    ePlt_DSPSimEvent_Allocated, // process id
    ePlt_DSPSimEvent_Released,  // process id
    ePlt_DSPSimEvent_Setting,   // EPlt_DSPSimSetting, value
    ePlt_DSPSimEvent_Injected,  // EPlt_DSPSimInjected, values
    ePlt_DSPSimEvent_Count
};

// The DSP settings of the shell routines (ePlt_DSPSimEvent_Setting).
enum EPlt_DSPSimSetting : int32_t
{
    ePlt_DSPSimSetting_Execute,
    ePlt_DSPSimSetting_LeftRight,
    ePlt_DSPSimSetting_Latch,
    ePlt_DSPSimSetting_InputDelay,
    ePlt_DSPSimSetting_OutputDelay,
    ePlt_DSPSimSetting_Peripheral,
};

// What kestro-dspsim injected (ePlt_DSPSimEvent_Injected).
enum EPlt_DSPSimInjected : int32_t
{
    ePlt_DSPSimInjected_Stall,       // on
    ePlt_DSPSimInjected_DropReplies, // count
    ePlt_DSPSimInjected_ResetPin,    // pin (1 or 2), on
    ePlt_DSPSimInjected_Meter,       // space, word, count
    ePlt_DSPSimInjected_Frame,       // tag, identifier, values
    ePlt_DSPSimInjected_Memory,      // space, address, count
};

struct Plt_DSPSimLogEntry
{
    uint64_t mTime; // nanoseconds since 1970
    uint32_t mEvent;
    int32_t mArg[5];
};
static_assert(sizeof(Plt_DSPSimLogEntry) == 32);

// One call of the TDM bus, as the program made it, with the status it got.
struct Plt_DSPSimTDMEntry
{
    uint64_t mTime;
    uint16_t mCall; // EPlt_DSPSimCall
    int16_t mStatus;
    int32_t mArg[5];
};
static_assert(sizeof(Plt_DSPSimTDMEntry) == 32);

// The process that owns a DSP: a process id and its start time, so that a dead owner (or a new
// process with a recycled id) is not taken for the owner.
struct Plt_DSPSimOwner
{
    int32_t mPid; // 0: free
    uint32_t mReserved;
    uint64_t mStartTime;
    char mClient[48];
};
static_assert(sizeof(Plt_DSPSimOwner) == 64);

struct Plt_DSPSimProgram
{
    uint32_t mShell;     // EPlt_DSPSimShell
    int32_t mCodeId;     // of a custom shell's stand-in code image
    uint32_t mCodeWords; // of the code image, word 0 included
    int32_t mOMR;        // the operating mode the shell was loaded with
    uint8_t mRunning;    // the shell runs (not paused, not halted)
    uint8_t mProtocol;   // the program speaks the host-port protocol (host commands 1 and 3)
    uint16_t mReserved;
    uint32_t mPosition; // FIFO words consumed in protocol mode since the last host command 1 or 3
    char mName[Plt_DSPSim::kNameSize];
};
static_assert(sizeof(Plt_DSPSimProgram) == 88);

struct Plt_DSPSimParser
{
    uint32_t mState; // EPlt_DSPSimParse
    uint32_t mHeader;
    uint32_t mSpace;
    uint32_t mAddress;
    uint32_t mRemaining;
    uint32_t mCount;
    uint32_t mAndMask;
    uint32_t mLogIndex; // low bits of the log count at the command's entry
};
static_assert(sizeof(Plt_DSPSimParser) == 32);

// A ring of 32-bit words.
template <uint32_t N> struct Plt_DSPSimRing
{
    uint32_t mStart;
    uint32_t mCount;
    uint32_t mWord[N];

    static constexpr uint32_t Capacity() { return N; }
    uint32_t Room() const { return N - mCount; }
    void Push(uint32_t inWord) { mWord[(mStart + mCount++) % N] = inWord; }
    uint32_t Pop()
    {
        uint32_t word = mWord[mStart];
        mStart = (mStart + 1) % N;
        --mCount;
        return word;
    }
    void Clear() { mStart = mCount = 0; }
};

struct Plt_DSPSimDSP
{
    uint32_t mCard;
    uint32_t mIndexOnCard;
    uint32_t mNode;
    uint8_t mIsDSP321;
    uint8_t mIsTDM2;
    uint8_t mResetPin;
    uint8_t mSecondResetPin;
    Plt_DSPSimOwner mOwner;
    Plt_DSPSimProgram mProgram;
    uint8_t mStalled;
    uint8_t mReserved[3];
    uint32_t mDropReplies; // data replies still to drop
    Plt_DSPSimParser mParser;
    int32_t mSetting[6];                            // EPlt_DSPSimSetting
    uint64_t mWordsIn;                              // words that reached the port
    uint64_t mWordsOut;                             // words that the host took
    Plt_DSPSimRing<Plt_DSPSim::kFIFOWords> mHeld;   // words the program has not taken yet
    Plt_DSPSimRing<Plt_DSPSim::kReplyWords> mReply; // words for the host
    uint64_t mLogCount;
    Plt_DSPSimLogEntry mLog[Plt_DSPSim::kLogEntries];
    uint64_t mTDMCount;
    Plt_DSPSimTDMEntry mTDMLog[Plt_DSPSim::kTDMLogEntries];
    uint32_t mImage[Plt_DSPSim::kImageSpaces][Plt_DSPSim::kImageWords];
};
static_assert(std::is_trivially_copyable_v<Plt_DSPSimDSP> && alignof(Plt_DSPSimDSP) == 8);

struct Plt_DSPSimCard
{
    int32_t mType;
    uint8_t mRimbel;
    uint8_t mReserved[3];
    uint32_t mFirstDSP;
    uint32_t mDSPCount;
    char mSerial[16];
};
static_assert(sizeof(Plt_DSPSimCard) == 32);

struct Plt_DSPSimItem
{
    uint32_t mItem;
    int32_t mValue[Plt_DSPSim::kItemValues];
};

struct Plt_DSPSimPeripheral
{
    int32_t mType; // 0: no peripheral at this node
    uint32_t mItemCount;
    Plt_DSPSimItem mItems[Plt_DSPSim::kMaxItems];
};
static_assert(sizeof(Plt_DSPSimPeripheral) == 200);

// A status that a call answers instead of doing its work (kestro-dspsim inject status).
struct Plt_DSPSimInjection
{
    uint16_t mCall; // EPlt_DSPSimCall
    int16_t mStatus;
    int32_t mNode;      // -1: any node
    int32_t mRemaining; // calls still to answer; 0: until cleared
};

struct Plt_DSPSimPageSlot
{
    uint64_t mKey; // 0: free
    uint32_t mPage;
    uint32_t mReserved;
};

// The control link of a snake (0: A, 1: B), served by the serial port of one DSP (nodes 1 and 10):
// the words its command replies carry. A link that is not present leaves the port's status at 0,
// so that a transmit never becomes ready.
struct Plt_DSPSimSnakeLink
{
    uint8_t mPresent;
    uint8_t mReplyPending;
    uint8_t mReserved[2];
    uint32_t mReply;
    // The replies to the three status commands (bits 0-19); the third's bit 8, the word clock's
    // loss, clears once it has been answered.
    uint32_t mStatus[3];
    uint32_t mErrors[2];    // front-of-house and stage: count in bits 0-16, wrapped bit 17
    uint32_t mRevisions[2]; // front-of-house and stage: PCB in bits 8-11, FPGA in bits 0-7
    uint32_t mFOHMode;      // the last mode and auxiliary-control word put
    uint32_t mAuxControl;
    uint32_t mCommands; // commands answered
};

// The configuration PROM of a stage hub (0: A, behind port C of node 1's DSP; 1: B, node 10's)
// and the logic device before it: their state between two writes of the port, and the PROM's
// bytes. A hub without one leaves port C plain memory.
struct Plt_DSPSimHubProm
{
    uint8_t mPresent;
    uint8_t mSelected; // the PROM's chip select
    uint8_t mClock;    // its clock pin
    uint8_t mOut;      // its data-out pin
    uint8_t mWriteEnabled;
    uint8_t mReserved[3];
    uint32_t mData; // port C's data register as last written
    // The logic device: the bits of its start byte, then of the code being clocked in.
    uint32_t mSync;
    uint32_t mSyncBits;
    uint32_t mCode;
    uint32_t mCodeBits;
    // The PROM's command in progress.
    uint32_t mCommand;
    uint32_t mCommandBits;
    uint32_t mAddress;
    uint32_t mAddressBits;
    uint32_t mByte;
    uint32_t mByteBits;
    uint32_t mOutBits;
    uint32_t mBusy; // status reads that still say busy
    uint32_t mPageCount;
    uint32_t mFlipAddress; // a byte that programs with bit 0 wrong (UINT32_MAX: none)
    uint32_t mPrograms;
    uint32_t mErases;
    uint8_t mPage[Plt_DSPSim::kHubPromPage];
    uint8_t mBytes[Plt_DSPSim::kHubPromBytes];
};

struct Plt_DSPSimHeader
{
    uint32_t mMagic;
    uint32_t mLayoutVersion;
    uint64_t mBlockSize;
    pthread_mutex_t mLock; // robust and process-shared
    // Atomic: bumped when words reach a host queue, so that waiting readers look again.
    uint32_t mWordSequence;
    uint32_t mWaiters;        // atomic: readers waiting for mWordSequence to move
    uint32_t mInjectionCount; // atomic: injections in use
    uint32_t mCardCount;
    uint32_t mDSPCount;
    uint32_t mPoolPages;
    uint32_t mPagesUsed;
    uint32_t mResetCount;
    char mConfigName[Plt_DSPSim::kNameSize];
    // The driver.
    uint8_t mFault[3];
    uint8_t mDriverRunning;
    uint8_t mUncleanStop;
    uint8_t mReserved[3];
    int32_t mTopology;
    int32_t mBusMode;
    int32_t mPartition;
    // The cards' sample clock in thousandths of a hertz (0: 48 kHz), and where its counter stood
    // when the rate was last set, in samples at that monotonic time (ns).
    uint32_t mSampleRateMilliHz;
    uint32_t mSampleCounterBase;
    uint64_t mSampleRateSince;
    Plt_DSPSimSnakeLink mSnakes[2];
    Plt_DSPSimInjection mInjections[Plt_DSPSim::kMaxInjections];
    Plt_DSPSimCard mCards[Plt_DSPSim::kMaxCards];
    Plt_DSPSimPeripheral mPeripherals[Plt_DSPSim::kMaxDSPs];
    // The bus-wide calls and events (TDM mode and partition, peripherals, the board monitor).
    uint64_t mBusLogCount;
    Plt_DSPSimTDMEntry mBusLog[Plt_DSPSim::kBusLogEntries];
    Plt_DSPSimHubProm mHubProms[2];
};
static_assert(std::is_trivially_copyable_v<Plt_DSPSimHeader> && alignof(Plt_DSPSimHeader) == 8);
static_assert(sizeof(pthread_mutex_t) == 40, "pthread_mutex_t of x86-64 and arm64 glibc");
