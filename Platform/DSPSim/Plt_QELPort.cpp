// The host port's words.
#include "Platform/DSPSim/Plt_DSPSimPort.h"
#include "Platform/DSPSim/Plt_QELProcess.h"

#include <time.h>

#include <algorithm>

namespace
{
// Timeouts from this many milliseconds up mean no limit. Deadline turns them into a time that is
// never reached.
constexpr uint32_t kNoLimit = 0x7FFFFFFF;

// The monotonic clock does not jump when the wall clock is set, so a wait keeps its length.
uint64_t MonotonicNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

uint64_t Deadline(uint32_t inTimeoutMs)
{
    // The timeout is widened to 64 bits before the multiplication, because 5000 ms is
    // 5,000,000,000 ns and would overflow 32 bits.
    return inTimeoutMs >= kNoLimit ? UINT64_MAX : MonotonicNow() + uint64_t(inTimeoutMs) * 1000000u;
}
} // namespace

QEL_EXPORT QelStatus QelSendLo24of32NoCheck(QelDSP* inDSP, const uint32_t* inWords,
                                            uint32_t inCount)
{
    // A null pointer is accepted with a count of 0. The call then still checks the driver and the
    // handle.
    if (!inWords && inCount > 0)
        return eQelErrBadArgument;
    return Plt_QELWithDSP(ePlt_DSPSimCall_QelSendLo24of32NoCheck, inDSP,
                          [&](const Plt_DSPSimBlock& inBlock, uint32_t inIndex, Plt_DSPSimDSP&)
                          {
                              // Words that find the FIFO full are lost, as the port was not
                              // checked for room.
                              Plt_DSPSimPort::Receive(inBlock, inIndex, inWords, inCount);
                              return QelStatus(eQelNoErr);
                          });
}

QEL_EXPORT QelStatus QelSendLo24of32(QelDSP* inDSP, const uint32_t* inWords, uint32_t inCount,
                                     uint32_t inTimeoutMs)
{
    if (!inWords && inCount > 0)
        return eQelErrBadArgument;
    // The deadline is fixed once, before the loop, so all passes share a single timeout however
    // often the FIFO fills.
    const uint64_t deadline = Deadline(inTimeoutMs);
    uint32_t sent = 0;
    while (true)
    {
        // Each pass takes the block's lock anew and gives it back before the pause, so others can
        // change the DSP between passes. An error in a later pass is returned although earlier
        // words have already gone out.
        const QelStatus status = Plt_QELWithDSP(
            ePlt_DSPSimCall_QelSendLo24of32, inDSP,
            [&](const Plt_DSPSimBlock& inBlock, uint32_t inIndex, Plt_DSPSimDSP& ioDSP)
            {
                // Each word waits for room in the FIFO.
                const uint32_t room =
                    Plt_DSPSimPort::TakesFIFO(ioDSP) ? inCount - sent : ioDSP.mHeld.Room();
                // With 10 words to send and room for 4, this pass sends 4 and leaves 6 for the
                // next. With no room it sends 0, and the loop goes on to the deadline check.
                const uint32_t now = std::min(room, inCount - sent);
                Plt_DSPSimPort::Receive(inBlock, inIndex, inWords + sent, now);
                sent += now;
                return QelStatus(eQelNoErr);
            });
        if (status != eQelNoErr || sent == inCount)
            return status;
        // The deadline is tested after the attempt, so a timeout of 0 still makes one try.
        if (MonotonicNow() >= deadline)
            return eQelErrTimeout;
        // Room comes only when something outside the program lets the DSP take its FIFO again.
        timespec pause{0, 1000000};
        // The pause is 1 ms, which also bounds how finely the deadline is kept.
        nanosleep(&pause, nullptr);
    }
}

QEL_EXPORT QelStatus QelGetLo24ofU32(QelDSP* inDSP, uint32_t* outWord, uint32_t inTimeoutMs)
{
    if (!outWord)
        return eQelErrBadArgument;
    Plt_QELProcess& process = Plt_QELProcess::Get();
    const uint64_t deadline = Deadline(inTimeoutMs);
    while (true)
    {
        // Taken before looking, so that a word queued after the look ends the wait.
        const uint32_t sequence = process.Started() ? process.Block().WordSequence() : 0;
        bool got = false;
        // The look itself never waits. An empty reply queue leaves got false with eQelNoErr, and
        // the waiting happens further down, outside the block's lock.
        const QelStatus status =
            Plt_QELWithDSP(ePlt_DSPSimCall_QelGetLo24ofU32, inDSP,
                           [&](const Plt_DSPSimBlock&, uint32_t, Plt_DSPSimDSP& ioDSP)
                           {
                               if (ioDSP.mReply.mCount > 0)
                               {
                                   *outWord = ioDSP.mReply.Pop();
                                   ++ioDSP.mWordsOut;
                                   got = true;
                               }
                               return QelStatus(eQelNoErr);
                           });
        if (status != eQelNoErr || got)
            return status;
        // A timeout of 0 makes this a plain poll. After a wait that ends with true the loop looks
        // again rather than assuming a word, since another reader may have taken it.
        if (inTimeoutMs == 0 || !process.Block().WaitForWords(sequence, deadline))
            return eQelErrTimeout;
    }
}

QEL_EXPORT QelStatus QelGetLo24ofU32NoCheck(QelDSP* inDSP, uint32_t* outWords, uint32_t inCount)
{
    if (!outWords && inCount > 0)
        return eQelErrBadArgument;
    return Plt_QELWithDSP(ePlt_DSPSimCall_QelGetLo24ofU32NoCheck, inDSP,
                          [&](const Plt_DSPSimBlock&, uint32_t, Plt_DSPSimDSP& ioDSP)
                          {
                              // The words are taken all or none. With 3 queued and 5 asked for,
                              // nothing is popped and the answer is eQelErrNoData.
                              if (ioDSP.mReply.mCount < inCount)
                                  return QelStatus(eQelErrNoData);
                              for (uint32_t i = 0; i < inCount; ++i)
                                  outWords[i] = ioDSP.mReply.Pop();
                              ioDSP.mWordsOut += inCount;
                              return QelStatus(eQelNoErr);
                          });
}

QEL_EXPORT QelStatus QelGetHostBit(QelDSP* inDSP, uint32_t inBit, uint8_t* outFlag)
{
    if (!outFlag || inBit > 1)
        return eQelErrBadArgument;
    // Bit 0 tells whether a reply word is waiting, and bit 1 whether a sent word would find room.
    // Neither takes a word, and the state may change once the lock is released.
    return Plt_QELWithDSP(ePlt_DSPSimCall_QelGetHostBit, inDSP,
                          [&](const Plt_DSPSimBlock&, uint32_t, Plt_DSPSimDSP& ioDSP)
                          {
                              *outFlag = inBit == 0 ? ioDSP.mReply.mCount > 0
                                                    : Plt_DSPSimPort::TakesFIFO(ioDSP) ||
                                                          ioDSP.mHeld.Room() > 0;
                              return QelStatus(eQelNoErr);
                          });
}
