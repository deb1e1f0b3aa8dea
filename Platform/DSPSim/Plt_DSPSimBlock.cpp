/*
 * Makes and maps the shared block that stands for the cards, and keeps the state its users have in
 * common. Create sizes the block from the configuration and has Build fill the header, the DSP
 * records and the peripherals; Open accepts a block whose size agrees with what its header
 * implies, and the accessors find their parts through the same layout. Changes to the DSPs, the
 * logs and the injections expect the robust mutex in the header to be held, while readers waiting
 * for words use a futex on a sequence number there. Processes that own DSPs are told apart by
 * process number and start time.
 */
#include "Platform/DSPSim/Plt_DSPSimBlock.h"

#include "Platform/DSPSim/Plt_DSPSimConfig.h"
#include "Platform/DSPSim/Plt_DSPSimHub.h"
#include "Platform/DSPSim/Plt_DSPSimMemory.h"
#include "Platform/DSPSim/Plt_DSPSimSnake.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
// Rounds up to a multiple of inAlignment and leaves a multiple as it is: at 4096, 5000 becomes
// 8192 and 4096 stays.
constexpr uint64_t Align(uint64_t inOffset, uint64_t inAlignment)
{
    return (inOffset + inAlignment - 1) / inAlignment * inAlignment;
}

// Where the parts of a block of inDSPs DSPs lie.
struct Plt_DSPSimLayout
{
    // Create, Build, Open and the accessors each work this out anew from the DSP and page counts,
    // so those two counts in the header must not change while the block exists.
    explicit Plt_DSPSimLayout(uint32_t inDSPs, uint32_t inPoolPages)
    {
        mDSPs = Align(sizeof(Plt_DSPSimHeader), 4096);
        mSlots = Align(mDSPs + uint64_t(inDSPs) * sizeof(Plt_DSPSimDSP), 4096);
        mPages = Align(mSlots + uint64_t(inPoolPages) * 2 * sizeof(Plt_DSPSimPageSlot), 4096);
        mSize = mPages + uint64_t(inPoolPages) * Plt_DSPSim::kPageWords * sizeof(uint32_t);
    }
    uint64_t mDSPs, mSlots, mPages, mSize;
};

// The pool's page count: a power of two, so that the table of twice as many slots is one too.
uint32_t PoolPages(uint32_t inDSPs)
{
    uint32_t pages = 1024;
    // Doubles from 1024 until the pool covers the need of the DSPs together: a need of 1500 pages
    // gives 2048.
    while (pages < inDSPs * Plt_DSPSim::kPagesPerDSP)
        pages *= 2;
    return pages;
}

// What Create passes to Build through the untyped context pointer. The configuration is held by
// reference and must outlive the call.
struct Plt_DSPSimBuild
{
    const Plt_DSPSimConfig& mConfig;
    uint32_t mPoolPages;
};

// Cuts a text that does not fit and still ends it with a zero byte.
void CopyText(char* outText, size_t inSize, const std::string& inValue)
{
    std::snprintf(outText, inSize, "%s", inValue.c_str());
}

// Fills the new mapping on behalf of Create. On false, errno holds the reason, from which Create
// makes its message.
bool Build(uint8_t* inView, uint64_t inSize, void* inContext)
{
    const auto& build = *static_cast<const Plt_DSPSimBuild*>(inContext);
    const Plt_DSPSimConfig& config = build.mConfig;
    auto* header = new (inView) Plt_DSPSimHeader{};
    header->mMagic = Plt_DSPSim::kMagic;
    header->mLayoutVersion = Plt_DSPSim::kLayoutVersion;
    header->mBlockSize = inSize;
    header->mCardCount = static_cast<uint32_t>(config.mCards.size());
    header->mDSPCount = config.DSPCount();
    header->mPoolPages = build.mPoolPages;
    // Starts as the number of the last node, 19 for 20 DSPs.
    header->mPartition = static_cast<int32_t>(header->mDSPCount) - 1;
    CopyText(header->mConfigName, sizeof header->mConfigName, config.mName);

    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Shared, because several processes lock the one mutex in the mapping; robust, so that a
    // holder's death is reported to the next locker instead of leaving the mutex locked for good.
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    int rc = pthread_mutex_init(&header->mLock, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (rc != 0)
    {
        // The pthread functions return their error rather than set errno, which is where Create
        // looks for it.
        errno = rc;
        return false;
    }

    Plt_DSPSimLayout layout(header->mDSPCount, build.mPoolPages);
    auto* dsps = reinterpret_cast<Plt_DSPSimDSP*>(inView + layout.mDSPs);
    // Nodes are numbered through all cards: with a card of 9 DSPs before one of 11, the first has
    // nodes 0 to 8 and the second, whose mFirstDSP is 9, has 9 to 19.
    uint32_t node = 0;
    for (uint32_t c = 0; c < header->mCardCount; ++c)
    {
        const Plt_DSPSimCardConfig& from = config.mCards[c];
        Plt_DSPSimCard& card = header->mCards[c];
        card.mType = from.mType;
        card.mRimbel = from.mRimbel;
        card.mFirstDSP = node;
        card.mDSPCount = from.mDSPs;
        CopyText(card.mSerial, sizeof card.mSerial, from.mSerial);
        for (uint32_t i = 0; i < from.mDSPs; ++i, ++node)
        {
            // The zeroed mapping is a valid record; only its identity needs filling in.
            Plt_DSPSimDSP& dsp = dsps[node];
            dsp.mCard = c;
            dsp.mIndexOnCard = i;
            dsp.mNode = node;
            // The plain DSPs come first on a card: with mPlain 2 of 11, indices 0 and 1 are plain
            // and 2 to 10 are not.
            dsp.mIsDSP321 = i >= from.mPlain;
            dsp.mIsTDM2 = 1;
        }
    }
    for (const Plt_DSPSimPeripheralConfig& from : config.mPeripherals)
    {
        Plt_DSPSimPeripheral& peripheral = header->mPeripherals[from.mNode];
        peripheral.mType = from.mType;
        peripheral.mItemCount = static_cast<uint32_t>(from.mItems.size());
        // The copy has no bound of its own and relies on Plt_DSPSimConfig::Check, which refuses
        // more than kMaxItems items.
        std::copy(from.mItems.begin(), from.mItems.end(), peripheral.mItems);
        if (from.mProm)
            Plt_DSPSimHub::MakePresent(header->mHubProms[from.mNode == 0 ? 0 : 1]);
    }
    // Without a peripheral of its own at node 0, snake A leads to a stage box, whose link answers.
    if (header->mPeripherals[0].mType == 0)
        Plt_DSPSimSnake::MakeHealthy(header->mSnakes[0]);
    return true;
}

// The start time of a process (clock ticks after boot), 0 when it does not run (an ended process
// that its parent has not reaped yet does not).
uint64_t ProcessStartTime(int32_t inPid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", inPid);
    // The e closes the file in a program started by exec meanwhile.
    FILE* file = std::fopen(path, "re");
    if (!file)
        return 0;
    char line[1024];
    size_t length = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[length] = 0;
    // The fields after the command name, which may hold spaces and parentheses itself.
    const char* at = std::strrchr(line, ')');
    // Counting from the state as field 3, the format skips fields 4 to 21 and reads field 22, the
    // start time. Skipped fields do not count in the result, so success is 2.
    unsigned long long start = 0;
    char state = 0;
    if (!at || std::sscanf(at + 2,
                           "%c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d "
                           "%*d %*d %llu",
                           &state, &start) != 2)
        return 0;
    // An ended process that has not been reaped still has its entry and start time, so only the
    // state gives it away.
    return state == 'Z' || state == 'X' ? 0 : start;
}

// The C library has no wrapper for this call. The callers pass the operations without the private
// flag, because waiter and waker may be different processes.
long Futex(uint32_t* inWord, int inOperation, uint32_t inValue, const timespec* inTimeout)
{
    return syscall(SYS_futex, inWord, inOperation, inValue, inTimeout, nullptr, 0);
}
} // namespace

bool Plt_DSPSimBlock::Create(const Plt_DSPSimConfig& inConfig, std::string& outError)
{
    // The same page count must size the block and go into the header through Build; otherwise Open
    // would find the sizes at odds and refuse the block.
    const uint32_t pages = PoolPages(inConfig.DSPCount());
    Plt_DSPSimBuild build{inConfig, pages};
    Plt_DeviceBlock block;
    if (block.Create(kName, Plt_DSPSimLayout(inConfig.DSPCount(), pages).mSize, Build, &build))
        return true;
    outError = errno == EBUSY ? "the cards are in use by a running program"
                              : std::string("cannot make the cards: ") + std::strerror(errno);
    return false;
}

bool Plt_DSPSimBlock::Remove()
{
    return Plt_DeviceBlock::Remove(kName);
}

Plt_DSPSimBlock::EOpen Plt_DSPSimBlock::Open()
{
    if (!mBlock.Open(kName))
        return errno == ENOENT ? eOpen_Missing : eOpen_Error;
    const auto* header = reinterpret_cast<const Plt_DSPSimHeader*>(mBlock.View());
    // The order matters: the size is tested before a header field is read, and the DSP count is
    // bounded before the layout is computed from it. A refused block is unmapped again, with errno
    // saying nothing about the reason.
    if (mBlock.Size() < sizeof(Plt_DSPSimHeader) || header->mMagic != Plt_DSPSim::kMagic ||
        header->mLayoutVersion != Plt_DSPSim::kLayoutVersion ||
        header->mBlockSize != mBlock.Size() || header->mDSPCount > Plt_DSPSim::kMaxDSPs ||
        Plt_DSPSimLayout(header->mDSPCount, header->mPoolPages).mSize != mBlock.Size())
    {
        mBlock.Close();
        return eOpen_Version;
    }
    return eOpen_Ok;
}

// Takes the lock itself, so the caller must not hold it. The values of the peripherals' items and
// the number of plain DSPs are not compared.
bool Plt_DSPSimBlock::HoldsKilledRunOf(const Plt_DSPSimConfig& inConfig) const
{
    Lock lock(*this);
    const Plt_DSPSimHeader& header = Header();
    if (inConfig.mName != header.mConfigName || inConfig.mCards.size() != header.mCardCount ||
        inConfig.DSPCount() != DSPCount())
        return false;
    for (uint32_t c = 0; c < header.mCardCount; ++c)
    {
        const Plt_DSPSimCardConfig& from = inConfig.mCards[c];
        const Plt_DSPSimCard& card = header.mCards[c];
        if (from.mType != card.mType || from.mDSPs != card.mDSPCount ||
            from.mRimbel != (card.mRimbel != 0) || from.mSerial != card.mSerial)
            return false;
    }
    // One kind for each node, 0 where the configuration has no peripheral, so that a peripheral
    // missing on either side counts as a difference: type 20 at node 3 against an empty node 3
    // compares 20 with 0.
    int32_t kinds[Plt_DSPSim::kMaxDSPs] = {};
    for (const Plt_DSPSimPeripheralConfig& from : inConfig.mPeripherals)
        kinds[from.mNode] = from.mType;
    for (uint32_t node = 0; node < Plt_DSPSim::kMaxDSPs; ++node)
        if (kinds[node] != header.mPeripherals[node].mType)
            return false;
    // One such DSP is enough. A DSP without an owner, or one that is halted, does not count.
    for (uint32_t i = 0; i < DSPCount(); ++i)
    {
        const Plt_DSPSimDSP& dsp = DSP(i);
        if (dsp.mOwner.mPid != 0 && dsp.mProgram.mRunning && !IsAlive(dsp.mOwner))
            return true;
    }
    return false;
}

// The index is not checked against DSPCount. The reference points into the mapping and ends with
// it.
Plt_DSPSimDSP& Plt_DSPSimBlock::DSP(uint32_t inIndex) const
{
    Plt_DSPSimLayout layout(DSPCount(), Header().mPoolPages);
    return reinterpret_cast<Plt_DSPSimDSP*>(mBlock.View() + layout.mDSPs)[inIndex];
}

Plt_DSPSimPageSlot* Plt_DSPSimBlock::Slots() const
{
    Plt_DSPSimLayout layout(DSPCount(), Header().mPoolPages);
    return reinterpret_cast<Plt_DSPSimPageSlot*>(mBlock.View() + layout.mSlots);
}

uint32_t* Plt_DSPSimBlock::Page(uint32_t inPage) const
{
    // The page offset is counted in 32-bit words, not bytes, and widened first so that the product
    // cannot overflow 32 bits.
    Plt_DSPSimLayout layout(DSPCount(), Header().mPoolPages);
    return reinterpret_cast<uint32_t*>(mBlock.View() + layout.mPages) +
           uint64_t(inPage) * Plt_DSPSim::kPageWords;
}

// The mutex is not recursive: code that runs under the lock must not make a second Lock.
Plt_DSPSimBlock::Lock::Lock(const Plt_DSPSimBlock& inBlock) : mBlock(inBlock)
{
    Plt_DSPSimHeader& header = mBlock.Header();
    // With EOWNERDEAD the mutex is already held by this caller. It must be marked consistent
    // before it is unlocked, or every later attempt to lock it would fail. Logging comes after,
    // and is allowed since the lock is held.
    if (pthread_mutex_lock(&header.mLock) == EOWNERDEAD)
    {
        pthread_mutex_consistent(&header.mLock);
        mBlock.LogCall(nullptr, ePlt_DSPSimCall_LockRecovered, eQelNoErr);
    }
}

Plt_DSPSimBlock::Lock::~Lock()
{
    pthread_mutex_unlock(&mBlock.Header().mLock);
}

void Plt_DSPSimBlock::Log(Plt_DSPSimDSP& ioDSP, EPlt_DSPSimEvent inEvent,
                          std::initializer_list<int32_t> inArgs) const
{
    // The log is a ring: the count goes on growing and its remainder picks the entry, so the
    // newest entry replaces the oldest once the ring is full.
    Plt_DSPSimLogEntry& entry = ioDSP.mLog[ioDSP.mLogCount++ % Plt_DSPSim::kLogEntries];
    entry = Plt_DSPSimLogEntry{Now(), inEvent, {}};
    // At most five arguments are kept; the places of missing ones stay 0 from the line before.
    std::copy(inArgs.begin(), inArgs.begin() + std::min<size_t>(inArgs.size(), 5), entry.mArg);
}

void Plt_DSPSimBlock::LogCall(Plt_DSPSimDSP* ioDSP, EPlt_DSPSimCall inCall, QelStatus inStatus,
                              std::initializer_list<int32_t> inArgs) const
{
    Plt_DSPSimHeader& header = Header();
    Plt_DSPSimTDMEntry& entry =
        ioDSP ? ioDSP->mTDMLog[ioDSP->mTDMCount++ % Plt_DSPSim::kTDMLogEntries]
              : header.mBusLog[header.mBusLogCount++ % Plt_DSPSim::kBusLogEntries];
    entry = Plt_DSPSimTDMEntry{Now(), inCall, inStatus, {}};
    std::copy(inArgs.begin(), inArgs.begin() + std::min<size_t>(inArgs.size(), 5), entry.mArg);
}

// The first matching entry answers. When none does, outStatus is left as it was.
bool Plt_DSPSimBlock::Injected(EPlt_DSPSimCall inCall, int32_t inNode, QelStatus& outStatus) const
{
    Plt_DSPSimHeader& header = Header();
    // Spares the walk through the table in the usual case of no injections. Relaxed order is
    // enough, as the lock orders the table itself.
    if (std::atomic_ref<uint32_t>(header.mInjectionCount).load(std::memory_order_relaxed) == 0)
        return false;
    for (Plt_DSPSimInjection& injection : header.mInjections)
    {
        if (injection.mStatus == eQelNoErr || injection.mCall != inCall ||
            (injection.mNode != -1 && injection.mNode != inNode))
            continue;
        outStatus = injection.mStatus;
        // A count of 2 answers two calls, the second of which clears the entry. An entry that
        // starts at 0 is never counted down and goes on answering.
        if (injection.mRemaining > 0 && --injection.mRemaining == 0)
        {
            injection = Plt_DSPSimInjection{};
            std::atomic_ref<uint32_t>(header.mInjectionCount).fetch_sub(1);
        }
        return true;
    }
    return false;
}

// Leaves the owner and the logs as they are, so the history survives the reset and gains an event
// with its cause. Freeing the DSP is up to the caller, as in ResetAll.
void Plt_DSPSimBlock::ResetDSP(uint32_t inIndex, EPlt_DSPSimShell inShell, int32_t inCause) const
{
    Plt_DSPSimDSP& dsp = DSP(inIndex);
    dsp.mProgram = Plt_DSPSimProgram{};
    dsp.mProgram.mShell = inShell;
    dsp.mProgram.mRunning = inShell != ePlt_DSPSimShell_None;
    dsp.mParser = Plt_DSPSimParser{};
    dsp.mHeld.Clear();
    dsp.mReply.Clear();
    std::memset(dsp.mImage, 0, sizeof dsp.mImage);
    std::fill(std::begin(dsp.mSetting), std::end(dsp.mSetting), 0);
    Plt_DSPSimMemory::Clear(*this, inIndex);
    Log(dsp, ePlt_DSPSimEvent_Reset, {inCause});
}

void Plt_DSPSimBlock::ResetAll(EPlt_DSPSimShell inShell, int32_t inCause) const
{
    Plt_DSPSimMemory::ClearAll(*this);
    for (uint32_t i = 0; i < DSPCount(); ++i)
    {
        DSP(i).mOwner = Plt_DSPSimOwner{};
        ResetDSP(i, inShell, inCause);
    }
    // Counts resets of all the cards; ResetDSP alone does not change it.
    ++Header().mResetCount;
}

uint32_t Plt_DSPSimBlock::WordSequence() const
{
    // Acquire pairs with the release in WordsQueued: a reader that sees the new number also sees
    // the words stored before it.
    return std::atomic_ref<uint32_t>(Header().mWordSequence).load(std::memory_order_acquire);
}

// To be called after the words are in their queue. The number changes before the wake-up, because
// a woken reader tests it again and would go back to sleep on the old one.
void Plt_DSPSimBlock::WordsQueued() const
{
    Plt_DSPSimHeader& header = Header();
    std::atomic_ref<uint32_t>(header.mWordSequence).fetch_add(1, std::memory_order_release);
    // The system call is left out when nobody has registered as waiting.
    if (std::atomic_ref<uint32_t>(header.mWaiters).load(std::memory_order_acquire) != 0)
        Futex(&header.mWordSequence, FUTEX_WAKE, INT_MAX, nullptr);
}

// The caller reads WordSequence first, then looks into its queue, and waits with that number only
// if the queue is empty. A word queued in between has changed the number, so the wait ends at
// once.
bool Plt_DSPSimBlock::WaitForWords(uint32_t inSequence, uint64_t inDeadline) const
{
    Plt_DSPSimHeader& header = Header();
    std::atomic_ref<uint32_t> waiters(header.mWaiters);
    waiters.fetch_add(1);
    bool woken = true;
    // The loop absorbs signals, stray wake-ups and ended time-outs. The number is tested before
    // the clock, so a deadline already past turns the call into a poll.
    while (WordSequence() == inSequence)
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t nowNs = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
        if (nowNs >= inDeadline)
        {
            woken = false;
            break;
        }
        // A relative time-out; a deadline far away waits in long steps.
        const uint64_t left = std::min<uint64_t>(inDeadline - nowNs, 3600ull * 1000000000u);
        // Splits the nanoseconds: 2500000000 left become 2 seconds and 500000000 nanoseconds.
        timespec timeout{static_cast<time_t>(left / 1000000000u),
                         static_cast<long>(left % 1000000000u)};
        // The kernel sleeps only while the word still equals inSequence, so a change since the
        // test above returns immediately.
        Futex(&header.mWordSequence, FUTEX_WAIT, inSequence, &timeout);
    }
    waiters.fetch_sub(1);
    return woken;
}

Plt_DSPSimOwner Plt_DSPSimBlock::CurrentProcess()
{
    // Kept from the first call, to avoid reading /proc each time. A forked child inherits both
    // values, which is why the number is compared again below.
    static const int32_t sPid = getpid();
    static const uint64_t sStart = ProcessStartTime(sPid);
    Plt_DSPSimOwner owner{};
    // A child made by fork is a process of its own.
    owner.mPid = getpid();
    owner.mStartTime = owner.mPid == sPid ? sStart : ProcessStartTime(owner.mPid);
    return owner;
}

// The start time guards against reused process numbers: an owner 4711 started at tick 1000 is not
// alive when 4711 now belongs to a process started at tick 9000.
bool Plt_DSPSimBlock::IsAlive(const Plt_DSPSimOwner& inOwner)
{
    return inOwner.mPid > 0 && ProcessStartTime(inOwner.mPid) == inOwner.mStartTime;
}

namespace
{
uint64_t MonotonicNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}
} // namespace

// Counts from the base stored at the last change of rate, with the samples that have passed since
// then at the present rate.
uint32_t Plt_DSPSimBlock::SampleCounter() const
{
    const Plt_DSPSimHeader& header = Header();
    const uint64_t rate = header.mSampleRateMilliHz != 0 ? header.mSampleRateMilliHz
                                                         : Plt_DSPSim::kDefaultSampleRateMilliHz;
    // Nanoseconds times millihertz, divided by 10^12, gives samples: one second at 48000000 mHz
    // gives 48000. At that rate the product outgrows 64 bits after about 384 seconds, hence the
    // 128-bit type.
    const unsigned __int128 elapsed = MonotonicNow() - header.mSampleRateSince;
    const auto samples = static_cast<uint64_t>(elapsed * rate / 1000000000000u);
    // The counter wraps from 0xFFFFFF to 0, at 48 kHz about every 350 seconds.
    return static_cast<uint32_t>(header.mSampleCounterBase + samples) & 0xFFFFFFu;
}

void Plt_DSPSimBlock::SetSampleRate(uint32_t inMilliHz) const
{
    Plt_DSPSimHeader& header = Header();
    // Must come first, since SampleCounter still needs the old rate and start. If it stands at
    // 48100 now, counting goes on from 48100 at the new rate.
    header.mSampleCounterBase = SampleCounter();
    header.mSampleRateSince = MonotonicNow();
    header.mSampleRateMilliHz = inMilliHz;
}

// Wall-clock time, which can jump when the clock is set: fit for log stamps, but not for the
// deadline of WaitForWords, which is monotonic.
uint64_t Plt_DSPSimBlock::Now()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}
